// Renders the design kit to PNG files so that a developer can look at it: per brand the
// palette, tokens, hues, bands and icons; per font family every text style; each in Arabic
// (right to left) and French (left to right), light and dark.
//
//   gallery --out DIR [--fonts DIR]
//
// Files: theme-<brand>-<ar|fr>-<light|dark>.png, text-<font>-<ar|fr>-<light|dark>.png,
// kit-<ar|fr>-<light|dark>.png (the live components and primitives), and one file per sheet
// of this folder (auth-…, gates-…, settings-…, shell-…) with the same suffixes.

#include "blocks_sheet.h"
#include "cards_sheet.h"
#include "catalogue_sheet.h"
#include "kit_gallery.h"
#include "lab_sheet.h"
#include "mathtext_sheet.h"
#include "pictures_sheet.h"

#include "core/storage/asset_bundle.h"
#include "core/theme/app_palette.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "ui/platform/app_fonts.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/theme/theme_host.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

using namespace orva;
using namespace orva::ui;

namespace {

// Page width in pixels. Between the margins a card is 960 - 48 = 912 wide, and 880 inside its 16
// px padding.
constexpr int kWidth = 960;
constexpr qreal kMargin = 24;
// A card that grows past this height needs a larger value, because its content is painted on a
// layer of this size and anything below is cut off.
constexpr int kLayerHeight = 1600; // the tallest card

// One tall picture filled top to bottom; x positions are given from the start edge and
// mirrored for right-to-left pages.
class Sheet {
public:
    // Opens the main painter on the page at once and keeps it open until finish(). The theme is
    // held by reference and has to outlive the sheet. maxHeight is only the working height:
    // finish() crops to what was used, and a longer page needs a larger value.
    Sheet(const AppTheme& theme, Qt::LayoutDirection dir, int maxHeight = 6000)
        : m_theme(theme)
        , m_dir(dir)
        , m_image(kWidth, maxHeight, QImage::Format_ARGB32_Premultiplied) {
        m_image.fill(theme.colors.page);
        m_main.begin(&m_image);
        m_main.setRenderHint(QPainter::Antialiasing);
        m_main.setRenderHint(QPainter::TextAntialiasing);
    }

    const AppTheme& theme() const { return m_theme; }
    Qt::LayoutDirection dir() const { return m_dir; }
    bool rtl() const { return m_dir == Qt::RightToLeft; }
    // The current target, which is the card's layer while card() runs draw and the page otherwise.
    // Code inside draw therefore has to ask for it there and not keep one fetched earlier.
    QPainter& painter() { return *m_painter; }
    qreal y() const { return m_y; }
    // For code that paints straight onto the page at y(); heading() and card() move the position
    // themselves.
    void advance(qreal dy) { m_y += dy; }

    // Start-edge alignment of the page for a text set in the other direction (names, hex).
    Qt::Alignment startEdge() const {
        // AlignAbsolute stops Qt from swapping left and right with the text direction, so a
        // left-to-right name still sits at the right edge of a right-to-left page.
        return Qt::AlignAbsolute | (rtl() ? Qt::AlignRight : Qt::AlignLeft);
    }

    // A box given from the start edge, in physical coordinates.
    QRectF box(qreal start, qreal top, qreal w, qreal h) const {
        // Mirrors the whole box: with start 40 and w 48 a right-to-left page gives x = 960 - 40 -
        // 48 = 872, so the box ends at 920, again 40 from its edge.
        return QRectF(rtl() ? kWidth - start - w : start, top, w, h);
    }

    // Lays out and paints a text within [start, start + w); returns its height.
    qreal text(const QString& s, const TextStyle& style, qreal start, qreal top, qreal w,
               int maxLines = 0, Qt::Alignment align = Qt::AlignLeading,
               std::optional<Qt::LayoutDirection> dir = {}) {
        TextRequest r;
        r.text = s;
        r.style = style;
        r.maxWidth = w;
        // The page direction holds unless the caller gives one, as is done for identifiers and hex
        // values.
        r.direction = dir.value_or(m_dir);
        r.alignment = align;
        r.maxLines = maxLines;
        const TextBox tb = layoutText(r);
        // The box is mirrored with the full width w, not with the width of the laid-out text, so
        // where the text sits inside it is up to the alignment. The height is known only after
        // layout.
        paintText(*m_painter, tb, box(start, top, w, tb.size.height()).topLeft());
        return tb.size.height();
    }

