/*
 * Builds a chicken as a flat list of named parts linked by parent index, then animates it by
 * moving those parts. A build picks one of three body plans and resets the animation state; the
 * plans share part names, so one pose routine serves them all. Each pose step works out target
 * offsets from the clip, clock and speed, then eases the parts' current offsets toward them. Those
 * current values persist between steps, which is what blends one clip into the next.
 */
#include "creatures/chicken_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"

namespace {

using V = glm::dvec3;
constexpr double PI = std::numbers::pi;

struct HenCoat {
    V main, dark, light, speck;
};
struct RoosterCoat {
    V body, mane, tail, wing;
};
constexpr HenCoat HEN_COATS[3] = {
    {{0.72, 0.42, 0.18}, {0.45, 0.24, 0.1}, {0.88, 0.64, 0.38}, {0.32, 0.16, 0.06}},
    {{0.4, 0.38, 0.37}, {0.16, 0.16, 0.17}, {0.8, 0.79, 0.76}, {0.92, 0.92, 0.9}},
    {{0.86, 0.7, 0.42}, {0.62, 0.44, 0.2}, {0.96, 0.88, 0.68}, {0.55, 0.36, 0.14}},
};
constexpr RoosterCoat ROOSTER_COATS[3] = {
    {{0.56, 0.17, 0.09}, {0.96, 0.62, 0.18}, {0.05, 0.15, 0.11}, {0.36, 0.1, 0.06}},
    {{0.13, 0.12, 0.14}, {0.93, 0.72, 0.3}, {0.04, 0.13, 0.1}, {0.3, 0.18, 0.08}},
    {{0.9, 0.88, 0.84}, {0.95, 0.78, 0.4}, {0.06, 0.14, 0.12}, {0.7, 0.6, 0.45}},
};
constexpr V C_COMB{0.86, 0.1, 0.08};
constexpr V C_BEAK{0.95, 0.68, 0.18};
constexpr V C_LEG{0.93, 0.7, 0.22};
constexpr V C_EYE{0.05, 0.04, 0.03};
constexpr V C_EYE_RING{0.95, 0.8, 0.3};
constexpr V C_CHICK{0.98, 0.86, 0.32};
constexpr V C_CHICK_DARK{0.9, 0.72, 0.2};
constexpr V C_CHICK_BEAK{0.95, 0.55, 0.12};

// Wraps any coat number into 0..2, negatives included: -1 % 3 is -1 in C++, and adding 3 before
// the second remainder gives row 2.
int row_of(int coat) { return ((coat % 3) + 3) % 3; }

V lerp(const V& a, const V& b, double k) { return a + (b - a) * k; }

}  // namespace

// Returns the new part's index, which the plans pass on as the parent of later parts; this keeps
// parents ahead of children in the list. The pivot is stored both as rest and as current position,
// so a fresh model starts at rest.
int ChickenModel::_add(std::string name, int parent, const glm::dvec3& pivot, std::vector<ModelBox> boxes) {
    ModelPart p;
    p.name = std::move(name);
    p.parent = parent;
    p.base_pos = p.pos = pivot;
    p.boxes = std::move(boxes);
    _parts.push_back(std::move(p));
    return int(_parts.size()) - 1;
}

// The pointer refers into the parts vector, so it must not be kept across a later _add or build.
ModelPart* ChickenModel::_find(std::string_view name) {
    for (ModelPart& p : _parts)
        if (p.name == name) return &p;
    return nullptr;
}

const ModelPart* ChickenModel::part(std::string_view name) const {
    for (const ModelPart& p : _parts)
        if (p.name == name) return &p;
    return nullptr;
}

int ChickenModel::box_count() const {
    int n = 0;
    for (const ModelPart& p : _parts) n += int(p.boxes.size());
    return n;
}

// Clearing the parts first makes the indices start at 0 again, as the plans rely on. The coat has
// no effect on a chick, and the seed matters to hens alone, through their speckles.
void ChickenModel::build(ChickenKind kind, int coat, int64_t mob_seed) {
    _parts.clear();
    _kind = kind;
    _phase = 0.0;
    _death_k = 0.0;
    worm_visible = false;
    if (kind == ChickenKind::CHICK) _chick();
    else if (kind == ChickenKind::ROOSTER) _rooster(coat);
    else _hen(coat, mob_seed);
}

