/*
 * Turns a theme, a block style, a note variant or a position into the text styles, box
 * decorations, icons and hues that content blocks are drawn with. Hues are chosen in two steps:
 * one group of functions yields a hue name, and namedHue resolves a name to an AppHue. Nothing is
 * kept between calls.
 */
#include "ui/blocks/block_looks.h"

#include "models/content_block.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

namespace orva::ui {

TextStyle blockBodyStyle(const AppTheme& theme, BlockStyle style) {
    TextStyle s = theme.baseStyle();
    switch (style) {
    case BlockStyle::lesson:
        s.size = 16;
        s.lineHeight = 1.8;
        s.letterSpacing = 0;
        s.color = theme.scheme.onSurfaceVariant;
        break;
    case BlockStyle::summary:
        // Unlike the other two styles, this one leaves letterSpacing as the theme's base style has
        // it.
        s.size = 15;
        s.lineHeight = 1.9;
        s.color = theme.scheme.onSurfaceVariant;
        break;
    case BlockStyle::exercise:
        s.size = 16;
        s.lineHeight = 1.8;
        s.letterSpacing = 0;
        s.color = theme.scheme.onSurface;
        break;
    }
    return s;
}

BoxDecoration blockBoxDecoration(const AppTheme& theme, std::optional<QColor> color,
                                 std::optional<QColor> border) {
    BoxDecoration d;
    d.color = color.value_or(theme.scheme.surface);
    d.border = BoxBorder::all(BorderSide{border.value_or(theme.tokens->hairline), 1});
    d.radius = 16;
    return d;
}

QColor NoteLook::groundOf(const AppTheme& theme, const AppHue& hue) {
    // The shade is picked against the theme's brightness, then made 18% opaque so that what lies
    // beneath shows through.
    QColor c = theme.isDark() ? hue.light() : hue.dark();
    c.setAlphaF(0.18f);
    return c;
}

MaterialIcon NoteLook::visualOf(models::NoteVariant variant) {
    using models::NoteVariant;
    switch (variant) {
    case NoteVariant::tip:
        return {QStringLiteral("lightbulb"), IconStyle::rounded};
    case NoteVariant::warning:
        return {QStringLiteral("warning_amber"), IconStyle::rounded};
    case NoteVariant::important:
        return {QStringLiteral("priority_high"), IconStyle::rounded};
    // Leaves the switch for the final return, which also catches a value outside the enumerators.
    case NoteVariant::info:
        break;
    }
    return {QStringLiteral("info"), IconStyle::rounded};
}

QString NoteLook::hueNameOf(models::NoteVariant variant) {
    using models::NoteVariant;
    switch (variant) {
    case NoteVariant::tip:
        return QStringLiteral("green");
    case NoteVariant::warning:
        return QStringLiteral("amber");
    case NoteVariant::important:
        return QStringLiteral("orange");
    case NoteVariant::info:
        break;
    }
    return QStringLiteral("sky");
}

QString factorHueName(int index) {
    static const char* const names[] = {"blue", "sky",    "indigo", "violet", "pink",
                                        "red",  "orange", "amber",  "green",  "teal"};
    // In C++ the remainder of a negative number is negative, hence the second step: -1 gives -1,
    // then 9, "teal"; 10 wraps to "blue". Each 10 must equal the array's length.
    return QString::fromLatin1(names[((index % 10) + 10) % 10]);
}

QString mindMapHueName(int depth) {
    static const char* const names[] = {"blue", "violet", "green", "orange", "pink"};
    return QString::fromLatin1(names[((depth % 5) + 5) % 5]);
}

AppHue namedHue(const QString& name) {
    const AppHue* hue = AppHues::byName(name);
    // An unknown name still yields a hue: it keeps that name, with empty shades and the brand
    // role.
    return hue ? *hue : AppHue{name, {}, {}, HueRole::brand};
}

} // namespace orva::ui
