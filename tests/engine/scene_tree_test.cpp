#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/rng.h"

using engine::Node;
using engine::SceneTree;

namespace {

// Records every hook into a shared journal.
class Probe : public Node {
public:
    Probe(std::string name, std::vector<std::string>* journal) : Node(std::move(name)), _j(journal) {}
    int processed = 0;
    int physics_steps = 0;
    std::function<void()> on_process;

protected:
    void _enter_tree() override { _j->push_back("enter " + name()); }
    void _ready() override { _j->push_back("ready " + name()); }
    void _exit_tree() override { _j->push_back("exit " + name()); }
    void _process(double) override {
        ++processed;
        if (on_process) on_process();
    }
    void _physics_process(double) override { ++physics_steps; }

private:
    std::vector<std::string>* _j;
};

}  // namespace

TEST(SceneTree, enter_is_top_down_ready_bottom_up_exit_children_first) {
    std::vector<std::string> j;
    SceneTree tree;
    auto a = std::make_unique<Probe>("A", &j);
    a->make_child<Probe>("B", &j)->make_child<Probe>("C", &j);
    a->make_child<Probe>("D", &j);
    Node* added = tree.root()->add_child(std::move(a));
    EXPECT_EQ(j, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D", "ready C", "ready B",
                                           "ready D", "ready A"}));
    j.clear();
    std::unique_ptr<Node> gone = tree.root()->remove_child(added);
    EXPECT_EQ(j, (std::vector<std::string>{"exit D", "exit C", "exit B", "exit A"}));
    j.clear();
    // Ready runs once: entering again only enters.
    tree.root()->add_child(std::move(gone));
    EXPECT_EQ(j, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D"}));
}

TEST(SceneTree, child_signals_fire_on_the_parent) {
    SceneTree tree;
    Node* parent = tree.root()->make_child<Node>("P");
    std::vector<std::string> seen;
    parent->child_entered_tree.connect([&](Node* n) { seen.push_back("in " + n->name()); });
    parent->child_exiting_tree.connect([&](Node* n) { seen.push_back("out " + n->name()); });
    Node* c = parent->make_child<Node>("C");
    c->queue_free();
    tree.frame(0.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"in C", "out C"}));
    EXPECT_EQ(parent->child_count(), 0);
}

TEST(SceneTree, names_paths_and_lookup) {
    SceneTree tree;
    Node* game = tree.root()->make_child<Node>("Game");
    Node* world = game->make_child<Node>("World");
    Node* twin = game->make_child<Node>("World");
    EXPECT_EQ(twin->name(), "World2");  // siblings keep unique names
    EXPECT_EQ(game->get_node("World"), world);
    EXPECT_EQ(world->get_node("../World2"), twin);
    EXPECT_EQ(world->get_node("/root/Game/World"), world);
    EXPECT_EQ(world->get_node("/root/Nope"), nullptr);
    EXPECT_EQ(world->get_node("../../.."), nullptr);
    EXPECT_EQ(world->path(), "/root/Game/World");
}

namespace {

// The name a child wanting `wanted` gets beside siblings named `taken`: the
// name itself when free, else the first free "wanted<k>" for k = 2, 3, ...
std::string first_free_name(const std::vector<std::string>& taken, const std::string& wanted) {
    const auto used = [&](const std::string& n) { return std::find(taken.begin(), taken.end(), n) != taken.end(); };
    if (!used(wanted)) return wanted;
    for (int k = 2;; ++k)
        if (!used(wanted + std::to_string(k))) return wanted + std::to_string(k);
}

std::vector<std::string> names_of(const Node& parent, const Node* except) {
    std::vector<std::string> out;
    for (const Node* c : parent.children())
        if (c != except) out.push_back(c->name());
    return out;
}

}  // namespace

