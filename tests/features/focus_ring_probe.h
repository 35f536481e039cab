#pragma once
// Whether a control shows the focus ring now: a pixel in the theme's ring colour down a column
// of the control's own picture (its middle unless told).

#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>

namespace orva::test {

inline bool showsFocusRing(QWidget* control, int column = -1) {
    QCoreApplication::processEvents();
    const QImage shot = control->grab().toImage();
    const QColor ring = ui::themeOf(control).controls.focusRing.color;
    const int x = column < 0 ? shot.width() / 2 : int(column * shot.devicePixelRatio());
    for (int y = 0; y < shot.height(); ++y) {
        const QColor seen = shot.pixelColor(x, y);
        if (std::abs(seen.red() - ring.red()) + std::abs(seen.green() - ring.green()) +
                std::abs(seen.blue() - ring.blue()) <=
            12)
            return true;
    }
    return false;
}

} // namespace orva::test
