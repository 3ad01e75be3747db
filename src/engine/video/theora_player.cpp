// Ogg/Theora decoding for the intro: pages are read from the file as they
// are needed, the first Theora stream is decoded and its frames turned from
// Y'CbCr (BT.601) into RGBA. Other streams (a soundtrack) are passed over.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "engine/video/video_player.h"

namespace engine {
namespace {

// One object can play several files in turn: open() closes what was there, reads the three headers
// and builds the decoder. advance() then pulls packets through _next_packet() and _read_page()
// until playback has caught up with the clock, and _convert() turns the newest picture into
// _frame. Each resource has its own pointer or flag, so _close() can clean up after an open() that
// stopped halfway.
class TheoraPlayer final : public VideoPlayer {
public:
    TheoraPlayer() { ogg_sync_init(&_sync); }
    ~TheoraPlayer() override { _close(); ogg_sync_clear(&_sync); }

    bool open(const std::filesystem::path& path) override {
        _close();
        _file = std::fopen(path.string().c_str(), "rb");
        if (!_file) return false;
        // The header parser fills both structs, so they are initialised first; the flag tells
        // _close() to clear them.
        th_info_init(&_info);
        th_comment_init(&_comment);
        _infos_ready = true;
        if (!_read_headers()) {
            _close();
            return false;
        }
        _decoder = th_decode_alloc(&_info, _setup);
        if (!_decoder) {
            _close();
            return false;
        }
        // A zero denominator cannot be divided by, and a zero numerator would hold playback on
        // frame 0, so either falls back to 30 frames a second.
        _fps = _info.fps_denominator > 0 ? double(_info.fps_numerator) / double(_info.fps_denominator) : 30.0;
        if (!(_fps > 0.0)) _fps = 30.0;
        _size = {int(_info.pic_width), int(_info.pic_height)};
        _clock = 0.0;
        _shown = -1;
        _finished = false;
        return true;
    }

    bool advance(double dt) override {
        if (!_decoder || _finished) return false;
        _clock += std::max(dt, 0.0);
        // The index of the frame that belongs on screen now. At 25 frames a second with the clock
        // at 0.1 s it is 2, so from _shown = -1 three packets are decoded. The first call decodes
        // frame 0 even when dt is 0.
        const int64_t due = int64_t(_clock * _fps);
        bool fresh = false;
        while (_shown < due) {
            ogg_packet packet;
            if (!_next_packet(packet)) {
                _finished = true;
                break;
            }
            // A repeated frame comes as a duplicate mark: it still takes its time.
            const int r = th_decode_packetin(_decoder, &packet, nullptr);
            if (r == 0 || r == TH_DUPFRAME) {
                ++_shown;
                fresh = fresh || r == 0;
            }
        }
        // After a long step only the newest picture is converted; the ones in between still had to
        // be decoded, since later frames build on them. A picture decoded just before the packets
        // ran out is shown too.
        if (fresh) _convert();
        return fresh;
    }

    const Image& frame() const override { return _frame; }
    glm::ivec2 frame_size() const override { return _frame.empty() ? glm::ivec2(0) : _size; }
    bool finished() const override { return _finished || !_decoder; }
    void stop() override { _finished = true; }

private:
    // Hands out pages already buffered before it reads another 4096 bytes. A read of 0 bytes, at
    // the end of the file or on an error, ends the supply.
    bool _read_page(ogg_page& page) {
        while (ogg_sync_pageout(&_sync, &page) != 1) {
            if (!_file) return false;
            char* buf = ogg_sync_buffer(&_sync, 4096);
            const size_t got = std::fread(buf, 1, 4096, _file);
            if (got == 0) return false;
            ogg_sync_wrote(&_sync, long(got));
        }
        return true;
    }

