/*
 * Turns hand events into particle shots and positional sounds. The static builders only fill in a
 * ParticleShot, and _emit passes it to the sink; sounds go through _play, which gives each a place
 * and a random pitch. The two halves are independent, so chips and dust still appear without a
 * sound library. Few players are shared by many sounds, and a new sound takes over the stream of
 * its player.
 */
#include "player/hand_fx.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/chip_colors.h"
#include "player/place_materials.h"

namespace {

// The local frame of an emitter: up the spot's direction, east from a world
// reference axis crossed into the tangent plane.
glm::dmat3 frame_at(const glm::dvec3& up, const glm::dvec3& ref, const glm::dvec3& fallback, double limit) {
    // When up is nearly parallel to the reference axis, their cross product shrinks towards zero
    // and could not be normalised. For up = (0, 1, 0) the chips' reference gives a dot product of
    // 1, over the 0.95 limit, so the x axis is used and east becomes z.
    const glm::dvec3 r = std::abs(glm::dot(up, ref)) >= limit ? fallback : ref;
    const glm::dvec3 east = glm::normalize(glm::cross(r, up));
    return glm::dmat3(east, up, glm::cross(east, up));
}

std::unique_ptr<engine::AudioPlayer> positional(engine::AudioDevice* audio, double unit_size) {
    // Without a device the player stays null, and _play skips it.
    if (!audio) return nullptr;
    std::unique_ptr<engine::AudioPlayer> p = audio->create_positional_player();
    p->set_unit_size(unit_size);
    p->set_max_db(0.0);
    return p;
}

}  // namespace

HandFx::HandFx(Sfx* sfx, engine::AudioDevice* audio, int64_t seed) : _sfx(sfx), _audio(audio), _rng(seed) {
    // Hits and breaks have separate players, so the next chop does not cut off the sound of a
    // block that has just broken.
    _hit_player = positional(audio, HIT_UNIT_SIZE);
    _break_player = positional(audio, BREAK_UNIT_SIZE);
}

HandFx::~HandFx() = default;