TEST(SceneTree, sibling_names_take_the_first_free_suffix) {
    Node parent("P");
    struct Case {
        const char* wanted;
        const char* got;
    };
    const Case adds[] = {{"A", "A"}, {"A", "A2"}, {"A", "A3"}, {"A2", "A22"}, {"A1", "A1"}, {"A1", "A12"}};
    for (const Case& c : adds) EXPECT_EQ(parent.make_child<Node>(c.wanted)->name(), c.got);
    // A freed suffix is handed out again first, lowest first.
    parent.remove_child(parent.find_child("A3"));
    parent.remove_child(parent.find_child("A2"));
    EXPECT_EQ(parent.make_child<Node>("A")->name(), "A2");
    // "A12" freed is a suffix of "A1" (2) and of "A" (12, never handed out).
    parent.remove_child(parent.find_child("A12"));
    EXPECT_EQ(parent.make_child<Node>("A1")->name(), "A12");
    // A renamed child keeps its name when it asks for it, and its old name is free.
    Node* a22 = parent.find_child("A22");
    a22->set_name("A22");
    EXPECT_EQ(a22->name(), "A22");
    a22->set_name("A");
    EXPECT_EQ(a22->name(), "A3");
    EXPECT_EQ(parent.find_child("A22"), nullptr);
    EXPECT_EQ(parent.find_child("A3"), a22);
}

// Random adds, removals and renames against the rule above, with a few
// names that are suffixed forms of each other.
TEST(SceneTree, sibling_names_follow_the_rule_through_any_history) {
    const std::string names[] = {"A", "A2", "A1", "A12", "B", "Node"};
    engine::Rng rng(42);
    Node parent("P");
    for (int step = 0; step < 3000; ++step) {
        const std::string& wanted = names[size_t(rng.randi_range(0, int64_t(std::size(names)) - 1))];
        const int n = parent.child_count();
        const int op = n == 0 ? 0 : int(rng.randi_range(0, 3));
        if (op <= 1) {
            const std::string want = first_free_name(names_of(parent, nullptr), wanted);
            ASSERT_EQ(parent.make_child<Node>(wanted)->name(), want) << "step " << step;
        } else if (op == 2) {
            parent.remove_child(parent.child(int(rng.randi_range(0, n - 1))));
        } else {
            Node* c = parent.child(int(rng.randi_range(0, n - 1)));
            const std::string want = first_free_name(names_of(parent, c), wanted);
            c->set_name(wanted);
            ASSERT_EQ(c->name(), want) << "step " << step;
        }
        if (step % 100 != 0) continue;
        for (const Node* c : parent.children()) {
            ASSERT_EQ(parent.find_child(c->name()), c);
        }
    }
}

TEST(SceneTree, deferred_calls_run_once_at_frame_end) {
    std::vector<std::string> j;
    SceneTree tree;
    auto* p = tree.root()->make_child<Probe>("P", &j);
    int calls = 0;
    int processed_when_called = -1;
    p->on_process = [&] {
        if (p->processed == 1) tree.call_deferred([&] {
            ++calls;
            processed_when_called = p->processed;
        });
    };
    tree.frame(0.016);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(processed_when_called, 1);  // after the walk, not during it
    tree.frame(0.016);
    EXPECT_EQ(calls, 1);
}

TEST(SceneTree, deferred_call_of_freed_owner_is_skipped) {
    SceneTree tree;
    Node* n = tree.root()->make_child<Node>("N");
    int calls = 0;
    tree.call_deferred(n, [&] { ++calls; });
    std::unique_ptr<Node> gone = tree.root()->remove_child(n);
    gone.reset();
    tree.frame(0.0);
    EXPECT_EQ(calls, 0);
}

// Sounds built on workers come back through post() while the frame's thread
// goes on deferring calls of its own: every posted call runs once, on the
// frame's thread, and one whose owner went first does not run.
TEST(SceneTree, calls_posted_from_workers_run_once_on_the_frame_thread) {
    SceneTree tree;
    Node* owner = tree.root()->make_child<Node>("Owner");
    Node* doomed = tree.root()->make_child<Node>("Doomed");
    const engine::AliveToken owner_token = owner->alive_token(), doomed_token = doomed->alive_token();
    constexpr int WORKERS = 4, POSTS = 4000;
    const std::thread::id frame_thread = std::this_thread::get_id();
    int ran = 0, own_ran = 0, off_thread = 0, doomed_ran = 0;
    std::atomic<int> workers_done{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w)
        workers.emplace_back([&, w] {
            for (int k = 0; k < POSTS; ++k) {
                if (w == 0 && k % 100 == 0) tree.post(doomed_token, [&] { ++doomed_ran; });
                tree.post(owner_token, [&] {
                    ++ran;
                    if (std::this_thread::get_id() != frame_thread) ++off_thread;
                });
            }
            ++workers_done;
        });
    std::unique_ptr<Node> gone = tree.root()->remove_child(doomed);
    gone.reset();
    while (workers_done.load() < WORKERS) {
        for (int k = 0; k < 50; ++k) tree.call_deferred(owner, [&] { ++own_ran; });
        tree.frame(0.0);
    }
    for (std::thread& t : workers) t.join();
    tree.frame(0.0);
    EXPECT_EQ(ran, WORKERS * POSTS);
    EXPECT_EQ(off_thread, 0);
    EXPECT_EQ(doomed_ran, 0);
    EXPECT_GT(own_ran, 0);
}

