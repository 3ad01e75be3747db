#pragma once
// The loading cover of the game scene: for its first seconds it hides the
// world while chunks stream in, shows "Загрузка планеты..." over a bar that
// measures time only, then fades out in 0.35 s and removes itself. It is a
// member of the group "loading_overlay" for as long as it exists (the
// tutorial waits for the group to empty).
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/font.h"
#include "engine/scene/node.h"
#include "frontend/boot_rules.h"

class LoadingOverlay final : public engine::Node {
public:
    static constexpr int LAYER = 100;
    static constexpr const char* GROUP = "loading_overlay";
    static constexpr std::string_view TEXT = "Загрузка планеты...";

    LoadingOverlay() : engine::Node("LoadingOverlay") {}

    double min_duration = 5.0;        // the scene may set another before entering
    glm::vec2 viewport_size{1280.0f, 720.0f};  // the window's, set by the client each frame

    const LoadingCoverState& cover() const { return _cover; }

protected:
    void _enter_tree() override;
    void _process(double delta_seconds) override;

private:
    void _draw();

    LoadingCoverState _cover;
    engine::CanvasItem* _canvas = nullptr;
    std::shared_ptr<engine::Font> _font;
};
