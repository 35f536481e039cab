#pragma once
// The zoom of a PDF screen: a factor relative to the fit zoom (1.0 = the page fits the view's
// width), bound to the page view while one is attached, and the header's zoom buttons.

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <chrono>
#include <optional>

namespace orva::features::documents {

// What a page view offers the zoom: its laid-out pages, its size, where it looks and its
// absolute zoom.
class PdfZoomable {
public:
    virtual ~PdfZoomable() = default;
    virtual QSizeF documentSize() const = 0;
    virtual QSizeF viewSize() const = 0;
    // The centre of the visible area, in document coordinates.
    virtual QPointF visibleCentre() const = 0;
    virtual double currentZoom() const = 0;
    // Zooms about `position`; a zero duration lands at once.
    virtual void setZoom(QPointF position, double zoom, std::chrono::milliseconds duration) = 0;
};

struct PdfViewerZoomTarget {
    PdfZoomable* viewer = nullptr;
};

class PdfZoomController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds animation{200};

    // 1.0 without a document width; never more than 4/3, so a page never shows larger than a
    // third over its own width at the fit zoom.
    static double fitZoom(QSizeF viewSize, QSizeF documentSize);

    bool attached() const { return m_target.has_value(); }
    double zoom() const { return m_zoom; }
    bool disposed() const { return m_disposed; }

    void attach(PdfViewerZoomTarget target);
    // Listeners hear of it on the next turn of the event loop, unless disposed by then.
    void detach();
    // Records and tells the new zoom before the view's animation runs, so a second press
    // steps from it.
    void zoomTo(double zoom);
    // Keeps the relative zoom after the view's size changed.
    void refit();
    // After a pan or pinch: follows the view's zoom, clamped, when it moved by 0.001 or more.
    void sync();
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void tell();

    std::optional<PdfViewerZoomTarget> m_target;
    double m_zoom = 1.0;
    bool m_disposed = false;
};

// The three zoom buttons of a PDF screen's header; enabled while a page view is attached.
class PdfZoomActions : public QWidget {
public:
    explicit PdfZoomActions(PdfZoomController& controller, QWidget* parent = nullptr);

private:
    void rebuild();

    PdfZoomController& m_controller;
    QWidget* m_buttons = nullptr;
};

} // namespace orva::features::documents