// Scatters specks over a box given by half size h and centre c. The generator is seeded from the
// bird, so a rebuild gives the same pattern; changing the number or order of draws would change
// the look of existing hens.
void ChickenModel::_speckles(std::vector<ModelBox>& out, int n, const V& h, const V& c, const V& colour,
                             int64_t mob_seed) {
    engine::Rng rng(mob_seed * 13 + 7);
    for (int k = 0; k < n; ++k) {
        const double side = k % 2 == 0 ? -1.0 : 1.0;
        const double y = rng.randf_range(-0.6 * h.y, 0.9 * h.y);
        const double z = rng.randf_range(-0.8 * h.z, 0.8 * h.z);
        // A speck is 0.006 thick and centred 0.003 outside the flank, so its inner face lies on
        // the surface. Even k go left, odd k right.
        out.push_back({c + V(side * (h.x + 0.003), y, z), {0.006, 0.022, 0.03}, colour});
        // Every third speck gets a partner on the back at the same z. With n = 10 that is k = 0,
        // 3, 6 and 9, making 14 boxes.
        if (k % 3 == 0) {
            const double x = rng.randf_range(-0.7 * h.x, 0.7 * h.x);
            out.push_back({c + V(x, h.y + 0.003, z), {0.025, 0.006, 0.03}, colour});
        }
    }
}

void ChickenModel::_adult_head(int neck, const V& pivot, const V& c, bool big) {
    const double fh = big ? 0.045 : 0.03;
    // The side layers step outward so that none is buried: the skull ends at 0.0425, the red cheek
    // at 0.045, the eye ring at 0.0455 and the eye at 0.0475.
    std::vector<ModelBox> b = {
        {{0, 0.035, -0.02}, {0.085, 0.085, 0.1}, c},
        {{-0.043, 0.035, -0.05}, {0.004, fh, 0.04}, C_COMB},
        {{0.043, 0.035, -0.05}, {0.004, fh, 0.04}, C_COMB},
        {{0, 0.022, -0.09}, {0.032, 0.026, 0.05}, C_BEAK},
        {{0, 0.008, -0.11}, {0.02, 0.012, 0.02}, darken(C_BEAK, 0.2)},
        {{-0.0435, 0.048, -0.045}, {0.004, 0.022, 0.022}, C_EYE_RING},
        {{0.0435, 0.048, -0.045}, {0.004, 0.022, 0.022}, C_EYE_RING},
        {{-0.0455, 0.048, -0.045}, {0.004, 0.012, 0.012}, C_EYE},
        {{0.0455, 0.048, -0.045}, {0.004, 0.012, 0.012}, C_EYE},
    };
    if (big) {
        for (int k = 0; k < 5; ++k) {
            // Odd spikes are taller and the row falls off from the middle: heights run 0.038,
            // 0.074, 0.05, 0.074, 0.038. Adding h / 2 to the centre keeps all their bases level at
            // 0.08.
            const double h = 0.05 + (k % 2 == 1 ? 0.03 : 0.0) - 0.006 * std::abs(k - 2);
            b.push_back({{0, 0.08 + h / 2, -0.055 + 0.025 * k}, {0.022, h, 0.022}, C_COMB});
        }
        b.push_back({{0, -0.035, -0.07}, {0.024, 0.06, 0.025}, C_COMB});
    } else {
        b.push_back({{0, 0.09, -0.045}, {0.02, 0.03, 0.025}, C_COMB});
        b.push_back({{0, 0.1, -0.018}, {0.02, 0.045, 0.025}, C_COMB});
        b.push_back({{0, 0.09, 0.01}, {0.02, 0.028, 0.025}, C_COMB});
        b.push_back({{0, -0.022, -0.07}, {0.02, 0.03, 0.02}, C_COMB});
    }
    _add("Head", neck, pivot, std::move(b));
}

// The pivot is the hip and the leg hangs len below it, with the toes' undersides at exactly -len.
// The plans pass p.y equal to len, which puts the soles at height 0; change both together. The
// legs hang from the root, not the body, so the feet stay put when the body bobs or rolls.
void ChickenModel::_legs(const V& p, double len, bool spurs) {
    for (int s : {-1, 1}) {
        std::vector<ModelBox> b = {
            {{0, -len / 2, 0}, {0.022, len, 0.022}, C_LEG},
            {{0, -len + 0.006, -0.03}, {0.02, 0.012, 0.07}, C_LEG},
            {{-0.018, -len + 0.006, -0.02}, {0.016, 0.012, 0.045}, C_LEG},
            {{0.018, -len + 0.006, -0.02}, {0.016, 0.012, 0.045}, C_LEG},
            {{0, -len + 0.006, 0.018}, {0.014, 0.012, 0.03}, C_LEG},
        };
        if (spurs) b.push_back({{0, -0.7 * len, 0.02}, {0.01, 0.01, 0.025}, darken(C_LEG, 0.3)});
        _add(s < 0 ? "LegL" : "LegR", -1, {s * p.x, p.y, p.z}, std::move(b));
    }
}

