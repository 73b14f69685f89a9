// The level map's chapters on three screen shapes side by side: the second chapter's page of a
// player who has won the first chapter, on a 9:16 phone, a 20:9 phone and a small 360 x 640 one.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/shots/DocShots.h"
#include "app/shots/ShotRig.h"
#include "core/PlayerProgression.h"
#include "levels/Chapters.h"
#include "platform/desktop/PngFile.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"

namespace brimful {

namespace {
constexpr Vec2Int kShapes[] = {{540, 960}, {432, 960}, {360, 640}};
constexpr int kMargin = 12;
} // namespace

bool DocShots::LevelMapChapters() {
    Game game;
    if (!Start(1, false, game)) return false;
    const Chapters* chapters = game.CurrentScene().FindComponent<Chapters>();
    if (chapters == nullptr || chapters->Count() < 2) return Fail("the game has fewer than two chapters");
    SettingsStore& store = game.runtime->Store();
    const int current = chapters->FirstLevel(2) + 2;
    // Through the record, so each best lands under its level's save slot.
    for (int level = 1; level < current; ++level)
        PlayerProgression::Instance->RecordLevelBest(level, 20 + 7 * level % 40, 1 + level % 3);
    store.SetInt("CurrentLevel", current);
    if (!game.session->Tap("LevelMapUI.Open")) return Fail("no map button to press");

    Vec2Int sheet{kMargin, 0};
    for (const Vec2Int shape : kShapes) {
        sheet.x += shape.x + kMargin;
        sheet.y = std::max(sheet.y, shape.y + 2 * kMargin);
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sheet.x) * sheet.y * 4, 24);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    int left = kMargin;
    for (const Vec2Int shape : kShapes) {
        PlayfieldViewport::Apply(game.CurrentScene(), PlayfieldViewport::Fill(shape));
        Frames(game, 3);
        std::vector<std::uint8_t> rgba;
        std::string error;
        if (!m_Rig.Capture(game.CurrentScene(), shape, rgba, error)) return Fail(error);
        // Rows run from the bottom up in both; every shot stands on the sheet's bottom margin.
        for (int y = 0; y < shape.y; ++y)
            std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y) * shape.x * 4, shape.x * 4,
                        pixels.begin() + (static_cast<std::ptrdiff_t>(y + kMargin) * sheet.x + left) * 4);
        left += shape.x + kMargin;
    }
    std::string error;
    if (!PngFile::Write(m_OutDir + "/screenshots/level-map-chapters.png", sheet, pixels, error))
        return Fail("level-map-chapters.png: " + error);
    return true;
}

} // namespace brimful
