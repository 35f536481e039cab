/*
 * Builds the decorated summary sheet, used both on screen and in the PDF, and its loading
 * placeholder. SummarySheet stacks a title plate over the list of content blocks, while the
 * border, the fill and the rule above the title are painted behind them by the paint events.
 * Layout margins and painted shapes are worked out separately from the same numbers, so they have
 * to change together. Colours come from the theme or palette at paint time, but the blocks hold a
 * copy of the theme and get a new one after a change.
 */
#include "features/summary/summary_sheet.h"

#include "ui/blocks/block_views.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/skeleton.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace orva::features::summary {

namespace {
constexpr qreal kRuleHeight = 3, kRuleShare = 0.6, kPlateGap = 8;
constexpr qreal kTitleSize = 22;
constexpr int kTitleWeight = 800;

// The rule's colour, fading out to both ends.
QLinearGradient fadingRule(const QRectF& rule, const QColor& color) {
    // Both ends use the rule's own colour with zero alpha, so along the line the opacity changes
    // and the hue does not.
    QLinearGradient gradient(rule.topLeft(), rule.topRight());
    QColor clear = color;
    clear.setAlphaF(0);
    gradient.setColorAt(0, clear);
    gradient.setColorAt(0.5, color);
    gradient.setColorAt(1, clear);
    return gradient;
}
} // namespace