void ChickenModel::_hen(int coat, int64_t mob_seed) {
    const HenCoat& c = HEN_COATS[row_of(coat)];
    std::vector<ModelBox> body = {
        {{0, 0, 0.01}, {0.19, 0.16, 0.25}, c.main},     {{0, -0.035, -0.09}, {0.17, 0.12, 0.1}, c.main},
        {{0, 0.07, 0.04}, {0.165, 0.04, 0.19}, c.dark}, {{0, -0.085, 0}, {0.15, 0.02, 0.2}, c.light},
        {{0, -0.08, 0.05}, {0.17, 0.05, 0.1}, c.light},
    };
    // Specks must be added before the list is moved into the Body part. The half size matches the
    // main body box, slightly short in length.
    _speckles(body, 10, {0.095, 0.08, 0.12}, {0, 0, 0.01}, c.speck, mob_seed);
    const int b = _add("Body", -1, {0, 0.25, 0}, std::move(body));
    _add("Tail", b, {0, 0.05, 0.12},
         {{{0, 0.05, 0.02}, {0.12, 0.1, 0.035}, c.main},
          {{0, 0.1, 0.035}, {0.1, 0.05, 0.03}, c.dark},
          {{-0.045, 0.07, 0.03}, {0.03, 0.07, 0.03}, c.dark},
          {{0.045, 0.07, 0.03}, {0.03, 0.07, 0.03}, c.dark}});
    const int n = _add("Neck", b, {0, 0.06, -0.11},
                       {{{0, 0.05, -0.01}, {0.1, 0.12, 0.09}, c.main}, {{0, 0.05, 0.035}, {0.105, 0.1, 0.02}, c.dark}});
    _adult_head(n, {0, 0.11, -0.015}, c.main, false);
    for (int s : {-1, 1})
        _add(s < 0 ? "WingL" : "WingR", b, {s * 0.1, 0.035, -0.07},
             {{{s * 0.008, -0.02, 0.075}, {0.022, 0.11, 0.17}, c.dark},
              {{s * 0.009, -0.06, 0.13}, {0.02, 0.04, 0.08}, c.speck},
              {{s * 0.008, 0.02, 0.03}, {0.023, 0.04, 0.08}, c.main}});
    _legs({0.048, 0.17, 0.02}, 0.17, false);
}

void ChickenModel::_rooster(int coat) {
    const RoosterCoat& c = ROOSTER_COATS[row_of(coat)];
    const int b = _add("Body", -1, {0, 0.27, 0},
                       {{{0, 0, 0.01}, {0.19, 0.16, 0.25}, c.body},
                        {{0, -0.03, -0.1}, {0.17, 0.13, 0.1}, c.body},
                        {{0, 0.07, -0.04}, {0.175, 0.05, 0.13}, c.mane},
                        {{0, 0.075, 0.07}, {0.14, 0.03, 0.09}, c.mane},
                        {{0, -0.085, 0}, {0.15, 0.02, 0.2}, darken(c.body, 0.3)}});
    std::vector<ModelBox> tail;
    // Three side-by-side rows of eight boxes follow an arc that rises, then curls down behind the
    // bird. The middle row has r = 0.13, the outer ones 0.11. In the middle row the first box sits
    // near y 0.026, z 0.001 and the last near y 0.065, z 0.226, after a peak of about 0.175.
    for (int layer = -1; layer <= 1; ++layer) {
        const double r = 0.13 - 0.02 * std::abs(layer);
        for (int k = 0; k < 8; ++k) {
            const double a = 0.15 + (0.88 * PI - 0.15) * k / 7.0;
            tail.push_back({{0.03 * layer, 1.35 * r * std::sin(a), 0.9 * r * (1 - std::cos(a))},
                            {0.03, 0.05, 0.05},
                            k == 7 ? lighten(c.tail, 0.15) : c.tail});
        }
    }
    tail.push_back({{0, 0.03, 0.02}, {0.12, 0.08, 0.05}, c.tail});
    _add("Tail", b, {0, 0.05, 0.12}, std::move(tail));
    const int n = _add("Neck", b, {0, 0.065, -0.11},
                       {{{0, 0.055, -0.01}, {0.11, 0.14, 0.1}, c.mane},
                        {{0, 0.02, 0.04}, {0.12, 0.1, 0.03}, darken(c.mane, 0.15)}});
    _adult_head(n, {0, 0.13, -0.015}, c.mane, true);
    for (int s : {-1, 1})
        _add(s < 0 ? "WingL" : "WingR", b, {s * 0.1, 0.035, -0.07},
             {{{s * 0.008, -0.02, 0.075}, {0.022, 0.11, 0.17}, c.wing},
              {{s * 0.009, -0.06, 0.13}, {0.02, 0.04, 0.08}, c.tail}});
    _legs({0.05, 0.19, 0.02}, 0.19, true);
}

