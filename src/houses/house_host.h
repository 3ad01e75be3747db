#pragma once
// What house life asks of the game around it: the sky clock, the local hero
// (its notices, held item, bag and push-to-talk), the open container panel
// and the sound cache. The app answers for the game scene (scene_house_host.cpp);
// tests answer with a small fake of their own.
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

class PlacedProp;

// The house animals' voices; each picks its own variant and pitch.
enum class HouseSound { SQUEAK, MEOW, YOWL, HISS, CHEW, DIG };

class HouseHost {
public:
    virtual ~HouseHost() = default;
    // The sky clock's day counter plus its time of day; none without a sky.
    virtual std::optional<double> clock_days() const = 0;
    // The sun's height over a local up; none without a sky.
    virtual std::optional<double> sun_height(const glm::dvec3& up) const = 0;
    // A notice on the hero's HUD (dropped without one).
    virtual void notify(std::string_view text) = 0;
    // The item in the hero's selected belt slot, -1 for none.
    virtual int held_item() const = 0;
    // Takes one of the item from the hero's bag.
    virtual void consume(int item) = 0;
    // The chest's contents changed: an open panel showing it is redrawn.
    virtual void chest_changed(PlacedProp& chest) = 0;
    // Push-to-talk is held and the microphone level, for calling the cat.
    virtual bool talking() const = 0;
    virtual double voice_level() const = 0;
    virtual bool touch_device() const = 0;
    // Synthesises the house animals' sounds into the cache, off the main thread.
    virtual void prewarm_sounds() = 0;
    // Plays one of their voices at a point: variant, pitch, loudness in dB and
    // the distance it carries. Silent where the game has no sound output.
    virtual void play(HouseSound sound, int variant, const glm::dvec3& at, double pitch, double db, double reach) = 0;
    // A cat's looping purr, riding on it: on keeps it playing at `at`, off stops it.
    virtual void purr(const void* cat, bool on, const glm::dvec3& at) = 0;
};
