#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine {

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
    _root->propagate_enter(this);
    _root->propagate_ready();
}

SceneTree::~SceneTree() {
    _root->propagate_exit();
    _root.reset();
}

Node* SceneTree::set_current_scene(std::unique_ptr<Node> scene) {
    if (_current) {
        std::unique_ptr<Node> old = _root->remove_child(_current);
        _current = nullptr;
    }
    if (!scene) return nullptr;
    _current = _root->add_child(std::move(scene));
    return _current;
}

void SceneTree::change_scene(std::unique_ptr<Node> scene) {
    _pending_scene = std::move(scene);
    _scene_pending = true;
}

void SceneTree::call_deferred(std::function<void()> fn) { _deferred.push_back(Deferred{false, {}, std::move(fn)}); }

void SceneTree::call_deferred(const Node* owner, std::function<void()> fn) {
    _deferred.push_back(Deferred{true, owner ? owner->alive_token() : AliveToken(), std::move(fn)});
}

void SceneTree::post(AliveToken owner, std::function<void()> fn) {
    const std::lock_guard<std::mutex> lock(_posted_mutex);
    _posted.push_back(Deferred{true, std::move(owner), std::move(fn)});
}

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) const {
    auto it = _groups.find(group);
    return it == _groups.end() ? std::vector<Node*>() : it->second;
}

Node* SceneTree::get_first_node_in_group(std::string_view group) const {
    auto it = _groups.find(group);
    return (it == _groups.end() || it->second.empty()) ? nullptr : it->second.front();
}

void SceneTree::call_group(std::string_view group, const std::function<void(Node*)>& fn) {
    std::vector<std::pair<Node*, AliveToken>> members;
    for (Node* n : get_nodes_in_group(group)) members.emplace_back(n, n->alive_token());
    for (auto& [n, alive] : members)
        if (!alive.expired() && n->is_in_group(group)) fn(n);
}

std::shared_ptr<Tween> SceneTree::create_tween() {
    _tweens.push_back(std::make_shared<Tween>());
    return _tweens.back();
}

void SceneTree::group_add(const std::string& group, Node* node) {
    std::vector<Node*>& list = _groups[group];
    if (std::find(list.begin(), list.end(), node) != list.end()) return;
    list.push_back(node);
    bump_group(group);
}

void SceneTree::group_remove(const std::string& group, Node* node) {
    auto it = _groups.find(group);
    if (it == _groups.end()) return;
    if (std::erase(it->second, node) == 0) return;
    if (it->second.empty()) _groups.erase(it);
    bump_group(group);
}

void SceneTree::bump_group(const std::string& group) {
    // One counter for every tree, so a version seen in one tree never comes
    // back in another that took its place.
    static std::atomic<uint64_t> serial{0};
    _group_versions[group] = ++serial;
}

uint64_t SceneTree::group_version(std::string_view group) const {
    auto it = _group_versions.find(group);
    return it == _group_versions.end() ? 0 : it->second;
}

void SceneTree::queue_delete(Node* node) { _to_free.emplace_back(node, node->alive_token()); }

void SceneTree::walk(bool physics, double delta) {
    // Orders first: hooks may add, move or free nodes during the walk. A
    // node freed mid-walk (queue_free) still exists until the frame ends, but
    // is skipped; a node taken out of the tree mid-walk (and perhaps
    // destroyed) was noted as it left and is skipped without being touched.
    // Noting the few that leave, rather than holding a liveness token for
    // every node, keeps the walk free of two atomic operations a node. A
    // node that enters mid-walk runs from the next walk on.
    WalkOrder& kept = physics ? _physics_order : _process_order;
    if (kept.busy) {
        std::vector<Node*> own;
        make_order(physics, own);
        run_order(own, physics, delta);
        return;
    }
    if (kept.shape != _shape || kept.paused != _paused) {
        kept.shape = _shape;
        kept.paused = _paused;
        make_order(physics, kept.nodes);
    }
    kept.busy = true;
    run_order(kept.nodes, physics, delta);
    kept.busy = false;
}

