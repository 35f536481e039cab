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
};

} // namespace orva::ui
