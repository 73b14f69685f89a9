/*
 * Composes level 19 and level 2 many times from their stored JSON and checks what composition may
 * change: the cannon and the cup move within bounds, the frame stays, and a mirrored level has its
 * cannon's rotation negated. Each test keeps one seeded random source across its loop, so the
 * compositions differ from each other but repeat from run to run. Flags gathered over the loop
 * prove that the interesting outcomes did occur.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/LevelComposer.h"
#include "platform/Random.h"

namespace brimful {
namespace {

const std::string kContent = BRIMFUL_TEST_CONTENT_DIR;
using nlohmann::json;

// Looks only at direct children of the group named "Contents". The result refers into `level`, so
// `level` must outlive it.
const json& Piece(const json& level, const std::string& name) {
    for (const json& group : level["children"])
        if (group.value("name", std::string()) == "Contents")
            for (const json& piece : group["children"])
                if (piece.value("name", std::string()) == name) return piece;
    // Static, so the reference stays valid after the return. Reading a key of this null value
    // throws, so a missing piece fails the test.
    static const json none;
    return none;
}

TEST(LevelComposerTest, MovesThePiecesWithinTheirBandsAndKeepsTheFrame) {
    std::ifstream in(kContent + "/levels/level-19.json");
    const json base = json::parse(in);
    Random random(4);
    bool cupMoved = false;
    for (int i = 0; i < 40; ++i) {
        std::string note;
        const json level = LevelComposer::Compose(base, 19, random, note);
        EXPECT_NE(note.find("level 19"), std::string::npos);
        const json& cannon = Piece(level, "Cannon");
        const json& cup = Piece(level, "Cup");
        EXPECT_GE(cannon["position"][1].get<float>(), 2.5f);
        EXPECT_LE(cup["position"][1].get<float>(), -3.0f);
        EXPECT_GE(cup["position"][1].get<float>(), -6.4f);
        EXPECT_LE(std::abs(cup["position"][0].get<float>()), 3.3f);
        // A composer that moved nothing could still pass the band checks, so one changed position
        // in 40 rounds is required.
        cupMoved = cupMoved || cup["position"] != Piece(base, "Cup")["position"];
        // The kill zone and the side walls stay where they are (a mirror swaps the walls).
        EXPECT_EQ(Piece(level, "KillZone")["position"], Piece(base, "KillZone")["position"]);
        EXPECT_EQ(std::abs(Piece(level, "WallLeft")["position"][0].get<float>()), 4.6f);
    }
    EXPECT_TRUE(cupMoved);
}

TEST(LevelComposerTest, AMirroredLevelTurnsItsCannonsTheOtherWay) {
    std::ifstream in(kContent + "/levels/level-02.json");
    const json base = json::parse(in);
    const float rotation = Piece(base, "Cannon")["set"]["Cannon"]["m_ShootingCannonRot"].get<float>();
    // With a rotation of 0, the negated and the plain value would be equal and the check below
    // would prove nothing.
    ASSERT_NE(rotation, 0);
    Random random(1);
    bool mirrored = false, plain = false;
    for (int i = 0; i < 20; ++i) {
        std::string note;
        const json level = LevelComposer::Compose(base, 2, random, note);
        const float turned = Piece(level, "Cannon")["set"]["Cannon"]["m_ShootingCannonRot"].get<float>();
        const bool isMirrored = note.find("mirrored") != std::string::npos;
        EXPECT_EQ(turned, isMirrored ? -rotation : rotation);
        (isMirrored ? mirrored : plain) = true;
    }
    EXPECT_TRUE(mirrored);
    EXPECT_TRUE(plain);
}

} // namespace
} // namespace brimful
