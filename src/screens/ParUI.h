#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class ParTable;
class TextLabel;

// Par on the win panel: a win drawn with no more lines than the level's par (ParTable), and
// without a hint, says "PAR", pays a bonus on the way forward (a replay pays nothing, as for every
// win played again) and marks the level on the map ("LevelParMet<n>"). The first par ever is
// celebrated once ("FirstParCelebrated"). Stars keep their own rule.
class ParUI : public Component {
    BRIMFUL_COMPONENT(ParUI)
public:
    SceneNode* m_ParNode = nullptr;      // shown on a win within par
    TextLabel* m_ParText = nullptr;      // "PAR 2 +25"
    SceneNode* m_FirstParNode = nullptr; // shown on the first par of the save

    // Half of what the level's win pays, in whole tens.
    static int Bonus(int levelNumber);

    void Describe(FieldVisitor& v) override;
    // The table the pars come from (the shipped one unless a test gives another).
    void UseTable(const ParTable& table) { m_Table = &table; }
    int LinesDrawn() const { return m_LinesDrawn; }
    bool LastWinMetPar() const { return m_MetPar; }

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnLevelNumberChange(int levelNumber, bool isReplay);
    void OnAttemptBegins();
    void OnLineDrawed();
    void OnWinSecured();
    void OnLevelWon(int score, int stars);

    const ParTable* m_Table = nullptr;
    int m_LevelNumber = 0;
    bool m_IsReplay = false;
    int m_LinesDrawn = 0;
    bool m_MetPar = false;
    TextBuffer m_TextBuffer;
};

} // namespace brimful
