// A door or gate that swings in the game's World plays its swing through the
// sound output: the gate a synthesised creak, the door its recording, pitched
// up when it opens and down when it shuts; a prop that does not swing is quiet.
#include "audio/door_sounds.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "audio/sfx.h"
#include "engine/audio/null_audio.h"
#include "world/item_ids.h"
#include "planet/geom.h"
#include "props/placed_prop.h"
#include "sky/planet_table.h"
#include "world/world_fixture.h"

namespace {

struct DoorScene {
    Sfx sfx;
    engine::NullAudio audio;
    WorldScene s{{}, WorldPartsSetup{.sfx = &sfx, .audio = &audio, .only = std::vector<WorldPart>{WorldPart::PROPS}}};

    PlacedProp* make(int item, int di) {
        auto* p = s.world->make_child<PlacedProp>();
        p->position = Geom::block_center(4, 2176 + di, 2176, 64);
        p->setup(item);
        return p;
    }
    int plays() const { return audio.play_count(); }
    const engine::NullPlayRecord& last() const { return audio.plays().back(); }
};

}  // namespace

TEST(DoorSounds, gates_creak_doors_play_their_recording_and_only_a_change_sounds) {
    DoorScene d;
    PlacedProp* gate = d.make(ItemIds::GATE, 0);
    PlacedProp* door = d.make(ItemIds::DOOR, 3);
    d.s.frame();

    gate->apply_net_state("door", 1);
    ASSERT_EQ(d.plays(), 1);
    ASSERT_TRUE(d.last().stream);
    const engine::PcmStreamPtr creak = d.last().stream;

    door->apply_net_state("door", 1);
    ASSERT_EQ(d.plays(), 2) << "the door's recording is among the game's assets";
    const engine::PcmStreamPtr recording = d.last().stream;
    EXPECT_NE(recording, creak);
    const double open_pitch = d.last().mix.pitch;
    EXPECT_GE(open_pitch, 0.98);
    EXPECT_LE(open_pitch, 1.06);

    door->apply_net_state("door", 1);  // already open: no swing, no sound
    EXPECT_EQ(d.plays(), 2);

    door->apply_net_state("door", 0);
    ASSERT_EQ(d.plays(), 3);
    EXPECT_EQ(d.last().stream, recording);
    EXPECT_GE(d.last().mix.pitch, 0.86);
    EXPECT_LE(d.last().mix.pitch, 0.94);
}

TEST(DoorSounds, a_door_without_its_recording_is_silent_and_a_gate_still_creaks) {
    Sfx sfx;
    engine::NullAudio audio;
    DoorSounds doors(sfx, audio, nullptr);
    doors.swung(glm::dvec3(0.0), false, true);
    EXPECT_EQ(audio.play_count(), 0);
    doors.swung(glm::dvec3(0.0), true, false);
    EXPECT_EQ(audio.play_count(), 1);
    EXPECT_EQ(doors.playing(), 1);
}
