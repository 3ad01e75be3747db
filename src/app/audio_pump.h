#pragma once
// Advances the sound output once a frame: the listener follows the current
// camera (its own up, since on a planet up is not world y), then gains,
// positions, generator feeds and the players' `finished` signals. Lives under
// the tree's root, so scene changes never remove it.
#include "engine/audio/audio_device.h"
#include "engine/scene/node.h"

class AudioPump final : public engine::Node {
public:
    explicit AudioPump(engine::AudioDevice& audio) : engine::Node("AudioPump"), _audio(audio) {}

protected:
    void _process(double delta_seconds) override;

private:
    engine::AudioDevice& _audio;
};
