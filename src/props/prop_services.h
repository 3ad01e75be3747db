#pragma once
// What props share beyond their own fields: the server link (none offline),
// the map of props by network id, the sky the bed reads, the zombies it
// fears, the container panel to refresh, the model files and the clock. The
// props part of the World owns one; a prop outside a World may be handed one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/render/gltf_scene.h"
#include "engine/scene/node_ref.h"
#include "props/job_keys.h"
#include "props/prop_danger.h"
#include "props/prop_ships.h"
#include "props/prop_sky.h"
#include "props/prop_sounds.h"

class PlacedProp;
class PropMachine;
class PropNet;

class PropServices {
public:
    PropNet* net = nullptr;
    // Props known to the server by id.
    std::map<int64_t, engine::NodeRef> net_props;
    std::map<int64_t, engine::NodeRef> net_lamps;
    // Props this client placed that the server has not stored yet: id → item,
    // so that a refused spot gives the item back.
    std::map<int64_t, int> pending_props;
    // Props this client took apart online, until the server confirms: id →
    // the item the dismantling gave, so that a refused dismantle (the prop
    // row comes back) takes it again instead of doubling it.
    std::map<int64_t, int> dismantled;
    // Parked station jobs by (planet, id): key → job code, in stored order.
    std::map<std::pair<int, int64_t>, JobKeys> job_cache;

    // The parts that answer props, each null when the World lacks it: the
    // sky (none: a bed does nothing), the hostiles a bed fears, the ships a
    // launch pad makes and the sounds of swinging doors (none: silent).
    std::unique_ptr<PropSky> sky;
    std::unique_ptr<PropDanger> danger;
    std::unique_ptr<PropShips> ships;
    std::unique_ptr<PropSounds> sounds;
    // The local player's container panel shows this prop: redraw it.
    std::function<void(PlacedProp& prop)> refresh_pod;
    // Milliseconds of the game clock (the grid's 3.5 s grace).
    std::function<double()> now_ms;
    // The machinery of a prop's kind, made by whoever carries machines;
    // none: the prop runs its plain jobs.
    std::function<std::unique_ptr<PropMachine>(PlacedProp& prop)> make_machine;

    // Models: the resource folder and whether textures are decoded (not on
    // the server and bots). Without a folder every prop is its box.
    std::filesystem::path resource_dir;
    bool load_images = false;
    // The file bytes by path, read once; empty when the file is missing.
    const std::string& model_bytes(const std::string& path);
    // A fresh copy of the model at path, read and parsed once per path: a
    // loaded game of hundreds of chests parses the chest once, and all its
    // copies share the meshes and materials (the nodes are each prop's own).
    // Not ok when the file is missing or unreadable, or its bounds are not
    // finite.
    engine::GltfScene model(const std::string& path);

    bool networked() const;
    void remember_job(int planet, int64_t id, const std::string& key, int64_t value);

private:
    std::map<std::string, std::string> _model_files;
    std::map<std::string, engine::GltfScene> _models;
};
