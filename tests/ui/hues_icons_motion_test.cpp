// Named and custom hues, the glyph table and the motion rule.
#include "brand_guard.h"

#include "ui/platform/app_fonts.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_motion.h"

#include "core/storage/asset_bundle.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using core::AppBrand;

// Checks how text becomes a hue, how icon names map to glyphs and drawings, when motion drops to
// zero, and whether icons really paint. The hue tests pass this entry as the fallback; its name is
// not among the named hues, so a result called "fallback" proves that the text was rejected. The
// brand and the reduced-motion flags are static state, so the order of the setters within a test
// matters. The drawing tests paint into images and judge the pixels.
const AppHue fallbackHue{QStringLiteral("fallback"), QColor(0x123456), QColor(0x654321), {}};

TEST_F(BrandGuard, ResolveReadsSixHexDigitsWithOrWithoutHash) {
    const AppHue withHash = AppHues::resolve(QStringLiteral("#1E88E5"), fallbackHue);
    const AppHue bare = AppHues::resolve(QStringLiteral("1E88E5"), fallbackHue);
    EXPECT_EQ(withHash, bare);
    EXPECT_EQ(withHash.name, u"custom");
    EXPECT_EQ(withHash.light(), QColor(0x1E88E5));
    EXPECT_FALSE(withHash.role.has_value());
    // 35 % toward white: 0x1E -> 30 + 0.35 * 225 = 108.75.
    EXPECT_EQ(withHash.dark(), QColor(109, qRound(136 + 0.35 * 119), qRound(229 + 0.35 * 26)));
    // Lower-case digits are read as well as capitals.
    EXPECT_EQ(AppHues::resolve(QStringLiteral("#abcdef"), fallbackHue).light(), QColor(0xABCDEF));
}

TEST_F(BrandGuard, ResolveFallsBackOnAnythingElse) {
    // Each entry breaks one rule. "#1E88E" is six characters long but has only five digits, so a
    // length check alone won't do, and "+1E88E" is six characters that Qt's number parsing would
    // accept as a signed value.
    const std::optional<QString> cases[] = {std::nullopt,
                                            QString(),
                                            QStringLiteral("1E88E"),
                                            QStringLiteral("#1E88E"),
                                            QStringLiteral("ghijkl"),
                                            QStringLiteral("Blue"),
                                            QStringLiteral("##1E88E5"),
                                            QStringLiteral("1E88E5 "),
                                            QStringLiteral("+1E88E")};
    for (const auto& text : cases)
        EXPECT_EQ(AppHues::resolve(text, fallbackHue).name, u"fallback")
            << (text ? text->toStdString() : "none");
}

TEST_F(BrandGuard, NamedHuesTakeTheBrandOrAccentColours) {
    core::AppPalette::setCurrentBrand(AppBrand::physics);
    const AppHue red = AppHues::resolve(QStringLiteral("red"), fallbackHue);
    const AppHue orange = AppHues::resolve(QStringLiteral("orange"), fallbackHue);
    EXPECT_EQ(red.light(), QColor(0x2F6BE6));
    EXPECT_EQ(red.dark(), QColor(0xA3B8F8));
    EXPECT_EQ(red.light(), orange.light());
    EXPECT_EQ(red.dark(), orange.dark());
    // Equal colours don't make equal hues: red and orange share both colours under this brand and
    // must still be told apart.
    EXPECT_NE(red, orange);
    const AppHue sky = AppHues::resolve(QStringLiteral("sky"), fallbackHue);
    EXPECT_EQ(sky.light(), QColor(0x1497D4));
    EXPECT_EQ(sky.dark(), QColor(0x5CC2EE));
    EXPECT_EQ(sky.mark(Brightness::dark), sky.dark());
    EXPECT_EQ(sky.wash(Brightness::dark).rgb(), sky.light().rgb()); // light colour in both
    EXPECT_NEAR(sky.wash(Brightness::dark).alphaF(), 0.22, 0.003);
    QStringList names;
    for (const AppHue& h : AppHues::named())
        names << h.name;
    // The order is checked along with the names; callers that take named().front() as their
    // fallback get blue.
    EXPECT_EQ(names, QStringList({"blue", "sky", "indigo", "violet", "pink", "red", "orange",
                                  "amber", "green", "teal"}));
    // The same named hue is equal to itself under any brand, and hashes alike.
    core::AppPalette::setCurrentBrand(AppBrand::teal);
    // The first hue was resolved under the physics brand and the second under teal, so the hash
    // can't depend on colours that change with the brand.
    EXPECT_EQ(qHash(red), qHash(AppHues::resolve(QStringLiteral("red"), fallbackHue)));
}

