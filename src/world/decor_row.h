#pragma once
// One saved decor object: its kind (class), world transform and `kind` field.
#include <optional>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

struct DecorRow {
    std::string kind;
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
    std::optional<int> kind_value;
};

