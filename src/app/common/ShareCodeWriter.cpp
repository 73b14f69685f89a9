/*
 * Turns a script on a level into the text a player shares, and pasted text back into a win to
 * play. Both ways take the level file's identity through the same two ShareCode calls, so a code
 * opens only where that file's JSON still gives the identity it was made with.
 */
#include "app/common/ShareCodeWriter.h"

#include "app/common/ShareCode.h"

namespace brimful {

std::string ShareCodeWriter::CodeOf(int level, const InputScript& script) const {
    auto identity = m_Identities.find(level);
    if (identity == m_Identities.end()) {
        ContentReport report;
        const auto read = ShareCode::LevelIdentity(ShareCode::LevelFile(m_Root, level), report);
        if (!read) return {};
        // Only a successful read is kept, so a level whose file failed is tried again on the next
        // call.
        identity = m_Identities.emplace(level, *read).first;
    }
    std::string code = ShareCode::Encode(level, identity->second, script);
    // A code is shown only when it reads back: a script past a code's bounds gives none.
    if (!ShareCode::Decode(code).Ok()) return {};
    // The prefix goes on after the check, as Decode refuses text that does not start with "bf-".
    std::string shown = m_LinkPrefix + code;
    if (m_Told) m_Told(shown);
    return shown;
}

std::string ShareLink::CodeIn(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.remove_suffix(1);
    // The last "code=" of a fragment or query: "#code=", "?code=" or "&code=".
    for (std::size_t at = text.rfind("code="); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : text.rfind("code=", at - 1)) {
        // Without a delimiter before it, as in "barcode=1", the match is skipped and the search
        // goes on leftwards.
        if (at == 0 || text[at - 1] == '#' || text[at - 1] == '?' || text[at - 1] == '&') {
            std::string_view code = text.substr(at + 5);
            // "#code=bf-AB&x=1" gives "bf-AB"; with no delimiter after it, the rest of the text is
            // taken.
            return std::string(code.substr(0, code.find_first_of("&#")));
        }
    }
    return std::string(text);
}

ShareLink::Opened ShareLink::Open(std::string_view text, const std::string& contentRoot) {
    Opened opened;
    opened.win = ShareCode::Decode(CodeIn(text));
    if (!opened.win.Ok()) {
        opened.message = "this share code cannot be played: " + opened.win.message;
        return opened;
    }
    ContentReport report;
    const auto identity =
        ShareCode::LevelIdentity(ShareCode::LevelFile(contentRoot, opened.win.level), report);
    // From here win.Ok() is true even when the level is refused, so callers must ask opened.Ok().
    if (!identity)
        opened.message = "this share code is for level " + std::to_string(opened.win.level) +
                         ", which this game does not have";
    else if (*identity != opened.win.levelIdentity)
        opened.message =
            "this share code was made on another version of level " + std::to_string(opened.win.level);
    return opened;
}

} // namespace brimful
