#pragma once
// The semantic colours components paint with, one light and one dark set per brand. The sets
// are built once per brand and kept for the process, so a reference stays valid.

#include "ui/theme/brand_palette.h"

namespace orva::ui {

// The fixed red of destructive rows, wrong code boxes, failed results and error borders: the
// same in both brightnesses (the dark token set has its own lighter `danger`).
inline constexpr QRgb dangerRedRgb = 0xDC2626;
inline QColor dangerRed() {
    return QColor::fromRgb(dangerRedRgb);
}

// The fixed green of right answers and the amber of partly right ones and warnings, the same
// in both brightnesses.
inline QColor successGreen() {
    return QColor::fromRgb(0x16A34A);
}
inline QColor warningAmber() {
    return QColor::fromRgb(0xF59E0B);
}

// The ink of soft shadows, the same in both brightnesses.
inline QColor shadowInk() {
    return QColor::fromRgb(0x1E2A38);
}

// The secondary text of every dark theme, also the neutral glow behind dark stages.
inline QColor darkSecondaryText() {
    return QColor::fromRgb(0xA3B4CC);
}

// The white of paper: document pages shown and written, whatever the theme.
inline QColor paperWhite() {
    return QColor::fromRgb(0xFFFFFF);
}

// The card surface of the light theme (and of light pictures drawn without a theme).
inline QColor lightSurface() {
    return QColor::fromRgb(0xFFFFFF);
}

// Each channel, alpha included, rounded; NaN gives b.
QColor lerpColor(const QColor& a, const QColor& b, double t);

struct AppTokens {
    QColor textMuted;
    QColor textTertiary;
    QColor brandInk;
    QColor brandSoft;
    QColor softFill;
    QColor hairline;
    QColor successWash;
    QColor dangerWash;
    QColor warningWash;
    QColor stageTop;
    QColor stageBottom;
    QColor noticeBg;
    QColor noticeInk;
    QColor positiveBg;
    QColor positiveInk;
    QColor cautionBg;
    QColor cautionInk;
    QColor negativeBg;
    QColor negativeInk;
    QColor sheetFill;
    QColor sheetBorder;
    QColor sheetAccent;
    QColor sheetRule;
    QList<ColorPair> sectionGradients; // four entries
    QColor sectionInk;
    QColor formulaBorder;
    QColor danger;
    QColor success; // done marks, saved notes, correct borders
    QColor onBrand; // text and icons on a brand-filled ground
    QColor warning; // warning marks and partly right answers

    bool operator==(const AppTokens&) const = default;

    // The sets of the current brand, cached per brand.
    static const AppTokens& light();
    static const AppTokens& dark();
    // Uncached builders from one palette.
    static AppTokens buildLight(const BrandPalette& p);
    static AppTokens buildDark(const BrandPalette& p);

    // Colours interpolate per channel; the gradient list is taken whole, from `other` at
    // t >= 0.5 (or NaN). No other: this set.
    AppTokens lerp(const AppTokens* other, double t) const;
};

} // namespace orva::ui
