/*
 * Works out pixel rectangles on a drawable, either the largest centred one of a given aspect or
 * the whole of it, and passes a rectangle's size to the scene's camera and canvas.
 */
#include "platform/gl/PlayfieldViewport.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"

namespace brimful {

PixelRect PlayfieldViewport::Fit(Vec2Int drawable, float aspect) {
    if (drawable.x <= 0 || drawable.y <= 0 || aspect <= 0) return {};
    const float drawableAspect = static_cast<float>(drawable.x) / static_cast<float>(drawable.y);
    PixelRect r;
    // A drawable wider than the aspect is limited by its height: 1920x1080 at 9/16 gives 608x1080
    // (607.5 rounded) at x = 656.
    if (drawableAspect > aspect) {
        r.height = drawable.y;
        r.width = std::max(1, static_cast<int>(std::lround(drawable.y * aspect)));
    } else {
        r.width = drawable.x;
        r.height = std::max(1, static_cast<int>(std::lround(drawable.x / aspect)));
    }
    // An odd leftover pixel ends up on the right or top, as the division rounds down.
    r.x = (drawable.x - r.width) / 2;
    r.y = (drawable.y - r.height) / 2;
    return r;
}

PixelRect PlayfieldViewport::Fill(Vec2Int drawable) {
    if (drawable.x <= 0 || drawable.y <= 0) return {};
    return {0, 0, drawable.x, drawable.y};
}

void PlayfieldViewport::Apply(Scene& scene, const PixelRect& rect) {
    const Vec2Int size{rect.width, rect.height};
    Camera& camera = scene.Get<Camera>();
    camera.SetScreenSize(size);
    camera.SetFitAspect(kAspect);
    scene.Get<UiCanvas>().SetScreenSize(size);
}

} // namespace brimful
