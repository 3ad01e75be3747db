// The model files the game ships, read by the game's own loader: each holds
// the nodes and clips under the names its code looks for.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "creatures/creatures_part.h"
#include "creatures/derelict_site.h"
#include "creatures/flytrap.h"
#include "creatures/model_figure.h"
#include "creatures/model_shelf.h"
#include "creatures/sparrow_look.h"
#include "creatures/wolf_look.h"
#include "engine/files/user_paths.h"
#include "engine/render/gltf_scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "houses/cave_life.h"
#include "items/corpse.h"
#include "props/bio_pod.h"
#include "player/hero_scene.h"
#include "props/prop_model.h"
#include "sky/planet_table.h"
#include "structures/falling_pod.h"
#include "structures/shuttle_model.h"
#include "world/world.h"
#include "world/world_plants.h"

namespace {

// Searches the node itself and then its children, depth first, and stops at the first match. Nodes
// without a mesh and surfaces whose material is not a StandardMaterial are passed over.
bool has_material(const engine::Node& n, const std::string& name) {
    if (const auto* mi = dynamic_cast<const engine::MeshInstance3D*>(&n); mi && mi->mesh)
        for (int k = 0; k < mi->mesh->surface_count(); ++k)
            if (auto* m = dynamic_cast<engine::StandardMaterial*>(mi->active_material(k).get()); m && m->resource_name == name)
                return true;
    for (const engine::Node* c : n.children())
        if (has_material(*c, name)) return true;
    return false;
}

// What one model file must hold. An empty list or an empty material name asks for nothing, so a
// bare path is still checked for loading and for valid bounds.
struct Asset {
    std::string path;
    std::vector<std::string> nodes;     // found anywhere below the root
    std::vector<std::string> clips;
    // Kept apart from nodes because the check differs: these go through the root's find_child, the
    // others through a search by PropModel::find_named.
    std::vector<std::string> top_nodes;  // children of the root itself
    std::string material;                // a material name some surface wears
};

// Paths and names are taken from the constants of the classes that use the models. A name changed
// in the code but not in the file, or the other way round, therefore fails the test.
std::vector<Asset> assets() {
    std::vector<Asset> out;
    Asset trap{Flytrap::MODEL, {Flytrap::HEAD_NODE}, {}, {}, {}};
    for (const char* p : Flytrap::PETAL_NODES) trap.nodes.emplace_back(p);
    out.push_back(trap);
    out.push_back({WolfLooks::MODEL, WolfLooks::part_names(), {}, {}, {}});
    out.push_back({SparrowLooks::MODEL, SparrowLooks::part_names(), {}, {}, {}});
    out.push_back({Corpse::MODEL, {}, {Corpse::LID_CLIP}, {}, {}});
    Asset pod{Pod::MODEL, {Pod::LID_NODE}, {}, {}, {}};
    for (const char* g : Pod::GLOW_NODES) pod.nodes.emplace_back(g);
    out.push_back(pod);
    for (const World::BeaconRow& r : World::BEACONS) out.push_back({std::string(r.model), {}, {}, {}, {}});
    out.push_back({CaveLife::CREATURE_MODEL, {}, {}, {}, {}});
    // The crash tears its loose parts from the model's own children.
    for (const char* path : {ShuttleModel::MODEL, ShuttleModel::MODEL_ARIDA}) {
        Asset s{path, {}, {}, {}, ShuttleModel::HEAT_MATERIAL};
        for (const char* t : FallingPod::TEAR_NAMES) s.top_nodes.emplace_back(t);
        out.push_back(s);
    }
    // The kinds are listed by hand but the paths come from the site definitions. A new kind of
    // site has to be added here to have its model checked.
    for (const char* kind : {"wreck", "outpost", "prison", "biolab", "camp"})
        out.push_back({std::string(DerelictSite::def_of(kind)->model), {}, {}, {}, {}});
    return out;
}

}  // namespace

