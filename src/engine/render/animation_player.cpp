/*
 * Plays named keyframe clips on Node3D nodes, with a crossfade from the previous clip. play()
 * selects a clip and may move the current one to the fading slot; advance() then moves both
 * clocks, samples poses, blends them, writes the nodes and finally runs the modifiers. Nodes are
 * looked up by name and cached with the pose they hold at that moment, which serves as their rest
 * pose. The cache keeps raw pointers that advance() follows, so those nodes must stay alive.
 */
#include "engine/render/animation_player.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Depth first, a node before its children, and the first match wins. A node with the right name
// but another type is passed over, though its children are still searched.
Node3D* find_named(Node* n, const std::string& name) {
    if (!n) return nullptr;
    if (n->name() == name)
        if (auto* n3 = dynamic_cast<Node3D*>(n)) return n3;
    for (Node* c : n->children())
        if (Node3D* f = find_named(c, name)) return f;
    return nullptr;
}

// The key interval holding t and the weight inside it.
void locate(const std::vector<float>& times, double t, size_t& k, float& w) {
    // Compared as the keys are stored: a time just below the last key can
    // round up to it as a float, and a NaN time matches no interval.
    const float tf = float(t);
    if (times.size() < 2 || !(tf > times.front())) {
        k = 0;
        w = 0.0f;
        return;
    }
    // Stays on the last interval with full weight, so that k + 1 is still a key. With keys 0, 1, 3
    // and t = 5 this gives k = 1, w = 1.
    if (tf >= times.back()) {
        k = times.size() - 2;
        w = 1.0f;
        return;
    }
    // Needs ascending times. With keys 0, 1, 3 and t = 2, the first later key is 3 at index 2, so
    // k = 1 and w = (2 - 1) / 2 = 0.5. The checks above rule out both ends of the array.
    const auto it = std::upper_bound(times.begin(), times.end(), tf);
    k = size_t(it - times.begin()) - 1;
    const float span = times[k + 1] - times[k];
    w = span > 0.0f ? float((t - times[k]) / span) : 0.0f;
}

}  // namespace

AnimationPlayer::AnimationPlayer(std::vector<AnimationClip> clips, Node* model, std::string name)
    : Node(std::move(name)), _clips(std::move(clips)), _model(model) {}