    bool _read_headers() {
        ogg_page page;
        int headers = 0;
        while (_read_page(page)) {
            if (ogg_page_bos(&page) && !_has_stream) {
                ogg_stream_state probe;
                ogg_stream_init(&probe, ogg_page_serialno(&page));
                ogg_stream_pagein(&probe, &page);
                ogg_packet p;
                // The beginning page of each stream is tried on a probe of its own; one whose
                // first packet is no Theora header is dropped together with its probe.
                if (ogg_stream_packetout(&probe, &p) == 1 && th_decode_headerin(&_info, &_comment, &_setup, &p) > 0) {
                    // The struct copy takes over the probe's buffers, so the probe is not cleared
                    // here; _close() frees them through _stream.
                    _stream = probe;
                    _has_stream = true;
                    headers = 1;
                } else {
                    ogg_stream_clear(&probe);
                }
                continue;
            }
            if (!_has_stream) continue;
            if (ogg_page_serialno(&page) != _stream.serialno) continue;
            ogg_stream_pagein(&_stream, &page);
            ogg_packet p;
            // Stopping at three headers leaves data packets that share the page queued in _stream,
            // where _next_packet() finds them.
            while (headers < 3 && ogg_stream_packetpeek(&_stream, &p) == 1) {
                const int r = th_decode_headerin(&_info, &_comment, &_setup, &p);
                if (r < 0) return false;
                if (r == 0) return headers >= 3;  // a data packet: the headers are done
                ogg_stream_packetout(&_stream, &p);
                ++headers;
            }
            if (headers >= 3) return true;
        }
        return false;
    }

    bool _next_packet(ogg_packet& packet) {
        for (;;) {
            if (ogg_stream_packetout(&_stream, &packet) == 1) return true;
            ogg_page page;
            if (!_read_page(page)) return false;
            if (ogg_page_serialno(&page) == _stream.serialno) ogg_stream_pagein(&_stream, &page);
        }
    }

    void _convert() {
        th_ycbcr_buffer planes;
        if (th_decode_ycbcr_out(_decoder, planes) != 0) return;
        const int w = _size.x, h = _size.y;
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        // A clear bit 0 halves the chroma width and a clear bit 1 its height: 4:2:0 (0) shifts
        // both, 4:2:2 (2) only x, 4:4:4 (3) neither.
        const int xdec = !(_info.pixel_fmt & 1), ydec = !(_info.pixel_fmt & 2);
        for (int y = 0; y < h; ++y) {
            const int py = y + int(_info.pic_y);
            const uint8_t* yrow = planes[0].data + py * planes[0].stride;
            const uint8_t* urow = planes[1].data + (py >> ydec) * planes[1].stride;
            const uint8_t* vrow = planes[2].data + (py >> ydec) * planes[2].stride;
            uint8_t* out = rgba.data() + size_t(y) * size_t(w) * 4;
            for (int x = 0; x < w; ++x) {
                const int px = x + int(_info.pic_x);
                // Video luma runs from 16 to 235: 16 gives 0, and 235 gives 254.9, which the cast
                // cuts to 254.
                const double Y = 1.164 * (yrow[px] - 16);
                const double U = urow[px >> xdec] - 128.0, V = vrow[px >> xdec] - 128.0;
                auto clamp8 = [](double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); };
                out[x * 4 + 0] = clamp8(Y + 1.596 * V);
                out[x * 4 + 1] = clamp8(Y - 0.392 * U - 0.813 * V);
                out[x * 4 + 2] = clamp8(Y + 2.017 * U);
                out[x * 4 + 3] = 255;
            }
        }
        _frame = Image::from_rgba8(w, h, std::move(rgba));
    }

    void _close() {
        if (_decoder) th_decode_free(_decoder);
        _decoder = nullptr;
        if (_setup) th_setup_free(_setup);
        _setup = nullptr;
        if (_has_stream) ogg_stream_clear(&_stream);
        _has_stream = false;
        if (_infos_ready) {
            th_info_clear(&_info);
            th_comment_clear(&_comment);
        }
        _infos_ready = false;
        if (_file) std::fclose(_file);
        _file = nullptr;
        // Bytes left over from the old file would otherwise be read as the start of the next one.
        ogg_sync_reset(&_sync);
        _frame = Image();
    }

    std::FILE* _file = nullptr;
    ogg_sync_state _sync{};
    ogg_stream_state _stream{};
    bool _has_stream = false;
    th_info _info{};
    th_comment _comment{};
    bool _infos_ready = false;
    th_setup_info* _setup = nullptr;
    th_dec_ctx* _decoder = nullptr;
    double _fps = 30.0;
    double _clock = 0.0;
    int64_t _shown = -1;
    bool _finished = false;
    glm::ivec2 _size{0};
    Image _frame;
};

}  // namespace

std::unique_ptr<VideoPlayer> create_theora_player() { return std::make_unique<TheoraPlayer>(); }

}  // namespace engine
