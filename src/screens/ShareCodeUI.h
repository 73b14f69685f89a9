#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace brimful {

class ShareRecorder;
class TextLabel;
struct InputScript;

// The win panel's share code: the win just played as a short code a player can copy (on the web, a
// link that holds it), which plays the same win back. The code's format belongs to the program,
// which supplies a writer; without one (or for a win it cannot write) the panel shows no code.
class ShareCodeUI : public Component {
    BRIMFUL_COMPONENT(ShareCodeUI)
public:
    class Writer {
    public:
        virtual ~Writer() = default;
        // The code (or link) of a win; empty when there is none to give.
        virtual std::string CodeOf(int level, const InputScript& script) const = 0;
    };
    // The program's writer, for every panel; null takes it away again.
    static void UseWriter(const Writer* writer);
    static const Writer* CurrentWriter();

    static constexpr std::size_t kCharsPerLine = 36; // a long code wraps to fit the panel

    SceneNode* m_Panel = nullptr; // shown while there is a code
    TextLabel* m_CodeText = nullptr;

    void Describe(FieldVisitor& v) override;
    // The code shown, whole; empty when none is.
    const std::string& Code() const { return m_Code; }
    // The code broken into lines of kCharsPerLine.
    static std::string Wrapped(std::string_view code);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnWinSecured();
    void OnLevelWon(int score, int stars);

    ShareRecorder* m_Recorder = nullptr;
    std::string m_Code;
};

} // namespace brimful
