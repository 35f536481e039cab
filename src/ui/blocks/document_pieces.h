#pragma once
// Small looks and controls shared by the document screens: the ground behind pages, the
// sheet shadow, when a two-page book fits, and the zoom steps.

#include "ui/theme/decoration.h"

#include <QColor>
#include <QSizeF>

#include <functional>

class QWidget;

namespace orva::core {
class Lifetime;
class PostFrameScheduler;
} // namespace orva::core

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

// Ends book mode after the frame that found the page too narrow, so a resize that passes through
// a narrow size within one frame keeps it. One check waits at a time; none runs after `lifetime`.
class BookWidthCheck {
public:
    void check(const QWidget& page, bool book, core::PostFrameScheduler& frames,
               const core::Lifetime& lifetime, std::function<void()> endBook);

private:
    bool m_pending = false;
};

struct ZoomActionsState {
    bool outEnabled = false, inEnabled = false, resetEnabled = false;
    double outTo = 1, inTo = 1, resetTo = 1;
};
ZoomActionsState zoomActionsState(double scale, bool enabled);

} // namespace orva::ui
