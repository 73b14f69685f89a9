#pragma once

namespace brimful {

class Chapters;

// What help with a level costs. Prices follow what a win pays at that point of the campaign (the
// level's number times 50 coins), so a hint or a skip costs about as many wins late in the
// campaign as early on; each chapter gives one hint and one skip free.
class SkipAndHintRules {
public:
    static constexpr int kLossesBeforeSkip = 3;
    static constexpr int kPriceStep = 10; // prices are whole tens of coins

    // The chapter of the scene's table that holds a level, counted from 1; a scene without a table
    // (or a number outside it) is all one chapter.
    static int ChapterOf(const Chapters* chapters, int levelNumber);
    // The n-th hint on a level (from 1): half a win's pay for the first, rising by half a win's pay
    // with each further line.
    static int HintPrice(int levelNumber, int hintNumber);
    // A skip costs what winning the level would have paid.
    static int SkipPrice(int levelNumber);

private:
    static int RoundUpToStep(long long coins);
};

} // namespace brimful
