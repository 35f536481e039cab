// Font registration and its Noto fallback, icon ligatures, and the text helper's lines,
// ellipsis, alignment, tabular digits and kept layouts.
#include "app_fonts_fixture.h"

#include "l10n/app_strings.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "ui/kit/kit_text.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtMath>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace orva::ui {
namespace {

QString resolved(const QString& family) {
    QFont font(family);
    font.setPixelSize(16);
    return QFontInfo(font).family();
}

TEST(AppFontsTest, EveryFamilyResolvesFromTheFetchedFiles) {
    const FontRegistration& reg = test::ensureAppFonts();
    EXPECT_TRUE(reg.substituted.isEmpty())
        << reg.substituted.join(", ").toStdString() << " missing: run scripts/setup.sh";
    for (const QString& family : appFontFamilies())
        EXPECT_EQ(resolved(family), family);
}

TEST(AppFontsTest, EveryIconNameShapesToOneGlyph) {
    test::ensureAppFonts();
    QList<QString> names = AppIcons::names();
    names << QStringLiteral("surface") << QStringLiteral("unknown");
    for (const QString& name : names) {
        const MaterialIcon icon = AppIcons::material(name);
        QTextLayout layout(icon.ligature, iconFont(icon.style, 24));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns())
            glyphs += run.glyphIndexes().size();
        EXPECT_EQ(glyphs, 1) << name.toStdString() << " -> " << icon.ligature.toStdString();
    }
    // The filled bookmark of saved items.
    QTextLayout filled(QStringLiteral("bookmark"), iconFont(IconStyle::filled, 24));
    filled.beginLayout();
    filled.createLine();
    filled.endLayout();
    EXPECT_EQ(filled.glyphRuns().value(0).glyphIndexes().size(), 1);
}

TEST(AppFontsTest, AnEmptyFolderFallsBackToNotoWithoutFailing) {
    QTemporaryDir empty;
    unregisterAppFonts();
    const FontRegistration reg = registerAppFonts(empty.path());
    EXPECT_TRUE(reg.registered.isEmpty());
    EXPECT_EQ(reg.substituted, appFontFamilies());
    EXPECT_EQ(resolved(QStringLiteral("Tajawal")), u"Noto Sans Arabic");
    EXPECT_EQ(resolved(QStringLiteral("Alexandria")), u"Noto Sans Arabic");
    EXPECT_EQ(resolved(symbolFontFamily), u"Noto Sans Symbols2");
    EXPECT_EQ(resolved(iconFontFamily(IconStyle::rounded)), u"Material Icons");
    // Text still lays out and paints.
    TextRequest r;
    r.text = QStringLiteral("نموذج الخط 123");
    r.style.family = QStringLiteral("Cairo");
    r.direction = Qt::RightToLeft;
    EXPECT_GT(layoutText(r).size.width(), 10);
    test::reregisterAppFonts();
    EXPECT_EQ(resolved(QStringLiteral("Tajawal")), u"Tajawal");
}

TextStyle bodyStyle(const char* family = "Tajawal") {
    test::ensureAppFonts();
    TextStyle s;
    s.family = QString::fromLatin1(family);
    s.fallback = {symbolFontFamily};
    s.size = 16;
    return s;
}

TEST(TextLayoutTest, TabularDigitsTakeEqualCells) {
    for (const char* family : {"Tajawal", "Cairo", "Almarai", "Readex Pro"}) {
        TextRequest r;
        r.style = AppTypography::tabular(bodyStyle(family));
        r.text = QStringLiteral("111");
        const qreal ones = layoutText(r).size.width();
        r.text = QStringLiteral("888");
        const qreal eights = layoutText(r).size.width();
        EXPECT_NEAR(ones, eights, 1.0) << family;
        r.text = QStringLiteral("١١١");
        const qreal indicOnes = layoutText(r).size.width();
        r.text = QStringLiteral("٨٨٨");
        EXPECT_NEAR(indicOnes, layoutText(r).size.width(), 1.0) << family;
    }
    // Tajawal's figures are proportional, so the plain style differs.
    TextRequest plain;
    plain.style = bodyStyle();
    plain.text = QStringLiteral("111");
    const qreal ones = layoutText(plain).size.width();
    plain.text = QStringLiteral("888");
    EXPECT_LT(ones + 2, layoutText(plain).size.width());
}

