/*
 * Builds the cat's box model once, then poses it from the cat's state, ground speed and clock. The
 * part tree is static; the constructor hangs the resulting figure on the cat, and animate works
 * out a target pose in layers: idle tail, gait, seated base, then the override for the state.
 * Later layers overwrite earlier ones, so their order matters. The stored rotations and offsets
 * ease toward that target and are handed to the figure, so a change of state never has to supply a
 * transition of its own.
 */
#include "houses/house_cat_look.h"

#include <algorithm>
#include <cmath>

#include "houses/house_cat.h"

// Any int picks a coat: -1 % 3 is -1, plus 3 gives 2, the third coat. The legs have parent -1 like
// the body, so they inherit neither its lift nor its pitch and animate must move them itself.
std::vector<BoxFigure::Part> HouseCatLook::parts(int coat) {
    const Coat& c = COATS[size_t(((coat % 3) + 3) % 3)];
    const glm::dvec3 pink(0.93, 0.58, 0.62), eye(0.5, 0.86, 0.3), pupil(0.02, 0.02, 0.02), white(0.95, 0.95, 0.95);
    std::vector<BoxFigure::Part> p(COUNT);
    p[BODY] = {"Body", -1, {0, 0.21, 0},
               {{{0, 0, 0}, {0.17, 0.15, 0.4}, c.main},
                {{0, 0.045, -0.1}, {0.174, 0.064, 0.03}, c.stripes},
                {{0, 0.045, 0}, {0.174, 0.064, 0.03}, c.stripes},
                {{0, 0.045, 0.1}, {0.174, 0.064, 0.03}, c.stripes},
                {{0, 0.076, 0}, {0.05, 0.002, 0.36}, c.stripes},
                {{0, -0.078, -0.01}, {0.14, 0.008, 0.32}, c.light}}};
    std::vector<ModelBox> head = {
        {{0, 0.03, -0.07}, {0.16, 0.14, 0.13}, c.main},     {{0, 0.085, -0.07}, {0.164, 0.02, 0.134}, c.stripes},
        {{0, -0.005, -0.14}, {0.08, 0.05, 0.03}, c.light},  {{0, 0.015, -0.157}, {0.025, 0.015, 0.01}, pink},
    };
    std::vector<ModelBox> lids;
    for (double s : {-1.0, 1.0}) {
        head.push_back({{s * 0.04, 0.045, -0.137}, {0.035, 0.03, 0.006}, eye});
        head.push_back({{s * 0.04, 0.045, -0.1405}, {0.008, 0.026, 0.004}, pupil});
        head.push_back({{s * 0.05, 0.12, -0.07}, {0.045, 0.05, 0.03}, c.main});
        head.push_back({{s * 0.05, 0.115, -0.087}, {0.025, 0.032, 0.004}, pink});
        head.push_back({{s * 0.075, -0.002, -0.15}, {0.07, 0.003, 0.003}, white});
        // The lid's front face lies at z -0.146, ahead of the pupil's at -0.1425, so a shown lid
        // hides the whole eye.
        lids.push_back({{s * 0.04, 0.045, -0.1395}, {0.039, 0.034, 0.013}, c.stripes});
    }
    p[HEAD] = {"Head", BODY, {0, 0.07, -0.19}, head};
    p[LIDS] = {"Lids", HEAD, {0, 0, 0}, lids};
    p[TAIL1] = {"Tail1", BODY, {0, 0.05, 0.2},
                {{{0, 0, 0.09}, {0.04, 0.04, 0.18}, c.main},
                 {{0, 0, 0.07}, {0.044, 0.044, 0.03}, c.stripes},
                 {{0, 0, 0.14}, {0.044, 0.044, 0.03}, c.stripes}}};
    p[TAIL2] = {"Tail2", TAIL1, {0, 0, 0.18},
                {{{0, 0, 0.08}, {0.036, 0.036, 0.16}, c.main}, {{0, 0, 0.145}, {0.04, 0.04, 0.03}, c.stripes}}};
    const std::vector<ModelBox> leg = {{{0, -0.08, 0}, {0.05, 0.16, 0.05}, c.main},
                                       {{0, -0.157, -0.006}, {0.056, 0.018, 0.062}, c.light}};
    p[LEG_FL] = {"LegFL", -1, {-0.055, 0.165, -0.15}, leg};
    p[LEG_FR] = {"LegFR", -1, {0.055, 0.165, -0.15}, leg};
    p[LEG_BL] = {"LegBL", -1, {-0.055, 0.165, 0.15}, leg};
    p[LEG_BR] = {"LegBR", -1, {0.055, 0.165, 0.15}, leg};
    return p;
}

// The figure is a child of the cat and _figure only points to it. The coat is read here once, so
// changing it later does not recolour the figure.
HouseCatLook::HouseCatLook(HouseCat& cat) : _cat(cat) {
    _figure = cat.make_child<BoxFigure>(parts(cat.coat), HouseCat::SIZE);
}

