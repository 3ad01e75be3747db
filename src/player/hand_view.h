#pragma once
// The first-person hand and the fallback tool model under the camera, and the
// swing that every hit starts: with a tool model shown the holder swings it,
// else the bare hand swings. Tools that have a sprite are not modelled; the
// held-item view shows their sprite in the hand instead.
#include <glm/vec3.hpp>

namespace engine {
class Node3D;
class MeshInstance3D;
class StandardMaterial;
}

class HandView {
public:
    static constexpr float HOLDER_SCALE = 0.62f;
    static constexpr float HAND_SCALE = 0.92f;

    // Pose of the holder and the hand for a swing phase (0..1, 1 at a hit).
    struct Pose {
        glm::vec3 holder_degrees;
        glm::vec3 holder_position;
        glm::vec3 hand_degrees;
    };
    static Pose pose(double swing, bool weapon_in_hand);

    // Builds "ToolHolder" and "Hand" (with its empty "HeldSprite") under the camera.
    explicit HandView(engine::Node3D& camera);

    // Every frame: `tool` is the tool to show (-1 for none, also in a ship's
    // seat), `swing` the hand's phase.
    void update(int tool, double swing, bool weapon_in_hand);

    engine::Node3D* holder() const { return _holder; }
    engine::Node3D* hand() const { return _hand; }
    engine::Node3D* held_sprite() const { return _held_sprite; }
    int shown_tool() const { return _shown_tool; }
    // Suit and armour looks recolour the hand.
    void set_hand_colours(const glm::vec3& sleeve, const glm::vec3& skin);

private:
    void _rebuild_tool(int tool);

    engine::Node3D* _holder = nullptr;
    engine::Node3D* _hand = nullptr;
    engine::Node3D* _held_sprite = nullptr;
    engine::Node3D* _model = nullptr;  // the fallback tool model, under the holder
    engine::StandardMaterial* _sleeve = nullptr;
    engine::StandardMaterial* _skin = nullptr;
    int _wanted_tool = -1;
    int _shown_tool = -1;  // -1: no model (none wanted, or the tool has a sprite)
};
