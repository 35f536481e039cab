// Items wrap to the next row only when they do not fit, from the start edge, mirrored in
// right-to-left, with the start inset on the start side; rows may stand apart by their own
// spacing, and a text wider than the row takes the row's width and the height it needs there.

#include "ui/widgets/wrap_layout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

class FixedHint : public QWidget {
public:
    explicit FixedHint(QSize hint, QWidget* parent)
        : QWidget(parent)
        , m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// A one-line text of `hint` that takes two lines when narrower.
class WrappingText : public FixedHint {
public:
    using FixedHint::FixedHint;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return width >= sizeHint().width() ? sizeHint().height() : 2 * sizeHint().height();
    }
};

TEST(WrapLayout, WrapsOnlyWhatDoesNotFitFromTheStartEdge) {
    struct Case {
        int width;
        Qt::LayoutDirection direction;
        QRect first, second;
        int height;
    };
    // Inset 40 at the start, spacing 4, items 100 × 30 and 120 × 36.
    const Case cases[] = {
        {300, Qt::LeftToRight, QRect(40, 0, 100, 30), QRect(144, 0, 120, 36), 36},
        {300, Qt::RightToLeft, QRect(160, 0, 100, 30), QRect(36, 0, 120, 36), 36},
        {200, Qt::LeftToRight, QRect(40, 0, 100, 30), QRect(40, 34, 120, 36), 70},
        {200, Qt::RightToLeft, QRect(60, 0, 100, 30), QRect(40, 34, 120, 36), 70},
    };
    for (const Case& c : cases) {
        QWidget host;
        host.setLayoutDirection(c.direction);
        auto* layout = new WrapLayout(&host, 4);
        layout->setContentsMargins(40, 0, 0, 0);
        auto* a = new FixedHint(QSize(100, 30), &host);
        auto* b = new FixedHint(QSize(120, 36), &host);
        layout->addWidget(a);
        layout->addWidget(b);
        EXPECT_EQ(layout->heightForWidth(c.width), c.height) << c.width;
        layout->setGeometry(QRect(0, 0, c.width, c.height));
        EXPECT_EQ(a->geometry(), c.first) << c.width << " " << c.direction;
        EXPECT_EQ(b->geometry(), c.second) << c.width << " " << c.direction;
    }
}

TEST(WrapLayout, RowsStandApartByTheLineSpacingAndALongTextWrapsInTheRow) {
    struct Case {
        int width;
        Qt::LayoutDirection direction;
        QRect chip, text;
        int height;
    };
    // 8 between items, 4 between rows; a chip 100 × 20 and a text 150 × 20 on one line.
    const Case cases[] = {
        {300, Qt::LeftToRight, QRect(0, 0, 100, 20), QRect(108, 0, 150, 20), 20},
        {300, Qt::RightToLeft, QRect(200, 0, 100, 20), QRect(42, 0, 150, 20), 20},
        {200, Qt::LeftToRight, QRect(0, 0, 100, 20), QRect(0, 24, 150, 20), 44},
        {200, Qt::RightToLeft, QRect(100, 0, 100, 20), QRect(50, 24, 150, 20), 44},
        {120, Qt::LeftToRight, QRect(0, 0, 100, 20), QRect(0, 24, 120, 40), 64},
        {120, Qt::RightToLeft, QRect(20, 0, 100, 20), QRect(0, 24, 120, 40), 64},
    };
    for (const Case& c : cases) {
        QWidget host;
        host.setLayoutDirection(c.direction);
        auto* layout = new WrapLayout(&host, 8);
        layout->setLineSpacing(4);
        auto* chip = new FixedHint(QSize(100, 20), &host);
        auto* text = new WrappingText(QSize(150, 20), &host);
        layout->addWidget(chip);
        layout->addWidget(text);
        EXPECT_EQ(layout->heightForWidth(c.width), c.height) << c.width;
        layout->setGeometry(QRect(0, 0, c.width, c.height));
        EXPECT_EQ(chip->geometry(), c.chip) << c.width << " " << c.direction;
        EXPECT_EQ(text->geometry(), c.text) << c.width << " " << c.direction;
    }
}

TEST(WrapLayout, CentredRowsPutShortItemsOnTheirOwnRowsMiddle) {
    // Items 100 × 20, 80 × 36 and 90 × 10 in 200 px: the first two share a row, the third is
    // alone on the next; only the shorter items of a row move down.
    QWidget host;
    auto* layout = new WrapLayout(&host, 4);
    layout->setCentredRows(true);
    auto* a = new FixedHint(QSize(100, 20), &host);
    auto* b = new FixedHint(QSize(80, 36), &host);
    auto* c = new FixedHint(QSize(90, 10), &host);
    for (QWidget* w :
         {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c)})
        layout->addWidget(w);
    EXPECT_EQ(layout->heightForWidth(200), 50);
    layout->setGeometry(QRect(0, 0, 200, 50));
    EXPECT_EQ(a->geometry(), QRect(0, 8, 100, 20));
    EXPECT_EQ(b->geometry(), QRect(104, 0, 80, 36));
    EXPECT_EQ(c->geometry(), QRect(0, 40, 90, 10));
}

// Rows centred across: each row, the last shorter one too, sits in the middle of the width in
// both directions.
TEST(WrapLayout, RowsCentredAcrossSitInTheMiddle) {
    struct Case {
        int width;
        Qt::LayoutDirection direction;
        QRect first, second;
    };
    // Spacing 4, items 100 × 30 and 120 × 30.
    const Case cases[] = {
        {300, Qt::LeftToRight, QRect(38, 0, 100, 30), QRect(142, 0, 120, 30)},
        {300, Qt::RightToLeft, QRect(162, 0, 100, 30), QRect(38, 0, 120, 30)},
        {200, Qt::LeftToRight, QRect(50, 0, 100, 30), QRect(40, 34, 120, 30)},
        {200, Qt::RightToLeft, QRect(50, 0, 100, 30), QRect(40, 34, 120, 30)},
    };
    for (const Case& c : cases) {
        QWidget host;
        host.setLayoutDirection(c.direction);
        auto* layout = new WrapLayout(&host, 4);
        layout->setRowsCentredAcross(true);
        auto* a = new FixedHint(QSize(100, 30), &host);
        auto* b = new FixedHint(QSize(120, 30), &host);
        layout->addWidget(a);
        layout->addWidget(b);
        layout->setGeometry(QRect(0, 0, c.width, layout->heightForWidth(c.width)));
        EXPECT_EQ(a->geometry(), c.first) << c.width << " " << c.direction;
        EXPECT_EQ(b->geometry(), c.second) << c.width << " " << c.direction;
    }
}

} // namespace
} // namespace orva::ui
