/*
 * Assembles a complete theme value from the current brand palette, a brightness and the font
 * settings. The palette is first reduced to a small set of named colours, and the scheme roles,
 * text styles and control looks are then derived mostly from those, so a colour changed there
 * spreads through the rest. Tokens are not copied but pointed to, either in the per-brand cache or
 * in a blend the theme itself keeps alive. A theme change asks lerp() for one such value per
 * frame, and toPalette() translates a finished value for the standard Qt widgets.
 */
#include "ui/theme/app_theme.h"

#include "models/font_settings.h"
#include "ui/theme/app_tokens.h"

#include <QPalette>

#include <cmath>

namespace orva::ui {

namespace {

// Replaces the alpha rather than multiplying it, so a colour that is already translucent does not
// get fainter still.
QColor withOpacity(QColor c, qreal a) {
    c.setAlphaF(static_cast<float>(a));
    return c;
}

// Both lists are positional and follow the field order of ThemeColors. All fields are QColor, so
// swapping two entries or adding a field in the middle compiles and silently shifts colours.
ThemeColors namedColors(Brightness b, const BrandPalette& p) {
    const QColor white = lightSurface();
    if (b == Brightness::light)
        return {p.brand50,   white,          p.brand100, p.ink,         p.textSecondary,
                p.textMuted, p.textTertiary, p.divider,  p.primaryDark, p.primary,
                p.brand200,  white,          dangerRed()};
    // In dark, muted and tertiaryText share one grey, and link and selection share primaryLight;
    // in light these pairs come from separate palette entries. The selection is pale here, so
    // onSelection is the dark page colour instead of white.
    return {p.backgroundDark,
            p.surfaceDark,
            p.surfaceAltDark,
            QColor::fromRgb(0xE6EDF8),
            darkSecondaryText(),
            QColor::fromRgb(0x7D8DA8),
            QColor::fromRgb(0x7D8DA8),
            p.dividerDark,
            p.primaryLight,
            p.primaryLight,
            p.primarySoftDark,
            p.backgroundDark,
            dangerRed()};
}

// Most roles reuse a named colour, which keeps components that read the scheme in step with those
// that read ThemeColors. The palette is consulted directly only where no named colour fits, as for
// the accent.
ColorScheme schemeOf(Brightness b, const ThemeColors& c, const BrandPalette& p) {
    const bool light = b == Brightness::light;
    ColorScheme s;
    s.primary = c.selection;
    s.onPrimary = c.onSelection;
    s.primaryContainer = c.soft;
    s.onPrimaryContainer = c.link;
    s.secondary = p.accent;
    s.onSecondary = p.navyDeep;
    s.secondaryContainer = c.soft;
    s.onSecondaryContainer = c.link;
    s.tertiary = light ? p.brand : p.primaryLight;
    s.onTertiary = c.onSelection;
    s.surface = c.surface;
    s.onSurface = c.text;
    s.onSurfaceVariant = c.secondaryText;
    // The container steps rise from the page towards raised boxes: in dark they run
    // backgroundDark, surfaceDark, surface, surfaceAltDark, where the middle steps are the same
    // colour.
    s.surfaceContainerLowest = light ? QColor::fromRgb(0xFFFFFF) : p.backgroundDark;
    s.surfaceContainerLow = light ? p.brand50 : p.surfaceDark;
    s.surfaceContainer = c.surface;
    s.surfaceContainerHigh = c.surface;
    s.surfaceContainerHighest = c.raised;
    s.outline = c.muted;
    s.outlineVariant = c.line;
    s.error = dangerRed();
    s.onError = QColor::fromRgb(0xFFFFFF);
    // Transparent, so a component that lays the tint over a raised surface leaves its colour as it
    // is.
    s.surfaceTint = Qt::transparent;
    return s;
}

// An empty color or lineHeight stays unset in the style, leaving that choice to whoever draws the
// text.
TextStyle style(const QString& family, std::optional<QColor> color, qreal size, int weight,
                std::optional<qreal> lineHeight) {
    TextStyle s;
    s.family = family;
    // The symbol family is the fallback of each style made here, so characters the chosen font
    // lacks can still be found there.
    s.fallback = {symbolFontFamily};
    s.color = color;
    s.size = size;
    s.weight = weight;
    s.lineHeight = lineHeight;
    return s;
}

// Sizes, weights and line heights that the table leaves to the Material 3 defaults.
TextTheme textTheme(const ThemeColors& c, const QString& body, const QString& heading) {
    // Positional in the field order of TextTheme, from displayLarge to labelSmall. The display,
    // headline and title styles take the heading family; the body and label styles take the body
    // family.
    return {style(heading, c.text, 32, 800, 1.12),
            style(heading, c.text, 28, 800, 1.16),
            style(heading, c.text, 24, 700, 1.22),
            style(heading, c.text, 22, 700, 1.29),
            style(heading, c.text, 24, 400, 1.33),
            style(heading, c.text, 18, 700, 1.27),
            style(heading, c.text, 16, 700, 1.5),
            style(heading, c.text, 14, 500, 1.43),
            style(body, c.text, 15, 400, 1.5),
            style(body, c.secondaryText, 14, 400, 1.5),
            style(body, c.secondaryText, 12.5, 400, 1.45),
            style(body, c.text, 14, 600, 1.43),
            style(body, c.secondaryText, 12.5, 700, 1.33),
            style(body, c.secondaryText, 11, 600, 1.45)};
}

// Fills the look of each control from the named colours, so controls follow brightness mostly
// without branching; the light flag covers the exceptions. Many looks are positional aggregates
// whose neighbouring members share a type, so check the order against the struct before editing a
// value.
ControlLooks controlLooks(Brightness b, const ThemeColors& c, const BrandPalette& p,
                          const QString& body, const QString& heading) {
    const bool light = b == Brightness::light;
    const QColor white = QColor::fromRgb(0xFFFFFF);
    // 0.45 * 255 is 114.75, rounded to an alpha of 115. The same scrim serves the dialog and the
    // sheet in both brightnesses.
    const QColor black45 = QColor(0, 0, 0, qRound(0.45 * 255));
    const BorderSide line{c.line, 1};
    // Uses the body family unless a pointer to another is given; the pointer is read only during
    // the call. A nullopt colour leaves the text colour unset, as on the buttons, which carry
    // their foreground separately.
    const auto txt = [&](std::optional<QColor> color, qreal size, int weight,
                         std::optional<qreal> lh = std::nullopt, const QString* fam = nullptr) {
        return style(fam ? *fam : body, color, size, weight, lh);
    };
    ControlLooks k;
    k.appBar = {c.page, c.text, true, txt(c.text, 20, 700, 1.25, &heading)};
    k.card = {c.surface, 16, line};

    // Keeps the brand's primary with white text in both brightnesses, while filledButton follows
    // the selection colour and so turns pale with dark text in dark.
    k.primaryButton.background = p.primary;
    k.primaryButton.foreground = white;
    k.primaryButton.disabledBackground = light ? p.disabled : p.surfaceAltDark;
    k.primaryButton.disabledForeground = light ? white : QColor::fromRgb(0x7D8DA8);
    k.primaryButton.minimumSize = QSizeF(0, 52);
    k.primaryButton.fullWidth = true;
    k.primaryButton.text = txt(std::nullopt, 16, 700);

    k.filledButton.background = c.selection;
    k.filledButton.foreground = c.onSelection;
    k.filledButton.minimumSize = QSizeF(64, 52);
    k.filledButton.text = txt(std::nullopt, 16, 700);

    k.outlinedButton.foreground = c.link;
    // The outline is the selection colour at 60 % opacity, softer than the label, which uses the
    // link colour.
    k.outlinedButton.border = BorderSide{withOpacity(c.selection, 0.6), 1.4};
    k.outlinedButton.minimumSize = QSizeF(64, 52);
    k.outlinedButton.text = txt(std::nullopt, 16, 700);

    k.textButton.foreground = c.link;
    k.textButton.minimumSize = QSizeF(64, 40);
    k.textButton.radius = 20;
    k.textButton.text = txt(std::nullopt, 14, 700);

    // The three borders at the end are the selection at 1.6, the danger red at 1 and the danger
    // red at 1.6, so the heavier width marks the stronger state of each pair.
    k.input = {c.surface, QMarginsF(16, 16, 16, 16), txt(c.muted, 14, 400), c.secondaryText,   16,
               line,      {c.selection, 1.6},        {dangerRed(), 1},      {dangerRed(), 1.6}};
    k.chip = {c.surface,
              c.raised,
              c.soft,
              false,
              QMarginsF(12, 4, 12, 4),
              line,
              12,
              txt(std::nullopt, 13, 600)};
    k.tabBar = {c.selection,
                3,
                3,
                false,
                txt(c.link, 14, 700, std::nullopt, &heading),
                txt(c.secondaryText, 14, 500, std::nullopt, &heading)};
    k.bottomNav = {c.surface, c.selection, c.tertiaryText, txt(c.selection, 12, 700),
                   txt(c.tertiaryText, 12, 500)};
    k.progress = {c.selection, c.line, Qt::transparent, 8};
    k.divider = {c.line, 1, 1};
    k.listRow = {12,
                 c.link,
                 c.text,
                 txt(c.text, 15, 700),
                 txt(c.secondaryText, 12.5, 400, 1.4),
                 QMarginsF(16, 0, 16, 0),
                 8};
    k.expansion = {c.surface, c.text, c.text, QMarginsF(16, 4, 16, 4), QMarginsF(16, 0, 16, 16),
                   16,        line};
    k.dialog = {c.surface,
                black45,
                24,
                20,
                txt(c.text, 18, 700, std::nullopt, &heading),
                txt(c.secondaryText, 14, 400, 1.55)};
    k.sheet = {c.surface, black45, c.line, 24, QSizeF(40, 4)};
    // The bar is dark in both brightnesses, ink in light and surfaceAltDark in dark, so its text
    // is white or near-white rather than the theme's text colour.
    k.snackBar = {light ? p.ink : p.surfaceAltDark, p.accent,
                  txt(light ? white : QColor::fromRgb(0xE6EDF8), 14, 600), 12, 16};
    k.menu = {c.surface, 12, line, txt(c.text, 14, 400)};
    k.checkbox = {c.selection, Qt::transparent, light ? white : p.backgroundDark, 6,
                  BorderSide{c.muted, 1.6}};
    k.radio = {c.selection, c.muted};
    k.switchLook = {
        light ? white : p.backgroundDark, c.muted, c.selection, c.raised, Qt::transparent, c.line};
    k.slider = {6,
                c.selection,
                c.soft,
                c.selection,
                withOpacity(c.selection, 0.12),
                light ? p.ink : p.surfaceAltDark,
                txt(white, 13, 700)};
    k.tooltip = {withOpacity(light ? p.ink : p.surfaceAltDark, 0.94), 8, txt(white, 12.5, 400)};
    // Copied from the input's look so that both rings stay alike; it has to come after k.input is
    // filled.
    k.focusRing = k.input.focusedBorder;
    return k;
}

} // namespace

AppTheme AppTheme::light(const models::FontSettings& fonts) {
    return build(Brightness::light, fonts);
}

AppTheme AppTheme::dark(const models::FontSettings& fonts) {
    return build(Brightness::dark, fonts);
}

// The order matters: the scheme, text styles and control looks read t.colors, and the last two
// also need the families, so those fields are set first.
AppTheme AppTheme::build(Brightness brightness, const models::FontSettings& fonts) {
    const BrandPalette& p = AppPalette::current();
    AppTheme t;
    t.brightness = brightness;
    t.bodyFamily = models::appFontFamily(fonts.body);
    // Without a heading font of its own, the heading takes the body's choice.
    t.headingFamily = models::appFontFamily(fonts.heading.value_or(fonts.body));
    t.colors = namedColors(brightness, p);
    t.scheme = schemeOf(brightness, t.colors, p);
    t.text = textTheme(t.colors, t.bodyFamily, t.headingFamily);
    t.controls = controlLooks(brightness, t.colors, p, t.bodyFamily, t.headingFamily);
    // Points at a set in the static cache, which outlives the theme, so blendedTokens stays empty
    // here.
    t.tokens = brightness == Brightness::dark ? &AppTokens::dark() : &AppTokens::light();
    return t;
}

// The ends return the given theme whole, keeping its own token pointer, so a finished change holds
// no blend. Between them from.tokens is dereferenced and must not be null.
AppTheme AppTheme::lerp(const AppTheme& from, const AppTheme& to, double t) {
    if (t <= 0)
        return from;
    // NaN fails both comparisons, so it is tested by name and ends the change on the target
    // instead of passing into the blend.
    if (t >= 1 || std::isnan(t))
        return to;
    // This copy supplies what is not interpolated, brightness included: at t = 0.49 isDark() still
    // answers for `from`, at 0.5 for `to`.
    AppTheme r = t < 0.5 ? from : to;
    // Pointers to members let one loop blend the fields. A colour added to ThemeColors has to be
    // added here too, or it will jump at the halfway point; the same holds for the scheme below.
    for (auto field :
         {&ThemeColors::page, &ThemeColors::surface, &ThemeColors::raised, &ThemeColors::text,
          &ThemeColors::secondaryText, &ThemeColors::muted, &ThemeColors::tertiaryText,
          &ThemeColors::line, &ThemeColors::link, &ThemeColors::selection, &ThemeColors::soft,
          &ThemeColors::onSelection, &ThemeColors::error})
        r.colors.*field = lerpColor(from.colors.*field, to.colors.*field, t);
    for (auto field : {&ColorScheme::primary,
                       &ColorScheme::onPrimary,
                       &ColorScheme::primaryContainer,
                       &ColorScheme::onPrimaryContainer,
                       &ColorScheme::secondary,
                       &ColorScheme::onSecondary,
                       &ColorScheme::secondaryContainer,
                       &ColorScheme::onSecondaryContainer,
                       &ColorScheme::tertiary,
                       &ColorScheme::onTertiary,
                       &ColorScheme::surface,
                       &ColorScheme::onSurface,
                       &ColorScheme::onSurfaceVariant,
                       &ColorScheme::surfaceContainerLowest,
                       &ColorScheme::surfaceContainerLow,
                       &ColorScheme::surfaceContainer,
                       &ColorScheme::surfaceContainerHigh,
                       &ColorScheme::surfaceContainerHighest,
                       &ColorScheme::outline,
                       &ColorScheme::outlineVariant,
                       &ColorScheme::error,
                       &ColorScheme::onError,
                       &ColorScheme::surfaceTint})
        r.scheme.*field = lerpColor(from.scheme.*field, to.scheme.*field, t);
    // The blend is owned by the shared pointer, and tokens is only a view of it. Copies of the
    // theme share the ownership, so their tokens pointer stays valid after this frame's value is
    // gone; setting one without the other would break that.
    r.blendedTokens = std::make_shared<const AppTokens>(from.tokens->lerp(to.tokens, t));
    r.tokens = r.blendedTokens.get();
    return r;
}

TextStyle AppTheme::baseStyle() const {
    return style(bodyFamily, colors.text, 14, 400, std::nullopt);
}

// Maps the named colours onto Qt's roles for widgets that know nothing of AppTheme. During a blend
// these colours move gradually, but the tooltip background comes from the control looks and
// switches at the halfway point.
QPalette AppTheme::toPalette() const {
    QPalette pal;
    const auto all = [&pal](QPalette::ColorRole role, const QColor& c) {
        pal.setColor(QPalette::All, role, c);
    };
    all(QPalette::Window, colors.page);
    all(QPalette::WindowText, colors.text);
    all(QPalette::Base, colors.surface);
    all(QPalette::AlternateBase, colors.raised);
    all(QPalette::Text, colors.text);
    all(QPalette::PlaceholderText, colors.muted);
    all(QPalette::Button, colors.surface);
    all(QPalette::ButtonText, colors.link);
    all(QPalette::BrightText, colors.onSelection);
    all(QPalette::Highlight, colors.selection);
    all(QPalette::HighlightedText, colors.onSelection);
    all(QPalette::Link, colors.link);
    all(QPalette::LinkVisited, colors.link);
    all(QPalette::ToolTipBase, controls.tooltip.background);
    all(QPalette::ToolTipText, QColor(Qt::white));
    all(QPalette::Mid, colors.line);
    all(QPalette::Midlight, colors.line);
    all(QPalette::Light, colors.raised);
    all(QPalette::Dark, colors.muted);
    all(QPalette::Shadow, colors.muted);
    // QPalette::All has written the disabled group too, so these overrides must come after the
    // calls above or they would be lost.
    pal.setColor(QPalette::Disabled, QPalette::Text, colors.muted);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, colors.muted);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, colors.muted);
    return pal;
}

} // namespace orva::ui
