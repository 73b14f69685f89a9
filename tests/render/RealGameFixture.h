#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "platform/ContentReport.h"

namespace brimful {

// The real game as the desktop runs it: the shipped content on a save in memory, booted to a level.
// Mixed into a test's fixture beside its GoogleTest base.
class RealGameFixture {
protected:
    // Opens the content (each fault fails the test) and boots the game scene at `level`; call under
    // ASSERT_NO_FATAL_FAILURE.
    void BootRealGame(int level) {
        GameRuntime::Options options;
        options.contentRoot = BRIMFUL_TEST_CONTENT_DIR;
        options.memoryStore = true;
        m_Runtime = std::make_unique<GameRuntime>(options, nullptr, nullptr);
        ContentReport report;
        const bool opened = m_Runtime->Open(report);
        for (const auto& fault : report.Faults()) ADD_FAILURE() << report.Format(fault);
        ASSERT_TRUE(opened);
        m_Session = std::make_unique<PlaySession>(*m_Runtime);
        ASSERT_TRUE(m_Session->Boot(level));
    }

    // The session goes first: it hears the game's bus.
    std::unique_ptr<GameRuntime> m_Runtime;
    std::unique_ptr<PlaySession> m_Session;
};

} // namespace brimful
