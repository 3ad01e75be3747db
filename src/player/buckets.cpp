/*
 * Swaps an empty bucket for a full one when the view ray meets water, and a full one for an empty
 * one when a water block goes into the cell before the aimed face. Both paths finish their tests
 * before they touch the bag, so a failed use costs nothing. A pour the server later refuses is
 * undone by a callback.
 */
#include "player/buckets.h"

#include <glm/geometric.hpp>

#include "items/items.h"
#include "planet/geom.h"
#include "planet/vox.h"

void Buckets::use(int item) {
    if (item == Items::BUCKET)
        fill();
    else if (item == Items::BUCKET_WATER)
        pour();
}

bool Buckets::water_in_reach() const {
    const double far = reach ? reach() : 0.0;
    const glm::dvec3 eye = _l.hero.eye_position();
    const glm::dvec3 fwd = _l.hero.camera_forward();
    // A zero view vector has no direction and normalizing it would give NaN positions, so it
    // counts as no water.
    if (glm::dot(fwd, fwd) < 1e-12) return false;
    const glm::dvec3 dir = glm::normalize(fwd);
    // Whole steps counted from the start, so the march never drifts past the reach.
    for (int k = 0;; ++k) {
        const double d = MARCH_FROM + MARCH_STEP * k;
        // The 1e-9 keeps the sample that lies on the reach itself: with a reach of 0.3 the second
        // step computes 0.30000000000000004 and is still tested.
        if (d > far + 1e-9) return false;
        const int block = _l.world.get_block(Geom::block_at(eye + dir * d));
        if (block == Vox::WATER) return true;
        if (block != Vox::AIR) return false;
    }
}

bool Buckets::fill() {
    if (_l.hero.count_of(Items::BUCKET) <= 0) return false;
    if (!water_in_reach()) {
        _l.hero.notify(TEXT_NO_WATER);
        return false;
    }
    _l.hero.consume(Items::BUCKET);
    _l.hero.give(Items::BUCKET_WATER, 1);
    if (swing) swing();
    _l.fx.bucket_pop(_l.hero.position());
    _l.hero.notify(TEXT_FILLED);
    return true;
}

void Buckets::pour() {
    if (_l.hero.count_of(Items::BUCKET_WATER) <= 0) return;
    const ViewTarget& target = _l.hero.target();
    if (!target) {
        _l.hero.notify(TEXT_AIM_POUR);
        return;
    }
    const BlockCell cell = target->prev;
    if (_l.world.get_block(cell) != Vox::AIR) return;
    const BlockWrite write = _l.world.player_write_block(cell, Vox::WATER);
    if (write == BlockWrite::REFUSED) return;  // the World shows its own notice
    _l.world.water_disturb(cell);
    _l.hero.consume(Items::BUCKET_WATER);
    _l.hero.give(Items::BUCKET, 1);
    _l.hero.notify(TEXT_POURED);
    if (write != BlockWrite::SENT) return;
    // Online the server may still refuse the water: the bucket is full again.
    HandHero* hero = &_l.hero;
    _l.world.await_server_edit(cell, Vox::WATER, [hero](bool ok) {
        // The swap is reversed only while an empty bucket is held; otherwise the refusal would
        // hand out an extra full one.
        if (ok || hero->count_of(Items::BUCKET) <= 0) return;
        hero->consume(Items::BUCKET);
        hero->give(Items::BUCKET_WATER, 1);
    });
}