TEST(AppIconsTest, CanonicalNamesDrawingsAndMaterialTable) {
    EXPECT_EQ(AppIcons::material(u"surface"), (MaterialIcon{"diamond", IconStyle::rounded}));
    EXPECT_EQ(AppIcons::svgAsset(u"temperature"), u"assets/icons/thermometer.svg");
    // This is the name of the drawing's file, not of an icon; the icon that uses the file is
    // "temperature".
    EXPECT_FALSE(AppIcons::hasSvg(u"thermometer"));
    EXPECT_TRUE(AppIcons::hasSvg(u"surface")); // through "gem"
    EXPECT_TRUE(AppIcons::hasSvg(u"catalyst"));
    // The outlined style tells a known beaker from the fallback for unknown names, which has the
    // same ligature but is rounded.
    EXPECT_EQ(AppIcons::material(u"beaker"), (MaterialIcon{"science", IconStyle::outlined}));
    EXPECT_EQ(AppIcons::material(u"temperature").ligature, u"thermostat");
    EXPECT_EQ(AppIcons::material(u"unknown-name"), (MaterialIcon{"science", IconStyle::rounded}));
    EXPECT_EQ(AppIcons::material(u"Cap").ligature, u"science"); // names are case-sensitive
    const QList<QString> names = AppIcons::names();
    EXPECT_EQ(names.size(), 45);
    // Putting the names in a set drops duplicates, so an equal count means that each name is
    // listed once.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 45);
    const std::pair<const char16_t*, const char*> samples[] = {
        {u"car", "directions_car_filled"},  {u"mindmap", "account_tree"},
        {u"content", "auto_stories"},       {u"satellite", "satellite_alt"},
        {u"magnet", "electrical_services"}, {u"exercise", "edit_note"}};
    for (const auto& [glyph, icon] : samples)
        EXPECT_EQ(AppIcons::material(glyph).ligature, QLatin1String(icon));
}

TEST_F(BrandGuard, DurationIsZeroUnderReducedMotion) {
    using std::chrono::milliseconds;
    EXPECT_EQ(AppMotion::durationOf(milliseconds(240)), milliseconds(240));
    core::AppMotion::setUserReduced(true);
    EXPECT_TRUE(AppMotion::reducedOf());
    EXPECT_EQ(AppMotion::durationOf(milliseconds(240)), milliseconds(0));
    core::AppMotion::setUserReduced(false);
    // The user's flag was cleared first, so the zero below can come only from the platform's flag.
    AppMotion::setPlatformReduced(true);
    EXPECT_EQ(AppMotion::durationOf(milliseconds(180)), milliseconds(0));
}