    void heading(const QString& s) {
        m_y += 12;
        // Moves on by the real text height, so a heading that wraps pushes the rest down. With the
        // line above, the gaps are 12 before and 10 after.
        m_y += text(s, m_theme.text.titleLarge, kMargin, m_y, kWidth - 2 * kMargin) + 10;
    }

    // A card around what draw() paints; draw gets the inner top and returns the height used.
    void card(const std::function<qreal(qreal top)>& draw) {
        // Stays fixed while draw runs: m_y moves only at the end, so draw has to place its content
        // from the top it is given.
        const qreal top = m_y;
        // Paint the content on a layer first so that the card goes under it.
        QImage layer(kWidth, kLayerHeight, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and what is not painted must let the card show
        // through.
        layer.fill(Qt::transparent);
        QPainter onLayer(&layer);
        onLayer.setRenderHint(QPainter::Antialiasing);
        // Lets draw keep using page coordinates. With the card at 500, a point at y 516 lands on
        // row 16 of the layer.
        onLayer.translate(0, -top);
        // From here text() and painter() go to the layer, without draw having to know about it.
        m_painter = &onLayer;
        // 16 of padding above the content and 16 below, so content of 100 makes a card of 132.
        const qreal h = draw(top + 16) + 32;
        onLayer.end();
        // Has to happen before this function returns, because onLayer is a local and the pointer
        // would be left dangling.
        m_painter = &m_main;
        // The height is known only now, after draw. The background goes onto the page first and
        // the finished layer over it.
        paintBoxDecoration(m_main, QRectF(kMargin, top, kWidth - 2 * kMargin, h),
                           AppSurfaces::card(m_theme));
        m_main.drawImage(QPointF(0, top), layer);
        m_y += h + 12;
    }

    QImage finish() {
        // The painter has to let go of the image before it is copied. Nothing can be painted on
        // the sheet after this.
        m_main.end();
        return m_image.copy(0, 0, kWidth, static_cast<int>(m_y + kMargin));
    }

private:
    const AppTheme& m_theme;
    Qt::LayoutDirection m_dir;
    QImage m_image;
    // Declared after the image it paints on, so it is destroyed first; a painter must not outlive
    // its device.
    QPainter m_main;
    QPainter* m_painter = &m_main;
    qreal m_y = kMargin;
};

// An opaque colour gives #RRGGBB. Any other puts the alpha first, as #AARRGGBB: black at alpha 128
// reads #80000000.
QString hex(const QColor& c) {
    return c.alpha() == 255 ? c.name(QColor::HexRgb).toUpper() : c.name(QColor::HexArgb).toUpper();
}

// Colour chips of 4 columns: a swatch, the name and the value.
void swatches(Sheet& s, const QList<std::pair<QString, QColor>>& colours) {
    s.card([&](qreal top) {
        // (960 - 48 - 32) / 4 = 220 px per column.
        const qreal cellW = (kWidth - 2 * kMargin - 32) / 4.0, cellH = 54;
        const TextStyle label = s.theme().text.labelMedium;
        const TextStyle value = s.theme().text.bodySmall;
        for (int i = 0; i < colours.size(); ++i) {
            // Fills row by row: item 5 falls in column 1 of row 1, so x = 24 + 16 + 220 = 260 and
            // y = top + 54.
            const qreal x = kMargin + 16 + (i % 4) * cellW, y = top + (i / 4) * cellH;
            QPainter& p = s.painter();
            const QRectF sw = s.box(x, y, 40, 40);
            p.setPen(QPen(s.theme().colors.line, 1));
            p.setBrush(colours[i].second);
            p.drawRoundedRect(sw, 8, 8);
            // Starts 8 px after the 40 px swatch and is 168 wide, which leaves 4 px before the
            // next column. The name is kept to one line so that it cannot run into the value 20 px
            // below.
            s.text(colours[i].first, label, x + 48, y, cellW - 52, 1, s.startEdge(),
                   Qt::LeftToRight);
            s.text(hex(colours[i].second), value, x + 48, y + 20, cellW - 52, 1, s.startEdge(),
                   Qt::LeftToRight);
        }
        // Adding 3 before the integer division counts a part-filled row as a whole one: 30 colours
        // give 8 rows and 432 px.
        return ((colours.size() + 3) / 4) * cellH;
    });
}

// A list kept by hand, so a new palette colour appears on the page only once it is added here. It
// takes values from the palette alone, not from the theme's brightness.
QList<std::pair<QString, QColor>> paletteColours(const BrandPalette& p) {
    return {{"brand", p.brand},
            {"brand600", p.brand600},
            {"brandPale", p.brandPale},
            {"brand200", p.brand200},
            {"brand100", p.brand100},
            {"brand50", p.brand50},
            {"ink", p.ink},
            {"primary", p.primary},
            {"primaryDark", p.primaryDark},
            {"primaryLight", p.primaryLight},
            {"navy", p.navy},
            {"navyDeep", p.navyDeep},
            {"accent", p.accent},
            {"accentPale", p.accentPale},
            {"accentLight", p.accentLight},
            {"textSecondary", p.textSecondary},
            {"textTertiary", p.textTertiary},
            {"textMuted", p.textMuted},
            {"divider", p.divider},
            {"disabled", p.disabled},
            {"accent200", p.accent200},
            {"primarySoft", p.primarySoft},
            {"backgroundDark", p.backgroundDark},
            {"surfaceDark", p.surfaceDark},
            {"surfaceAltDark", p.surfaceAltDark},
            {"dividerDark", p.dividerDark},
            {"primarySoftDark", p.primarySoftDark},
            {"sheetBorderDark", p.sheetBorderDark},
            {"sheetRuleDark", p.sheetRuleDark},
            {"formulaBorderDark", p.formulaBorderDark}};
}

// Kept by hand like the palette list, but read from the tokens of the theme being shown.
QList<std::pair<QString, QColor>> tokenColours(const AppTokens& t) {
    return {{"textMuted", t.textMuted},         {"textTertiary", t.textTertiary},
            {"brandInk", t.brandInk},           {"brandSoft", t.brandSoft},
            {"softFill", t.softFill},           {"hairline", t.hairline},
            {"successWash", t.successWash},     {"dangerWash", t.dangerWash},
            {"warningWash", t.warningWash},     {"stageTop", t.stageTop},
            {"stageBottom", t.stageBottom},     {"noticeBg", t.noticeBg},
            {"noticeInk", t.noticeInk},         {"positiveBg", t.positiveBg},
            {"positiveInk", t.positiveInk},     {"cautionBg", t.cautionBg},
            {"cautionInk", t.cautionInk},       {"negativeBg", t.negativeBg},
            {"negativeInk", t.negativeInk},     {"sheetFill", t.sheetFill},
            {"sheetBorder", t.sheetBorder},     {"sheetAccent", t.sheetAccent},
            {"sheetRule", t.sheetRule},         {"sectionInk", t.sectionInk},
            {"formulaBorder", t.formulaBorder}, {"danger", t.danger}};
}

void sectionBars(Sheet& s) {
    s.card([&](qreal top) {
        const AppTheme& t = s.theme();
        for (int n = 0; n < 4; ++n) {
            // Bars of 36 at a pitch of 44 leave 8 px between them; the height returned below
            // counts that gap after the last bar too.
            const QRectF bar = s.box(kMargin + 16, top + n * 44, kWidth - 2 * kMargin - 32, 36);
            QPainter& p = s.painter();
            QPainterPath path;
            path.addRoundedRect(bar, 10, 10);
            // Sections are numbered from 1, hence n + 1. The page direction is passed because
            // box() mirrors only the rectangle, not the run of the gradient.
            p.fillPath(path, AppGradients::sectionBar(n + 1, *t.tokens, s.dir()).toGradient(bar));
            TextStyle ink = t.text.titleMedium.withColor(t.tokens->sectionInk);
            s.text(QString::number(n + 1) + QStringLiteral(". ") +
                       l10n::Tr::tr(u"settings.brand.title"),
                   ink, kMargin + 32, top + n * 44 + 7, 600, 1);
        }
        return 4 * 44.0;
    });
}

void hues(Sheet& s) {
    QList<AppHue> list = AppHues::named();
    // Two hues that are not in the named list: one resolved from a hex string, with the first
    // named hue as fallback, and one put together by hand. QColor built from such a number ignores
    // its alpha and is opaque.
    list << AppHues::resolve(QStringLiteral("#1E88E5"), list.front())
         << AppHue{QStringLiteral("success"), QColor(0x16A34A), QColor(0x4ADE80), {}};
    s.card([&](qreal top) {
        const AppTheme& t = s.theme();
        const qreal cellW = (kWidth - 2 * kMargin - 32) / 4.0, cellH = 64;
        for (int i = 0; i < list.size(); ++i) {
            const AppHue& h = list[i];
            const qreal x = kMargin + 16 + (i % 4) * cellW, y = top + (i / 4) * cellH;
            QPainter& p = s.painter();
            const QRectF tile = s.box(x, y, 48, 48);
            p.setPen(Qt::NoPen);
            p.setBrush(AppHueInk::brandWash(h, t));
            p.drawRoundedRect(tile, 12, 12);
            p.setBrush(AppHueInk::brandMark(h, t));
            p.drawEllipse(tile.center(), 9, 9);
            s.text(h.name, t.text.labelLarge.withColor(AppHueInk::ink(h, t)), x + 56, y + 4,
                   cellW - 60, 1, s.startEdge(), Qt::LeftToRight);
            // Runs from x + 56 to x + 206 in a 220 px column, so 14 px stay free before the next
            // tile.
            const QRectF tint = s.box(x + 56, y + 28, cellW - 70, 14);
            p.setBrush(AppHueInk::tint(h, t));
            p.drawRoundedRect(tint, 7, 7);
        }
        return ((list.size() + 3) / 4) * cellH;
    });
}

// Paints straight onto the page instead of inside card(), so it has to call advance() after each
// band: the band's height plus 12, as in 56 + 12 = 68.
void bands(Sheet& s) {
    const AppTheme& t = s.theme();
    const qreal w = kWidth - 2 * kMargin;
    QPainter& p = s.painter();
    // Needs no box(): a rectangle as wide as the page between its margins is its own mirror image.
    const QRectF bar(kMargin, s.y(), w, 56);
    paintBoxDecoration(p, bar, AppBands::bar(t, s.dir()));
    s.text(l10n::Tr::tr(u"settings.brand.title"), t.controls.appBar.title, kMargin, s.y() + 14, w,
           1, Qt::AlignHCenter);
    s.advance(68);
    const QRectF hero(kMargin, s.y(), w, 110);
    paintBoxDecoration(p, hero, AppBands::hero(t, s.dir()));
    s.text(l10n::Tr::tr(u"settings.brand.intro"), t.text.headlineMedium, kMargin + 20, s.y() + 18,
           w - 40, 2);
    s.advance(122);
    // Used only for its width. Each half is 456 - 6 = 450 px, which leaves 12 px between the two
    // cards.
    const QRectF flat(kMargin, s.y(), w / 2 - 6, 70);
    BoxDecoration plain = AppSurfaces::card(t, false);
    paintBoxDecoration(p, s.box(kMargin, s.y(), w / 2 - 6, 70), plain);
    paintBoxDecoration(p, s.box(kMargin + w / 2 + 6, s.y(), w / 2 - 6, 70), AppSurfaces::card(t));
    s.text(QStringLiteral("card(elevated: false)"), t.text.bodyMedium, kMargin + 16, s.y() + 24,
           flat.width() - 32, 1, s.startEdge(), Qt::LeftToRight);
    // Starts at w / 2 + 22, which is the second card's own start at w / 2 + 6 plus 16 of padding.
    s.text(QStringLiteral("card()"), t.text.bodyMedium, kMargin + w / 2 + 22, s.y() + 24,
           flat.width() - 32, 1, s.startEdge(), Qt::LeftToRight);
    s.advance(82);
}

// Draws three blocks in one card: the Material icon of each name, one filled icon, and the SVG
// drawings. Each block starts from the rounded-up row count of the one before, so added names push
// the rest down.
void icons(Sheet& s) {
    const QList<QString> names = AppIcons::names();
    s.card([&](qreal top) {
        const AppTheme& t = s.theme();
        const int cols = 9;
        const qreal cellW = (kWidth - 2 * kMargin - 32) / cols, cellH = 70;
        for (int i = 0; i < names.size(); ++i) {
            const qreal x = kMargin + 16 + (i % cols) * cellW, y = top + (i / cols) * cellH;
            const MaterialIcon icon = AppIcons::material(names[i]);
            // The ink tells the styles apart at a glance, with outlined icons in a colour of their
            // own.
            const QColor ink =
                icon.style == IconStyle::outlined ? t.tokens->positiveInk : t.tokens->brandInk;
            paintMaterialIcon(s.painter(), s.box(x, y, cellW, 36), icon, ink, 28);
            s.text(names[i], t.text.labelSmall, x, y + 40, cellW, 1, Qt::AlignHCenter,
                   Qt::LeftToRight);
        }
        const qreal y = top + ((names.size() + cols - 1) / cols) * cellH;
        paintMaterialIcon(s.painter(), s.box(kMargin + 16, y, cellW, 36),
                          {QStringLiteral("bookmark"), IconStyle::filled}, t.tokens->brandInk, 28);
        s.text(QStringLiteral("bookmark (filled)"), t.text.labelSmall, kMargin + 16 + cellW, y + 10,
               200, 1, s.startEdge(), Qt::LeftToRight);
        // The drawings of their own, as the glyph tiles show them.
        const core::AssetBundle bundle(QStringLiteral(ORVA_SOURCE_DIR));
        // The filled icon takes 36 px, and 14 more separate it from the drawings.
        const qreal drawingsTop = y + 50;
        // Counts the drawings that were placed. The loop skips names, so using their index would
        // leave holes in the grid.
        int shown = 0;
        for (const QString& name : names) {
            // Passes over names without a drawing and names whose canonical form is another one,
            // so an alias does not repeat the drawing.
            if (!AppIcons::hasSvg(name) || AppIcons::canonical(name) != name)
                continue;
            const qreal x = kMargin + 16 + (shown % cols) * cellW,
                        dy = drawingsTop + (shown / cols) * cellH;
            // If the file does not load, the label is still painted and the cell still counted, so
            // a missing drawing shows up as a name with nothing above it.
            if (const auto svg = bundle.tryLoad(AppIcons::svgAsset(name)))
                paintSvgIcon(s.painter(), s.box(x, dy, cellW, 36).adjusted(0, 2, 0, -2), *svg,
                             t.tokens->brandInk);
            s.text(name + QStringLiteral(".svg"), t.text.labelSmall, x, dy + 40, cellW, 1,
                   Qt::AlignHCenter, Qt::LeftToRight);
            ++shown;
        }
        // drawingsTop is a page coordinate, so top is taken off to give a height. With 20
        // drawings, (20 + 8) / 9 makes 3 rows, or 210 px.
        return drawingsTop + ((shown + cols - 1) / cols) * cellH - top;
    });
}

// The brand argument only picks the heading texts. The palette swatches come from
// AppPalette::current(), so the caller has to make the same brand current, and build the theme
// under it, before calling.
QImage themeSheet(const AppTheme& t, Qt::LayoutDirection dir, core::AppBrand brand) {
    Sheet s(t, dir);
    // The member name becomes part of the translation key, so renaming a brand member means
    // renaming its keys too.
    const QString brandKey = QStringLiteral("settings.brand.") + core::memberName(brand);
    s.heading(l10n::Tr::tr(brandKey + QStringLiteral(".label")) + QStringLiteral(" — ") +
              l10n::Tr::tr(brandKey + QStringLiteral(".description")));
    bands(s);
    s.heading(QStringLiteral("BrandPalette"));
    swatches(s, paletteColours(AppPalette::current()));
    s.heading(t.isDark() ? QStringLiteral("AppTokens.dark") : QStringLiteral("AppTokens.light"));
    swatches(s, tokenColours(*t.tokens));
    sectionBars(s);
    s.heading(QStringLiteral("AppHues"));
    hues(s);
    s.heading(QStringLiteral("AppIcons"));
    icons(s);
    return s.finish();
}

// The font argument only picks the heading and the notes. The styles come from the theme, which
// the caller has to build with that same font.
QImage textSheet(const AppTheme& t, Qt::LayoutDirection dir, models::AppFont font) {
    Sheet s(t, dir);
    const QString sample = l10n::Tr::tr(u"settings.fonts.sample");
    s.heading(l10n::Tr::tr(models::appFontLabelKey(font)) + QStringLiteral(" — ") +
              models::appFontFamily(font));
    s.card([&](qreal top) {
        const qreal w = kWidth - 2 * kMargin - 32;
        qreal y = top;
        // The texts may wrap, so each one starts where the real height of the last one ended, plus
        // 6.
        y += s.text(l10n::Tr::tr(models::appFontDescriptionKey(font)), t.text.bodyLarge,
                    kMargin + 16, y, w) +
             6;
        // Not every font has to have a note; without one, the line and its gap are left out.
        if (const auto note = models::appFontNoteKey(font))
            y += s.text(l10n::Tr::tr(*note), t.text.labelSmall, kMargin + 16, y, w) + 6;
        return y - top;
    });
    // Holds pointers into the theme's text styles, which works because the theme outlives this
    // function.
    const std::pair<const char*, const TextStyle*> styles[] = {
        {"displayLarge", &t.text.displayLarge},   {"displayMedium", &t.text.displayMedium},
        {"displaySmall", &t.text.displaySmall},   {"headlineMedium", &t.text.headlineMedium},
        {"headlineSmall", &t.text.headlineSmall}, {"titleLarge", &t.text.titleLarge},
        {"titleMedium", &t.text.titleMedium},     {"titleSmall", &t.text.titleSmall},
        {"bodyLarge", &t.text.bodyLarge},         {"bodyMedium", &t.text.bodyMedium},
        {"bodySmall", &t.text.bodySmall},         {"labelLarge", &t.text.labelLarge},
        {"labelMedium", &t.text.labelMedium},     {"labelSmall", &t.text.labelSmall}};
    s.card([&](qreal top) {
        qreal y = top;
        const TextStyle caption = t.text.labelSmall.withColor(t.tokens->textMuted);
        for (const auto& [name, style] : styles) {
            // Gives the style's name, size and weight. Its height is not counted: the row is as
            // tall as the sample beside it.
            s.text(QString::fromLatin1(name) + QStringLiteral(" · ") +
                       QString::number(style->size) + QStringLiteral("/") +
                       QString::number(style->weight),
                   caption, kMargin + 16, y + 4, 200, 1, s.startEdge(), Qt::LeftToRight);
            y += s.text(sample, *style, kMargin + 230, y, kWidth - 2 * kMargin - 250) + 6;
        }
        return y - top;
    });
    s.card([&](qreal top) {
        const qreal w = kWidth - 2 * kMargin - 32;
        qreal y = top;
        const TextStyle body = t.text.bodyLarge;
        const TextStyle tab = AppTypography::tabular(t.text.titleLarge);
        // Western and Arabic-Indic digits, each in proportional form at the start and tabular form
        // in the other half. Runs of 1 and of 8 make the difference plain, as they come out
        // equally wide only when tabular.
        for (const char* digits : {"1111 · 8888 · 10:01", "٠١٢٣٤٥٦٧٨٩ · ١١١١ · ٨٨٨٨"}) {
            const QString d = QString::fromUtf8(digits);
            // The height is dropped on purpose, so that the tabular copy lands on the same line
            // and alone moves y.
            s.text(d, t.text.titleLarge, kMargin + 16, y, w / 2 - 8, 1, Qt::AlignLeading);
            y += s.text(d, tab, kMargin + 16 + w / 2, y, w / 2 - 8, 1, Qt::AlignLeading) + 6;
        }
        const QString longText = l10n::Tr::tr(u"settings.brand.intro") + QStringLiteral(" ") +
                                 l10n::Tr::tr(u"settings.fonts.intro") + QStringLiteral(" ") +
                                 l10n::Tr::tr(u"settings.brand.subject.description_none");
        // Three texts joined in only 360 px and capped at two lines, to show how a text that is
        // too long gets cut.
        y += s.text(longText, body, kMargin + 16, y, 360, 2) + 8;
        // Puts symbols and letters on one line, so a symbol that is missing or badly matched in
        // this font stands out.
        y += s.text(QStringLiteral("⚛ ☢ ⚡ ♻ ✓ ★ → ⇄ ∞ ") + sample, body, kMargin + 16, y, w) + 4;
        return y - top;
    });
    return s.finish();
}

// Reports a failure and returns false instead of stopping, so one bad file does not cost the other
// pictures. The image format follows from the suffix in the name.
bool save(const QImage& image, const QDir& out, const QString& name) {
    const QString path = out.filePath(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// Renders language by language and brightness by brightness. Exits with 0 when every picture was
// saved, 1 when the folder or a picture could not be written, and 2 when --out is missing.
int main(int argc, char** argv) {
    // Has to come before QApplication, which reads the variable when it is created. A platform
    // chosen by the user is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({"out", "Folder for the PNG files.", "DIR"});
    args.addOption({"fonts", "Folder of the font files.", "DIR",
                    QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts")});
    // Handles --help and unknown options itself by ending the program.
    args.process(app);
    if (!args.isSet("out")) {
        std::fprintf(stderr, "gallery: --out DIR is required\n");
        return 2;
    }
    QDir out(args.value("out"));
    // Creates the folder with its missing parents, and also succeeds if it is already there.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "gallery: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    // Needs the application object, and has to come before the first text is laid out.
    registerAppFonts(args.value("fonts"));

    int written = 0;
    bool ok = true;
    for (const char* lang : {"ar", "fr"}) {
        // Holds for one pass of the loop, so all texts looked up below are in this language.
        l10n::ScopedLanguage language(QString::fromLatin1(lang));
        // Compares the characters; two plain char pointers would be compared by address.
        const Qt::LayoutDirection dir =
            QByteArray(lang) == "ar" ? Qt::RightToLeft : Qt::LeftToRight;
        for (Brightness b : {Brightness::light, Brightness::dark}) {
            const QString mode =
                b == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
            // Gives endings such as -ar-dark.png, so the last pass writes kit-fr-dark.png.
            const QString suffix = QStringLiteral("-%1-%2.png").arg(QLatin1String(lang), mode);
            for (core::AppBrand brand : core::appBrands) {
                // The brand is global and not an argument of build(), so it has to be set before
                // the theme is built.
                core::AppPalette::setCurrentBrand(brand);
                const AppTheme t = AppTheme::build(b, {});
                ok &= save(themeSheet(t, dir, brand), out,
                           QStringLiteral("theme-") + core::memberName(brand) + suffix);
                ++written;
            }
            // The loop leaves the last brand current. All the pages that follow are rendered in
            // this one instead.
            core::AppPalette::setCurrentBrand(core::AppBrand::blue);
            {
                // One host serves the pages with live widgets and is gone at the end of this
                // block, before the pages that take a plain theme.
                ThemeHost host({}, b);
                ok &= save(kitSheet(host, dir), out, QStringLiteral("kit") + suffix);
                ++written;
                ok &= save(cardsSheet(host, dir), out, QStringLiteral("cards") + suffix);
                ++written;
                ok &= save(labSheet(host, dir, b == Brightness::dark), out,
                           QStringLiteral("lab") + suffix);
                ++written;
                // The screen catalogue, one picture per sheet.
                for (const QString& sheet : catalogueSheetNames()) {
                    ok &= save(catalogueSheet(host, dir, sheet), out, sheet + suffix);
                    ++written;
                }
            }
            ok &= save(mathTextSheet(AppTheme::build(b, {}), dir), out,
                       QStringLiteral("mathtext") + suffix);
            ++written;
            ok &= save(picturesSheet(AppTheme::build(b, {}), dir), out,
                       QStringLiteral("pictures") + suffix);
            ++written;
            ok &= save(blocksSheet(AppTheme::build(b, {}), dir), out,
                       QStringLiteral("blocks") + suffix);
            ++written;
            for (models::AppFont font : models::allAppFonts()) {
                // Only the font changes here; the brand is still the one set after the brand loop.
                const AppTheme t = AppTheme::build(b, models::FontSettings{font, std::nullopt});
                ok &= save(textSheet(t, dir, font), out,
                           QStringLiteral("text-") + models::appFontName(font) + suffix);
                ++written;
            }
        }
    }
    std::printf("gallery: %d pictures in %s\n", written, qPrintable(out.absolutePath()));
    return ok ? 0 : 1;
}