TEST(SceneTree, freeing_inside_own_signal_and_during_walk_is_safe) {
    std::vector<std::string> j;
    SceneTree tree;
    auto* a = tree.root()->make_child<Probe>("A", &j);
    auto* b = tree.root()->make_child<Probe>("B", &j);
    a->add_to_group("mobs");
    b->add_to_group("mobs");
    engine::Signal<> hit;
    hit.connect(a->alive_token(), [&] { a->queue_free(); });
    // A frees B mid-walk: B is after A in the walk, so it must be skipped.
    a->on_process = [&] {
        hit.emit();
        b->queue_free();
    };
    tree.frame(0.016);
    EXPECT_EQ(tree.root()->child_count(), 0);
    EXPECT_TRUE(tree.get_nodes_in_group("mobs").empty());
    hit.emit();  // the slot's owner is gone: nothing is called
    EXPECT_EQ(hit.connection_count(), 0);
}

// A hook may take nodes later in the walk out of the tree and destroy them
// at once (one node, or a whole panel of them), or move one elsewhere: the
// destroyed are never touched again, the moved one still runs once.
TEST(SceneTree, nodes_destroyed_or_moved_during_the_walk) {
    for (const int panel_size : {1, 40}) {
        SCOPED_TRACE(panel_size);
        std::vector<std::string> j;
        SceneTree tree;
        auto* a = tree.root()->make_child<Probe>("A", &j);
        auto* panel = tree.root()->make_child<Node>("Panel");
        for (int k = 0; k < panel_size; ++k) panel->make_child<Probe>("P", &j);
        auto* mover = tree.root()->make_child<Probe>("Mover", &j);
        auto* shelf = tree.root()->make_child<Node>("Shelf");
        auto* last = tree.root()->make_child<Probe>("Last", &j);
        a->on_process = [&] {
            std::unique_ptr<Node> gone = tree.root()->remove_child(panel);  // destroyed here
            std::unique_ptr<Node> moved = tree.root()->remove_child(mover);
            shelf->add_child(std::move(moved));
            // A fresh node may take the freed memory: it is not in this walk.
            for (int k = 0; k < 8; ++k) tree.root()->make_child<Probe>("New", &j);
            a->on_process = nullptr;
        };
        tree.frame(0.016);
        EXPECT_EQ(mover->processed, 1);
        EXPECT_EQ(last->processed, 1);
        EXPECT_EQ(tree.root()->child_count(), 3 + 8);
        // Later in the same walk the list of those gone changes again while
        // keeping its length: one comes back, another is destroyed.
        std::vector<std::string> ran;
        auto* x = tree.root()->make_child<Probe>("X", &j);
        auto* y = tree.root()->make_child<Probe>("Y", &j);
        y->on_process = [&ran] { ran.push_back("Y"); };
        auto* panel2 = tree.root()->make_child<Node>("Panel2");
        for (int k = 0; k < panel_size; ++k) panel2->make_child<Probe>("P", &j);
        tree.root()->move_child(panel2, 1);  // after A, before X and Y
        std::unique_ptr<Node> away;
        a->on_process = [&] {
            std::unique_ptr<Node> gone = tree.root()->remove_child(panel2);
            away = tree.root()->remove_child(last);
            a->on_process = nullptr;
        };
        x->on_process = [&] {
            tree.root()->add_child(std::move(away));
            std::unique_ptr<Node> gone = tree.root()->remove_child(y);
            x->on_process = nullptr;
        };
        tree.frame(0.016);
        EXPECT_TRUE(ran.empty()) << "a node destroyed mid-walk was run";
        EXPECT_EQ(x->processed, 1);  // A, Shelf, Last and the new ones
        tree.frame(0.016);
        EXPECT_EQ(mover->processed, 3);
        EXPECT_EQ(a->processed, 3);
    }
}

