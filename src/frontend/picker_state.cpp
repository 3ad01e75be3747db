/*
 * Fits a model by its height alone; a flat, inverted or NaN box gives no fit.
 */
#include "frontend/picker_state.h"

std::optional<ModelFit> ModelFit::of_box(const glm::dvec3& min, const glm::dvec3& max) {
    const double height = max.y - min.y;
    if (!(height > 0.001)) return std::nullopt;
    ModelFit fit;
    fit.scale = PickerState::MODEL_HEIGHT / height;
    fit.offset = glm::dvec3(0.0, -min.y * fit.scale, 0.0);
    return fit;
}
