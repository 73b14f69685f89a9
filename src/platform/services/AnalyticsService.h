#pragma once

#include <string_view>

namespace brimful {

enum class ProgressionStatus { Start, Complete, Fail };

// Progression events of the game: a status and a text naming the progression.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SendProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
};

} // namespace brimful
