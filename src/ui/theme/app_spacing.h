#pragma once
// The spacing scale of layouts: margins, spacings and gaps between stacked pieces. A layout
// reads its figures here instead of writing them, so that the rhythm stays one.

#include <QMargins>

namespace orva::ui {

struct AppSpacing {
    static constexpr int xs = 4;
    static constexpr int sm = 8;
    static constexpr int md = 12;
    static constexpr int lg = 16;
    static constexpr int xl = 20;
    static constexpr int xxl = 24;

    // Figures between the steps of the scale that some layouts fix.
    static constexpr int hairline = 1; // table cells drawn by the gaps between them
    static constexpr int tight = 2;    // a title and the line under it
    static constexpr int nudge = 3;    // an icon lowered to a text's first line
    static constexpr int snug = 6;     // lines of one card's text column
    static constexpr int compact = 10; // an icon beside a paragraph
    static constexpr int cozy = 14;    // the inner spacing of compact cards
    static constexpr int section = 32; // above a screen's heading
    // The least a tappable control offers the pointer, its visible box centred in it.
    static constexpr int tapTarget = 48;

    static constexpr QMargins all(int m) { return {m, m, m, m}; }
    // Start / end and top / bottom (a QBoxLayout mirrors left and right itself).
    static constexpr QMargins symmetric(int horizontal, int vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
};

} // namespace orva::ui
