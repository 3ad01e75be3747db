#pragma once
// Who follows the sky's rain each frame: the music's rain loop (the game
// links it in app/audio_links.cpp). A World without the music part has none.
class RainListener {
public:
    virtual ~RainListener() = default;
    // Whether rain is on at the player and how heavy the storm is (0 to 1).
    virtual void rain_changed(bool on, double heavy) = 0;
};
