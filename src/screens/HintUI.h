#pragma once

#include <vector>

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class Chapters;
class HintBook;
class PolylineView;
class TextLabel;

// Hints: each shows the next line of a known winning solution of the level as a ghost on the
// playfield, bought with coins at a price that rises with each line (SkipAndHintRules), or free
// once a chapter. The lines bought stay bought ("LevelHints<n>") and show whenever the level is
// played; a win on a level whose lines were shown is marked as won with a hint ("LevelHintedWin<n>").
class HintUI : public Component {
    BRIMFUL_COMPONENT(HintUI)
public:
    std::vector<PolylineView*> m_Ghosts;  // one a solution line, in drawing order
    std::vector<SceneNode*> m_Buttons;    // shown while the next line can be had
    std::vector<TextLabel*> m_PriceTexts; // on the buttons: "HINT 30" or "FREE HINT"
    std::vector<TextLabel*>
        m_MessageTexts; // why there is no button: "NO MORE HINTS", "A HINT COSTS 30 COINS"

    void Describe(FieldVisitor& v) override;
    // Bound to the hint buttons: shows the next line, paying for it. Does nothing when the next line
    // cannot be had (the buttons are hidden then).
    void ShowHint();

    // The book the hints come from (the shipped one unless a test gives another).
    void UseBook(const HintBook& book) { m_Book = &book; }
    int LevelNumber() const { return m_LevelNumber; }
    int LinesShown() const;
    // The price of the next line; 0 when it is free, -1 when every line is shown.
    int NextPrice() const;
    bool CanShowHint() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnLevelNumberChange(int levelNumber, bool isReplay);
    void OnLevelWon(int score, int stars);
    void Refresh();
    void SetMessage(std::string_view text);
    bool FreeHintLeft() const;

    const HintBook* m_Book = nullptr;
    const Chapters* m_Chapters = nullptr; // the free hint is one a chapter
    int m_LevelNumber = 0;
    TextBuffer m_TextBuffer;
};

} // namespace brimful
