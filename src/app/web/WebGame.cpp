#include "app/web/WebGame.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "look/GameLooks.h"
#include "platform/ContentReport.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/render/Camera.h"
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

// The page's address when it holds a shared win's code, else nothing.
EM_JS(char*, brimful_page_shared_link, (), {
    const href = String(location.href);
    if (!/[#?&]code=/.test(href)) return 0;
    const bytes = lengthBytesUTF8(href) + 1;
    const text = _malloc(bytes);
    stringToUTF8(href, text, bytes);
    return text;
});
// The address a win's code is shared under: this page, with the code after "#code=".
EM_JS(char*, brimful_page_share_prefix, (), {
    const prefix = String(location.origin) + String(location.pathname) + "#code=";
    const bytes = lengthBytesUTF8(prefix) + 1;
    const text = _malloc(bytes);
    stringToUTF8(prefix, text, bytes);
    return text;
});
// How the shared win goes, for the page and its tests: "playing", "played" or "refused" (with why).
EM_JS(void, brimful_page_shared_win, (const char* state, const char* message), {
    Module.brimfulSharedWin = UTF8ToString(state);
    if (typeof Module.brimfulSharedWinChanged === "function")
        Module.brimfulSharedWinChanged(UTF8ToString(state), UTF8ToString(message));
});
// Whether the browser asks for reduced motion (the player's system setting).
EM_JS(int, brimful_page_prefers_reduced_motion, (), {
    return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

} // namespace

WebGame::WebGame() {
    GameRuntime::Options options;
    options.contentRoot = kContentRoot;
    if (char* link = brimful_page_shared_link()) {
        m_SharedLink = link;
        std::free(link);
    }
    // A shared win plays on a save of its own: the player's progress stays as it was.
    if (m_SharedLink.empty())
        options.externalStore = &m_Store;
    else
        options.memoryStore = true;
    options.seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    m_Runtime = std::make_unique<GameRuntime>(std::move(options), &m_Audio, &m_Haptics);
    // While a shared win plays, the player's touches would join the script's: they wait.
    AttachInput(m_SharedLink.empty() ? m_Runtime->Touches() : m_HeldTouches);
}

void WebGame::AttachInput(TouchSource& touches) {
    m_Input.reset(); // its page callbacks go before the new input's are set
    m_Input = std::make_unique<WebTouchInput>(touches, m_Canvas.Selector().c_str());
    if (!m_Probe) m_Probe = std::make_unique<BrowserProbe>(*m_Runtime, m_Input);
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
    if (char* prefix = brimful_page_share_prefix()) {
        m_Runtime->ShareWriter().SetLinkPrefix(prefix);
        std::free(prefix);
    }
    if (OpenedWithCode() && StartSharedWin()) return true;
    if (OpenedWithCode()) AttachInput(m_Runtime->Touches());
    m_Runtime->StartAtBoot();
    return true;
}

bool WebGame::StartSharedWin() {
    m_Shared = ShareLink::Open(m_SharedLink, kContentRoot);
    if (!m_Shared.Ok()) {
        brimful_page_shared_win("refused", m_Shared.message.c_str());
        return false;
    }
    m_Session = std::make_unique<PlaySession>(*m_Runtime);
    if (!m_Session->Boot(m_Shared.win.level)) {
        brimful_page_shared_win("refused", "the game did not start");
        return false;
    }
    m_Player.emplace(m_Shared.win.script, m_Runtime->Touches(), m_Runtime->GetEngine().CurrentScene()->Get<Camera>());
    brimful_page_shared_win("playing", "");
    return true;
}

// The simulator's frame, whatever the display's: the same frames give the same play.
void WebGame::PlaySharedWinFrame() {
    if (!m_Player->Finished()) m_Player->BeforeFrame(PlaySession::kFrameSeconds);
    m_Runtime->Frame(PlaySession::kFrameSeconds);
    if (!m_Session->Decided()) return;
    m_Player.reset();
    AttachInput(m_Runtime->Touches());
    brimful_page_shared_win("played", "");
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
    if (m_Player)
        PlaySharedWinFrame();
    else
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
