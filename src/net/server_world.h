#pragma once
// Everything the dedicated server keeps across a restart, as the tables the
// world file holds (one field per section). Tables keyed by planet map the
// planet index to that planet's objects.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/files/json_file.h"
#include "net/edit_table.h"
#include "net/cow_map.h"
#include "net/server_accounts.h"
#include "net/stored_prop.h"
#include "planet/block_cell.h"

struct SaplingRow {
    int32_t f = 0, i = 0, j = 0, y = 0;
    double planted = 0.0;  // Unix seconds
    double grow = 0.0;     // seconds it takes
};

struct MailRow {
    int64_t from = 0;
    std::string text;
    double t = 0.0;  // Unix seconds
};

struct ShipRecord {
    int64_t acc = 0;
    int planet = 0;
    glm::dvec3 p{0.0};
    glm::dquat q{1.0, 0.0, 0.0, 0.0};
    int phase = 0;
    int tgt = -1;
    std::array<double, 8> home{};  // planet, x, y, z, qx, qy, qz, qw where it last stood landed
};

struct CorpseRecord {
    glm::dvec3 p{0.0}, x{1.0, 0.0, 0.0}, y{0.0, 1.0, 0.0};
    std::map<int64_t, int64_t> loot;
    int64_t a = 0;
    std::string n;
    double t = 0.0;
};

// The tables that grow with the world are kept in blocks shared with the
// autosave's copy (see cow_map.h): taking the copy on the tick costs block
// pointers, and the tick copies only the blocks it writes while the copy is
// being written. The small tables are copied whole.
struct ServerWorld {
    std::optional<int64_t> seed;
    std::map<int, PlanetEdits> edits;
    std::map<int, StoredProps> props;  // rows as read
    ServerAccounts accounts;
    std::map<int, CowMap<int64_t, std::map<int64_t, int64_t>, 32>> bio;
    std::map<int, CowMap<int64_t, std::map<std::string, int64_t>, 32>> pstate;
    std::map<int, CowMap<int64_t, std::vector<double>, 64>> plants;
    std::map<int, CowMap<int64_t, SaplingRow>> saplings;
    std::map<int64_t, std::string> bans;
    CowMap<std::string, std::vector<MailRow>, 16> mail;
    std::map<int64_t, std::vector<int64_t>> cracked;
    std::optional<double> time;
    std::optional<int64_t> day;
    std::map<int, CowMap<int64_t, glm::dvec3>> lamps;
    int64_t town = 0;
    std::map<int64_t, ShipRecord> ships;
    int64_t ship_counter = 0;  // the highest ship id
    std::map<int, CowMap<int64_t, CorpseRecord, 16>> corpses;
    engine::Json house_net = engine::Json::object();
    std::map<std::string, int64_t> wild_days;
    // The id the next client connection gets, so that ids embedded in stored
    // object ids are never handed out again after a restart.
    int64_t next_peer = 2;

    size_t edit_count() const;
    size_t prop_count() const;
};
