#pragma once
// Who hears of nightfall and dawn at the player: the music (the game links
// it in app/audio_links.cpp). A World without the music part has none.
class NightListener {
public:
    virtual ~NightListener() = default;
    virtual void night_changed(bool night) = 0;
};
