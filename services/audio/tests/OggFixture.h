/*
 * Makes sine waves as floats and encodes them with libvorbis into a complete Ogg file held in
 * memory. The samples from Sine go into Encode, which must be given the same channel count and
 * rate. Encode writes the three headers, feeds the sound in small pieces, then ends the stream,
 * appending finished pages to one byte vector as they come.
 */
#pragma once
// Small Ogg Vorbis files made in memory, of any layout and rate, for the decoder's tests.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace oggtest {

// A sine at `hz` on the left (and the fifth above on the right), interleaved.
inline std::vector<float> Sine(int channels, int rate, double seconds, double hz) {
    std::vector<float> out;
    // A part of a frame is dropped: 1.5 s at 8000 gives 12000 frames. The height of 0.5 leaves
    // room for the small overshoots of lossy coding.
    const auto frames = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * (c == 0 ? 1.0 : 1.5) *
                                                            static_cast<double>(i) / rate)));
    return out;
}

// Tags are whole "NAME=value" strings. The result is empty if the encoder does not take the layout
// and rate.
inline std::vector<std::uint8_t> Encode(const std::vector<float>& interleaved, int channels, int rate,
                                        const std::vector<std::string>& tags = {}) {
    std::vector<std::uint8_t> file;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) return file;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& tag : tags) vorbis_comment_add(&comment, tag.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_page page;
    ogg_packet packet;
    // The page points into memory the stream owns and reuses, so its bytes are copied before the
    // next page is asked for.
    auto put = [&] {
        file.insert(file.end(), page.header, page.header + page.header_len);
        file.insert(file.end(), page.body, page.body + page.body_len);
    };
    ogg_packet id, notes, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &notes, &codebooks);
    // Vorbis wants these three packets first and in this order. The flush after them ends the page
    // early, so that sound starts on a page of its own.
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &notes);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page)) put();
    // Takes out the blocks the encoder has enough samples for, turns them into packets and writes
    // only pages that are full; the rest waits for more input.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) put();
            }
        }
    };
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    for (size_t at = 0; at < frames; at += 1024) {
        const int n = static_cast<int>(std::min<size_t>(1024, frames - at));
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        // The encoder wants one array for each channel, so the interleaved samples are split here.
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = interleaved[(at + static_cast<size_t>(i)) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        vorbis_analysis_wrote(&dsp, n);
        drain();
    }
    // Zero samples means the end of the sound: the encoder then gives out what it still holds and
    // marks the last packet. The flush below writes the final page, which is seldom full.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) put();
    // Torn down in reverse: the block belongs to the encoder state, and that state refers to info,
    // so info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

}  // namespace oggtest
