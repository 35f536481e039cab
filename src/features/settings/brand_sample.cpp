#include "features/settings/brand_sample.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>

namespace orva::features::settings {

namespace {
constexpr qreal kSampleInset = 7, kSampleBarHeight = 22, kSampleBarSide = 6;
constexpr qreal kSampleStroke = 5, kSampleStrokeWidth = 34, kSampleButtonWidth = 38,
                kSampleButtonHeight = 13, kSampleDot = 11;

// A box given from the start edge of the sample.
QRectF sampleBox(bool rtl, qreal start, qreal top, qreal w, qreal h) {
    return QRectF(rtl ? kBrandSampleWidth - start - w : start, top, w, h);
}
} // namespace

BrandSampleState layoutBrandSample(const ui::BrandPalette& p, ui::Brightness brightness,
                                   Qt::LayoutDirection direction) {
    const bool dark = brightness == ui::Brightness::dark;
    const bool rtl = direction == Qt::RightToLeft;
    BrandSampleState s;
    s.page = QRectF(0, 0, kBrandSampleWidth, kBrandSampleHeight);
    s.pageFill = dark ? p.surfaceDark : p.brand50;
    s.pageBorder = dark ? p.dividerDark : p.brandPale;
    s.barFill = dark ? p.surfaceAltDark : p.brand100;
    s.barBorder = dark ? p.dividerDark : p.brandPale;
    s.strokeColor = dark ? p.primaryLight : p.navy;
    s.trackColor = dark ? p.primarySoftDark : p.brand200;
    s.fillColor = dark ? p.primaryLight : p.brand;
    s.buttonColor = p.primary;
    s.dotColor = dark ? p.accentLight : p.accent;

    const qreal inner = kBrandSampleWidth - 2 * kSampleInset;
    const qreal bottom = kBrandSampleHeight - kSampleInset;
    s.bar = QRectF(kSampleInset, kSampleInset, inner, kSampleBarHeight);
    s.stroke = sampleBox(rtl, kSampleInset + kSampleBarSide, s.bar.center().y() - kSampleStroke / 2,
                         kSampleStrokeWidth, kSampleStroke);
    const qreal rowTop = bottom - kSampleButtonHeight;
    s.button = sampleBox(rtl, kSampleInset, rowTop, kSampleButtonWidth, kSampleButtonHeight);
    s.dot = sampleBox(rtl, kBrandSampleWidth - kSampleInset - kSampleDot,
                      rowTop + (kSampleButtonHeight - kSampleDot) / 2, kSampleDot, kSampleDot);
    // Equal free space above and below the progress bar.
    const qreal trackTop = s.bar.bottom() + (rowTop - s.bar.bottom() - kSampleStroke) / 2;
    s.track = QRectF(kSampleInset, trackTop, inner, kSampleStroke);
    s.fill = sampleBox(rtl, kSampleInset, trackTop, inner * 0.6, kSampleStroke);
    return s;
}

void paintBrandSample(QPainter& painter, const BrandSampleState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto framed = [&](const QRectF& box, qreal radius, const QColor& fill,
                            const QColor& border) {
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    };
    const auto pill = [&](const QRectF& box, const QColor& fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const qreal r = box.height() / 2;
        painter.drawRoundedRect(box, r, r);
    };
    framed(s.page, 12, s.pageFill, s.pageBorder);
    framed(s.bar, 6, s.barFill, s.barBorder);
    pill(s.stroke, s.strokeColor);
    pill(s.track, s.trackColor);
    pill(s.fill, s.fillColor);
    pill(s.button, s.buttonColor);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.dotColor);
    painter.drawEllipse(s.dot);
    painter.restore();
}

BrandSample::BrandSample(const ui::BrandPalette& palette, QWidget* parent)
    : QWidget(parent)
    , m_palette(palette) {
    setFixedSize(sizeHint());
}

void BrandSample::setBrandPalette(const ui::BrandPalette& palette) {
    if (palette == m_palette)
        return;
    m_palette = palette;
    update();
}

QSize BrandSample::sizeHint() const {
    return QSize(static_cast<int>(kBrandSampleWidth), static_cast<int>(kBrandSampleHeight));
}

void BrandSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBrandSample(painter,
                     layoutBrandSample(m_palette, ui::themeOf(this).brightness, layoutDirection()));
}

} // namespace orva::features::settings
