/*
 * Converts a mob's state between its network array and MobRow, checking each element's kind and
 * range on the way in.
 */
#include "world/mob_row.h"

#include <cmath>

#include <glm/geometric.hpp>

using engine::NetArray;
using engine::NetKind;
using engine::NetValue;

bool mob_point_ok(const glm::dvec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && glm::dot(p, p) <= MobRow::FAR * MobRow::FAR;
}

namespace {

bool read_vec(const NetValue& v, glm::dvec3& out) {
    if (!v.is(NetKind::Vector)) return false;
    const glm::dvec3 p(v.as_vector());
    if (!mob_point_ok(p)) return false;
    out = p;
    return true;
}

}  // namespace

// Fills a local row first, so out keeps its old content whenever false is returned.
bool MobRow::read(const NetValue& v, MobRow& out) {
    const NetArray* a = v.array();
    if (!a || a->size() != 4 || !(*a)[3].is(NetKind::Int)) return false;
    MobRow r;
    if (!read_vec((*a)[0], r.pos) || !read_vec((*a)[1], r.fwd) || !read_vec((*a)[2], r.up)) return false;
    const int64_t act = (*a)[3].as_int();
    // Checked at 64 bits, before the cast to int could cut a large value down to a valid one.
    if (act < 0 || act > 0xFFFF) return false;
    r.act = int(act);
    out = r;
    return true;
}

// The vectors narrow to float here, so a row read back can differ slightly from the one sent.
NetValue MobRow::value() const {
    return NetValue(NetArray{NetValue(glm::vec3(pos)), NetValue(glm::vec3(fwd)), NetValue(glm::vec3(up)),
                             NetValue(int64_t(act))});
}
