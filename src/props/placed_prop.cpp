#include "props/placed_prop.h"

#include "planet/vox.h"

void PlacedProp::setup(int kind) {
    item = kind;
    add_to_group("placed_props");
    if (item == ItemIds::SAFE) add_to_group(CLAIM_GROUP);
}

int PlacedProp::bio_total() const {
    int n = 0;
    for (const auto& [id, c] : bio) n += c;
    return n;
}

bool PlacedProp::start_smelt(ItemId out, int count, double seconds) {
    if (int(smelt_jobs.size()) >= SMELT_QUEUE_MAX) return false;
    smelt_jobs.push_back({out, count, seconds, seconds});
    add_to_group("smelters");
    return true;
}

double PlacedProp::smelt_seconds_left() const {
    double s = 0.0;
    for (const SmeltJob& j : smelt_jobs) s += j.left;
    return s;
}

void PlacedProp::_process(double delta_seconds) {
    if (smelt_jobs.empty()) return;
    SmeltJob& j = smelt_jobs.front();
    j.left -= delta_seconds;
    if (j.left > 0.0) return;
    Contents::add(bio, j.out, j.count);
    smelt_jobs.erase(smelt_jobs.begin());
}

bool PlacedProp::offers_smelting() const {
    return item == Vox::FURNACE || item == Vox::CUTTER || item == ItemIds::STOVE;
}

void PlacedProp::use(engine::Node* /*by*/) {
    // Chests, beds and stations open their panels for a user; those come
    // with the props' panels.
    if (item == ItemIds::DOOR || item == ItemIds::GATE || item == ItemIds::POWER_SWITCH) open = !open;
}
