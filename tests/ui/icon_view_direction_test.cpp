// An icon view draws arrows and chevrons pointing the way of reading; other icons stay as drawn.
#include "app_fonts_fixture.h"

#include "ui/kit/icon_view.h"
#include "ui/theme/app_theme.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orva::ui {
namespace {

QImage drawn(const QString& ligature, Qt::LayoutDirection direction) {
    IconView view(MaterialIcon{ligature}, 24, [](const AppTheme&) { return QColor(Qt::black); });
    view.setLayoutDirection(direction);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);
    return image;
}

// Summed difference of the two pictures' grey levels.
qint64 distance(const QImage& a, const QImage& b) {
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum;
}

TEST(IconViewDirection, DirectionalIconsMirrorRightToLeftAndOthersDoNot) {
    test::ensureAppFonts();
    const struct {
        const char* ligature;
        bool mirrors;
    } cases[] = {{"arrow_forward", true}, {"chevron_right", true}, {"edit", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ligature);
        const QImage ltr = drawn(QString::fromLatin1(c.ligature), Qt::LeftToRight);
        const QImage rtl = drawn(QString::fromLatin1(c.ligature), Qt::RightToLeft);
        const QImage flipped = ltr.mirrored(true, false);
        ASSERT_GT(distance(ltr, flipped), 1000) << "the icon is not symmetric";
        if (c.mirrors) // glyph edges may round apart by a level or two
            EXPECT_LT(distance(rtl, flipped) * 20, distance(rtl, ltr));
        else
            EXPECT_EQ(rtl, ltr);
    }
}

} // namespace
} // namespace orva::ui
