/*
 * Turns level and hint numbers into prices and finds a level's chapter, keeping no state. Numbers
 * below 1 count as 1.
 */
#include "screens/SkipAndHintRules.h"

#include <algorithm>
#include <limits>

#include "core/GameManager.h"
#include "levels/Chapters.h"

namespace brimful {

int SkipAndHintRules::ChapterOf(const Chapters* chapters, int levelNumber) {
    const int chapter = chapters ? chapters->ChapterOf(levelNumber) : 0;
    return chapter > 0 ? chapter : 1;
}

// Adding one less than the step before the division rounds up: 75 becomes 84 / 10 * 10 = 80, while
// 150 stays 150. The cap keeps the cast within int.
int SkipAndHintRules::RoundUpToStep(long long coins) {
    const long long rounded = (std::max(1LL, coins) + kPriceStep - 1) / kPriceStep * kPriceStep;
    return static_cast<int>(std::min<long long>(rounded, std::numeric_limits<int>::max()));
}

int SkipAndHintRules::HintPrice(int levelNumber, int hintNumber) {
    const long long pay =
        static_cast<long long>(std::max(1, levelNumber)) * GameManager::kCoinsPerLevelNumber;
    // Level 3 pays 150, so its first hint is 75, rounded to 80, and its second 150.
    return RoundUpToStep(pay * std::max(1, hintNumber) / 2);
}

int SkipAndHintRules::SkipPrice(int levelNumber) {
    return RoundUpToStep(static_cast<long long>(std::max(1, levelNumber)) *
                         GameManager::kCoinsPerLevelNumber);
}

} // namespace brimful
