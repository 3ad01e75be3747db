#pragma once
// A few clients of one program on a real server: each is a Net of its own
// with an account folder of its own, records every answer it gets, and
// says exactly what the attack makes it say. All are driven together in
// real time, as the server's clock runs.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/net/net_value.h"
#include "engine/scene/scene_tree.h"
#include "net/edit_table.h"
#include "net/net.h"

class ServerBlockView;

struct HostilePeer {
    engine::SceneTree tree;
    Net* net = nullptr;
    std::string nick;
    bool welcomed = false;
    bool gone = false;
    glm::dvec3 at{0.0};  // where it last said it stands
    std::vector<std::pair<std::string, engine::NetArgs>> got;

    int id() const { return net->local_id(); }
    int count(std::string_view name) const;
    const engine::NetArgs* last(std::string_view name) const;
    std::vector<const engine::NetArgs*> all(std::string_view name) const;
    // An id of this peer's own for a new object (the server takes only
    // ids of the sender's block of a million).
    int64_t new_id() { return int64_t(id()) * 1000000 + ++_counter; }

private:
    int64_t _counter = 0;
};

class HostileRig {
public:
    HostileRig(std::string host, int port, std::filesystem::path dir);
    ~HostileRig();

    // Joins with the account kept in dir/home; nullptr when the server did
    // not welcome it within a few seconds.
    HostilePeer* join(const std::string& home, const std::string& nick);
    void leave(HostilePeer& p);
    // Drives every peer for that much real time.
    void run(double seconds);

    void send(HostilePeer& p, std::string_view name, engine::NetArgs args);
    void skin(HostilePeer& p, int code);
    // One state row at a point of a planet (the stock client's 15 a second).
    void push(HostilePeer& p, const glm::dvec3& at, int planet = 0);
    // Walks at an honest pace along the ground to a point, as a stock
    // client would, sending its states on the way: a fresh login first
    // stands where the landing point's column comes nearest the goal.
    void walk(const std::vector<HostilePeer*>& peers, const std::vector<glm::dvec3>& to);
    // The feet on the seed's ground of the landing region, `east_m`,
    // `north_m` from the landing point in its tangent plane, `up_m` above:
    // the terrain every client makes from the seed the server welcomed it
    // with (the flat ground of landing_ground() before any welcome).
    glm::dvec3 ground(double east_m = 0.0, double north_m = 0.0, double up_m = 0.0);

    // The hero's sprint: as fast as a stock client goes over open ground.
    static constexpr double WALK_SPEED = 7.6;

private:
    std::string _host;
    int _port;
    std::filesystem::path _dir;
    std::vector<std::unique_ptr<HostilePeer>> _peers;
    std::map<int, PlanetEdits> _no_edits;
    std::unique_ptr<ServerBlockView> _blocks;
    glm::dvec3 _surface(const glm::dvec3& dir);
};

// Points of the landing region: the landing point on the ground, and the
// ground `east_m`, `north_m` away from it in its tangent plane, `up_m` high.
glm::dvec3 landing_ground(double east_m = 0.0, double north_m = 0.0, double up_m = 0.0);
glm::dvec3 landing_east();
glm::dvec3 landing_north();
