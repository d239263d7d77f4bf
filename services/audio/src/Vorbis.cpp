// Ogg Vorbis decoding for the mixer: whole clips, and the music as it plays. Files are read from
// memory (the asset store hands over bytes); mono is spread to both sides and a rate other than
// the mixer's is converted by linear interpolation.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "audio/Mixer.h"

namespace audio {

namespace {

struct Memory {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
};

std::size_t ReadMemory(void* ptr, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (m->data.size() - m->pos) / size);
    std::memcpy(ptr, m->data.data() + m->pos, items * size);
    m->pos += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    ogg_int64_t base = 0;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<ogg_int64_t>(m->pos); break;
        case SEEK_END: base = static_cast<ogg_int64_t>(m->data.size()); break;
        default: return -1;
    }
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(m->data.size())) return -1;
    m->pos = static_cast<std::size_t>(to);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->pos); }

const char* VorbisError(long code) {
    switch (code) {
        case OV_EREAD: return "the data could not be read";
        case OV_ENOTVORBIS: return "not Ogg Vorbis data";
        case OV_EVERSION: return "an unknown Vorbis version";
        case OV_EBADHEADER: return "a damaged Vorbis header";
        case OV_EFAULT: return "a fault in the decoder";
        case OV_HOLE: return "damaged or missing audio pages";
        case OV_EBADLINK: return "a damaged link in the stream";
        case OV_EINVAL: return "an invalid stream";
        default: return "undecodable Ogg Vorbis data";
    }
}

// Parses a whole number of samples; anything else (a time, a negative number) is no value.
std::optional<std::int64_t> Samples(const char* text, std::size_t length) {
    if (length == 0 || length > 18) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The file is Ogg pages end to end, each with a good checksum. The decoder would skip a damaged
// page or stray bytes and play on with a jump, or take a file cut short for a shorter sound.
bool WholePages(std::span<const std::uint8_t> data, std::string& error) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(data.size()));
    bool whole = buffer != nullptr;
    std::size_t at = 0;
    if (whole) {
        std::memcpy(buffer, data.data(), data.size());
        ogg_sync_wrote(&sync, static_cast<long>(data.size()));
        ogg_page page;
        for (long step; whole && (step = ogg_sync_pageseek(&sync, &page)) != 0;) {
            if (step < 0) {
                error = "damaged Ogg data at byte " + std::to_string(at);
                whole = false;
            }
            at += static_cast<std::size_t>(step < 0 ? -step : step);
        }
        if (whole && at != data.size()) {
            error = "the file is cut short (a partial page at byte " + std::to_string(at) + ")";
            whole = false;
        }
    } else {
        error = "out of memory";
    }
    ogg_sync_clear(&sync);
    return whole;
}

// Converts stereo frames of one rate to the mixer's, as they come. SDL's audio stream was not
// used: its flush drops the tail of what it holds (some 500 of 66,150 frames of 1.5 s at 48 kHz),
// so clips would come out short and music would jump at every conversion.
class Resampler {
public:
    explicit Resampler(long rate) : rate_(rate) {}

    void Put(const std::int16_t* frames, long count) {
        pending_.insert(pending_.end(), frames, frames + count * kMixChannels);
    }

    // Writes up to `max` frames; once `ending`, the last input frame is used up too.
    int Get(std::int16_t* out, int max, bool ending) {
        int n = 0;
        const std::int64_t have = base_ + static_cast<std::int64_t>(pending_.size() / kMixChannels);
        while (n < max) {
            const std::int64_t position = out_ * rate_;
            const std::int64_t i = position / kMixRate;
            const std::int64_t fraction = position % kMixRate;
            if (i >= have || (i + 1 >= have && !ending)) break;
            const std::int16_t* a = &pending_[static_cast<std::size_t>(i - base_) * kMixChannels];
            const std::int16_t* b = i + 1 < have ? a + kMixChannels : a;
            for (int c = 0; c < kMixChannels; ++c)
                out[n * kMixChannels + c] = static_cast<std::int16_t>(
                    std::lround(static_cast<double>(a[c] * (kMixRate - fraction) + b[c] * fraction) / kMixRate));
            ++out_;
            ++n;
        }
        // Input before the next output's left neighbour is done with.
        const std::int64_t keep = std::min(out_ * rate_ / kMixRate, have);
        if (keep > base_) {
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(keep - base_) * kMixChannels);
            base_ = keep;
        }
        return n;
    }