void ChickenModel::_chick() {
    const int b = _add("Body", -1, {0, 0.09, 0},
                       {{{0, 0, 0.005}, {0.11, 0.1, 0.12}, C_CHICK}, {{0, 0.03, 0.06}, {0.06, 0.04, 0.02}, C_CHICK_DARK}});
    // Tail and Neck carry no boxes here. They exist as pivots so that the pose finds the same
    // names as on an adult, and the head still swings from a neck.
    _add("Tail", b, {0, 0.03, 0.065});
    const int n = _add("Neck", b, {0, 0.04, -0.04});
    _add("Head", n, {0, 0.03, -0.01},
         {{{0, 0.02, -0.01}, {0.075, 0.07, 0.075}, C_CHICK},
          {{0, 0.012, -0.055}, {0.022, 0.016, 0.022}, C_CHICK_BEAK},
          {{-0.0385, 0.03, -0.025}, {0.004, 0.014, 0.014}, C_EYE},
          {{0.0385, 0.03, -0.025}, {0.004, 0.014, 0.014}, C_EYE}});
    for (int s : {-1, 1})
        _add(s < 0 ? "WingL" : "WingR", b, {s * 0.057, 0.01, -0.01},
             {{{s * 0.005, -0.01, 0.02}, {0.012, 0.05, 0.06}, C_CHICK_DARK}});
    _legs({0.025, 0.05, 0}, 0.05, false);
}

// Sizes are in model units and multiplied by SIZE; a chick's radius becomes 0.1 * 1.4 = 0.14. Hens
// take the default case.
CapsuleFit ChickenModel::capsule_for(ChickenKind kind) {
    switch (kind) {
    case ChickenKind::CHICK: return {0.1 * SIZE, 0.25 * SIZE, 0.13 * SIZE};
    case ChickenKind::ROOSTER: return {0.22 * SIZE, 0.7 * SIZE, 0.38 * SIZE};
    default: return {0.22 * SIZE, 0.75 * SIZE, 0.38 * SIZE};
    }
}

