#pragma once
// A 92 by 72 miniature screen in one brand palette (a top bar with a title stroke, a progress
// bar and a button with a dot), in the palette's light or dark colours.

#include "ui/theme/brand_palette.h"
#include "ui/theme/decoration.h"

#include <QRectF>
#include <QWidget>

namespace orva::features::settings {

struct BrandSampleState {
    QRectF page, bar, stroke, track, fill, button, dot;
    QColor pageFill, pageBorder, barFill, barBorder, strokeColor, trackColor, fillColor,
        buttonColor, dotColor;
};

inline constexpr qreal kBrandSampleWidth = 92, kBrandSampleHeight = 72;

BrandSampleState layoutBrandSample(const ui::BrandPalette& palette, ui::Brightness brightness,
                                   Qt::LayoutDirection direction);
void paintBrandSample(QPainter& painter, const BrandSampleState& state);

class BrandSample : public QWidget {
public:
    explicit BrandSample(const ui::BrandPalette& palette, QWidget* parent = nullptr);
    void setBrandPalette(const ui::BrandPalette& palette);
    const ui::BrandPalette& brandPalette() const { return m_palette; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ui::BrandPalette m_palette;
};

} // namespace orva::features::settings
