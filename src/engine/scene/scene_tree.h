#pragma once
// The scene tree and its frame: fixed-step physics, per-frame process, tweens,
// then the end of the frame (deferred calls, queued frees, scene switch).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/tween.h"

namespace engine {

class SceneTree {
public:
    static constexpr double PHYSICS_HZ = 60.0;
    static constexpr double PHYSICS_DT = 1.0 / PHYSICS_HZ;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return _root.get(); }
    Node* current_scene() const { return _current; }
    // Installs a scene at once (start-up); the old one, if any, is freed.
    Node* set_current_scene(std::unique_ptr<Node> scene);
    // Replaces the current scene at the end of this frame.
    void change_scene(std::unique_ptr<Node> scene);

    // Runs fn at the end of the frame, once. With an owner, skipped when the
    // owner was freed before then.
    void call_deferred(std::function<void()> fn);
    void call_deferred(const Node* owner, std::function<void()> fn);
    // The one call a worker thread may make: fn runs on the frame's thread at
    // the end of a frame, skipped when `owner` has expired by then. The token
    // is taken on the frame's thread before the job starts: the node may be
    // going while the job runs, so the worker never touches it.
    void post(AliveToken owner, std::function<void()> fn);

    std::vector<Node*> get_nodes_in_group(std::string_view group) const;
    // Changes whenever a node joins or leaves the group (0 for a group that
    // never had one), unique across trees: a caller that keeps something per
    // member knows when to look again.
    uint64_t group_version(std::string_view group) const;
    Node* get_first_node_in_group(std::string_view group) const;
    void call_group(std::string_view group, const std::function<void(Node*)>& fn);

    std::shared_ptr<Tween> create_tween();

    // One frame of delta seconds. A long frame runs several physics steps, at
    // most max_physics_steps; time beyond that is dropped so a stall cannot
    // snowball into a spiral of catch-up steps.
    void frame(double delta_seconds);
    void set_max_physics_steps(int steps) { _max_physics_steps = steps < 1 ? 1 : steps; }
    int last_physics_steps() const { return _last_physics_steps; }
    // Fraction of a physics step left in the accumulator (for interpolation).
    double physics_fraction() const { return _accumulator / PHYSICS_DT; }
    uint64_t frame_index() const { return _frame_index; }
    // Wall time of the last frame (all of it) and of its last physics step, in milliseconds.
    double last_frame_ms() const { return _last_frame_ms; }
    double last_physics_ms() const { return _last_physics_ms; }
    uint64_t physics_step_index() const { return _physics_index; }

    // Paused, only nodes whose mode allows it (WHEN_PAUSED, ALWAYS) run their
    // frame hooks; tweens and the end of the frame go on.
    void set_paused(bool on) { _paused = on; }  // the orders note the pause they were made for
    bool is_paused() const { return _paused; }

    void quit(int exit_code = 0) {
        _quit = true;
        _exit_code = exit_code;
    }
    bool quit_requested() const { return _quit; }
    int exit_code() const { return _exit_code; }

    // Used by Node.
    void group_add(const std::string& group, Node* node);
    void group_remove(const std::string& group, Node* node);
    void queue_delete(Node* node);
    // A node leaves or enters the tree: a walk in progress must not touch a
    // node that left it, since the node may be gone by the time its turn
    // comes.
    void note_exit(const Node* node) {
        if (!_walking) return;
        _left_in_walk.push_back(node);
        ++_left_changes;
    }
    void note_enter(const Node* node) {
        if (_walking && !_left_in_walk.empty() && std::erase(_left_in_walk, node) > 0) ++_left_changes;
    }
    // The tree changed shape, or a node's hooks or mode changed: the walks'
    // orders are made again before the next walk.
    void note_walks_changed() { ++_shape; }

private:
    void walk(bool physics, double delta);
    bool left_in_walk(const Node* node);
    void end_of_frame();

    std::unique_ptr<Node> _root;
    Node* _current = nullptr;
    std::unique_ptr<Node> _pending_scene;
    bool _scene_pending = false;
    std::map<std::string, std::vector<Node*>, std::less<>> _groups;
    std::map<std::string, uint64_t, std::less<>> _group_versions;
    void bump_group(const std::string& group);
    struct Deferred {
        bool owned;
        AliveToken owner;
        std::function<void()> fn;
    };
    std::vector<Deferred> _deferred;
    // Calls posted by workers, taken into _deferred under the lock.
    std::mutex _posted_mutex;
    std::vector<Deferred> _posted;
    std::vector<std::pair<Node*, AliveToken>> _to_free;
    std::vector<std::shared_ptr<Tween>> _tweens;
    // Each walk's order, the nodes whose hook runs, kept while the tree
    // keeps its shape: a frame of a tree of thousands of nodes, most with
    // no hook of their own, then steps only the few that have one. A walk
    // started from inside another makes an order of its own.
    struct WalkOrder {
        std::vector<Node*> nodes;
        uint64_t shape = ~uint64_t(0);
        bool paused = false;
        bool busy = false;
    };
    void make_order(bool physics, std::vector<Node*>& out);
    void run_order(const std::vector<Node*>& order, bool physics, double delta);
    WalkOrder _physics_order, _process_order;
    std::vector<std::pair<Node*, ProcessMode>> _walk_stack;
    uint64_t _shape = 0;
    bool _walking = false;
    std::vector<const Node*> _left_in_walk;
    std::vector<const Node*> _left_sorted;
    uint64_t _left_changes = 0, _left_sorted_at = ~uint64_t(0);
    double _accumulator = 0.0;
    int _max_physics_steps = 8;
    int _last_physics_steps = 0;
    uint64_t _frame_index = 0;
    uint64_t _physics_index = 0;
    bool _quit = false;
    int _exit_code = 0;
    bool _paused = false;
    double _last_physics_ms = 0.0;
    double _last_frame_ms = 0.0;
};

// Whether a node of this (resolved) mode runs while the tree is paused or not.
constexpr bool allowed_to_process(ProcessMode mode, bool paused) {
    switch (mode) {
        case ProcessMode::DISABLED: return false;
        case ProcessMode::ALWAYS: return true;
        case ProcessMode::WHEN_PAUSED: return paused;
        default: return !paused;
    }
}

}  // namespace engine
