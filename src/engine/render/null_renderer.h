#pragma once
#include "engine/render/frame_packet.h"
#include "engine/render/renderer.h"

namespace engine {

// Runs the scene side of a frame (walk, cull, sort, text layout) without a
// GPU, and counts what would have been drawn.
class NullRenderer final : public Renderer {
public:
    bool has_gpu() const override { return false; }
    void render(Node* root, glm::ivec2 window_size) override;
    Image read_frame() override { return {}; }
    const FramePacket& last_packet() const { return _packet; }
    int frames() const { return _frames; }

private:
    FramePacket _packet;
    int _frames = 0;
};

}  // namespace engine
