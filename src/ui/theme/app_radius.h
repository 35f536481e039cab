#pragma once
// The corner scale of boxes, cards and focus rings. A painter reads its corner here instead of
// writing it, so that boxes of one kind round alike.

namespace orva::ui {

struct AppRadius {
    static constexpr int sm = 8;  // gaps, small tiles
    static constexpr int md = 12; // chips, keys, rows and the rings around them
    static constexpr int lg = 16; // cards and boxes
    static constexpr int xl = 24; // sheets and hero cards
    // A pill: a box clamps a corner to half its height.
    static constexpr int full = 999;

    // Component corners
    static constexpr int flashcardHint = 14; // the hint box over a flashcard
    static constexpr int gradeKey = 14;      // a review grade's key
    static constexpr int homeHero = 28;      // the home hero's lower corners
    static constexpr int labListCard = 20;   // an experiment's card in the lab list
    static constexpr int navBar = 28;        // the floating tab bar
    static constexpr int otpRing = 14;       // the ring round the code boxes
    static constexpr int reviewTile = 20;    // a review hub's tappable tiles
    static constexpr int skeletonLine = 6;   // a text line's placeholder bar
};

} // namespace orva::ui
