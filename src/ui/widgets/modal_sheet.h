#pragma once
// The modal bottom sheet: a surface with rounded top corners and a drag handle, rising from
// the bottom edge over a dim barrier, as high as its content (at most half the window unless
// scroll-controlled).

#include "ui/widgets/modal_route.h"

#include <QRectF>

class QScrollArea;

namespace orva::ui {

struct AppTheme;

struct SheetState {
    QRectF sheet;  // in route coordinates
    QRectF handle; // in sheet coordinates
    QRectF body;   // where the content goes, in sheet coordinates
    QColor background, handleColor;
    qreal topRadius = 24;
};

// `contentHeight` is what the content asks for at the sheet's width; `bottomInset` the
// window's safe-area bottom.
SheetState layoutSheet(const QSizeF& route, qreal contentHeight, bool scrollControlled,
                       int bottomInset, const AppTheme& theme);

// The sheet's surface; it holds the content and paints handle and surface.
class SheetFrame : public QWidget {
    Q_OBJECT
public:
    SheetFrame(QWidget* content, bool scrollControlled);
    QWidget* body() const { return m_content; }
    // Scrolls the content when it is taller than the sheet may be.
    QScrollArea* scroller() const { return m_scroller; }
    bool scrollControlled() const { return m_scrollControlled; }
    // The rectangle for a route of this size.
    QRect place(const QSize& route);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
    QScrollArea* m_scroller;
    bool m_scrollControlled;
    SheetState m_state;
};

// Opens `content` in a sheet; the content closes it with ModalRoute::close(value) on the route
// found by routeOf.
ModalRoute* openSheet(QWidget* anchor, QWidget* content, bool scrollControlled);

// The route a widget sits in, or null.
ModalRoute* routeOf(const QWidget* widget);

} // namespace orva::ui