void ChickenModel::pose(std::string_view clip, double t, double speed, double delta, int64_t mob_seed) {
    if (_parts.empty()) return;
    const bool chick = _kind == ChickenKind::CHICK;
    // The stride advances with speed as well as time, so the legs slow down and stop with the
    // bird. An adult at speed 2 with delta 0.05 gains 2 * 6.5 * 0.05 = 0.65 radians.
    _phase += delta * std::clamp(speed, 0.0, 6.0) * (chick ? 9.0 : 6.5);
    double body_x = 0, body_y = 0, body_z = 0, neck_x = 0, neck_z = 0, head_x = 0, wing = 0;
    double leg_l = 0, leg_r = 0, leg_up = 0;
    // The seed shifts the head sway by 0 to 6 radians, so birds sharing a clock need not look
    // around in unison.
    double head_y = 0.35 * std::sin(0.7 * t + double(((mob_seed % 7) + 7) % 7));
    double tail_x = 0.05 * std::sin(1.3 * t);
    // The gait fills in first, and the clip branches below overwrite just the values they name.
    // Attack therefore keeps the walking legs, while Idle, Walk, Run and unknown clips have no
    // branch and keep what is set here.
    if (speed > 0.2 && (clip == "Idle" || clip == "Walk" || clip == "Run" || clip == "Attack")) {
        const double amp = speed > 1.6 ? 0.85 : 0.55;
        leg_l = amp * std::sin(_phase);
        leg_r = -leg_l;
        // Taking the absolute value gives two bobs per leg cycle, one for each step; the neck
        // matches by running at twice the phase.
        body_y = 0.012 * std::abs(std::sin(_phase));
        neck_z = 0.018 * std::sin(2 * _phase);
        head_y *= 0.3;
        if (speed > 1.6) {
            body_x = -0.22;
            wing = 0.35 + 0.25 * std::abs(std::sin(18 * t));
        }
    }
    if (clip == "Peck") {
        body_x = 0.35, neck_x = 0.7 + 0.45 * std::abs(std::sin(9 * t)), head_y = 0;
    } else if (clip == "Scratch") {
        const double s = std::sin(9 * t);
        // The sign of s picks the leg: at s = 0.5 the left one gets -0.45 and the right stays at
        // 0, at s = -0.5 they swap.
        body_x = 0.15, neck_x = 0.35, head_y = 0, leg_l = -0.9 * std::max(s, 0.0), leg_r = -0.9 * std::max(-s, 0.0);
    } else if (clip == "Drink") {
        // A two-second cycle: beak down for the first 0.9 s, then head tipped back for 1.1 s.
        const double c = std::fmod(t, 2.0) / 2.0;
        if (c < 0.45) body_x = 0.4, neck_x = 1.05, head_x = 0.3;
        else neck_x = -0.35, head_x = -0.75;
        head_y = 0;
    } else if (clip == "Sleep") {
        body_y = (chick ? -0.04 : -0.1) + 0.004 * std::sin(1.6 * t);
        // Legs do not follow the body, so they are raised separately while it sinks. A hen's soles
        // rise to 0.11, hidden above her belly at about 0.25 - 0.1 - 0.095 = 0.055.
        leg_up = chick ? 0.04 : 0.11;
        neck_x = 0.55, head_y = 1.3, head_x = 0.3, tail_x = 0.15;
    } else if (clip == "Crow") {
        body_x = -0.3, neck_x = -0.75, head_x = -0.45, head_y = 0, tail_x = -0.15;
        // The wings beat during the first 0.6 s of each 2.5 s, and the max drops the negative half
        // of the wave.
        wing = std::fmod(t, 2.5) < 0.6 ? 0.9 * std::max(0.0, std::sin(14 * t)) : 0.0;
    } else if (clip == "Dust") {
        body_y = -0.09, leg_up = 0.09, body_z = 0.4 * std::sin(3.2 * t), wing = 0.6 + 0.4 * std::sin(22 * t), neck_x = 0.4;
    } else if (clip == "Flap") {
        wing = 0.3 + 1.1 * std::abs(std::sin(24 * t)), body_x = -0.12;
    } else if (clip == "Fly") {
        wing = 0.25 + 1.2 * std::abs(std::sin(22 * t)), body_x = -0.1, leg_l = 0.6, leg_r = 0.6;
    } else if (clip == "Hurt") {
        body_x = -0.3, wing = 0.9, neck_x = -0.3;
    } else if (clip == "Attack") {
        body_x = 0.25, neck_x = 0.55 + 0.3 * std::abs(std::sin(10 * t)), wing = 0.7, head_y = 0, tail_x = -0.2;
    } else if (clip == "Death") {
        // Reaches 1 after a third of a second and stays there until the next build, so the fallen
        // bird does not get up when the clip goes on.
        _death_k = std::min(_death_k + 3 * delta, 1.0);
        body_z = 1.45 * _death_k, leg_l = 0.3, leg_r = -0.3, neck_x = 0.4;
    }
    // Share of the remaining distance covered in this step: delta 0.05 gives 0.5 here and 0.8 for
    // wings and legs, which need the quicker rate to follow fast beats. The clamp stops a long
    // step from overshooting; from delta 0.1 up, k simply lands on the target.
    const double k = std::clamp(10 * delta, 0.0, 1.0);
    const double kl = std::clamp(16 * delta, 0.0, 1.0);
    // Eases from the current offset toward rest plus the clip's offset. A name the model lacks is
    // skipped.
    auto move = [&](std::string_view name, const V& dpos, const V& drot, double f) {
        ModelPart* p = _find(name);
        if (!p) return;
        p->pos = lerp(p->pos, p->base_pos + dpos, f);
        p->rot = lerp(p->rot, p->base_rot + drot, f);
    };
    move("Body", {0, body_y, 0}, {body_x, 0, body_z}, k);
    move("Neck", {0, 0, neck_z}, {-neck_x, 0, 0}, k);
    move("Head", {}, {-head_x, head_y, 0}, k);
    move("Tail", {}, {-tail_x, 0, 0}, k);
    // Opposite signs mirror the two wings, so one value opens both.
    move("WingL", {}, {0, 0, -wing}, kl);
    move("WingR", {}, {0, 0, wing}, kl);
    move("LegL", {0, leg_up, 0}, {leg_l, 0, 0}, kl);
    move("LegR", {0, leg_up, 0}, {leg_r, 0, 0}, kl);
}
