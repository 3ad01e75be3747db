// A grave crumbling in a World whose parts were installed as the game does
// with a sound library and output: its crumble is heard there, and a World
// without sound (a server) crumbles it silently.
#include <gtest/gtest.h>

#include "audio/sfx.h"
#include "engine/audio/null_audio.h"
#include "items/contents.h"
#include "items/corpse.h"
#include "items/items.h"
#include "world/world_fixture.h"

namespace {

Corpse* lay_grave(World& w) {
    auto grave = std::make_unique<Corpse>();
    grave->world = &w;
    Contents::add(grave->loot, Items::SHARP_STONE, 1);
    auto* c = static_cast<Corpse*>(w.add_child(std::move(grave)));
    c->position = glm::vec3(0.0f, 3010.0f, 0.0f);
    return c;
}

}  // namespace

TEST(GraveCrumble, an_emptied_grave_is_heard_crumbling_where_the_game_has_sound) {
    Sfx sfx;
    engine::NullAudio audio;
    WorldScene s({}, {.sfx = &sfx, .audio = &audio, .only = std::vector<WorldPart>{WorldPart::ITEMS}});
    s.frame();
    Corpse* grave = lay_grave(*s.world);
    const int before = audio.play_count();
    grave->dissolve();
    s.frame();
    EXPECT_EQ(audio.play_count(), before + 1);

    WorldScene silent({}, {.only = std::vector<WorldPart>{WorldPart::ITEMS}});
    silent.frame();
    Corpse* quiet = lay_grave(*silent.world);
    quiet->dissolve();
    silent.frame();  // no sound service: nothing to hear, nothing breaks
    EXPECT_TRUE(quiet->dissolving());
}
