/*
 * Prints where the world and the buttons fall in a window. The scene is laid out to fill the
 * window, then camera and canvas positions are turned into window pixels through one shared
 * conversion. The settings bar is opened before the buttons are measured and shut afterwards, so
 * the scene is changed along the way.
 */
#include "app/shots/LayoutReport.h"

#include <vector>

#include "platform/anim/StateAnimator.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "screens/SettingsUIPanel.h"

namespace brimful {

void LayoutReport::Print(Scene& scene, Vec2Int window, std::FILE* out) {
    const PixelRect field = PlayfieldViewport::Fill(window);
    PlayfieldViewport::Apply(scene, field);
    const PixelRect playfield = PlayfieldViewport::Fit(window);
    // Playfield pixels grow upwards from its bottom-left; window pixels downwards from the top-left.
    const auto toWindow = [&](Vec2 p) {
        // The field's own offset counts from the window's bottom too, so both come off the height:
        // in a window 800 high with field.y 0, a point at 100 lands at 700.
        return Vec2{static_cast<float>(field.x) + p.x, static_cast<float>(window.y - field.y) - p.y};
    };
    std::fprintf(out, "window %d %d\n", window.x, window.y);
    std::fprintf(out, "playfield %d %d %d %d\n", playfield.x, window.y - playfield.y - playfield.height,
                 playfield.width, playfield.height);
    const Camera& camera = scene.Get<Camera>();
    // A field 800 high with a visible half height of 5 gives 80 pixels per unit; a half height of
    // zero gives 0 and avoids the division.
    const float ppu = camera.VisibleHalfHeight() > 0 ? field.height / (2.0f * camera.VisibleHalfHeight()) : 0;
    const Vec2 origin = toWindow(
        {field.width * 0.5f - camera.Position().x * ppu, field.height * 0.5f - camera.Position().y * ppu});
    std::fprintf(out, "world %.1f %.1f %.3f\n", origin.x, origin.y, ppu);

    // The bar's buttons are pressed while it is open: pose it open for the report, then shut again.
    StateAnimator* bar = nullptr;
    if (SettingsUIPanel* settings = scene.FindComponent<SettingsUIPanel>()) bar = settings->m_Animator;
    if (bar != nullptr) {
        bar->SetTrigger("Show");
        bar->Step(10.0f);
    }
    std::vector<UiButton*> buttons;
    scene.FindComponents(buttons);
    const UiCanvas& canvas = scene.Get<UiCanvas>();
    for (const UiButton* button : buttons) {
        // Skipping buttons without an operation also keeps front() below from reading an empty
        // list.
        if (button->m_OnClick.Empty()) continue;
        Vec2 min, size;
        canvas.ScreenRect(*button, min, size);
        const Vec2 centre = toWindow(min + size * 0.5f);
        std::fprintf(out, "button %s %.0f %.0f %s\n", button->m_OnClick.Entries().front().operation.c_str(),
                     centre.x, centre.y, button->Node().Name().c_str());
    }
    if (bar != nullptr) {
        bar->SetTrigger("Hide");
        bar->Step(10.0f);
    }
}

} // namespace brimful