TEST(SceneTree, groups_follow_tree_membership) {
    SceneTree tree;
    auto parent = std::make_unique<Node>("P");
    Node* kid = parent->make_child<Node>("K");
    kid->add_to_group("smelters");
    EXPECT_TRUE(tree.get_nodes_in_group("smelters").empty());  // not in the tree yet
    Node* p = tree.root()->add_child(std::move(parent));
    EXPECT_EQ(tree.get_nodes_in_group("smelters"), std::vector<Node*>{kid});
    p->queue_free();  // freeing the parent takes the child out of the group
    tree.frame(0.0);
    EXPECT_EQ(tree.get_first_node_in_group("smelters"), nullptr);
}

TEST(SceneTree, scene_switch_happens_at_frame_end) {
    std::vector<std::string> j;
    SceneTree tree;
    tree.set_current_scene(std::make_unique<Probe>("Menu", &j));
    j.clear();
    tree.change_scene(std::make_unique<Probe>("Game", &j));
    EXPECT_EQ(tree.current_scene()->name(), "Menu");
    tree.frame(0.016);
    EXPECT_EQ(tree.current_scene()->name(), "Game");
    EXPECT_EQ(tree.root()->child_count(), 1);
    EXPECT_EQ(j, (std::vector<std::string>{"exit Menu", "enter Game", "ready Game"}));
}

TEST(SceneTree, fixed_physics_steps) {
    struct Case {
        std::vector<double> frames;
        int want_steps_last;
        int want_total;
    };
    const Case cases[] = {
        {{0.05}, 3, 3},                  // 50 ms at 60 Hz is exactly three steps
        {{0.008, 0.008}, 0, 0},          // two short frames still wait
        {{0.008, 0.009}, 1, 1},          // ... until a step's worth piles up
        {{1.0}, 8, 8},                   // a stall is capped, not replayed
        {{1.0, 0.0}, 0, 8},              // and the dropped time is gone
        {{1.0 / 60.0, 1.0 / 60.0}, 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> j;
        SceneTree tree;
        auto* p = tree.root()->make_child<Probe>("P", &j);
        for (double f : c.frames) tree.frame(f);
        SCOPED_TRACE(c.frames.size());
        EXPECT_EQ(tree.last_physics_steps(), c.want_steps_last);
        EXPECT_EQ(p->physics_steps, c.want_total);
    }
}

TEST(SceneTree, disabled_processing_is_skipped) {
    std::vector<std::string> j;
    SceneTree tree;
    auto* p = tree.root()->make_child<Probe>("P", &j);
    p->set_process(false);
    p->set_physics_process(false);
    tree.frame(0.05);
    EXPECT_EQ(p->processed, 0);
    EXPECT_EQ(p->physics_steps, 0);
}

TEST(Signal, disconnect_during_emit_and_once) {
    engine::Signal<int> s;
    std::vector<int> got;
    engine::ConnectionId second = 0;
    s.connect([&](int v) {
        got.push_back(v);
        s.disconnect(second);  // removes a later slot before it runs
    });
    second = s.connect([&](int v) { got.push_back(v * 10); });
    s.connect_once([&](int v) { got.push_back(v * 100); });
    s.emit(1);
    s.emit(2);
    EXPECT_EQ(got, (std::vector<int>{1, 100, 2}));
}

TEST(SceneTree, a_paused_tree_runs_only_the_nodes_whose_mode_allows_it) {
    using engine::ProcessMode;
    struct Case {
        ProcessMode parent_mode, child_mode;
        bool paused;
        bool child_runs;
    };
    const Case cases[] = {
        {ProcessMode::INHERIT, ProcessMode::INHERIT, false, true},
        {ProcessMode::INHERIT, ProcessMode::INHERIT, true, false},
        {ProcessMode::ALWAYS, ProcessMode::INHERIT, true, true},   // a menu keeps its children running
        {ProcessMode::ALWAYS, ProcessMode::PAUSABLE, true, false},
        {ProcessMode::INHERIT, ProcessMode::WHEN_PAUSED, true, true},
        {ProcessMode::INHERIT, ProcessMode::WHEN_PAUSED, false, false},
        {ProcessMode::DISABLED, ProcessMode::INHERIT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.parent_mode) << " / " << int(c.child_mode) << " paused " << c.paused);
        std::vector<std::string> j;
        SceneTree tree;
        auto* parent = static_cast<Probe*>(tree.root()->add_child(std::make_unique<Probe>("P", &j)));
        auto* child = static_cast<Probe*>(parent->add_child(std::make_unique<Probe>("C", &j)));
        parent->set_process_mode(c.parent_mode);
        child->set_process_mode(c.child_mode);
        tree.set_paused(c.paused);
        tree.frame(SceneTree::PHYSICS_DT);
        EXPECT_EQ(child->processed, c.child_runs ? 1 : 0);
        EXPECT_EQ(child->physics_steps, c.child_runs ? 1 : 0);
        EXPECT_EQ(child->can_process(), c.child_runs);
    }
}

