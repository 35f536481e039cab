/*
 * Groups the colours, metrics, borders and text styles of each control into aggregates without
 * behaviour, gathered in ControlLooks so that one value carries them all. The defaults here cover
 * numbers and flags only. A QColor left alone is invalid rather than black or transparent, so
 * whoever fills these structs has to set the colours.
 */
#pragma once
// The looks of the standard controls as plain values, filled by the theme builder. Sizes are
// logical pixels; a control not described keeps the widget style's own look.

#include "ui/text/text_style.h"
#include "ui/theme/decoration.h"

#include <QMarginsF>
#include <QSizeF>

namespace orva::ui {

struct AppBarLook {
    QColor background, foreground;
    bool centerTitle = true;
    TextStyle title;
};

struct CardLook {
    QColor color;
    qreal radius = 16;
    // A default side is already 1 wide, but its colour is invalid until set.
    BorderSide border;
};

struct ButtonLook {
    // Optional, so that a button with no fill or border can say so, which is different from giving
    // it a transparent colour.
    std::optional<QColor> background, foreground;
    std::optional<QColor> disabledBackground, disabledForeground;
    std::optional<BorderSide> border;
    // A default QSizeF is -1 by -1, not 0 by 0.
    QSizeF minimumSize; // width 0 with fullWidth: as wide as the parent
    bool fullWidth = false;
    qreal radius = 12;
    TextStyle text;
};

struct InputLook {
    QColor fill;
    QMarginsF padding;
    TextStyle hint;
    QColor iconColor;
    qreal radius = 16;
    // Focus and error can hold at once, hence a border for the two together.
    BorderSide enabledBorder, focusedBorder, errorBorder, focusedErrorBorder;
};

struct ChipLook {
    QColor background, disabled, selected;
    bool showCheckmark = false;
    QMarginsF padding;
    BorderSide border;
    qreal radius = 12;
    TextStyle label;
};

struct TabBarLook {
    QColor indicator;
    // With both at 3, the curve of the top corners takes up the full height of the indicator.
    qreal indicatorHeight = 3, indicatorTopRadius = 3;
    bool divider = false;
    TextStyle selectedLabel, unselectedLabel;
};

struct BottomNavLook {
    QColor background, selected, unselected;
    TextStyle selectedLabel, unselectedLabel;
};

struct ProgressLook {
    QColor color, linearTrack, circularTrack;
    qreal linearMinHeight = 8;
};

struct DividerLook {
    QColor color;
    // Space is the room the divider takes and thickness the line in it; at 1 and 1 no gap is left
    // around the line.
    qreal space = 1, thickness = 1;
};

struct ListRowLook {
    qreal radius = 12;
    QColor iconColor, textColor;
    TextStyle title, subtitle;
    QMarginsF padding;
    // A lower bound, kept apart from the padding above it.
    qreal minVerticalPadding = 8;
};

struct ExpansionLook {
    QColor background, iconColor, textColor;
    QMarginsF headerPadding, childrenPadding;
    qreal radius = 16;
    BorderSide border;
};

struct DialogLook {
    QColor background, barrier;
    qreal radius = 24, inset = 20;
    TextStyle title, content;
};

struct SheetLook {
    QColor background, barrier, handle;
    qreal topRadius = 24;
    QSizeF handleSize;
};

struct SnackBarLook {
    QColor background, action;
    TextStyle content;
    qreal radius = 12, margin = 16;
};

struct MenuLook {
    QColor color;
    qreal radius = 12;
    BorderSide border;
    TextStyle item;
};

struct CheckboxLook {
    QColor fillSelected, fillUnselected, check;
    qreal radius = 6;
    BorderSide border;
};

struct RadioLook {
    QColor selected, unselected;
};

struct SwitchLook {
    QColor thumbOn, thumbOff, trackOn, trackOff, outlineOn, outlineOff;
};

struct SliderLook {
    qreal trackHeight = 6;
    QColor activeTrack, inactiveTrack, thumb, overlay, valueIndicator;
    TextStyle valueText;
};

struct TooltipLook {
    QColor background;
    qreal radius = 8;
    TextStyle text;
};

struct ControlLooks {
    AppBarLook appBar;
    CardLook card;
    // The kinds of button share one struct, and what a kind lacks stays an empty optional.
    ButtonLook primaryButton, filledButton, outlinedButton, textButton;
    InputLook input;
    ChipLook chip;
    TabBarLook tabBar;
    BottomNavLook bottomNav;
    ProgressLook progress;
    DividerLook divider;
    ListRowLook listRow;
    ExpansionLook expansion;
    DialogLook dialog;
    SheetLook sheet;
    SnackBarLook snackBar;
    MenuLook menu;
    CheckboxLook checkbox;
    RadioLook radio;
    // Not named after its control like the others, because switch is a C++ keyword.
    SwitchLook switchLook;
    SliderLook slider;
    TooltipLook tooltip;
    // Drawn around a control that has keyboard focus, as a focused text field's border.
    BorderSide focusRing;
};

} // namespace orva::ui
