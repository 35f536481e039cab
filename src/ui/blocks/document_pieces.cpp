/*
 * Rules behind the document screens: theme-dependent colours, zoom steps between 1 and 3, and the
 * 600 wide minimum for a book. The width check applies that minimum twice, once when asked and
 * again after the frame, and ends book mode only if both find the page too narrow.
 */
#include "ui/blocks/document_pieces.h"

#include "core/async/lifetime.h"
#include "core/async/post_frame.h"
#include "ui/theme/app_theme.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orva::ui {

double DocumentZoom::clamp(double zoom) {
    return std::clamp(zoom, 1.0, 3.0);
}

double DocumentZoom::stepFrom(int direction, double zoom) {
    // 1.1 is 4.4 quarters, rounded to 4: zooming in gives 1.25, zooming out 0.75, which clamp
    // lifts to 1.
    return clamp((std::round(zoom / 0.25) + direction) * 0.25);
}

QColor DocumentLook::ground(const AppTheme& theme) {
    return theme.isDark() ? theme.colors.page : QColor(0xEE, 0xF4, 0xE8);
}

ShadowList DocumentLook::sheetShadow(const AppTheme& theme) {
    if (theme.isDark())
        return std::nullopt;
    QColor c(0x1D, 0x27, 0x1B);
    c.setAlpha(0x2E);
    return QList<BoxShadow>{BoxShadow{c, QPointF(0, 1), 6, 0}};
}

bool DocumentBook::fits(const QSizeF& size) {
    return size.width() >= 600;
}

ZoomActionsState zoomActionsState(double scale, bool enabled) {
    ZoomActionsState s;
    s.outEnabled = enabled && scale > 1.0;
    s.inEnabled = enabled && scale < 3.0;
    s.resetEnabled = enabled && scale > 1.0;
    s.outTo = DocumentZoom::stepFrom(-1, scale);
    s.inTo = DocumentZoom::stepFrom(+1, scale);
    s.resetTo = 1.0;
    return s;
}

void BookWidthCheck::check(const QWidget& page, bool book, core::PostFrameScheduler& frames,
                           const core::Lifetime& lifetime, std::function<void()> endBook) {
    if (!book || m_pending || DocumentBook::fits(QSizeF(page.size())))
        return;
    m_pending = true;
    // `page` is held by reference, so it must live as long as `lifetime`. The flag is cleared
    // first so that endBook may lead to a new check.
    frames.addPostFrameCallback(lifetime.bind([this, &page, endBook = std::move(endBook)] {
        m_pending = false;
        if (!DocumentBook::fits(QSizeF(page.size())))
            endBook();
    }));
}

} // namespace orva::ui
