// The C functions behind the page's window.brimful object (see BrowserApi.js): read-only views of
// the store and the game, and one load hook for measuring. Before the game runs they answer 0.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/web/WebGame.h"
#include "platform/store/SettingsStore.h"

namespace brimful {
WebGame* BrowserGame(); // main.cpp: the page's game, or null while it is not running
}

namespace {
using brimful::BrowserGame;
using brimful::WebGame;

// The running game, once it has shown a frame.
WebGame* Running() {
    WebGame* game = BrowserGame();
    return game != nullptr && game->Frames() > 0 ? game : nullptr;
}
} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int brimful_ready() {
    return Running() != nullptr ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_has_key(const char* key) {
    WebGame* game = Running();
    return game != nullptr && game->Store().HasKey(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_stored_int(const char* key) {
    WebGame* game = Running();
    return game != nullptr ? game->Store().GetInt(key) : 0;
}

// 1 while what is written is kept past this page, 0 once it lives only in memory.
EMSCRIPTEN_KEEPALIVE int brimful_keeps_progress() {
    WebGame* game = Running();
    return game != nullptr && game->Store().KeepsProgress() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_save_notice_shown() {
    WebGame* game = Running();
    return game != nullptr && game->Probe().SaveNoticeShown() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_context_restores() {
    WebGame* game = Running();
    return game != nullptr ? game->ContextRestores() : 0;
}

// 1 when the text's glyphs came from the atlas the build packed, 0 when the page had to bake them.
EMSCRIPTEN_KEEPALIVE int brimful_glyphs_came_baked() {
    WebGame* game = Running();
    return game != nullptr && game->Renderer().Atlas().CameBaked() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_current_level() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().CurrentLevel() : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_level_starts() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().LevelStarts() : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_level_changes() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().LevelChanges() : 0;
}

// 0 nothing decided yet, 1 won, 2 lost.
EMSCRIPTEN_KEEPALIVE int brimful_last_outcome() {
    WebGame* game = Running();
    return game != nullptr ? static_cast<int>(game->Probe().LastOutcome()) : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_last_score() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().LastScore() : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_last_stars() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().LastStars() : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_last_level() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().LastLevel() : 0;
}

// The page point of a world point, in out[0] and out[1]; 0 when there is no scene yet.
EMSCRIPTEN_KEEPALIVE int brimful_world_to_page(double x, double y, double* out) {
    WebGame* game = Running();
    if (game == nullptr) return 0;
    const brimful::Vec2 page = game->Probe().WorldToPage({static_cast<float>(x), static_cast<float>(y)});
    out[0] = page.x;
    out[1] = page.y;
    return 1;
}

// The page point of the showing button that calls the operation, in out[0] and out[1]; 0 when none.
EMSCRIPTEN_KEEPALIVE int brimful_button_position(const char* operation, double* out) {
    WebGame* game = Running();
    brimful::Vec2 page;
    if (game == nullptr || !game->Probe().ButtonPosition(operation, page)) return 0;
    out[0] = page.x;
    out[1] = page.y;
    return 1;
}

// The interface elements under a page point, one path a line, in a block the caller frees.
EMSCRIPTEN_KEEPALIVE char* brimful_interface_at(double x, double y) {
    WebGame* game = Running();
    const std::string paths = game != nullptr
                                  ? game->Probe().InterfaceAt({static_cast<float>(x), static_cast<float>(y)})
                                  : std::string();
    char* block = static_cast<char*>(std::malloc(paths.size() + 1));
    if (block != nullptr) std::memcpy(block, paths.c_str(), paths.size() + 1);
    return block;
}

EMSCRIPTEN_KEEPALIVE char* brimful_interface_sizes() {
    WebGame* game = Running();
    const std::string sizes =
        game != nullptr ? game->Probe().InterfaceSizes(game->Renderer().Atlas()) : std::string();
    char* block = static_cast<char*>(std::malloc(sizes.size() + 1));
    if (block != nullptr) std::memcpy(block, sizes.c_str(), sizes.size() + 1);
    return block;
}

EMSCRIPTEN_KEEPALIVE int brimful_spawn_balls(int count) {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().SpawnBalls(count) : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_ball_count() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().BallCount() : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_balls_in_cannons() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().BallsInCannons() : 0;
}

EMSCRIPTEN_KEEPALIVE double brimful_frames() {
    WebGame* game = Running();
    return game != nullptr ? static_cast<double>(game->Frames()) : 0;
}

// The engine's clocks in seconds: real time as the game counts it (each frame's length held to
// at most a tenth of a second) and game time (real time at the game's time scale).
EMSCRIPTEN_KEEPALIVE double brimful_real_seconds() {
    WebGame* game = Running();
    return game != nullptr ? game->Runtime().GetEngine().Time().PreciseRealTime() : 0;
}

EMSCRIPTEN_KEEPALIVE double brimful_game_seconds() {
    WebGame* game = Running();
    return game != nullptr ? game->Runtime().GetEngine().Time().PreciseTime() : 0;
}

// Milliseconds of the last frame in the engine (update) and in the renderer (render).
EMSCRIPTEN_KEEPALIVE double brimful_update_ms() {
    WebGame* game = Running();
    return game != nullptr ? game->LastUpdateMilliseconds() : 0;
}

EMSCRIPTEN_KEEPALIVE double brimful_render_ms() {
    WebGame* game = Running();
    return game != nullptr ? game->LastRenderMilliseconds() : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_quads() {
    WebGame* game = Running();
    return game != nullptr ? game->Renderer().LastFrame().quads : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_touch_record_count() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().TouchRecordCount() : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_touch_records_seen() {
    WebGame* game = Running();
    return game != nullptr ? game->Probe().TouchRecordsSeen() : 0;
}

// The touch phase of a record (0 began, 3 ended, 4 cancelled), its world point in out[0], out[1].
EMSCRIPTEN_KEEPALIVE int brimful_touch_record(int index, double* out) {
    WebGame* game = Running();
    if (game == nullptr || index < 0 || index >= game->Probe().TouchRecordCount()) return -1;
    const auto& record = game->Probe().GetTouchRecord(index);
    out[0] = record.world.x;
    out[1] = record.world.y;
    return record.phase;
}

// The audio output: 1 when the browser gives one, 1 once it sounds (after a touch), and the master
// volume the game's sound switch sets.
EMSCRIPTEN_KEEPALIVE int brimful_audio_available_now() {
    WebGame* game = Running();
    return game != nullptr && game->Audio().IsAvailable() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int brimful_audio_running_now() {
    WebGame* game = Running();
    return game != nullptr && game->Audio().IsRunning() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double brimful_master_volume() {
    WebGame* game = Running();
    return game != nullptr ? game->Audio().MasterVolume() : 0;
}

} // extern "C"
