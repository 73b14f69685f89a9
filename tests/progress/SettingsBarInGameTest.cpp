#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "progress/RealGameTest.h"

namespace brimful {
namespace {

constexpr const char* kBar = "Screens/Settings/Panel/Bar/";
constexpr const char* kGear = "Screens/Settings/Panel/Gear";
const char* const kSwitches[] = {"Sound", "Music", "Haptics", "Motion"};

// The settings bar of the shipped game: its four switches, their sizes, and the bar shut and open.
class SettingsBarInGameTest : public testing::RealGameTest {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) session.Frame();
    }
    // The element's size in canvas units (the 1080 x 1920 reference).
    Vec2 CanvasSize(const std::string& path) {
        Vec2 min, size;
        UiCanvas& canvas = GetScene().Get<UiCanvas>();
        canvas.ScreenRect(*GetScene().FindPath(path)->GetComponent<UiElement>(), min, size);
        return {size.x / canvas.ScaleFactor(), size.y / canvas.ScaleFactor()};
    }
};

TEST_F(SettingsBarInGameTest, EverySwitchAndTheBarButtonAreAtLeastAFingerWide) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(3));
    for (const std::string& path :
         {std::string(kGear), kBar + std::string("Sound"), kBar + std::string("Music"),
          kBar + std::string("Haptics"), kBar + std::string("Motion")}) {
        SCOPED_TRACE(path);
        const Vec2 size = CanvasSize(path);
        EXPECT_GE(size.x, 144.0f);
        EXPECT_GE(size.y, 144.0f);
    }
}

TEST_F(SettingsBarInGameTest, TheShutBarTakesNoTouchFromTheStartAndTheOpenOneFlipsEachSwitch) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(3));
    // Shut from the very first frame: a line drawn at once over where the bar opens is the line's.
    for (const char* name : kSwitches) EXPECT_FALSE(Press(kBar + std::string(name))) << name;

    ASSERT_TRUE(Press(kGear));
    Frames(30);
    ASSERT_TRUE(Press(kBar + std::string("Music")));
    EXPECT_EQ(Store().GetInt("MusicStatus"), 0);
    EXPECT_TRUE(GetScene().FindPath(kBar + std::string("Music/Off"))->ActiveSelf());
    ASSERT_TRUE(Press(kBar + std::string("Motion")));
    EXPECT_EQ(Store().GetInt("ReducedMotion"), 1);
    EXPECT_TRUE(GetScene().FindPath(kBar + std::string("Motion/Off"))->ActiveSelf());
    // The sound switch still acts on the effects alone.
    ASSERT_TRUE(Press(kBar + std::string("Sound")));
    EXPECT_EQ(runtime.GetEngine().Audio().MasterVolume(), 0.0f);
    EXPECT_EQ(Store().GetInt("MusicStatus"), 0);

    ASSERT_TRUE(Press(kGear));
    Frames(30);
    for (const char* name : kSwitches) EXPECT_FALSE(Press(kBar + std::string(name))) << name;
}

} // namespace
} // namespace brimful
