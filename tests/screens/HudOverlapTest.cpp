/*
 * Plays through the levels of the real game on several phone shapes and lists the places where
 * drawn interface covers a level's piece or an unrelated interface element. The fixture boots the
 * game and gives camera and canvas the same pixel size, so that pieces and elements can be
 * compared as boxes in one space. For each level the pieces are measured once, while the interface
 * is gathered anew at the start, during firing and after the cups are completed. Findings are
 * collected as text over the whole run and reported at the end, so one overlap does not hide the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "content/PieceExtents.h"
#include "core/EventsManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "platform/ContentReport.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

namespace brimful {
namespace {

// A rectangle in screen pixels (y up), or an empty one.
struct Box {
    // The limits start inverted, so the first point added sets all four sides. A box of one point
    // has equal limits and does not count as empty.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    void Add(Vec2 p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    void Add(const Box& b) {
        // Without this, the inverted corners of an empty box would stretch this one to 1e9 in both
        // directions and make it overlap everything.
        if (b.Empty()) return;
        Add(Vec2{b.minX, b.minY});
        Add(Vec2{b.maxX, b.maxY});
    }
    bool Empty() const { return maxX < minX; }
    // The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 10 and 10
    // to 20 are clear of each other.
    bool Overlaps(const Box& o) const {
        return !Empty() && !o.Empty() && minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
};

struct Shape {
    const char* name;
    Vec2 css;
    float ratio; // device pixels per CSS pixel
};

struct Piece {
    std::string what; // "level 5 cannon Contents/Cannon"
    Box box;
};

// Joins the names from the root down to the node, or from just below upTo when that is given.
// Piece paths are therefore relative to their level.
std::string PathOf(const SceneNode& node, const SceneNode* upTo = nullptr) {
    std::string path = node.Name();
    for (const SceneNode* n = node.Parent(); n != nullptr && n != upTo; n = n->Parent())
        path = n->Name() + "/" + path;
    return path;
}

// Every level's cannons (with their counts and labels), cups (with their counts and stars) and
// gates (over the whole of a moving gate's path), against every interface element drawn at the
// level's start and while its cannons fire, on the screen shapes players hold.
class HudOverlapTest : public ::testing::TestWithParam<Shape> {
protected:
    static GameRuntime::Options Options() {
        GameRuntime::Options options;
        options.contentRoot = BRIMFUL_TEST_CONTENT_DIR;
        options.memoryStore = true;
        return options;
    }
    void SetUp() override {
        ContentReport report;
        ASSERT_TRUE(m_Runtime.Open(report));
        ASSERT_TRUE(m_Session.Boot(1));
        // Rounds to whole pixels: 405 x 720 at 2.667 is 1080.135 x 1920.24, which gives 1080 x
        // 1920.
        const Vec2Int drawable{static_cast<int>(std::lround(GetParam().css.x * GetParam().ratio)),
                               static_cast<int>(std::lround(GetParam().css.y * GetParam().ratio))};
        // The whole drawable is the screen, with the portrait playfield whole in it.
        GetScene().Get<Camera>().SetScreenSize(drawable);
        GetScene().Get<Camera>().SetFitAspect(9.0f / 16.0f);
        // Must be the size the camera got, or the boxes of pieces and elements would be in
        // different pixels.
        GetScene().Get<UiCanvas>().SetScreenSize(drawable);
        GetScene().Get<UiCanvas>().SetPixelsPerCssPixel(GetParam().ratio);
        Frames(5);
    }
    Scene& GetScene() { return *m_Runtime.GetEngine().CurrentScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_Session.Frame();
    }
    Vec2 ToScreen(Vec3 world) {
        const Vec3 s = GetScene().Get<Camera>().WorldToScreen(world);
        return {s.x, s.y};
    }
    // Projects two opposite corners of each piece's extent; Box::Add sorts out which is the lower
    // one.
    std::vector<Piece> PiecesOf(const Level& level, int number) {
        std::vector<Piece> pieces;
        for (const PieceExtents::Piece& piece : PieceExtents::Of(level)) {
            Box box;
            box.Add(ToScreen({piece.box.min.x, piece.box.min.y, 0}));
            box.Add(ToScreen({piece.box.max.x, piece.box.max.y, 0}));
            pieces.push_back({"level " + std::to_string(number) + " " + piece.kind + " " +
                                  PathOf(piece.component->Node(), &level.Node()),
                              box});
        }
        return pieces;
    }
    // Every interface element drawn now: an image that shows, a text with words, a gauge.
    std::vector<std::pair<std::string, Box>> DrawnInterface() {
        std::vector<std::pair<std::string, Box>> drawn;
        UiCanvas& canvas = GetScene().Get<UiCanvas>();
        for (const UiElement* element : canvas.Elements()) {
            // Elements that fill the screen would lie over every piece, so they are left out.
            if (!element->IsActiveAndEnabled() || element->m_FillScreen) continue;
            const SceneNode& node = element->Node();
            const UiImage* image = node.GetComponent<UiImage>();
            const TextLabel* text = node.GetComponent<TextLabel>();
            const bool shows = (image && image->m_Color.a > 0) || (text && !text->Text().empty()) ||
                               node.GetComponent<SliderControl>() != nullptr;
            if (!shows || Faded(node)) continue;
            Vec2 min, size;
            canvas.ScreenRect(*element, min, size);
            Box box;
            box.Add(min);
            box.Add(Vec2{min.x + size.x, min.y + size.y});
            drawn.emplace_back(PathOf(node), box);
        }
        return drawn;
    }
    // One enabled group at zero opacity, on the node or on any parent, hides the element. A partly
    // transparent one still counts as drawn.
    static bool Faded(const SceneNode& node) {
        for (const SceneNode* n = &node; n != nullptr; n = n->Parent())
            if (const auto* group = n->GetComponent<OpacityGroup>();
                group && group->Enabled() && group->Alpha() <= 0)
                return true;
        return false;
    }
    // No drawn element covers a piece, nor another element that is not its own part.
    void Compare(const char* moment, const std::vector<Piece>& pieces, std::vector<std::string>& findings) {
        const auto drawn = DrawnInterface();
        for (const auto& [element, box] : drawn) {
            for (const Piece& piece : pieces)
                if (box.Overlaps(piece.box))
                    findings.push_back(piece.what + " under " + element + " " + moment);
            // The name order reports each pair once and keeps an element from being compared with
            // itself. Within, asked both ways, lets a label lie on its own button.
            for (const auto& [other, otherBox] : drawn)
                if (element < other && !Within(element, other) && !Within(other, element) &&
                    box.Overlaps(otherBox))
                    findings.push_back(element + " over " + other + " " + moment);
        }
    }
    // The slash after the prefix matters: "A/Bar/Icon" is within "A/Bar", but "A/Barrel" is not.
    // The size check comes first so that the index is valid.
    static bool Within(const std::string& inner, const std::string& outer) {
        return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
               inner[outer.size()] == '/';
    }

    // The session is built on the runtime, so the runtime must stay declared first.
    GameRuntime m_Runtime{Options(), nullptr, nullptr};
    PlaySession m_Session{m_Runtime};
};

TEST_P(HudOverlapTest, NoInterfaceElementCoversAPieceOrAnotherElementAtTheStartOrWhileFiring) {
    LevelsManager& manager = *GetScene().FindComponent<LevelsManager>();
    const std::vector<Level*> order = manager.m_Levels; // level 1 first: none dropped
    std::vector<Level*> levels;
    GetScene().FindComponents(levels);
    ASSERT_EQ(order.size(), levels.size());
    std::vector<std::string> findings;
    for (int number = 1; number <= static_cast<int>(order.size()); ++number) {
        // Level 1 is already open from the boot in SetUp.
        if (number > 1) { // the map's way to a level: ask for it, then go on to it
            manager.RequestLevel(number);
            EventsManager::Instance->OnGoNextLevel();
        }
        Frames(60);
        // Stops here if another level came up, since its interface would be compared with the
        // wrong pieces.
        ASSERT_EQ(m_Session.CurrentLevel(), order[static_cast<std::size_t>(number - 1)]);
        const std::vector<Piece> pieces = PiecesOf(*order[static_cast<std::size_t>(number - 1)], number);
        Compare("at the start", pieces, findings);

        const Vec2 press = ToScreen({0, -2, 0});
        // The finger stays down through all the firing checks until FingerUp below.
        m_Runtime.Touches().FingerDown(0, press);
        for (int frame = 0; frame < 90; ++frame) {
            m_Session.Frame();
            // Samples frames 29, 59 and 89 of the 90.
            if (frame % 30 == 29) Compare("while firing", pieces, findings);
        }
        EventsManager::Instance->OnAllCupsCompleted(); // the record gauge, as when the cups fill
        m_Session.Frame();
        Compare("while firing", pieces, findings);
        m_Runtime.Touches().FingerUp(0, press);
        m_Session.Frame();
        // Restarts after the finger is lifted, so the next level is not requested in the middle of
        // firing.
        EventsManager::Instance->OnLevelRestart();
        Frames(2);
    }
    // Interface pairs carry no level number, so the same overlap on many levels yields equal
    // texts. Sorting puts them side by side, which unique needs to drop the repeats.
    std::sort(findings.begin(), findings.end());
    findings.erase(std::unique(findings.begin(), findings.end()), findings.end());
    for (const std::string& finding : findings) ADD_FAILURE() << finding;
    std::printf("%s: %zu overlaps\n", GetParam().name, findings.size());
}

INSTANTIATE_TEST_SUITE_P(Phones, HudOverlapTest,
                         ::testing::Values(Shape{"NineBySixteen", {405, 720}, 2.667f},
                                           Shape{"TwentyByNine", {360, 800}, 3},
                                           Shape{"Small360x640", {360, 640}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimful
