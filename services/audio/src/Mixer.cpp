/*
 * Sound is pulled: Mix fills a buffer on request, and the other methods only change the state that
 * the next Mix reads. A channel's clip pointer doubles as its playing flag: Play sets it, Halt or
 * the clip's end clears it, and the queries test it. Channel numbers out of range are ignored,
 * because At returns null for them.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cstring>

namespace audio {

void MixInto(std::int16_t* dst, const std::int16_t* src, std::size_t count, int volume) {
    if (volume <= 0) return;
    volume = std::min(volume, kMaxVolume);
    for (std::size_t i = 0; i < count; ++i) {
        // Computed in int, so the sum cannot wrap: 30000 plus 10000 at volume 64 gives 35000,
        // which is then clipped to 32767.
        const int sample = dst[i] + src[i] * volume / kMaxVolume;
        dst[i] = static_cast<std::int16_t>(std::clamp(sample, -32768, 32767));
    }
}

Mixer::~Mixer() = default;

Mixer::Channel* Mixer::At(int channel) {
    return channel >= 0 && channel < Channels() ? &channels_[static_cast<std::size_t>(channel)] : nullptr;
}

const Mixer::Channel* Mixer::At(int channel) const {
    return channel >= 0 && channel < Channels() ? &channels_[static_cast<std::size_t>(channel)] : nullptr;
}

// Remaining channels keep playing, new ones start idle at full volume, and a negative count means
// none.
void Mixer::AllocateChannels(int count) { channels_.resize(static_cast<std::size_t>(std::max(0, count))); }

void Mixer::Play(int channel, std::shared_ptr<const Clip> clip, bool loop) {
    Channel* c = At(channel);
    if (!c) return;
    // The volume belongs to the channel, not the clip, so it survives the reset.
    const int volume = c->volume;
    *c = Channel{};
    c->volume = volume;
    // An empty clip must never reach Mix: looping with length 0, it would make no progress and
    // hang there.
    if (!clip || clip->Frames() == 0) return;
    c->clip = std::move(clip);
    c->loop = loop;
}

void Mixer::Halt(int channel) {
    if (Channel* c = At(channel)) {
        c->clip.reset();
        c->paused = false;
    }
}

void Mixer::HaltAll() {
    for (int i = 0; i < Channels(); ++i) Halt(i);
}

void Mixer::Pause(int channel) {
    if (Channel* c = At(channel); c && c->clip) c->paused = true;
}

void Mixer::Resume(int channel) {
    if (Channel* c = At(channel)) c->paused = false;
}

void Mixer::SetVolume(int channel, int volume) {
    if (Channel* c = At(channel)) c->volume = std::clamp(volume, 0, kMaxVolume);
}

bool Mixer::Playing(int channel) const {
    const Channel* c = At(channel);
    return c && c->clip;
}

bool Mixer::Paused(int channel) const {
    const Channel* c = At(channel);
    return c && c->clip && c->paused;
}

std::int64_t Mixer::Position(int channel) const {
    const Channel* c = At(channel);
    return c && c->clip ? c->position : 0;
}

void Mixer::PlayMusic(std::unique_ptr<MusicStream> stream) {
    music_ = std::move(stream);
    musicPaused_ = false;
    musicError_.clear();
}

// Leaves musicError_ alone, because Mix stores the reason just before it calls this.
void Mixer::HaltMusic() {
    music_.reset();
    musicPaused_ = false;
}

void Mixer::PauseMusic() {
    if (music_) musicPaused_ = true;
}

void Mixer::ResumeMusic() { musicPaused_ = false; }

void Mixer::SetMusicVolume(int volume) { musicVolume_ = std::clamp(volume, 0, kMaxVolume); }

std::string Mixer::MusicError() const { return musicError_; }

void Mixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    const auto samples = static_cast<std::size_t>(frames) * kMixChannels;
    // Needed because MixInto adds to what is there.
    std::memset(out, 0, samples * sizeof(std::int16_t));

    // The music comes first; at volume 0 it still moves on.
    if (music_ && !musicPaused_) {
        scratch_.resize(samples);
        // May return fewer frames than asked; only those are mixed, so old scratch data is not
        // heard.
        const int got = music_->Read(scratch_.data(), frames, true);
        MixInto(out, scratch_.data(), static_cast<std::size_t>(got) * kMixChannels, musicVolume_);
        if (music_->Failed()) {
            // Copied first, since HaltMusic destroys the stream that owns the text.
            musicError_ = music_->Error();
            HaltMusic();
        }
    }

    for (Channel& c : channels_) {
        if (!c.clip || c.paused) continue;
        const std::int64_t length = c.clip->Frames();
        int done = 0;
        // A looping clip starts again inside the same buffer, so the loop has no gap.
        while (done < frames) {
            if (c.position >= length) {
                if (!c.loop) break;
                c.position = 0;
            }
            // Stops at the clip's end or the buffer's, whichever is nearer: a looping clip of 100
            // frames fills 250 as 100, 100 and 50.
            const int n = static_cast<int>(std::min<std::int64_t>(length - c.position, frames - done));
            MixInto(out + static_cast<std::size_t>(done) * kMixChannels,
                    c.clip->samples.data() + static_cast<std::size_t>(c.position) * kMixChannels,
                    static_cast<std::size_t>(n) * kMixChannels, c.volume);
            c.position += n;
            done += n;
        }
        // A clip that reached its end is over now, not at the next buffer.
        if (!c.loop && c.position >= length) c.clip.reset();
    }
}

}  // namespace audio
