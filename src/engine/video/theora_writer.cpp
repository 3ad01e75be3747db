/*
 * Encodes RGBA frames into one Theora stream and writes it to a file as Ogg pages. open() sets up
 * the encoder and writes the headers, add_frame() holds the newest frame back and encodes the one
 * before it, and close() encodes the held frame as the last and ends the file. They share one
 * State, whose ok flag turns false at the first failed write or encode and stays so.
 */
#include "engine/video/theora_writer.h"

#include <algorithm>
#include <cstdio>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

namespace engine {

struct TheoraWriter::State {
    std::FILE* file = nullptr;
    th_enc_ctx* enc = nullptr;
    th_info info{};
    ogg_stream_state stream{};
    bool stream_open = false;
    bool ok = true;
    std::vector<uint8_t> y, cb, cr;
    std::vector<uint8_t> pending;  // the last frame: written when the next comes, or as the last
    bool has_pending = false;

    // Without flush, pages come out only when libogg has gathered enough for one; flush forces out
    // the rest. Once ok is false nothing more is written, but the pages are still drained.
    void write_pages(bool flush) {
        ogg_page page;
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            ok = ok && std::fwrite(page.header, 1, size_t(page.header_len), file) == size_t(page.header_len);
            ok = ok && std::fwrite(page.body, 1, size_t(page.body_len), file) == size_t(page.body_len);
        }
    }
};

TheoraWriter::TheoraWriter(int width, int height, int fps, int quality)
    : _s(new State), _w(width), _h(height), _fps(fps), _quality(quality) {}

TheoraWriter::~TheoraWriter() {
    close();
    delete _s;
}

bool TheoraWriter::open(const std::filesystem::path& path) {
    _s->file = std::fopen(path.string().c_str(), "wb");
    if (!_s->file) return false;
    th_info_init(&_s->info);
    // Rounds up to a multiple of 16: 1080 becomes 1095 & ~15 = 1088, while 720 stays 720.
    _s->info.frame_width = uint32_t((_w + 15) & ~15);
    _s->info.frame_height = uint32_t((_h + 15) & ~15);
    _s->info.pic_width = uint32_t(_w);
    _s->info.pic_height = uint32_t(_h);
    _s->info.pic_x = 0;
    _s->info.pic_y = 0;
    _s->info.colorspace = TH_CS_UNSPECIFIED;
    _s->info.pixel_fmt = TH_PF_420;
    _s->info.fps_numerator = uint32_t(_fps);
    _s->info.fps_denominator = 1;
    _s->info.aspect_numerator = 1;
    _s->info.aspect_denominator = 1;
    _s->info.quality = _quality;
    _s->info.target_bitrate = 0;
    _s->enc = th_encode_alloc(&_s->info);
    if (!_s->enc) return false;
    ogg_stream_init(&_s->stream, 0x4c56);
    _s->stream_open = true;
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(_s->enc, &comment, &packet) > 0) {
        ogg_stream_packetin(&_s->stream, &packet);
        // The first header alone on the first page, as readers expect.
        if (first) _s->write_pages(true);
        first = false;
    }
    // Ends the header pages here, so that the first video packet starts on a new page, as
    // Ogg/Theora requires.
    _s->write_pages(true);
    th_comment_clear(&comment);
    const size_t fw = _s->info.frame_width, fh = _s->info.frame_height;
    // Black in Y'CbCr. _encode() writes only the picture's own pixels, so the padding up to the
    // coded size keeps these values.
    _s->y.assign(fw * fh, 16);
    _s->cb.assign((fw / 2) * (fh / 2), 128);
    _s->cr.assign((fw / 2) * (fh / 2), 128);
    return _s->ok;
}

namespace {
uint8_t clamp8(double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); }
}  // namespace

bool TheoraWriter::_encode(const std::vector<uint8_t>& px, bool last) {
    const int fw = int(_s->info.frame_width), fh = int(_s->info.frame_height);
    for (int yy = 0; yy < _h; ++yy)
        for (int x = 0; x < _w; ++x) {
            const uint8_t* p = &px[(size_t(yy) * size_t(_w) + size_t(x)) * 4];
            // White gives 16 + 0.859 * 255 = 235.05, stored as 235, and black gives 16. Rows step
            // by the coded width fw here but by _w in the source.
            _s->y[size_t(yy) * size_t(fw) + size_t(x)] = clamp8(16.0 + 0.257 * p[0] + 0.504 * p[1] + 0.098 * p[2]);
        }
    for (int yy = 0; yy < _h / 2; ++yy)
        for (int x = 0; x < _w / 2; ++x) {
            double r = 0, g = 0, b = 0;
            // One chroma sample covers a 2 × 2 block; k visits it as (0,0), (1,0), (0,1), (1,1), a
            // quarter each.
            for (int k = 0; k < 4; ++k) {
                const uint8_t* p = &px[(size_t(yy * 2 + k / 2) * size_t(_w) + size_t(x * 2 + k % 2)) * 4];
                r += p[0] * 0.25, g += p[1] * 0.25, b += p[2] * 0.25;
            }
            const size_t at = size_t(yy) * size_t(fw / 2) + size_t(x);
            _s->cb[at] = clamp8(128.0 - 0.148 * r - 0.291 * g + 0.439 * b);
            _s->cr[at] = clamp8(128.0 + 0.439 * r - 0.368 * g - 0.071 * b);
        }
    th_ycbcr_buffer buf;
    buf[0] = {fw, fh, fw, _s->y.data()};
    buf[1] = {fw / 2, fh / 2, fw / 2, _s->cb.data()};
    buf[2] = {fw / 2, fh / 2, fw / 2, _s->cr.data()};
    if (th_encode_ycbcr_in(_s->enc, buf) != 0) return _s->ok = false;
    ogg_packet packet;
    while (th_encode_packetout(_s->enc, last ? 1 : 0, &packet) > 0) ogg_stream_packetin(&_s->stream, &packet);
    _s->write_pages(false);
    return _s->ok;
}

bool TheoraWriter::add_frame(const std::vector<uint8_t>& rgba) {
    // A buffer of another size is refused because _encode() indexes it by _w and _h without a
    // check.
    if (!_s->enc || rgba.size() != size_t(_w) * size_t(_h) * 4) return false;
    // A frame is encoded once the next one arrives, so that the last can be marked last.
    if (_s->has_pending) _encode(_s->pending, false);
    _s->pending = rgba;
    _s->has_pending = true;
    // Speaks for the frames encoded so far; a failure in this one shows at the next call or at
    // close().
    return _s->ok;
}

bool TheoraWriter::close() {
    // A second close() ends here, so the destructor can call it after the caller already has.
    if (!_s->file) return false;
    if (_s->has_pending && _s->enc) _encode(_s->pending, true);
    _s->has_pending = false;
    if (_s->stream_open) {
        _s->write_pages(true);
        ogg_stream_clear(&_s->stream);
        _s->stream_open = false;
    }
    if (_s->enc) th_encode_free(_s->enc);
    _s->enc = nullptr;
    const bool ok = _s->ok && std::fclose(_s->file) == 0;
    _s->file = nullptr;
    return ok;
}

}  // namespace engine
