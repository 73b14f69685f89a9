#pragma once

namespace brimful {

enum class HapticPreset { Selection, Success, Failure };

// The device's vibration: plays one preset.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticPreset preset) = 0;
};

// Haptic presets with an on/off switch: while off, no preset is felt.
class HapticsService {
public:
    explicit HapticsService(HapticsBackend* backend = nullptr) : m_Backend(backend) {}
    void SetBackend(HapticsBackend* backend) { m_Backend = backend; }
    void Play(HapticPreset preset) {
        if (m_Active && m_Backend) m_Backend->Play(preset);
    }
    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }

private:
    HapticsBackend* m_Backend;
    bool m_Active = true;
};

} // namespace brimful
