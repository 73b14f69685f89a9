#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/common/ShareCode.h"
#include "screens/ShareCodeUI.h"

namespace brimful {

// Writes the win panel's share codes (ShareCode) for the levels under a content root; on the web
// each becomes a link that holds it (the page's address and "#code=").
class ShareCodeWriter : public ShareCodeUI::Writer {
public:
    explicit ShareCodeWriter(std::string contentRoot) : m_Root(std::move(contentRoot)) {}

    void SetLinkPrefix(std::string prefix) { m_LinkPrefix = std::move(prefix); }
    // Told every code written (the desktop prints it, where the panel's text cannot be copied).
    void OnCodeWritten(std::function<void(const std::string&)> told) { m_Told = std::move(told); }
    // Empty when the level's file cannot be read or the script cannot be held by a code.
    std::string CodeOf(int level, const InputScript& script) const override;

private:
    std::string m_Root;
    std::string m_LinkPrefix;
    std::function<void(const std::string&)> m_Told;
    mutable std::map<int, std::uint32_t> m_Identities; // a level file is read once
};

// What a player pastes or opens: a code, or a link holding one ("...index.html#code=bf-..." or
// "...?code=bf-..."); the code it holds, as it is (ShareCode::Decode judges it).
class ShareLink {
public:
    static std::string CodeIn(std::string_view text);

    struct Opened {
        std::string message; // why it plays nothing; empty when it plays
        ShareCode::Decoded win;
        bool Ok() const { return message.empty(); }
    };
    // The win a code or link holds, checked against the levels under a content root: a damaged
    // code, one of a newer format, of a level this game lacks or made on another version of its
    // level file is refused with a message a player can read.
    static Opened Open(std::string_view text, const std::string& contentRoot);
};

} // namespace brimful