// The ink's centre in x, weighted by darkness, of a box painted at the origin.
qreal inkCentre(const TextBox& box) {
    QImage image(QSize(qCeil(box.size.width()) + 8, qCeil(box.size.height()) + 8),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    paintText(p, box, QPointF(0, 0));
    p.end();
    qreal sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const qreal ink = (255 - qGray(image.pixel(x, y))) / 255.0;
            sum += ink * (x + 0.5);
            weight += ink;
        }
    return weight > 0 ? sum / weight : -1;
}

// A narrow digit stands in the middle of its cell, not at its start with the gap after it
// ("07 :45", "1 / 3" with a hole after the one). Each one gains the same space, so the ink of
// n ones moves by half of all they gain.
TEST(TextLayoutTest, ANarrowTabularDigitStandsInTheMiddleOfItsCell) {
    struct Case {
        const char16_t* text;
        Qt::LayoutDirection direction;
    };
    for (const Case& c : {Case{u"1", Qt::LeftToRight}, Case{u"1", Qt::RightToLeft},
                          Case{u"11", Qt::LeftToRight}, Case{u"١", Qt::RightToLeft}}) {
        const Qt::LayoutDirection direction = c.direction;
        TextRequest plain;
        plain.style = bodyStyle().withSize(48).withColor(Qt::black);
        plain.direction = direction;
        plain.text = QString::fromUtf16(c.text);
        TextRequest tabular = plain;
        tabular.style = AppTypography::tabular(plain.style);
        const TextBox narrow = layoutText(plain);
        const TextBox cells = layoutText(tabular);
        // Measured from where the text starts: a box's width is rounded up, and right to left
        // the text hugs its right edge.
        const auto natural = [](const TextBox& box) {
            return box.layout->lineAt(0).naturalTextWidth();
        };
        const auto start = [&](const TextBox& box) {
            return direction == Qt::RightToLeft ? box.size.width() - natural(box) : 0.0;
        };
        const qreal gain = natural(cells) - natural(narrow);
        // Tajawal's one is well narrower than its widest digit, so the case means something.
        ASSERT_GT(gain, 4) << plain.text.toStdString();
        EXPECT_NEAR((inkCentre(cells) - start(cells)) - (inkCentre(narrow) - start(narrow)),
                    gain / 2, 0.5)
            << plain.text.toStdString() << " direction " << direction;
    }
}

TEST(TextLayoutTest, MaxLinesCutsTheLastLineWithAnEllipsis) {
    TextRequest r;
    r.style = bodyStyle();
    r.style.lineHeight = 1.5;
    r.maxWidth = 120;
    r.text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    const TextBox all = layoutText(r);
    EXPECT_GT(all.lines, 2);
    EXPECT_FALSE(all.elided);
    EXPECT_DOUBLE_EQ(all.size.height(), all.lines * 24.0);

    r.maxLines = 2;
    const TextBox two = layoutText(r);
    EXPECT_EQ(two.lines, 2);
    EXPECT_TRUE(two.elided);
    EXPECT_TRUE(two.layout->text().endsWith(QChar(0x2026)));
    EXPECT_DOUBLE_EQ(two.size.height(), 48.0);
    for (int i = 0; i < two.lines; ++i)
        EXPECT_LE(two.layout->lineAt(i).naturalTextWidth(), 120.5);

    r.text = QStringLiteral("short");
    EXPECT_FALSE(layoutText(r).elided);
}