const AnimationClip* AnimationPlayer::find(const std::string& name) const {
    for (const AnimationClip& c : _clips)
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string> AnimationPlayer::clip_names() const {
    std::vector<std::string> out;
    for (const AnimationClip& c : _clips) out.push_back(c.name);
    return out;
}

double AnimationPlayer::length() const {
    const AnimationClip* c = find(_current);
    return c ? c->duration : 0.0;
}

// A failed search is cached as well, with a null node, so a missing name costs one walk of the
// tree. A node added under that name later is not picked up unless track() is called for it.
AnimationPlayer::Bone* AnimationPlayer::bone(const std::string& name) {
    auto it = _bones.find(name);
    if (it == _bones.end()) {
        Bone b;
        b.node = find_named(_model, name);
        if (b.node) {
            b.rest.t = b.node->position;
            b.rest.r = glm::quat_cast(b.node->basis);
            b.rest.s = b.node->scale;
        }
        it = _bones.emplace(name, b).first;
    }
    return it->second.node ? &it->second : nullptr;
}

void AnimationPlayer::track(Node3D* node) {
    if (!node) return;
    Bone* b = bone(node->name());
    // The name may have led to another node or to nothing. The given node then takes over the
    // entry, with its present pose as rest; if it was already cached, the earlier rest pose stays.
    if (!b || b->node != node) {
        Bone own;
        own.node = node;
        own.rest = {node->position, glm::quat_cast(node->basis), node->scale};
        _bones[node->name()] = own;
    }
}

bool AnimationPlayer::play(const std::string& name, bool loop, double blend_seconds) {
    const AnimationClip* c = find(name);
    // An unknown name leaves the current playback as it was.
    if (!c) return false;
    if (!_current.empty() && blend_seconds > 0.0) {
        // The outgoing clip keeps its own clock and loop flag and goes on moving while it fades.
        // There is one such slot, so a blended play() during a fade replaces its contents.
        _previous = _current;
        _previous_time = _time;
        _previous_loop = _loop;
        _blend = _blend_left = blend_seconds;
    } else {
        _previous.clear();
        _blend = _blend_left = 0.0;
    }
    _current = name;
    _loop = loop;
    _time = 0.0;
    // Caches the bones before this clip first moves them, so that their rest poses are not taken
    // from its own output.
    for (const AnimationChannel& ch : c->channels) bone(ch.node);
    return true;
}

// Nodes do not change until the next advance(); advance(0) shows exactly this time. A time past
// the end is dealt with there.
void AnimationPlayer::seek(double seconds) {
    _time = std::max(seconds, 0.0);
    _previous.clear();
    _blend = _blend_left = 0.0;
}

void AnimationPlayer::sample(const AnimationClip& clip, double t, std::map<Node3D*, Pose>& out) {
    for (const AnimationChannel& ch : clip.channels) {
        Bone* b = bone(ch.node);
        if (!b || ch.times.empty()) continue;
        // The first channel for a node starts from its rest pose and later ones fill in the same
        // pose, so a clip that only rotates a bone leaves its translation and scale at rest.
        auto [it, fresh] = out.try_emplace(b->node, b->rest);
        Pose& p = it->second;
        const bool cubic = ch.interpolation == "CUBICSPLINE";
        const int comp = ch.components;
        // Cubic keys hold in-tangent, value, out-tangent: take the values.
        auto value = [&](size_t key, int c) -> float {
            // With 3 components, key 2 starts at (2 * 3 + 1) * 3 = 21 in a cubic channel and at 6
            // in others.
            const size_t at = cubic ? (key * 3 + 1) * size_t(comp) + size_t(c) : key * size_t(comp) + size_t(c);
            return at < ch.values.size() ? ch.values[at] : 0.0f;
        };
        size_t k = 0;
        float w = 0.0f;
        locate(ch.times, t, k, w);
        if (ch.interpolation == "STEP") w = 0.0f;
        // A channel with a single key has no k + 1, so both ends use key 0.
        const size_t k1 = std::min(k + 1, ch.times.size() - 1);
        switch (ch.path) {
            case AnimationChannel::Path::Translation:
            case AnimationChannel::Path::Scale: {
                if (comp != 3) break;
                const glm::vec3 a(value(k, 0), value(k, 1), value(k, 2));
                const glm::vec3 b2(value(k1, 0), value(k1, 1), value(k1, 2));
                (ch.path == AnimationChannel::Path::Translation ? p.t : p.s) = a + (b2 - a) * w;
                break;
            }
            case AnimationChannel::Path::Rotation: {
                if (comp != 4) break;
                // The keys store x, y, z, w, but glm's constructor takes w first.
                const glm::quat a(value(k, 3), value(k, 0), value(k, 1), value(k, 2));
                const glm::quat b2(value(k1, 3), value(k1, 0), value(k1, 1), value(k1, 2));
                p.r = glm::normalize(glm::slerp(glm::normalize(a), glm::normalize(b2), w));
                break;
            }
            case AnimationChannel::Path::Weights: break;
        }
    }
}

void AnimationPlayer::advance(double dt) {
    dt = std::max(dt, 0.0);
    std::map<Node3D*, Pose> now, before;
    auto clip_time = [](const AnimationClip& c, double t, bool loop) {
        // At t = 2.5 a clip of length 1 gives 0.5 when looped and 1 when not. A clip without
        // length stays at 0, which also keeps fmod from dividing by zero.
        if (c.duration <= 0.0f) return 0.0;
        return loop ? std::fmod(t, double(c.duration)) : std::min(t, double(c.duration));
    };
    if (const AnimationClip* c = find(_current)) {
        _time += dt;
        sample(*c, clip_time(*c, _time, _loop), now);
    }
    float fade = 1.0f;
    if (const AnimationClip* p = find(_previous); p && _blend_left > 0.0) {
        _previous_time += dt;
        _blend_left = std::max(0.0, _blend_left - dt);
        sample(*p, clip_time(*p, _previous_time, _previous_loop), before);
        // With a 0.4 s blend and 0.3 s left the new clip weighs 0.25. _blend cannot be zero here,
        // since it is set together with _blend_left.
        fade = float(1.0 - _blend_left / _blend);
        if (_blend_left <= 0.0) _previous.clear();
    }
    for (auto& [name, b] : _bones) {
        if (!b.node) continue;
        // Bones that neither clip drives are written too and return to rest. One driven by a
        // single clip fades between that clip's pose and rest.
        Pose p = b.rest;
        auto n = now.find(b.node);
        if (n != now.end()) p = n->second;
        if (fade < 1.0f) {
            auto o = before.find(b.node);
            const Pose q = o != before.end() ? o->second : b.rest;
            p.t = q.t + (p.t - q.t) * fade;
            p.s = q.s + (p.s - q.s) * fade;
            p.r = glm::normalize(glm::slerp(q.r, p.r, fade));
        }
        b.node->position = p.t;
        b.node->basis = glm::mat3_cast(p.r);
        b.node->scale = p.s;
    }
    // Runs after the nodes are written, so a modifier adjusts the finished pose and its change
    // lasts until the next advance().
    for (const Modifier& m : _modifiers) m(dt);
}

}  // namespace engine
