#pragma once
// Small looks and controls shared by the document screens: the ground behind pages, the
// sheet shadow, when a two-page book fits, and the zoom steps.

#include "ui/theme/decoration.h"

#include <QColor>
#include <QSizeF>

namespace orva::ui {

struct AppTheme;

struct DocumentZoom {
    static double clamp(double zoom);
    // The next quarter from the nearest quarter; +1 zooms in, -1 out.
    static double stepFrom(int direction, double zoom);
};

struct DocumentLook {
    static QColor ground(const AppTheme& theme);
    static ShadowList sheetShadow(const AppTheme& theme);
};

struct DocumentBook {
    static bool fits(const QSizeF& size);
};

struct ZoomActionsState {
    bool outEnabled = false, inEnabled = false, resetEnabled = false;
    double outTo = 1, inTo = 1, resetTo = 1;
};
ZoomActionsState zoomActionsState(double scale, bool enabled);

} // namespace orva::ui
