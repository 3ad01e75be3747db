#include "creatures/animal_voices.h"

#include "audio/sfx.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"

namespace {

struct VoiceRow {
    int variants;
    double unit, far, db, pitch_lo, pitch_hi;
};
// By AnimalSound: how many takes, how far it carries, how loud.
constexpr VoiceRow ROWS[] = {
    {4, 4.0, 30.0, -4.0, 0.9, 1.1},    // cluck
    {3, 12.0, 90.0, 0.0, 0.95, 1.05},  // crow
    {2, 4.0, 30.0, -2.0, 1.25, 1.4},   // a hen's squawk: a high, short cluck
    {3, 20.0, 160.0, 0.0, 0.9, 1.05},  // howl
    {3, 5.0, 35.0, -2.0, 0.9, 1.1},    // growl
    {2, 5.0, 35.0, 0.0, 1.3, 1.5},     // a wolf's yelp: a high growl
    {AnimalVoices::CHIRP_VARIANTS, 6.0, 40.0, -6.0, 0.92, 1.12},
    {3, 10.0, 45.0, 0.0, 0.62, 0.74},  // a zombie's groan when hurt: the hurt cry, low
    {2, 10.0, 80.0, 0.0, 0.95, 1.05},  // a guard robot waking
    {1, 7.0, 40.0, 2.0, 0.6, 0.6},     // its scanning beep
    {2, 7.0, 40.0, 2.0, 1.6, 1.6},     // the servo whine of a wind-up
    {3, 10.0, 80.0, 0.0, 0.9, 1.1},    // a blaster bolt fired
    {2, 10.0, 80.0, 0.0, 0.7, 1.0},    // the zap of a hit on its plates
    {2, 7.0, 40.0, 2.0, 0.5, 0.5},     // a punch landing
    {2, 10.0, 80.0, -6.0, 1.4, 1.4},   // a robot falling dead
    {3, 8.0, 50.0, 0.0, 0.95, 1.05},   // a saber turning a bolt
    {3, 4.0, 25.0, 0.0, 0.95, 1.05},   // a bolt flying past the head
    {3, 8.0, 30.0, 0.0, 1.5, 1.8},     // a flytrap's snap: the hurt cry, high
    {4, 8.0, 50.0, 0.0, 0.9, 1.1},     // an alien's hurt cry, pitched by its kind
    {4, 12.0, 70.0, 0.0, 0.9, 1.1},    // the same of the brood, heard farther
};
static_assert(std::size(ROWS) == size_t(AnimalSound::COUNT), "one row per AnimalSound");

}  // namespace

AnimalVoices::AnimalVoices(Sfx& sfx, engine::AudioDevice& device) : _sfx(sfx), _device(device) {}
AnimalVoices::~AnimalVoices() = default;

const std::vector<engine::PcmStreamPtr>& AnimalVoices::_set(AnimalSound s) {
    auto& set = _sets[size_t(s)];
    if (!set.empty()) return set;
    const int n = ROWS[size_t(s)].variants;
    for (int k = 0; k < n; ++k) {
        const int64_t seed = 7 * k + 1;
        switch (s) {
        case AnimalSound::CLUCK:
        case AnimalSound::HEN_HURT: set.push_back(_sfx.hen_cluck(seed)); break;
        case AnimalSound::CROW: set.push_back(_sfx.rooster_crow(seed)); break;
        case AnimalSound::HOWL: set.push_back(_sfx.wolf_howl(seed)); break;
        case AnimalSound::GROWL:
        case AnimalSound::WOLF_HURT: set.push_back(_sfx.wolf_growl(seed)); break;
        case AnimalSound::CHIRP: set.push_back(_sfx.chirp(seed)); break;
        case AnimalSound::ZOMBIE_HURT: set.push_back(_sfx.hurt(seed * 131 % 1000)); break;
        case AnimalSound::ROBOT_WAKE: set.push_back(_sfx.robot_wake(seed)); break;
        case AnimalSound::ROBOT_BEEP: set.push_back(_sfx.beep(2)); break;
        case AnimalSound::ROBOT_SERVO: set.push_back(_sfx.servo(seed)); break;
        case AnimalSound::BLASTER: set.push_back(_sfx.blaster(seed)); break;
        case AnimalSound::ROBOT_ZAP: set.push_back(_sfx.zap(true)); break;
        case AnimalSound::ROBOT_PUNCH: set.push_back(_sfx.chop_stone(seed)); break;
        case AnimalSound::ROBOT_CRASH: set.push_back(_sfx.crash_impact(seed, 0)); break;
        case AnimalSound::SABER_CLASH: set.push_back(_sfx.saber_clash(seed)); break;
        case AnimalSound::BOLT_WHIZZ: set.push_back(_sfx.whizz(seed)); break;
        case AnimalSound::FLYTRAP_SNAP: set.push_back(_sfx.hurt(seed * 37 % 1000)); break;
        case AnimalSound::ALIEN_HURT:
        case AnimalSound::BIG_ALIEN_HURT: set.push_back(_sfx.hurt(seed * 241 % 1000)); break;
        case AnimalSound::COUNT: break;
        }
    }
    return set;
}

void AnimalVoices::play(AnimalSound s, const glm::dvec3& at, double pitch) {
    const auto& set = _set(s);
    if (set.empty()) return;
    const VoiceRow& row = ROWS[size_t(s)];
    if (_players.empty())
        for (int k = 0; k < PLAYERS; ++k) _players.push_back(_device.create_positional_player());
    // The oldest player makes room when all are busy.
    engine::AudioPlayer* p = nullptr;
    for (int k = 0; k < PLAYERS && !p; ++k) {
        engine::AudioPlayer* q = _players[size_t((_next + k) % PLAYERS)].get();
        if (q && !q->playing()) p = q;
    }
    if (!p) p = _players[size_t(_next)].get();
    _next = (_next + 1) % PLAYERS;
    if (!p) return;
    p->set_stream(set[size_t(_rng.randi_range(0, int64_t(set.size()) - 1))]);
    p->set_unit_size(row.unit);
    p->set_max_distance(row.far);
    p->set_volume_db(row.db);
    p->set_pitch(_rng.randf_range(row.pitch_lo, row.pitch_hi) * pitch);
    p->set_position(at);
    p->play();
    ++_played;
}
