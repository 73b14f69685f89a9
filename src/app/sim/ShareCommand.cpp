/*
 * Turns a script into a share code and plays codes back through the Simulator. Both directions
 * play the script decoded from the code, not the one it was made from. The code carries an
 * identity computed from the level file, and replaying refuses it when the content's level now
 * gives another.
 */
#include "app/sim/ShareCommand.h"

#include "app/common/ScriptFile.h"
#include "app/common/ShareCode.h"
#include "app/sim/Simulator.h"

namespace brimful {

// Faults are printed whether or not an identity came back; callers test the optional itself.
std::optional<std::uint32_t> ShareCommand::IdentityOf(int level, std::ostream& err) const {
    ContentReport report;
    const auto identity = ShareCode::LevelIdentity(ShareCode::LevelFile(m_Root, level), report);
    for (const auto& fault : report.Faults()) err << report.Format(fault) << "\n";
    return identity;
}

int ShareCommand::Share(int level, const std::string& scriptFile, std::ostream& out,
                        std::ostream& err) const {
    InputScript script;
    if (!ScriptFile::Load(scriptFile, script, err)) return 2;
    const auto identity = IdentityOf(level, err);
    if (!identity) return 2;
    const std::string code = ShareCode::Encode(level, *identity, script);
    // What is printed is what plays: the code read back, not the script it was made from.
    const ShareCode::Decoded decoded = ShareCode::Decode(code);
    if (!decoded.Ok()) {
        err << "brimful-sim: share: " << scriptFile << " cannot be made a code: " << decoded.message << "\n";
        return 2;
    }
    // The empty save path means a fresh store in memory, so no saved progress can affect the play
    // being shared.
    const auto result = m_Sim.Replay(level, decoded.script, scriptFile, kSeed, "", err);
    if (!result) return 2;
    if (result->result != "won") {
        err << "brimful-sim: share: " << scriptFile << " as the code holds it does not win level " << level
            << " (" << result->result << "); no code is made\n";
        return 1;
    }
    out << code << "\n";
    return 0;
}

int ShareCommand::Replay(const ReplayOptions& options, std::ostream& out, std::ostream& err) const {
    const ShareCode::Decoded decoded = ShareCode::Decode(options.code);
    if (!decoded.Ok()) {
        err << "brimful-sim: replay: --code: " << decoded.message << "\n";
        return 2;
    }
    const int count = m_Sim.LevelCount();
    // Checked before the level file is looked up, so the message can name the count: with 30
    // levels, a code for 31 stops here.
    if (decoded.level > count) {
        err << "brimful-sim: replay: --code: the code is for level " << decoded.level << "; the content has "
            << count << " levels\n";
        return 2;
    }
    const auto identity = IdentityOf(decoded.level, err);
    if (!identity) return 2;
    if (*identity != decoded.levelIdentity) {
        err << "brimful-sim: replay: --code: the code was made for another version of level " << decoded.level
            << "\n";
        return 2;
    }
    const auto result = m_Sim.Replay(decoded.level, decoded.script, "the code's script", kSeed,
                                     options.savePath, err, options.maxScriptFrames);
    if (!result) return 2;
    // A lost play also ends with 0: the status tells that the code was played, not that it won.
    out << result->Json() << "\n";
    return 0;
}

} // namespace brimful