void HouseCatLook::animate(double step) {
    using S = HouseCat::State;
    const double v = _cat.ground_speed(), t = _cat.clock();
    const S st = _cat.state;
    const bool running = v > 3.0;
    // The phase grows with distance, not time, so the legs stop when the cat does: at 4.2 rad per
    // metre a full cycle takes about 1.5 m, at a run about 2.4 m.
    _phase += step * v * (running ? 2.6 : 4.2);
    double lift = 0.0, bpitch = 0.0;
    glm::dvec3 head(0.0);
    double t1p = -0.9, t1y = 0.25 * std::sin(1.6 * t), t2p = 0.5, t2y = 0.3 * std::sin(1.6 * t + 0.8);
    double legs[4] = {0, 0, 0, 0};  // FL, FR, BL, BR
    bool seated = false;
    if (v > 0.25 && st != S::SLEEP) {
        const double a = running ? 0.8 : 0.5;
        // Diagonal legs swing together, FL with BR, and the other pair is half a cycle behind.
        legs[0] = legs[3] = a * std::sin(_phase);
        legs[1] = legs[2] = a * std::sin(_phase + M_PI);
        lift = std::abs(std::sin(_phase)) * (running ? 0.03 : 0.012);
        if (running) t1p = -0.3, t2p = 0.0;
    }
    const bool seated_family = st == S::SIT || st == S::BEG || st == S::LOOK || st == S::AMBUSH || st == S::PURR ||
                               st == S::SING || st == S::POOP;
    // Shared sitting base, which also discards any gait set above; the switch then changes only
    // what differs per state.
    if (seated_family) {
        seated = true;
        lift = -0.06, bpitch = 0.52;
        legs[0] = legs[1] = 0.0;
        legs[2] = legs[3] = 1.45;
        head = {-0.45, 0, 0};
        t1p = 0.35, t1y = 1.1, t2p = 0.0, t2y = 0.9;
    }
    switch (st) {
    case S::BEG: head.x = -0.15, t1p = -1.0, t1y = 0.4 * std::sin(3 * t); break;
    case S::PURR: head.x = -0.35, head.z = 0.15 * std::sin(1.5 * t); break;
    case S::SING: head.x = -1.0, head.z = 0.12 * std::sin(1.1 * t), t1y = 1.1 + 0.2 * std::sin(2 * t); break;
    case S::POOP:
        lift = -0.1, bpitch = 0.35, legs[2] = legs[3] = 1.2, head.x = -0.2;
        t1p = -1.3, t1y = 0, t2p = -0.2, t2y = 0;
        break;
    case S::AMBUSH:
        // With seated off, the legs take the body's lift below instead of the sitting offsets.
        seated = false;
        lift = -0.1, bpitch = 0.1, legs[2] = legs[3] = 0.9, legs[0] = legs[1] = 0.6, head.x = 0;
        t1p = 0, t1y = 0, t2y = 0.4 * std::sin(8 * t);
        break;
    case S::SLEEP:
        lift = -0.13 + 0.006 * std::sin(1.8 * t);
        legs[0] = legs[1] = 1.45, legs[2] = legs[3] = -1.45;
        head = {-0.15, 0.6, 0};
        t1p = 0.15, t1y = 1.3, t2p = 0, t2y = 1.2;
        break;
    case S::EAT: head.x = -0.6 - 0.12 * std::abs(std::sin(10 * t)), legs[0] = legs[1] = 0.15; break;
    // Subtracts rather than assigns, so the bob of the gait survives in the lowered stalk.
    case S::HUNT: lift -= 0.05, head.x = -0.05, t1p = 0.15; break;
    case S::POUNCE: bpitch = -0.15, head.x = 0.1, t1p = -0.1; break;
    case S::FLEE: t1p = -0.2; break;
    case S::DIG:
        bpitch = -0.12, head.x = -0.5, legs[0] = 0.9 * std::sin(16 * t), legs[1] = -0.9 * std::sin(16 * t), t1p = -0.6;
        break;
    case S::PLAY:
        if (v < 0.25) {
            lift = -0.1, bpitch = 0.1, legs[2] = legs[3] = 0.9, legs[0] = legs[1] = 0.6, head.x = -0.3;
            t1p = 0, t1y = 0, t2y = 0.5 * std::sin(9 * t);
        }
        break;
    default: break;
    }
    // At 60 steps a second the body closes 15% of the gap per step and the legs about 23%, to keep
    // up with their swing. The clamp makes a very long step land on the target instead of
    // overshooting.
    const double k = std::clamp(9.0 * step, 0.0, 1.0), kl = std::clamp(14.0 * step, 0.0, 1.0);
    auto blend = [&](Part p, const glm::dvec3& rot, const glm::dvec3& off, double f) {
        _rot[p] += (rot - _rot[p]) * f;
        _off[p] += (off - _off[p]) * f;
    };
    blend(BODY, {bpitch, 0, 0}, {0, lift, 0}, k);
    blend(HEAD, head, {0, 0, 0}, k);
    blend(TAIL1, {t1p, t1y, 0}, {0, 0, 0}, k);
    blend(TAIL2, {t2p, t2y, 0}, {0, 0, 0}, k);
    for (int l = 0; l < 4; ++l) {
        const bool front = l < 2;
        // Adds the body's lift to the parentless legs so they stay attached to it; when seated,
        // the hind legs drop and shift forward under the body instead.
        const glm::dvec3 off = seated ? (front ? glm::dvec3(0, 0.02, 0) : glm::dvec3(0, -0.13, -0.05)) : glm::dvec3(0, lift, 0);
        blend(Part(LEG_FL + l), {legs[l], 0, 0}, off, kl);
    }
    _lids = st == S::SLEEP || st == S::PURR;
    if (!_figure) return;
    _figure->place(_cat.position(), _cat.facing());
    for (size_t p = 0; p < COUNT; ++p) {
        if (p == LIDS) {
            // The lids are switched by scale, 0 or 1, without blending; as a child of the head
            // they need no pose of their own.
            _figure->pose(p, glm::dvec3(0.0), glm::dvec3(_lids ? 1.0 : 0.0));
            continue;
        }
        _figure->pose(p, _rot[p], glm::dvec3(1.0), _off[p]);
    }
}