TEST(ModelAssets, every_shipped_model_holds_the_nodes_clips_and_materials_its_code_names) {
    for (const Asset& a : assets()) {
        SCOPED_TRACE(a.path);
        engine::GltfScene scene = engine::load_glb(engine::resource_path(a.path), {false});
        // Nothing below makes sense without a root to read, so a model that fails to load ends the
        // test. A missing node or material is only noted, and the remaining models are still
        // checked.
        ASSERT_TRUE(scene.ok);
        EXPECT_TRUE(PropModel::bounds(*scene.root).valid);
        for (const std::string& n : a.nodes) EXPECT_NE(PropModel::find_named(scene.root.get(), n), nullptr) << n;
        for (const std::string& n : a.top_nodes) EXPECT_NE(scene.root->find_child(n), nullptr) << n;
        for (const std::string& c : a.clips) {
            const engine::AnimationClip* clip = scene.find_animation(c);
            // An ASSERT, since the clip is read on the next lines. A clip with a duration of zero
            // would be found by name yet play nothing, hence the check that follows.
            ASSERT_NE(clip, nullptr) << c;
            EXPECT_GT(clip->duration, 0.0f);
            // Every channel drives a node the model has.
            for (const engine::AnimationChannel& ch : clip->channels) {
                EXPECT_NE(PropModel::find_named(scene.root.get(), ch.node), nullptr) << ch.node;
            }
        }
        if (!a.material.empty()) {
            EXPECT_TRUE(has_material(*scene.root, a.material)) << a.material;
        }
    }
}

TEST(ModelAssets, the_shelf_reads_a_model_once_and_remembers_a_missing_or_partless_one_as_none) {
    ModelShelf shelf;
    const auto wolf = shelf.get(WolfLooks::MODEL, "Body");
    ASSERT_NE(wolf, nullptr);
    // Compares pointers, not contents: a second request for the same model and part must hand out
    // the very object made by the first.
    EXPECT_EQ(shelf.get(WolfLooks::MODEL, "Body"), wolf);  // the same copy
    // The file is good and already on the shelf, but the part asked for is not in it. The answer
    // has to depend on the part as well as on the path.
    EXPECT_EQ(shelf.get(WolfLooks::MODEL, "NoSuchPart"), nullptr);
    EXPECT_EQ(shelf.get("models/Nowhere/none.glb"), nullptr);
    // Asked after two failures, to show that a remembered miss does not spoil requests for other
    // models.
    EXPECT_NE(shelf.get(Flytrap::MODEL, Flytrap::HEAD_NODE), nullptr);
}

// In the game's own scene the parts read the model files: the desert's
// flytrap grows with the model's head and petals, and a wolf is the model's
// figure under the animals' step.
TEST(ModelAssets, in_the_hero_scene_the_flytrap_and_the_wolf_wear_their_models) {
    HeroScene s;
    s.world->load_planet(PlanetTable::profile_of(1));
    s.frames(2);
    ASSERT_TRUE(s.world->plants().desert_life());
    const glm::dvec3 spawn = s.world->get_spawn_position();
    // The cross product with the planet's up is at right angles to it, so 6 m along east stays
    // practically at ground height. The flytrap goes to one side of the spawn point and the wolf
    // to the other, 12 m apart.
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), glm::normalize(spawn)));
    s.world->plants().desert_life()->make_flytrap(spawn + east * 6.0);
    CreaturesPart* creatures = s.world->part<CreaturesPart>();
    ASSERT_NE(creatures, nullptr);
    Wolf* wolf = creatures->animals().spawn_wolf(spawn - east * 6.0);
    ASSERT_NE(wolf, nullptr);
    // The figures are looked for after a few frames, because they are built while the scene runs
    // and not by the spawn calls alone.
    s.frames(3);
    const Flytrap* trap = nullptr;
    for (engine::Node* c : s.world->children())
        if (auto* t = dynamic_cast<Flytrap*>(c)) trap = t;
    ASSERT_NE(trap, nullptr);
    EXPECT_TRUE(trap->look_from_model());
    EXPECT_EQ(trap->petal_nodes().size(), 3u);
    const ModelFigure* figure = nullptr;
    // If the step node is missing the figure stays null, and the ASSERT below reports it instead
    // of the loop reading through a null node.
    if (engine::Node* step = s.world->find_child("AnimalStep"))
        for (engine::Node* c : step->children())
            if (auto* f = dynamic_cast<ModelFigure*>(c)) figure = f;
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->complete());
    // One part in the figure for each name the wolf's look lists, so a part that was silently left
    // out would show as a lower count.
    EXPECT_EQ(figure->part_count(), WolfLooks::part_names().size());
}
