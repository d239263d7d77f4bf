/*
 * Encodes a finished mono buffer to disk, either as Ogg Vorbis or as 16-bit WAV. The Ogg path
 * feeds samples to the encoder in chunks and pulls out blocks, then packets, then pages, writing
 * each page as it fills; the WAV path builds the whole file in memory and writes it once. Both
 * report failure through the return value and error text, and a failed write can leave a partial
 * file behind.
 */
#include "synth/Files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace synth {

namespace {
struct FileCloser {
    // unique_ptr skips the deleter for a null pointer, so a failed fopen never reaches fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool Put(std::FILE* f, const unsigned char* data, long n) {
    // An empty piece counts as success; a short write counts as failure.
    return n <= 0 || std::fwrite(data, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n);
}
}  // namespace

bool WriteOgg(const std::string& path, const Buffer& samples, double quality, const Tags& tags, std::string& error) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&vi);
        error = "encoder refused the settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    for (const auto& [key, value] : tags) vorbis_comment_add_tag(&vc, key.c_str(), value.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4C4D5031);  // fixed serial: the same render gives the same file
    ogg_packet header, comments, codebooks;
    // A Vorbis stream opens with these three packets in this order: identification, comments,
    // codebooks.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    bool ok = true;
    // Flushing forces out partly filled pages, because Vorbis requires audio to begin on a new
    // page.
    while (ogg_stream_flush(&os, &page) != 0)
        ok = ok && Put(f.get(), page.header, page.header_len) && Put(f.get(), page.body, page.body_len);

    // Must run until the encoder has no complete block left. After a failed write, ok stops
    // further writes, but the loops still empty the encoder so that cleanup runs as usual.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0)
                    ok = ok && Put(f.get(), page.header, page.header_len) && Put(f.get(), page.body, page.body_len);
            }
        }
    };
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const size_t n = std::min(kChunk, samples.size() - at);
        float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        std::copy_n(samples.begin() + static_cast<long>(at), n, in[0]);
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Zero samples tells the encoder the input has ended; the drain after it collects the last
    // blocks, and the flush then writes the last, partly filled page.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0)
        ok = ok && Put(f.get(), page.header, page.header_len) && Put(f.get(), page.body, page.body_len);

    ogg_stream_clear(&os);
    // The block and the DSP state are released before vi, which the DSP state refers to.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Buffered data may fail only now, and the closer ignores the result of fclose, so flush while
    // the error can still be reported.
    ok = ok && std::fflush(f.get()) == 0;
    if (!ok) error = "write failed: " + path;
    return ok;
}

bool WriteWav(const std::string& path, const Buffer& samples, std::string& error) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    // Bytes go out lowest first, as WAV requires, whatever the machine's own order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size excludes its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36. One second of sound has 88200 data bytes, giving 88236.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM, followed by one channel, sample rate, bytes per second, bytes per
    // frame and bits per sample.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : samples) {
        // Clamping keeps loud samples from wrapping round to the opposite sign; 1.0 becomes 32767
        // and -1.0 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    if (!Put(f.get(), out.data(), static_cast<long>(out.size())) || std::fflush(f.get()) != 0) {
        error = "write failed: " + path;
        return false;
    }
    return true;
}

}  // namespace synth
