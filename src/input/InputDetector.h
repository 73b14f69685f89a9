#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/input/TouchSource.h"
#include "platform/scene/Component.h"

namespace brimful {

class UiElement;
class UiCanvas;

// The game's only reader of the touch screen: turns the first touch's phase into input events,
// drops touches that begin on the user interface (every phase of them), ends a cancelled touch as
// if it were lifted where it last was, and announces the start of a play.
class InputDetector : public Component {
    BRIMFUL_COMPONENT(InputDetector)
public:
    SceneNode* m_TapObject = nullptr;

    InputDetector();
    void Describe(FieldVisitor& v) override;

    bool DetectInput() const { return m_DetectInput; }
    bool IsFirstGameInput() const { return m_IsFirstGameInput; }
    bool IsPointerOverUIObject(Vec2 pos);
    // True while the end of a touch the platform cancelled is being raised.
    bool IsEndingCancelledTouch() const { return m_IsEndingCancelledTouch; }

protected:
    void OnFirstActivated() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    // The pointer record the user-interface check reuses; only its position changes.
    struct PointerEventData {
        Vec2 position;
    };

    static constexpr int kNoFinger = -1;

    void HandleTouch(Vec3 posTouch, TouchPhase touchPhase, int fingerId);
    void OnLevelWon(int score, int stars);
    void OnLevelLost();
    void OnLevelRestart();
    void OnGoNextLevel();
    void OnStartShootingCannon();
    void OnStopShootingCannon();

    bool m_DetectInput = true;
    bool m_IsFirstGameInput = true;
    std::vector<UiElement*> m_Results;
    PointerEventData m_EventDataCurrentPosition;
    int m_ReportedFingerId = kNoFinger; // the touch whose beginning was reported, until it ends
    bool m_IsEndingCancelledTouch = false;
};

} // namespace brimful
