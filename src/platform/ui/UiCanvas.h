#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/scene/SceneSystem.h"

namespace brimful {

class Scene;
class UiElement;

// The user-interface canvas: scales a portrait reference resolution to the screen and answers
// which elements lie under a screen point.
class UiCanvas : public SceneSystem {
public:
    explicit UiCanvas(Scene&) { m_Elements.reserve(256); }

    void SetScreenSize(Vec2Int pixels) { m_Screen = pixels; }
    Vec2Int ScreenSize() const { return m_Screen; }
    void SetReferenceResolution(Vec2 reference) { m_Reference = reference; }
    Vec2 ReferenceResolution() const { return m_Reference; }
    // Pixels per canvas unit: the reference fits the screen whole.
    float ScaleFactor() const;
    // The element's rectangle in screen pixels: min corner and size.
    void ScreenRect(const UiElement& element, Vec2& min, Vec2& size) const;

    // Fills results (emptied first, never shrunk) with the raycast targets under the point,
    // topmost first. Only what is drawn there takes a touch: an element outside the rectangle of an
    // ancestor that clips its children, or under a fully transparent opacity group, is passed over.
    void Raycast(Vec2 screenPoint, std::vector<UiElement*>& results) const;

    void Register(UiElement& element);
    void Unregister(UiElement& element);
    const std::vector<UiElement*>& Elements() const { return m_Elements; }

private:
    bool Covers(const UiElement& element, Vec2 screenPoint) const;
    bool ShowsAt(const UiElement& element, Vec2 screenPoint) const;

    Vec2Int m_Screen{1080, 1920};
    Vec2 m_Reference{1080, 1920};
    std::vector<UiElement*> m_Elements;
};

} // namespace brimful