void SceneTree::make_order(bool physics, std::vector<Node*>& out) {
    // The process mode is resolved on the way down, so a paused frame costs
    // no walk up the parents per node.
    out.clear();
    std::vector<std::pair<Node*, ProcessMode>> stack;
    stack.swap(_walk_stack);
    stack.clear();
    stack.emplace_back(_root.get(), ProcessMode::PAUSABLE);
    while (!stack.empty()) {
        auto [n, inherited] = stack.back();
        stack.pop_back();
        const ProcessMode mode = n->_process_mode == ProcessMode::INHERIT ? inherited : n->_process_mode;
        const bool hooked = physics ? n->_physics_on && !n->_physics_empty : n->_process_on && !n->_process_empty;
        if (hooked && allowed_to_process(mode, _paused)) out.push_back(n);
        for (size_t i = n->_children.size(); i-- > 0;) stack.emplace_back(n->_children[i].get(), mode);
    }
    _walk_stack.swap(stack);
}

void SceneTree::run_order(const std::vector<Node*>& order, bool physics, double delta) {
    // A walk started from inside another (a hook running a frame) must not
    // lose what the outer walk noted, nor stop the noting for it.
    const bool outer = _walking;
    _walking = true;
    _left_sorted_at = ~uint64_t(0);
    for (Node* n : order) {
        if (!_left_in_walk.empty() && left_in_walk(n)) continue;
        if (n->is_queued_for_deletion() || !n->is_inside_tree()) continue;
        // A hook switched off mid-walk stays off for the rest of it.
        if (physics) {
            if (n->is_physics_processing()) n->run_physics_process(delta);
        } else if (n->is_processing()) {
            n->run_process(delta);
        }
    }
    _walking = outer;
    if (!outer) _left_in_walk.clear();
    _left_sorted_at = ~uint64_t(0);
}

bool SceneTree::left_in_walk(const Node* node) {
    if (_left_in_walk.size() <= 16) return std::find(_left_in_walk.begin(), _left_in_walk.end(), node) != _left_in_walk.end();
    // A whole panel taken out: sort once per change, then search.
    if (_left_sorted_at != _left_changes) {
        _left_sorted = _left_in_walk;
        std::sort(_left_sorted.begin(), _left_sorted.end());
        _left_sorted_at = _left_changes;
    }
    return std::binary_search(_left_sorted.begin(), _left_sorted.end(), node);
}

void SceneTree::frame(double delta) {
    const auto frame_start = std::chrono::steady_clock::now();
    if (delta < 0.0) delta = 0.0;
    _accumulator += delta;
    int steps = 0;
    // The tolerance keeps 0.05 s from counting as 2.9999 steps.
    while (_accumulator + 1e-9 >= PHYSICS_DT && steps < _max_physics_steps) {
        const auto t0 = std::chrono::steady_clock::now();
        walk(true, PHYSICS_DT);
        _last_physics_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        _accumulator -= PHYSICS_DT;
        ++steps;
        ++_physics_index;
    }
    if (_accumulator < 0.0) _accumulator = 0.0;
    if (_accumulator >= PHYSICS_DT) _accumulator = std::min(_accumulator, PHYSICS_DT * 0.999);
    _last_physics_steps = steps;

    walk(false, delta);

    std::vector<std::shared_ptr<Tween>> tweens = _tweens;
    for (auto& t : tweens) t->step(delta);
    std::erase_if(_tweens, [](const auto& t) { return !t->is_running(); });

    end_of_frame();
    ++_frame_index;
    _last_frame_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame_start).count();
}

void SceneTree::end_of_frame() {
    // Deferred calls may defer more; a few passes drain chains, anything
    // beyond waits for the next frame rather than looping forever.
    {
        const std::lock_guard<std::mutex> lock(_posted_mutex);
        for (Deferred& d : _posted) _deferred.push_back(std::move(d));
        _posted.clear();
    }
    for (int pass = 0; pass < 8 && !_deferred.empty(); ++pass) {
        std::vector<Deferred> calls;
        calls.swap(_deferred);
        for (Deferred& d : calls)
            if (!d.owned || !d.owner.expired()) d.fn();
    }
    while (!_to_free.empty()) {
        std::vector<std::pair<Node*, AliveToken>> batch;
        batch.swap(_to_free);
        for (auto& [n, alive] : batch) {
            if (alive.expired()) continue;  // already gone with a freed ancestor
            if (n == _current) _current = nullptr;
            if (n == _root.get()) continue;
            if (Node* p = n->parent()) {
                std::unique_ptr<Node> gone = p->remove_child(n);
            }
        }
    }
    if (_scene_pending) {
        _scene_pending = false;
        set_current_scene(std::move(_pending_scene));
    }
}

}  // namespace engine