private:
    std::int64_t rate_;
    std::int64_t out_ = 0;   // output frames made
    std::int64_t base_ = 0;  // input index of pending_'s first frame
    std::vector<std::int16_t> pending_;
};

}  // namespace

// One open file, read as stereo frames.
struct VorbisDecoder {
    std::shared_ptr<const std::vector<std::uint8_t>> owned;  // the stream's bytes, while it plays
    Memory memory;
    OggVorbis_File file{};
    bool open = false;
    int channels = 0;
    long rate = 0;
    std::int64_t total = 0;  // frames at the file's rate
    std::unique_ptr<Resampler> converter;  // when the file's rate is not the mixer's
    bool inputEnded = false;               // the converter has had the file's last frame
    std::vector<std::int16_t> native;
    std::vector<std::int16_t> staging;  // decoded, on its way into the converter

    VorbisDecoder() = default;
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;
    ~VorbisDecoder() {
        if (open) ov_clear(&file);
    }

    bool Open(std::span<const std::uint8_t> data, std::string& error) {
        if (!WholePages(data, error)) return false;
        memory = {data, 0};
        const ov_callbacks callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory};
        const int opened = ov_open_callbacks(&memory, &file, nullptr, 0, callbacks);
        if (opened != 0) {
            error = VorbisError(opened);
            return false;
        }
        open = true;
        const vorbis_info* info = ov_info(&file, -1);
        if (!info) {
            error = VorbisError(OV_EBADHEADER);
            return false;
        }
        channels = info->channels;
        rate = info->rate;
        if (channels < 1 || channels > 2) {
            error = std::to_string(channels) + " channels (only mono and stereo are played)";
            return false;
        }
        if (rate < 1000 || rate > 384000) {
            error = "an unplayable rate of " + std::to_string(rate) + " Hz";
            return false;
        }
        total = ov_pcm_total(&file, -1);
        if (total <= 0) {
            error = total < 0 ? VorbisError(total) : "no audio in it";
            return false;
        }
        if (rate != kMixRate) converter = std::make_unique<Resampler>(rate);
        return true;
    }

    // Decodes up to `frames` stereo frames at the file's rate, stopping at `limit` (a position in
    // the file). 0 at the limit or the end; -1 with error on damaged data.
    long ReadNative(std::int16_t* out, int frames, std::int64_t limit, std::string& error) {
        const std::int64_t at = ov_pcm_tell(&file);
        if (at < 0) {
            error = VorbisError(at);
            return -1;
        }
        if (at >= limit) return 0;
        frames = static_cast<int>(std::min<std::int64_t>(frames, limit - at));
        native.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
        int link = 0;
        // A hole (lost or damaged pages) is an error too, though the decoder could go on: the
        // sound would jump.
        const long bytes = ov_read(&file, reinterpret_cast<char*>(native.data()), static_cast<int>(native.size() * 2),
                        SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &link);
        if (bytes < 0) {
            error = VorbisError(bytes);
            return -1;
        }
        const vorbis_info* info = ov_info(&file, link);
        if (!info || info->channels != channels || info->rate != rate) {
            error = "the stream changes its format midway";
            return -1;
        }
        const long got = bytes / (2 * channels);
        if (channels == 2) {
            std::memcpy(out, native.data(), static_cast<std::size_t>(got) * 4);
        } else {
            for (long i = 0; i < got; ++i) out[2 * i] = out[2 * i + 1] = native[static_cast<std::size_t>(i)];
        }
        return got;
    }
};

std::unique_ptr<MusicStream> MusicStream::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "an empty file";
        return nullptr;
    }
    std::unique_ptr<MusicStream> stream(new MusicStream);
    stream->decoder_ = std::make_unique<VorbisDecoder>();
    VorbisDecoder& d = *stream->decoder_;
    d.owned = std::move(bytes);
    if (!d.Open(std::span(*d.owned), error)) return nullptr;

    // Loop points from the tags, kept only when they make a loop inside the file.
    std::optional<std::int64_t> start, length, end;
    if (const vorbis_comment* tags = ov_comment(&d.file, -1)) {
        for (int i = 0; i < tags->comments; ++i) {
            const char* tag = tags->user_comments[i];
            const auto size = static_cast<std::size_t>(tags->comment_lengths[i]);
            const char* eq = static_cast<const char*>(std::memchr(tag, '=', size));
            if (!eq) continue;
            const std::size_t key = static_cast<std::size_t>(eq - tag);
            auto is = [&](const char* name) { return key == std::strlen(name) && SDL_strncasecmp(tag, name, key) == 0; };
            auto value = Samples(eq + 1, size - key - 1);
            if (is("LOOPSTART")) start = value;
            else if (is("LOOPLENGTH")) length = value;
            else if (is("LOOPEND")) end = value;
        }
    }
    stream->loopStart_ = 0;
    stream->loopEnd_ = d.total;
    if (start) {
        const std::int64_t loopEnd = length ? *start + *length : end ? *end : d.total;
        if (*start < loopEnd && loopEnd <= d.total) {
            stream->loopStart_ = *start;
            stream->loopEnd_ = loopEnd;
        }
    }
    return stream;
}