// Where the ink of a painted text starts and ends, in x.
std::pair<int, int> inkSpan(const TextBox& box, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    paintText(p, box, QPointF(0, 0));
    p.end();
    int first = size.width(), last = -1;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(TextLayoutTest, LeadingAlignmentFollowsTheDirection) {
    TextRequest r;
    r.style = bodyStyle();
    r.style.color = QColor(Qt::black);
    r.maxWidth = 300;
    r.text = QStringLiteral("مرحبا");
    r.direction = Qt::RightToLeft;
    const auto rtl = inkSpan(layoutText(r), QSize(300, 40));
    EXPECT_GT(rtl.first, 200); // hugs the right edge
    EXPECT_GE(rtl.second, 290);

    r.text = QStringLiteral("Bonjour");
    r.direction = Qt::LeftToRight;
    const auto ltr = inkSpan(layoutText(r), QSize(300, 40));
    EXPECT_LE(ltr.first, 4);
    EXPECT_LT(ltr.second, 100);

    r.alignment = Qt::AlignHCenter;
    const auto centred = inkSpan(layoutText(r), QSize(300, 40));
    EXPECT_NEAR((centred.first + centred.second) / 2.0, 150, 6);

    // Unbounded: as wide as the text, nothing cut.
    TextRequest loose;
    loose.style = bodyStyle();
    loose.text = QStringLiteral("Bonjour");
    const TextBox box = layoutText(loose);
    EXPECT_EQ(box.lines, 1);
    EXPECT_NEAR(box.size.width(), box.layout->lineAt(0).naturalTextWidth(), 1.0);
}

// Dark pixels summed over an image.
qreal inkOf(const QImage& image) {
    qreal ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    return ink;
}

// Through the text helper, on a canvas as big as the box: a widget clips to it just so.
qreal inkThroughApp(const QString& text, const TextStyle& style) {
    TextRequest r;
    r.text = text;
    r.style = style.withColor(Qt::black);
    r.direction = Qt::RightToLeft;
    const TextBox box = layoutText(r);
    QImage image(QSize(qCeil(box.size.width()), qCeil(box.size.height())),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    paintText(p, box, QPointF(0, 0));
    p.end();
    return inkOf(image);
}

// The same font drawn plainly, on a roomy canvas.
qreal inkPlain(const QString& text, const TextStyle& style) {
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setFont(style.toFont());
    p.drawText(QPointF(100, 150), text);
    p.end();
    return inkOf(image);
}

TEST(TextLayoutTest, TightLinesKeepTheDotsOfAFinalYeh) {
    test::ensureAppFonts();
    const AppTheme t =
        AppTheme::build(Brightness::light, models::FontSettings{models::AppFont::cairo, {}});
    // Heavy titles, whose line heights are far below Cairo's own.
    const std::pair<const char*, TextStyle> styles[] = {
        {"displayLarge", t.text.displayLarge},
        {"headlineMedium 800", t.text.headlineMedium.withWeight(800)},
        {"titleLarge 17/800", t.text.titleLarge.withSize(17).withWeight(800)},
        {"titleLarge", t.text.titleLarge},
        {"bodyLarge", t.text.bodyLarge},
    };
    // Final yeh against the dotless alef maksura: the difference is the two dots.
    const QString dotted = QStringLiteral("على ثانوي"), dotless = QStringLiteral("على ثانوى");
    for (const auto& [name, style] : styles) {
        const qreal plainDots = inkPlain(dotted, style) - inkPlain(dotless, style);
        ASSERT_GT(plainDots, 2) << name;
        const qreal appDots = inkThroughApp(dotted, style) - inkThroughApp(dotless, style);
        EXPECT_GT(appDots, 0.9 * plainDots) << name;
    }
}

TEST(TextLayoutTest, FrenchGuillemetsStayWithTheirWordAtEveryWidth) {
    TextRequest r;
    r.style = bodyStyle();
    r.text = l10n::AppStrings::resolve(u"fr", u"onboarding.year.subtitle");
    ASSERT_TRUE(r.text.contains(u'«'));
    for (int width = 60; width <= 420; ++width) {
        r.maxWidth = width;
        const TextBox box = layoutText(r);
        for (int i = 0; i < box.lines; ++i) {
            const QTextLine line = box.layout->lineAt(i);
            const QString text = r.text.mid(line.textStart(), line.textLength()).trimmed();
            EXPECT_FALSE(text.endsWith(u'«')) << width;
            EXPECT_FALSE(text.startsWith(u'»')) << width;
        }
    }
}

// A kept layout serves only the very request it was made for: a change of any part of it is laid
// out afresh, exactly as the helper lays it out.
TEST(TextLayoutTest, AKeptLayoutServesOnlyTheSameRequest) {
    TextRequest base;
    base.style = bodyStyle();
    base.maxWidth = 120;
    base.text = QStringLiteral("one two three four five six");
    TextLayoutCache cache;
    const TextBox first = cache.layout(base);
    EXPECT_EQ(cache.layout(base).layout, first.layout);
    const std::pair<const char*, std::function<void(TextRequest&)>> changes[] = {
        {"text", [](TextRequest& r) { r.text += QStringLiteral(" seven"); }},
        {"width", [](TextRequest& r) { r.maxWidth = 60; }},
        {"unbounded", [](TextRequest& r) { r.maxWidth = std::numeric_limits<qreal>::infinity(); }},
        {"size", [](TextRequest& r) { r.style.size = 22; }},
        {"weight", [](TextRequest& r) { r.style.weight = 800; }},
        {"colour", [](TextRequest& r) { r.style.color = QColor(Qt::red); }},
        {"direction", [](TextRequest& r) { r.direction = Qt::RightToLeft; }},
        {"alignment", [](TextRequest& r) { r.alignment = Qt::AlignHCenter; }},
        {"lines", [](TextRequest& r) { r.maxLines = 1; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        TextRequest r = base;
        change(r);
        const TextBox kept = cache.layout(r);
        const TextBox fresh = layoutText(r);
        EXPECT_NE(kept.layout, first.layout);
        EXPECT_EQ(kept.size, fresh.size);
        EXPECT_EQ(kept.lines, fresh.lines);
        EXPECT_EQ(kept.color, fresh.color);
        EXPECT_EQ(kept.layout->text(), fresh.layout->text());
        EXPECT_EQ(kept.layout->textOption().alignment(), fresh.layout->textOption().alignment());
        EXPECT_EQ(kept.layout->textOption().textDirection(),
                  fresh.layout->textOption().textDirection());
    }
}

// A text widget keeps its layouts between height queries and paints; after each change of what
// it shows (text, lines, style, the screen's direction, the language) it measures and lays out
// as a widget built afresh in that state does.
TEST(TextLayoutTest, AKitTextFollowsEveryChangeOfWhatItShows) {
    const l10n::ScopedLanguage french(u"fr");
    QWidget screen, freshScreen;
    auto* shown = new KitText(QStringLiteral("un deux"), bodyStyle(), &screen);
    const auto expectAsFresh = [&](const std::function<void(KitText&)>& state) {
        auto* fresh = new KitText(&freshScreen);
        state(*fresh);
        for (const int width : {60, 120, 400}) {
            SCOPED_TRACE(width);
            EXPECT_EQ(shown->heightForWidth(width), fresh->heightForWidth(width));
            const TextBox a = shown->layoutAt(width), b = fresh->layoutAt(width);
            EXPECT_EQ(a.layout->text(), b.layout->text());
            EXPECT_EQ(a.layout->textOption().alignment(), b.layout->textOption().alignment());
        }
        EXPECT_EQ(shown->sizeHint(), fresh->sizeHint());
        delete fresh;
    };
    // Every query asked once, so that a stale layout would be served after the next change.
    expectAsFresh([](KitText& t) {
        t.setText(QStringLiteral("un deux"));
        t.setStyle(bodyStyle());
    });
    const QString longer = QStringLiteral("un deux trois quatre cinq six sept huit neuf dix");
    shown->setText(longer);
    expectAsFresh([&](KitText& t) {
        t.setText(longer);
        t.setStyle(bodyStyle());
    });
    shown->setMaxLines(1);
    expectAsFresh([&](KitText& t) {
        t.setText(longer);
        t.setStyle(bodyStyle());
        t.setMaxLines(1);
    });
    shown->setStyle(bodyStyle().withSize(24));
    expectAsFresh([&](KitText& t) {
        t.setText(longer);
        t.setStyle(bodyStyle().withSize(24));
        t.setMaxLines(1);
    });
    screen.setLayoutDirection(Qt::RightToLeft);
    freshScreen.setLayoutDirection(Qt::RightToLeft);
    expectAsFresh([&](KitText& t) {
        t.setText(longer);
        t.setStyle(bodyStyle().withSize(24));
        t.setMaxLines(1);
    });
    shown->setText(LiveText("common.retry"));
    shown->setMaxLines(0);
    const auto keyed = [](KitText& t) {
        t.setText(LiveText("common.retry"));
        t.setStyle(bodyStyle().withSize(24));
    };
    expectAsFresh(keyed);
    const l10n::ScopedLanguage english(u"en");
    broadcastLanguageChange();
    EXPECT_EQ(shown->text(), l10n::Tr::tr(u"common.retry"));
    expectAsFresh(keyed);
}

} // namespace
} // namespace orva::ui
