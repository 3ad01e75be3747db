#pragma once
// The intro's video service: opens a video file, decodes it frame by frame
// as time passes and hands the current frame as RGBA pixels. The Theora
// backend reads Ogg/Theora files; the null backend opens nothing, so a
// program without video (or without the file) simply has no intro.
#include <filesystem>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/image.h"

namespace engine {

class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    // False when the file is missing or not a video this backend reads.
    virtual bool open(const std::filesystem::path& path) = 0;
    // Moves the playback on; true when a new frame is ready.
    virtual bool advance(double dt_seconds) = 0;
    // The current frame (empty before the first one).
    virtual const Image& frame() const = 0;
    // The frame size in pixels; 0 × 0 until it is known.
    virtual glm::ivec2 frame_size() const = 0;
    virtual bool finished() const = 0;
    virtual void stop() = 0;
};

class NullVideoPlayer final : public VideoPlayer {
public:
    bool open(const std::filesystem::path&) override { return false; }
    bool advance(double) override { return false; }
    const Image& frame() const override { return _none; }
    glm::ivec2 frame_size() const override { return {0, 0}; }
    bool finished() const override { return true; }
    void stop() override {}

private:
    Image _none;
};

// The Theora backend.
std::unique_ptr<VideoPlayer> create_theora_player();

}  // namespace engine
