/*
 * Keeps a node's children, names, groups and tree membership in step with the SceneTree it lives
 * in. add_child links a node first, then sends an enter pass and a ready pass through its subtree;
 * remove_child runs the exit pass first, then unlinks. Those passes set and clear the tree pointer
 * that the other methods test before telling the tree anything. Changes that affect which hooks
 * run, or in what order, end in note_walks_changed, which makes the tree rebuild its cached walk
 * orders before the next walk.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"

namespace engine {

Node::Node(std::string name) : _name(name.empty() ? std::string("Node") : std::move(name)) {}

Node::~Node() {
    // Children go first, deepest first, while this node still exists.
    while (!_children.empty()) {
        std::unique_ptr<Node> last = std::move(_children.back());
        _children.pop_back();
        _child_names.drop(last->_name);  // a dying sibling is found by name no more
    }
}

void Node::set_name(std::string name) {
    if (name.empty()) return;
    if (!_parent) {
        _name = std::move(name);
        return;
    }
    // Its own old name does not clash with the new one.
    _parent->_child_names.drop(_name);
    // The stored name may differ from the one asked for, so callers should read name() afterwards.
    _name = _parent->_child_names.take(name, this);
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child || child->_parent) return nullptr;
    Node* raw = child.get();
    raw->_name = _child_names.take(raw->_name, raw);
    raw->_parent = this;
    _children.push_back(std::move(child));
    if (_tree) {
        // The whole subtree enters before any of it becomes ready, so a _ready hook can already
        // reach its siblings and descendants through the tree.
        raw->propagate_enter(_tree);
        raw->propagate_ready();
    }
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    // Exit hooks run while the child is still linked, so parent() and path() still work inside
    // them.
    if (child->_tree) child->propagate_exit();
    // Find it again: an exit hook may have reordered the children.
    it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == child; });
    std::unique_ptr<Node> out = std::move(*it);
    _children.erase(it);
    _child_names.drop(out->_name);
    // With the parent cleared, add_child accepts the node again, here or under another parent.
    out->_parent = nullptr;
    return out;
}

void Node::move_child(Node* child, int index) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == _children.end()) return;
    std::unique_ptr<Node> held = std::move(*it);
    _children.erase(it);
    // Clamped after the erase, so the index counts positions without the child: among 4 children,
    // index 9 becomes 3, the last place.
    index = std::clamp(index, 0, int(_children.size()));
    _children.insert(_children.begin() + index, std::move(held));
    walks_changed();
}

Node* Node::child(int index) const {
    return (index >= 0 && index < int(_children.size())) ? _children[size_t(index)].get() : nullptr;
}

int Node::index_in_parent() const {
    if (!_parent) return -1;
    for (int i = 0; i < int(_parent->_children.size()); ++i)
        if (_parent->_children[size_t(i)].get() == this) return i;
    return -1;
}

// A copy, so a caller may add or remove children while looping over it; the pointers do not own
// the nodes.
std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(_children.size());
    for (const auto& c : _children) out.push_back(c.get());
    return out;
}

Node* Node::find_child(std::string_view name) const { return _child_names.find(name); }

// Resolves one part per turn. "/root/Game" starts with no node, matches "root" against the tree's
// root, then looks up "Game" among its children. An empty path gives this node, "/" alone gives
// nullptr, and "A//B" reads as "A/B".
Node* Node::get_node(std::string_view path) const {
    const Node* at = this;
    if (!path.empty() && path.front() == '/') {
        if (!_tree) return nullptr;
        // "/root/..." names the tree's root itself first.
        at = nullptr;
        path.remove_prefix(1);
    }
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            if (!at) return nullptr;
            continue;
        }
        if (!at) {
            Node* root = _tree->root();
            if (root->_name != part) return nullptr;
            at = root;
            continue;
        }
        if (part == "..") {
            at = at->_parent;
            if (!at) return nullptr;
            continue;
        }
        at = at->find_child(part);
        if (!at) return nullptr;
    }
    return const_cast<Node*>(at);
}

// Outside a tree the topmost ancestor still gets the leading "/", but get_node cannot resolve such
// a path there.
std::string Node::path() const {
    if (!_parent) return "/" + _name;
    return _parent->path() + "/" + _name;
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* p = other ? other->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

void Node::add_to_group(const std::string& group) {
    if (is_in_group(group)) return;
    // The node's own list outlives its stay in a tree: propagate_enter registers from it, and
    // propagate_exit leaves it intact for a later entry.
    _groups.push_back(group);
    if (_tree) _tree->group_add(group, this);
}

void Node::remove_from_group(const std::string& group) {
    auto it = std::find(_groups.begin(), _groups.end(), group);
    if (it == _groups.end()) return;
    _groups.erase(it);
    if (_tree) _tree->group_remove(group, this);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

// Outside a tree a node with a parent is destroyed before this returns, so the caller must not
// touch it afterwards.
void Node::queue_free() {
    if (_queued_free) return;
    _queued_free = true;
    if (_tree) {
        _tree->queue_delete(this);
    } else if (_parent) {
        // Outside a tree nothing walks the node, so it can go at once.
        std::unique_ptr<Node> gone = _parent->remove_child(this);
    }
}

void Node::propagate_enter(SceneTree* tree) {
    _tree = tree;
    tree->note_enter(this);
    tree->note_walks_changed();
    for (const std::string& g : _groups) tree->group_add(g, this);
    _enter_tree();
    tree_entered.emit();
    if (_parent) _parent->child_entered_tree.emit(this);
    // Index loop: an enter hook may add children.
    for (size_t i = 0; i < _children.size(); ++i)
        if (!_children[i]->_tree) _children[i]->propagate_enter(tree);
}

// Children first. The done flag is set before the hook, so a nested pass cannot run _ready twice,
// and it stays set when a node leaves and enters again.
void Node::propagate_ready() {
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->propagate_ready();
    if (_ready_done || !_tree) return;
    _ready_done = true;
    _ready();
    ready.emit();
}

// Mirrors entering: children leave last to first, before their parent's own hook. The tree pointer
// is cleared at the end because the hooks and the group removal still need it.
void Node::propagate_exit() {
    if (!_tree) return;
    if (_parent) _parent->child_exiting_tree.emit(this);
    for (size_t i = _children.size(); i-- > 0;)
        if (i < _children.size()) _children[i]->propagate_exit();
    _exit_tree();
    tree_exiting.emit();
    for (const std::string& g : _groups) _tree->group_remove(g, this);
    _tree->note_exit(this);
    _tree->note_walks_changed();
    _tree = nullptr;
}

void Node::walks_changed() {
    if (_tree) _tree->note_walks_changed();
}

// An unchanged value returns early to spare the tree a rebuild of both walk orders.
void Node::set_process(bool on) {
    if (_process_on == on) return;
    _process_on = on;
    walks_changed();
}

void Node::set_physics_process(bool on) {
    if (_physics_on == on) return;
    _physics_on = on;
    walks_changed();
}

void Node::set_process_mode(ProcessMode mode) {
    if (_process_mode == mode) return;
    _process_mode = mode;
    walks_changed();
}

// Reached when a subclass has no override; the flag then keeps the node out of later process
// orders. An override that calls this base version drops itself out the same way.
void Node::_process(double) {
    _process_empty = true;
    walks_changed();
}

void Node::_physics_process(double) {
    _physics_empty = true;
    walks_changed();
}

// The nearest ancestor with a mode of its own decides: INHERIT under ALWAYS gives ALWAYS.
// SceneTree::make_order resolves the same rule from the root down, so the two must stay in
// agreement.
ProcessMode Node::effective_process_mode() const {
    for (const Node* n = this; n; n = n->_parent)
        if (n->_process_mode != ProcessMode::INHERIT) return n->_process_mode;
    return ProcessMode::PAUSABLE;
}

bool Node::can_process() const {
    return allowed_to_process(effective_process_mode(), _tree && _tree->is_paused());
}

}  // namespace engine
