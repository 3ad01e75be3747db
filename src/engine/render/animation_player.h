#pragma once
// Plays the keyframe clips of a loaded model onto its named nodes (the
// model's bones): one clip at a time, looping or once, with a cross-fade from
// the clip before. Every pass first puts each bone it drives back to its rest
// pose, then poses it from the clips, then runs the modifiers (a head turned
// toward a look direction) on the posed bones, so a modifier never adds up
// over frames.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/gltf_scene.h"
#include "engine/render/node_3d.h"

namespace engine {

class AnimationPlayer final : public Node {
public:
    // A modifier runs after the clips posed the bones, with the pass's time step.
    using Modifier = std::function<void(double dt_seconds)>;

    AnimationPlayer(std::vector<AnimationClip> clips, Node* model, std::string name = "AnimationPlayer");

    const std::vector<AnimationClip>& clips() const { return _clips; }
    const AnimationClip* find(const std::string& name) const;
    std::vector<std::string> clip_names() const;

    // Starts a clip; blend_seconds fades over from the pose before. False
    // (and the current clip goes on) when the model has no such clip.
    bool play(const std::string& name, bool loop, double blend_seconds = 0.0);
    const std::string& current() const { return _current; }
    double position() const { return _time; }
    bool playing() const { return !_current.empty(); }
    // The current clip's length in seconds, 0 without one.
    double length() const;

    // Bones the player resets each pass even when no clip drives them, so
    // that a modifier works on a clean pose.
    void track(Node3D* bone);
    void add_modifier(Modifier m) { _modifiers.push_back(std::move(m)); }

    // Puts the current clip at a time (a clip scrubbed back and forth by its
    // owner, as a lid follows its opening); the next pass poses from there.
    void seek(double seconds);

    // One pass (the tree calls it every frame; tests call it directly).
    void advance(double dt_seconds);

protected:
    void _process(double delta) override { advance(delta); }

private:
    struct Pose {
        glm::vec3 t{0.0f};
        glm::quat r{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 s{1.0f};
    };
    struct Bone {
        Node3D* node = nullptr;
        Pose rest;
    };
    Bone* bone(const std::string& name);
    void sample(const AnimationClip& clip, double t, std::map<Node3D*, Pose>& out);

    std::vector<AnimationClip> _clips;
    Node* _model;
    std::map<std::string, Bone> _bones;  // by node name, found on first use
    std::vector<Modifier> _modifiers;
    std::string _current;
    bool _loop = false;
    double _time = 0.0;
    std::string _previous;
    double _previous_time = 0.0;
    bool _previous_loop = false;
    double _blend = 0.0, _blend_left = 0.0;
};

}  // namespace engine