// Draws a four-pointed star from eight corners, 45 degrees apart, with long and short radii in
// turn. The first angle is -90 degrees, which is straight up because y grows downwards. In a 20 x
// 20 box the first corner is (10, 0), the second has radius 2.8 and lies near (11.98, 8.02), and
// the third is (20, 10). A box that is not square gets a star sized by its shorter side.
QPainterPath sparklePath(const QRectF& box) {
    const qreal r = std::min(box.width(), box.height()) / 2;
    const QPointF c = box.center();
    QPainterPath path;
    for (int i = 0; i < 8; ++i) {
        const qreal radius = i % 2 == 0 ? r : 0.28 * r;
        const qreal angle = i * std::numbers::pi / 4 - std::numbers::pi / 2;
        const QPointF point = c + radius * QPointF(std::cos(angle), std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

Sparkle::Sparkle(bool gold, QWidget* parent)
    : QWidget(parent)
    , m_gold(gold) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Sparkle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::BrandPalette& palette = ui::AppPalette::current();
    p.fillPath(sparklePath(rect()), m_gold ? palette.accentLight : palette.brand600);
}

// A repaint is enough, as paintEvent asks for the current palette each time and no colour is
// stored.
void Sparkle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        update(); // a brand change arrives as a theme change
    QWidget::changeEvent(event);
}

SummaryTitlePlate::SummaryTitlePlate(const QString& title, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    // The top margin of 3 + 8 = 11 keeps the title clear of the rule that paintEvent draws in that
    // strip.
    column->setContentsMargins(0, int(kRuleHeight + kPlateGap), 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(int(kPlateGap));
    m_gold = new Sparkle(true, this);
    m_plain = new Sparkle(false, this);
    auto* text = new ui::KitText(
        ui::LiveText::literal(title),
        [](const ui::AppTheme& t) {
            return t.text.headlineSmall.withSize(kTitleSize)
                .withWeight(kTitleWeight)
                .withColor(t.tokens->sheetAccent);
        },
        this);
    text->setAlignment(Qt::AlignHCenter);
    text->setObjectName(QStringLiteral("summary-title"));
    text->setRole(ui::TextRole::header);
    // The layout puts the first widget at the start edge: the gold sparkle is on the right in
    // Arabic.
    row->addWidget(m_gold, 0, Qt::AlignVCenter);
    // The text takes all the spare width, which pushes the sparkles to the outer edges while the
    // title stays centred between them.
    row->addWidget(text, 1);
    row->addWidget(m_plain, 0, Qt::AlignVCenter);
    column->addLayout(row);
}

void SummaryTitlePlate::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // On a plate 600 wide the rule is 360 wide and starts at x = 120. Its corner radius is half
    // its height, which rounds the ends fully.
    const qreal w = width() * kRuleShare;
    const QRectF rule((width() - w) / 2, 0, w, kRuleHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(fadingRule(rule, theme.tokens->sheetRule));
    p.drawRoundedRect(rule, kRuleHeight / 2, kRuleHeight / 2);
}

SummarySheet::SummarySheet(ui::ScreenContext& context, const models::SummaryDetail& summary,
                           bool forExport, QWidget* parent)
    : QWidget(parent)
    , m_export(forExport) {
    setObjectName(QStringLiteral("summary-sheet-body"));
    if (forExport)
        setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    // The border width is rounded up to whole units, so the content never starts on top of the
    // stroke.
    const int inner = padding + int(std::ceil(border));
    if (forExport)
        column->setContentsMargins(inner, inner, inner, inner);
    else
        column->setContentsMargins(16 + inner, 8 + inner, 16 + inner, 24 + inner);
    column->setSpacing(gap);
    m_plate = new SummaryTitlePlate(summary.title, this);
    column->addWidget(m_plate);
    // The blocks get their own copy of the theme, taken through this widget. In an export the
    // parent is already set here, so the lookup can reach the light theme attached to the surface.
    m_blocks = new ui::BlockList(context, std::make_shared<const ui::AppTheme>(ui::themeOf(this)),
                                 summary.blocks, ui::BlockStyle::summary, this);
    column->addWidget(m_blocks);
    // The block views take the theme whole: rebuilt in the new one after a change.
    ui::onThemeChange(this, [this] {
        m_blocks->setTheme(std::make_shared<const ui::AppTheme>(ui::themeOf(this)));
    });
}

// An exported sheet fills its whole widget, because the surface around it already supplies the
// padding.
QRect SummarySheet::sheetRect() const {
    if (m_export)
        return rect();
    return rect().adjusted(16, 8, -16, -24);
}

void SummarySheet::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half the stroke would fall outside the rectangle and be cut
    // off at the widget's edge in an export. Moving the box in by half the border keeps the whole
    // stroke visible.
    const QRectF box =
        QRectF(sheetRect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.setPen(QPen(theme.tokens->sheetBorder, border));
    p.setBrush(theme.tokens->sheetFill);
    p.drawRoundedRect(box, radius, radius);
}

QWidget* makeSummarySheetSkeleton(QWidget* parent) {
    auto* shapes = new QWidget;
    auto* column = new QVBoxLayout(shapes);
    column->setContentsMargins(ui::AppSpacing::section, ui::AppSpacing::xl, ui::AppSpacing::section,
                               0);
    column->setSpacing(ui::AppSpacing::md);
    column->addWidget(new ui::SkeletonBox(28, 200, 8), 0, Qt::AlignHCenter);
    // Each pair stands for one block: a tall bar followed by two text lines with these shares of
    // the width.
    const qreal lines[4][2] = {{1.0, 0.85}, {0.92, 0.7}, {1.0, 0.8}, {0.9, 0.6}};
    for (const auto& pair : lines) {
        column->addWidget(new ui::SkeletonBox(33, std::nullopt, 8));
        for (const qreal share : pair) {
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            // The share becomes a stretch factor, so the lines follow the width of the page: 0.7
            // gives the bar 70 parts and the blank after it 30. A full line gets no blank at all.
            row->addWidget(new ui::SkeletonBox(12, std::nullopt, 6), int(share * 100));
            if (share < 1)
                row->addStretch(int((1 - share) * 100));
            column->addWidget(line);
        }
    }
    column->addStretch(1);
    auto* skeleton = new ui::Skeleton(shapes, parent);
    skeleton->setObjectName(QStringLiteral("summary-skeleton"));
    return skeleton;
}

} // namespace orva::features::summary