ParticleShot HandFx::chips_shot(const BlockCell& cell, int block, bool breaking) {
    const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    const glm::dvec3 up = glm::normalize(centre);
    ParticleShot s;
    s.position = centre + up * 0.5;
    s.basis = frame_at(up, {0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, 0.95);
    s.amount = breaking ? BREAK_CHIPS : HIT_CHIPS;
    s.lifetime = 0.7;
    s.explosiveness = 1.0;
    // This direction is in the local frame of basis, where y is up, while gravity below is built
    // from the up vector in world axes.
    s.direction = {0.0, 1.0, 0.0};
    s.spread_degrees = 60.0;
    s.speed_min = 1.6;
    s.speed_max = 3.4;
    s.gravity = -up * 9.0;
    s.scale_min = 0.5;
    s.scale_max = 1.2;
    const glm::vec3 c(ChipColors::of(block));
    // Equal start and end colours: chips keep their full colour until they expire instead of
    // fading like dust and sparks.
    s.colour_start = s.colour_end = glm::vec4(c, 1.0f);
    s.mesh_size = glm::dvec3(0.09);
    return s;
}

ParticleShot HandFx::dust_ring(const glm::dvec3& spot, const glm::dvec3& colour, double size, bool glass) {
    const glm::dvec3 up = glm::normalize(spot);
    ParticleShot s;
    s.basis = frame_at(up, {0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, 0.9);
    s.position = spot + up * 0.05;
    s.amount = 16;
    s.lifetime = 0.55;
    s.explosiveness = 0.95;
    s.emission = ParticleShot::Emission::RING;
    s.ring_radius = 0.55 * size;
    // The ring scales with size: a prop's 0.8 gives radii of 0.44 and 0.28. The ring's height and
    // the mesh size do not scale.
    s.ring_inner_radius = 0.35 * size;
    s.ring_height = 0.05;
    s.direction = {0.0, 0.3, 0.0};
    s.spread_degrees = 80.0;
    s.speed_min = 0.6;
    s.speed_max = 1.4;
    s.damping_min = 2.0;
    s.damping_max = 3.0;
    // Gravity points upwards here, so the dust drifts up slowly while damping brakes its spread.
    s.gravity = up * 0.4;
    s.scale_min = 0.6;
    s.scale_max = 1.3;
    // Glass ignores the colour passed in and gets a pale blue, finer, unshaded and sparkling dust.
    const glm::vec3 c = glass ? glm::vec3(0.75f, 0.9f, 1.0f) : glm::vec3(colour);
    const float alpha = glass ? 0.8f : 0.85f;
    s.colour_start = glm::vec4(c, alpha);
    // Fading to zero alpha depends on alpha_blend being set below.
    s.colour_end = glm::vec4(c, 0.0f);
    s.mesh_size = glm::dvec3(glass ? 0.05 : 0.08);
    s.alpha_blend = true;
    s.unshaded = glass;
    s.sparkles = glass;
    return s;
}

ParticleShot HandFx::sparks(const glm::dvec3& spot) {
    const glm::dvec3 up = glm::normalize(spot);
    ParticleShot s;
    s.basis = frame_at(up, {0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, 0.9);
    // Unlike the dust ring, sparks start exactly at the spot, so the caller does any lifting.
    s.position = spot;
    s.amount = 14;
    s.lifetime = 0.35;
    s.explosiveness = 1.0;
    s.direction = {0.0, 1.0, 0.0};
    s.spread_degrees = 70.0;
    s.speed_min = 1.8;
    s.speed_max = 3.6;
    s.gravity = -up * 6.0;
    s.scale_min = 0.5;
    s.scale_max = 1.0;
    s.colour_start = {1.0f, 0.95f, 0.6f, 1.0f};
    s.colour_end = {1.0f, 0.55f, 0.15f, 0.0f};
    s.mesh_size = {0.03, 0.03, 0.09};
    s.unshaded = true;
    s.alpha_blend = true;
    return s;
}

void HandFx::hit_effect(const BlockCell& cell, int block, bool breaking) {
    // The chips go out before the sound check, so a missing library silences the hit but does not
    // hide it.
    _emit(chips_shot(cell, block, breaking));
    if (!_sfx) return;
    const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    const std::string_view kind = Vox::block_kind(block);
    if (breaking) {
        _play(_break_player.get(), _sfx->break_block(kind), centre, 0.92, 1.1);
        return;
    }
    const int64_t v = _variant();
    // Every kind other than stone and dirt gets the wood chop.
    engine::PcmStreamPtr chop = kind == "stone"  ? _sfx->chop_stone(v)
                                : kind == "dirt" ? _sfx->chop_dirt(v)
                                                 : _sfx->chop_wood(v);
    _play(_hit_player.get(), std::move(chop), centre, 0.92, 1.1);
}

void HandFx::place_fx_block(const BlockCell& cell, int block) {
    const glm::dvec3 centre = Geom::block_center(cell.face, cell.i, cell.j, cell.y);
    _place_sound(centre, PlaceMaterials::block_material(block));
    // The ring belongs at the cell's foot: 0.45 below the centre, and dust_ring lifts it by 0.05,
    // so it starts 0.40 below.
    const glm::dvec3 floor = centre - glm::normalize(centre) * 0.45;
    _emit(dust_ring(floor, ChipColors::of(block), 1.0, block == Vox::GLASS));
}

void HandFx::place_fx_prop(const glm::dvec3& position, const glm::dvec3& up, int item) {
    const std::string_view material = PlaceMaterials::prop_material(item);
    _place_sound(position, material);
    // The given up serves only the sparks; the dust ring takes its own up from the position's
    // direction.
    if (material == "electric")
        _emit(sparks(position + up * 0.3));
    else
        _emit(dust_ring(position, PlaceMaterials::prop_dust_colour(material), 0.8, false));
}

void HandFx::saber_clash(const glm::dvec3& at) {
    // Shares the hit player with chops and pops, so a clash replaces one that is still sounding.
    if (_sfx) _play(_hit_player.get(), _sfx->saber_clash(_variant()), at, 0.92, 1.1);
}

void HandFx::pickup_pop(const glm::dvec3& hero_pos) {
    if (_sfx) _play(_hit_player.get(), _sfx->pop(_variant()), hero_pos, 0.94, 1.1);
}

void HandFx::bucket_pop(const glm::dvec3& hero_pos) {
    if (_sfx) _play(_hit_player.get(), _sfx->pop(_variant()), hero_pos, 0.55, 0.65);
}

void HandFx::_place_sound(const glm::dvec3& at, std::string_view material) {
    if (!_sfx || !_audio) return;
    if (!_place_player) _place_player = positional(_audio, PLACE_UNIT_SIZE);
    _play(_place_player.get(), _sfx->place(material, _variant()), at, 0.92, 1.08);
}

void HandFx::_play(engine::AudioPlayer* player, engine::PcmStreamPtr stream, const glm::dvec3& at, double pitch_lo,
                   double pitch_hi) {
    // A null stream is dropped before the player is touched, so whatever it was playing goes on.
    if (!player || !stream) return;
    player->set_position(at);
    player->set_volume_db(0.0);
    player->set_pitch(_rng.randf_range(pitch_lo, pitch_hi));
    player->set_stream(std::move(stream));
    player->play();
}

void HandFx::_emit(const ParticleShot& shot) {
    // Calling an empty std::function would throw, so without a sink the shot is dropped.
    if (shot_sink) shot_sink(shot);
}
