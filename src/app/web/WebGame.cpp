#include "app/web/WebGame.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "look/GameLooks.h"
#include "platform/ContentReport.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"

namespace brimful {

namespace {

// The page hears when the graphics are back (it stops waiting to offer a reload) or cannot be.
// The JavaScript in EM_JS and EM_ASM is not C++: clang-format would turn !== into != =.
// clang-format off
EM_JS(void, brimful_page_graphics_restored, (), {
    if (typeof Module.brimfulGraphicsRestored === "function") Module.brimfulGraphicsRestored();
});

EM_JS(void, brimful_page_graphics_failed, (const char* message), {
    if (typeof Module.brimfulGraphicsFailed === "function") Module.brimfulGraphicsFailed(UTF8ToString(message));
});

// Whether the browser asks for reduced motion (the player's system setting).
EM_JS(int, brimful_page_prefers_reduced_motion, (), {
    return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

} // namespace

WebGame::WebGame() {
    GameRuntime::Options options;
    options.contentRoot = kContentRoot;
    options.externalStore = &m_Store;
    options.seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    m_Runtime = std::make_unique<GameRuntime>(std::move(options), &m_Audio, &m_Haptics);
    m_Input = std::make_unique<WebTouchInput>(m_Runtime->Touches(), m_Canvas.Selector().c_str());
    m_Probe = std::make_unique<BrowserProbe>(*m_Runtime, *m_Input);
}

WebGame::~WebGame() {
    m_Probe.reset();
    m_Input.reset();
    m_Runtime.reset(); // scenes first: their sources still talk to the mixer
    if (m_RendererReady) m_Renderer.Shutdown();
}

bool WebGame::Open(std::string& error) {
    if (!m_Canvas.Create(error)) return false;
    RegisterGameLooks(m_Renderer.Looks());
    if (!m_Renderer.Init(kFontPath, error)) return false;
    m_RendererReady = true;
    ContentReport report;
    if (!m_Runtime->Open(report)) {
        error = "the game's content does not load:";
        for (const auto& fault : report.Faults()) error += "\n" + report.Format(fault);
        return false;
    }
    // A player who never chose reduced motion in the game starts with the browser's choice.
    if (!m_Store.HasKey("ReducedMotion") && brimful_page_prefers_reduced_motion() == 1)
        m_Store.SetInt("ReducedMotion", 1);
    m_Runtime->StartAtBoot();
    return true;
}

void WebGame::Frame(float realSeconds) {
    m_Canvas.UpdateSize();
    const Vec2Int drawable = m_Canvas.DrawableSize();
    m_Input->SetLayout(m_Canvas.CssOrigin(), m_Canvas.CssSize(), drawable, PlayfieldViewport::Fill(drawable));
    if (Scene* scene = m_Runtime->GetEngine().CurrentScene()) {
        // The interface keeps to the device's safe edges and knows how large a CSS pixel is.
        PlayfieldViewport::Apply(*scene, PlayfieldViewport::Fill(drawable));
        UiCanvas& canvas = scene->Get<UiCanvas>();
        canvas.SetSafeInsets(m_Canvas.SafePixels());
        canvas.SetPixelsPerCssPixel(m_Canvas.PixelsPerCssPixel());
    }
    if (m_UpdateMs > kEngineBoundMilliseconds) realSeconds = std::min(realSeconds, kEngineBoundFrameSeconds);
    const double start = emscripten_get_now();
    m_Runtime->Frame(realSeconds);
    const double updated = emscripten_get_now();
    if (DrawingPossible())
        if (Scene* scene = m_Runtime->GetEngine().CurrentScene()) m_Renderer.Render(*scene, drawable);
    m_RenderMs = emscripten_get_now() - updated;
    m_UpdateMs = updated - start;
    m_Probe->AfterFrame();
    ++m_Frames;
}

// While the context is lost the game plays on undrawn; once it is back the renderer makes its GL
// objects again and drawing resumes where the game is.
bool WebGame::DrawingPossible() {
    if (m_Canvas.ContextLost()) {
        m_ContextLost = true;
        return false;
    }
    if (!m_ContextLost) return m_RendererReady;
    m_ContextLost = false;
    std::string error;
    m_RendererReady = m_Renderer.RestoreContext(kFontPath, error);
    if (!m_RendererReady) {
        brimful_page_graphics_failed(error.c_str());
        return false;
    }
    ++m_ContextRestores;
    brimful_page_graphics_restored();
    return true;
}

} // namespace brimful
// clang-format on
