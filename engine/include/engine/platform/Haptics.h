#pragma once
// Vibration. The desktop form drives SDL's first haptic device that can rumble, when the machine
// has one, and does nothing otherwise; tests install the recording double.
#include <memory>
#include <vector>

namespace engine::platform {

struct HapticPulse {
    float strength = 0;    // 0..1
    int milliseconds = 0;
    bool operator==(const HapticPulse&) const = default;
};

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(const HapticPulse& pulse) = 0;
};

// SDL's haptic device, opened on the first pulse. Without one, every pulse is dropped.
class SdlHaptics : public Haptics {
public:
    ~SdlHaptics() override;
    void Play(const HapticPulse& pulse) override;

private:
    void* device_ = nullptr;
    bool tried_ = false;
    bool subsystem_ = false;
};

class RecordingHaptics : public Haptics {
public:
    void Play(const HapticPulse& pulse) override { played.push_back(pulse); }
    std::vector<HapticPulse> played;
};

// The context's haptics: SDL's until another is installed.
class HapticsService {
public:
    Haptics& Get();
    void Use(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }

private:
    std::unique_ptr<Haptics> haptics_;
};

}  // namespace engine::platform
