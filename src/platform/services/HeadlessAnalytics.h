#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace brimful {

// Analytics without a device: records every event so tests can read them. Unlike the file-backed
// service it also records events sent before Initialize; tests that care check IsInitialized.
class HeadlessAnalytics : public AnalyticsService {
public:
    struct Event {
        ProgressionStatus m_Status;
        std::string m_Progression;
        bool m_SentAfterInitialize;
        bool operator==(const Event&) const = default;
    };

    void Initialize() override {
        m_Initialized = true;
        ++m_InitializeCount;
    }
    bool IsInitialized() const override { return m_Initialized; }
    void SendProgressionEvent(ProgressionStatus status, std::string_view progression) override {
        m_Events.push_back({status, std::string(progression), m_Initialized});
    }

    const std::vector<Event>& Events() const { return m_Events; }
    int InitializeCount() const { return m_InitializeCount; }
    void Clear() { m_Events.clear(); }

private:
    std::vector<Event> m_Events;
    bool m_Initialized = false;
    int m_InitializeCount = 0;
};

} // namespace brimful
