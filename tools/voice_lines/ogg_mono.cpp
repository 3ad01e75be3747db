/*
 * Encodes one channel of float samples into an Ogg Vorbis stream and writes it to disk. Samples
 * enter the analysis state, come back as blocks, become packets, and are gathered into pages for
 * the file. The three header packets go out first, on pages flushed before any audio.
 */
#include "ogg_mono.h"

#include <algorithm>
#include <cstdio>

#include <vorbis/vorbisenc.h>

bool write_ogg_mono(const std::filesystem::path& file, const std::vector<float>& mono, int rate, float quality) {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 13);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    bool ok = true;
    auto write_page = [&] {
        // Once a write falls short, ok stays false and later writes are skipped, while the
        // encoding runs on to the shared cleanup.
        ok = ok && std::fwrite(page.header, 1, size_t(page.header_len), out) == size_t(page.header_len);
        ok = ok && std::fwrite(page.body, 1, size_t(page.body_len), out) == size_t(page.body_len);
    };
    while (ogg_stream_flush(&os, &page)) write_page();
    constexpr size_t BLOCK = 4096;
    for (size_t at = 0; at <= mono.size(); at += BLOCK) {
        // With 10000 samples the blocks are 4096, 4096 and 1808; an exact multiple or an empty
        // input ends at n == 0.
        const size_t n = std::min(BLOCK, mono.size() - std::min(at, mono.size()));
        if (n == 0) break;
        float** buf = vorbis_analysis_buffer(&vd, int(n));
        std::copy(mono.begin() + long(at), mono.begin() + long(at + n), buf[0]);
        vorbis_analysis_wrote(&vd, int(n));
    }
    // A count of zero marks the end of input, so the encoder releases its last blocks and ends the
    // stream.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page)) write_page();
        }
    }
    while (ogg_stream_flush(&os, &page)) write_page();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose comes first so that it runs even after a failed write, and its own flush can still
    // fail.
    return std::fclose(out) == 0 && ok;
}
