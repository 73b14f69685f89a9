/*
 * Checks that paced frames last at least the target length.
 */
#include <gtest/gtest.h>

#include "platform/desktop/FramePacer.h"

namespace brimful {
namespace {

TEST(FramePacerTest, FramesLastAtLeastTheTargetFrameLength) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.Pace(30), 1.0 / 30) << "the first frame is one frame long";
    // The 1e-4 lets a frame measure 0.1 ms under 33.3 ms.
    for (int i = 0; i < 3; ++i) EXPECT_GE(pacer.Pace(30), 1.0 / 30 - 1e-4);
}

} // namespace
} // namespace brimful