// Every name with a drawing of its own finds its file, and the drawing is inked in the colour
// asked for, inside the box.
TEST(SvgGlyphs, EachDrawingShipsAndPaintsInTheInkColour) {
    // The drawings are read from the source tree that the build passes in as a macro.
    const core::AssetBundle bundle(QStringLiteral(ORVA_SOURCE_DIR));
    const QColor ink(0x2F6BE6);
    for (const char* name : {"magnet", "prism", "atom", "pendulum", "spring", "lens", "circuit",
                             "orbit", "wave", "beaker", "gem", "catalyst"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(AppIcons::hasSvg(QString::fromLatin1(name)));
        const auto bytes = bundle.tryLoad(AppIcons::svgAsset(QString::fromLatin1(name)));
        ASSERT_TRUE(bytes.has_value());
        // The image is larger than the 32-pixel box at (20, 8) on all sides, so ink that strays
        // past an edge lands on a pixel the loop can see.
        QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ASSERT_TRUE(paintSvgIcon(painter, QRectF(20, 8, 32, 32), *bytes, ink));
        painter.end();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 0)
                    continue;
                // The box covers columns 20 to 51 and rows 8 to 39.
                ASSERT_TRUE(QRect(20, 8, 32, 32).contains(x, y)) << x << "," << y;
                // Only opaque pixels are compared with the ink. Premultiplied storage rounds the
                // colour of translucent edge pixels, so those needn't match exactly.
                if (c.alpha() == 255) {
                    ASSERT_EQ(c.rgb(), ink.rgb());
                    ++inked;
                }
            }
        // An empty image would pass the checks in the loop, so a minimum of solid pixels is needed
        // to prove that something was drawn.
        EXPECT_GT(inked, 40);
    }
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_FALSE(paintSvgIcon(painter, QRectF(0, 0, 8, 8), QByteArray("not svg"), ink));
}

// An icon shaped once and drawn again gives the pixels of the icon laid out where it is drawn,
// on clear and opaque grounds, at fractional centres and in a translucent ink.
TEST(MaterialIconGlyphs, DrawLikeTheIconLaidOutInPlace) {
    struct Case {
        MaterialIcon icon;
        qreal size;
        QRectF box;
        QColor ink;
    };
    // The cases vary style, size and alpha, and the last box is wider and taller than its icon, so
    // an error in centring would show.
    const Case cases[] = {
        {{QStringLiteral("home"), IconStyle::filled}, 26, QRectF(10.5, 7.25, 26, 26), Qt::blue},
        {{QStringLiteral("grid_view"), IconStyle::outlined},
         26,
         QRectF(3, 4, 26, 26),
         QColor(20, 30, 40, 140)},
        {{QStringLiteral("local_library"), IconStyle::rounded},
         18.5,
         QRectF(0.3, 0.6, 40, 30),
         QColor(0x2F6BE6)},
    };
    // Lays the ligature out again at the place of drawing and centres it by its measured size. For
    // the first case the centre is (10.5 + 13, 7.25 + 13) = (23.5, 20.25), and half the text's
    // width and height are taken off that.
    const auto reference = [](QPainter& painter, const Case& c) {
        QTextLayout layout(c.icon.ligature, iconFont(c.icon.style, c.size));
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        painter.setPen(c.ink);
        layout.draw(&painter, QPointF(c.box.center().x() - line.naturalTextWidth() / 2,
                                      c.box.center().y() - layout.boundingRect().height() / 2));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon.ligature.toStdString());
        // Shaped once outside the loop over the grounds, so the same glyphs are drawn twice, as a
        // cached icon would be.
        const MaterialIconGlyphs glyphs = layoutMaterialIcon(c.icon, c.size);
        ASSERT_FALSE(glyphs.runs.isEmpty());
        for (const QColor ground : {QColor(Qt::transparent), QColor(Qt::white)}) {
            QImage expected(48, 40, QImage::Format_ARGB32_Premultiplied);
            expected.fill(ground);
            // Copied after the fill and before any drawing. QImage detaches on write, so the two
            // painters work on separate pixels that start out equal.
            QImage drawn = expected;
            QPainter ref(&expected);
            reference(ref, c);
            ref.end();
            QPainter painter(&drawn);
            paintMaterialIcon(painter, c.box, glyphs, c.ink);
            painter.end();
            EXPECT_EQ(drawn, expected);
            // Two untouched images would also be equal, so the result is compared with the bare
            // ground too.
            QImage blank(expected.size(), expected.format());
            blank.fill(ground);
            EXPECT_NE(drawn, blank) << "nothing was drawn";
        }
    }
}

} // namespace
} // namespace orva::ui