// The walks keep their order between frames; each change that decides who
// runs, made after a frame, holds from the next frame on.
TEST(SceneTree, a_change_after_a_frame_decides_who_runs_in_the_next) {
    using engine::ProcessMode;
    struct Case {
        const char* what;
        std::function<void(SceneTree&, Probe&, Probe&)> change;
        int child_runs;  // frames the child ran of the two after the change
    };
    const Case cases[] = {
        {"nothing", [](SceneTree&, Probe&, Probe&) {}, 2},
        {"hook off", [](SceneTree&, Probe&, Probe& c) { c.set_process(false); }, 0},
        {"parent disabled", [](SceneTree&, Probe& p, Probe&) { p.set_process_mode(ProcessMode::DISABLED); }, 0},
        {"tree paused", [](SceneTree& t, Probe&, Probe&) { t.set_paused(true); }, 0},
        {"paused, parent always",
         [](SceneTree& t, Probe& p, Probe&) {
             t.set_paused(true);
             p.set_process_mode(ProcessMode::ALWAYS);
         },
         2},
        {"taken out", [](SceneTree&, Probe& p, Probe& c) { p.remove_child(&c).release(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> j;
        SceneTree tree;
        auto* parent = tree.root()->make_child<Probe>("P", &j);
        tree.root()->make_child<Node>("Plain");  // no hook of its own
        auto* child = parent->make_child<Probe>("C", &j);
        tree.frame(0.0);
        const int before = child->processed;
        EXPECT_EQ(before, 1);
        c.change(tree, *parent, *child);
        const bool out = !child->is_inside_tree();
        std::unique_ptr<Probe> owned(out ? child : nullptr);
        tree.frame(0.0);
        tree.frame(0.0);
        EXPECT_EQ(child->processed - before, c.child_runs);
    }
}

TEST(SceneTree, a_hook_turned_on_and_a_child_moved_run_in_the_new_order) {
    std::vector<std::string> j;
    SceneTree tree;
    std::vector<std::string> order;
    auto* a = tree.root()->make_child<Probe>("A", &j);
    auto* b = tree.root()->make_child<Probe>("B", &j);
    a->on_process = [&order] { order.push_back("A"); };
    b->on_process = [&order] { order.push_back("B"); };
    b->set_process(false);
    tree.frame(0.0);
    EXPECT_EQ(order, (std::vector<std::string>{"A"}));
    order.clear();
    b->set_process(true);
    tree.root()->move_child(b, 0);
    tree.frame(0.0);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
}

TEST(SceneTree, a_frame_run_from_inside_a_hook_walks_the_whole_tree_too) {
    std::vector<std::string> j;
    SceneTree tree;
    auto* outer = tree.root()->make_child<Probe>("Outer", &j);
    auto* other = tree.root()->make_child<Probe>("Other", &j);
    int depth = 0;
    outer->on_process = [&] {
        if (depth++ == 0) tree.frame(0.0);
    };
    tree.frame(0.0);
    // Once in the outer frame and once in the frame run inside it.
    EXPECT_EQ(other->processed, 2);
    EXPECT_EQ(outer->processed, 2);
    tree.frame(0.0);
    EXPECT_EQ(other->processed, 3);
}
