#pragma once
// The scene tree's node: a name, a parent and ordered children, groups, and
// the per-frame hooks a behaviour overrides. A node whose behaviour is C++ is
// simply a subclass. Nodes own their children; queue_free() frees a node at the
// end of the frame, so it is safe inside its own signal or during a walk.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/child_names.h"
#include "engine/scene/signal.h"

namespace engine {

class SceneTree;

// Whether a node runs its frame hooks while the tree is paused. INHERIT takes
// the parent's mode (the root counts as PAUSABLE).
enum class ProcessMode : uint8_t { INHERIT, PAUSABLE, WHEN_PAUSED, ALWAYS, DISABLED };

class Node {
public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return _name; }
    // Sibling names stay unique: a clash gets a numeric suffix, as "Name2".
    void set_name(std::string name);

    Node* parent() const { return _parent; }
    SceneTree* tree() const { return _tree; }
    bool is_inside_tree() const { return _tree != nullptr; }

    // Takes ownership; returns the raw pointer for convenience.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T, class... A>
    T* make_child(A&&... args) {
        return static_cast<T*>(add_child(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Detaches the child (leaving the tree if inside it) and hands it back.
    std::unique_ptr<Node> remove_child(Node* child);
    void move_child(Node* child, int index);

    int child_count() const { return int(_children.size()); }
    Node* child(int index) const;
    int index_in_parent() const;
    std::vector<Node*> children() const;

    // A direct child by name, or nullptr.
    Node* find_child(std::string_view name) const;
    // "A/B/C" relative to this node, ".." for the parent, a leading "/" from
    // the tree's root ("/root/Game/World"). nullptr when not found.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    std::string path() const;
    bool is_ancestor_of(const Node* other) const;

    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return _groups; }

    // Freed at the end of the current frame (or at once outside a tree).
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }

    void set_process(bool on);
    void set_physics_process(bool on);
    bool is_processing() const { return _process_on; }
    bool is_physics_processing() const { return _physics_on; }

    ProcessMode process_mode() const { return _process_mode; }
    void set_process_mode(ProcessMode mode);
    // The mode after INHERIT is resolved up the parents.
    ProcessMode effective_process_mode() const;
    // The hooks run now, given the tree's pause (true outside a tree).
    bool can_process() const;

    // Expires when this node is destroyed; signals use it to drop slots.
    AliveToken alive_token() const { return _alive; }

    Signal<Node*> child_entered_tree;   // a child (or deeper node) entered under this node
    Signal<Node*> child_exiting_tree;   // a child is about to leave
    Signal<> tree_entered;
    Signal<> tree_exiting;
    Signal<> ready;

    // Called by the tree.
    void run_process(double delta) { _process(delta); }
    void run_physics_process(double delta) { _physics_process(delta); }

protected:
    virtual void _enter_tree() {}
    virtual void _ready() {}  // once, after all children are ready
    virtual void _exit_tree() {}
    // A behaviour without its own hook leaves the walks for good the first
    // time the empty one runs.
    virtual void _process(double /*delta_seconds*/);
    virtual void _physics_process(double /*delta_seconds*/);

private:
    friend class SceneTree;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();

    std::string _name;
    Node* _parent = nullptr;
    SceneTree* _tree = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    ChildNames _child_names;
    std::vector<std::string> _groups;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    bool _ready_done = false;
    bool _queued_free = false;
    bool _process_on = true;
    bool _physics_on = true;
    bool _process_empty = false;
    bool _physics_empty = false;
    ProcessMode _process_mode = ProcessMode::INHERIT;
    void walks_changed();
};

}  // namespace engine