MusicStream::~MusicStream() = default;

double MusicStream::Seconds() const { return static_cast<double>(decoder_->total) / static_cast<double>(decoder_->rate); }

int MusicStream::Read(std::int16_t* out, int frames, bool loop) {
    VorbisDecoder& d = *decoder_;
    int done = 0;
    bool wrapped = false;  // a loop that gives nothing after a wrap would spin for good
    while (done < frames && !ended_) {
        if (d.converter) {
            done += d.converter->Get(out + done * kMixChannels, frames - done, d.inputEnded);
            if (done == frames) break;
            if (d.inputEnded) {
                ended_ = true;
                break;
            }
        }
        const std::int64_t limit = loop ? loopEnd_ : d.total;
        long got = 0;
        if (d.converter) {
            d.staging.resize(4096 * kMixChannels);
            got = d.ReadNative(d.staging.data(), 4096, limit, error_);
            if (got > 0) d.converter->Put(d.staging.data(), got);
        } else {
            got = d.ReadNative(out + done * kMixChannels, frames - done, limit, error_);
            if (got > 0) done += static_cast<int>(got);
        }
        if (got < 0) {
            ended_ = true;
            break;
        }
        if (got > 0) {
            wrapped = false;
            continue;
        }
        // The data ran out before the length the file claims: damaged.
        if (ov_pcm_tell(&d.file) < limit) {
            error_ = "the audio ends early (damaged or cut short)";
            ended_ = true;
            break;
        }
        // At the loop's end (or the file's): back to the loop start, or drain what is converted.
        if (loop) {
            if (wrapped) {
                error_ = "the loop gives no audio";
                ended_ = true;
                break;
            }
            const int sought = ov_pcm_seek(&d.file, loopStart_);
            if (sought != 0) {
                error_ = VorbisError(sought);
                ended_ = true;
                break;
            }
            wrapped = true;
        } else if (d.converter) {
            d.inputEnded = true;
        } else {
            ended_ = true;
        }
    }
    return done;
}

std::shared_ptr<const Clip> DecodeClip(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.empty()) {
        error = "an empty file";
        return nullptr;
    }
    VorbisDecoder d;
    if (!d.Open(bytes, error)) return nullptr;
    // The length the file claims is only a hint for the first allocation: a damaged last page can
    // claim days of sound, and the clip grows only by what really decodes.
    std::vector<std::int16_t> decoded;
    decoded.reserve(static_cast<std::size_t>(std::min<std::int64_t>(d.total, 60 * kMixRate)) * kMixChannels);
    std::int64_t frames = 0;
    std::int16_t block[4096 * kMixChannels];
    while (frames < d.total) {
        const long got = d.ReadNative(block, static_cast<int>(std::min<std::int64_t>(4096, d.total - frames)), d.total, error);
        if (got < 0) return nullptr;
        if (got == 0) break;
        decoded.insert(decoded.end(), block, block + got * kMixChannels);
        frames += got;
    }
    // The decoder stopped short of what the file says it holds: the rest is damaged.
    if (frames < d.total) {
        error = "the audio ends early (damaged or cut short)";
        return nullptr;
    }
    auto clip = std::make_shared<Clip>();
    if (!d.converter) {
        clip->samples = std::move(decoded);
        return clip;
    }
    d.converter->Put(decoded.data(), static_cast<long>(frames));
    clip->samples.resize(static_cast<std::size_t>((frames * kMixRate + d.rate - 1) / d.rate) * kMixChannels);
    const int made = d.converter->Get(clip->samples.data(), static_cast<int>(clip->samples.size() / kMixChannels), true);
    clip->samples.resize(static_cast<std::size_t>(made) * kMixChannels);
    return clip;
}

}  // namespace audio
