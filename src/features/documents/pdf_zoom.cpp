/*
 * Holds the zoom as a factor of the fit zoom and converts it to and from the absolute zoom of the
 * attached view. A button press goes through zoomTo() to the view, while a pan or pinch comes back
 * through sync(); both emit changed(), on which PdfZoomActions builds its buttons again. Without
 * an attached view zoomTo(), refit() and sync() do nothing, and attaching or detaching returns the
 * factor to 1.0.
 */
#include "features/documents/pdf_zoom.h"

#include "ui/blocks/document_controls.h"
#include "ui/blocks/document_pieces.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace orva::features::documents {

double PdfZoomController::fitZoom(QSizeF viewSize, QSizeF documentSize) {
    if (documentSize.width() <= 0)
        return 1.0;
    // A view 300 wide and a document 600 wide give 0.5; a view 1000 wide would give 1.67 and is
    // held at 1.33.
    return std::min(viewSize.width() / documentSize.width(), 4.0 / 3.0);
}

void PdfZoomController::tell() {
    if (!m_disposed)
        Q_EMIT changed();
}

void PdfZoomController::attach(PdfViewerZoomTarget target) {
    m_target = target;
    m_zoom = 1.0;
    tell();
}

void PdfZoomController::detach() {
    if (!m_target)
        return;
    m_target.reset();
    m_zoom = 1.0;
    // Posted with this as context, so the call is dropped if the controller is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { tell(); }, Qt::QueuedConnection);
}

void PdfZoomController::zoomTo(double zoom) {
    if (!m_target)
        return;
    // The view gets the product: a fit of 0.5 and a factor of 2 make an absolute zoom of 1.0.
    m_zoom = ui::DocumentZoom::clamp(zoom);
    tell();
    PdfZoomable* viewer = m_target->viewer;
    viewer->setZoom(viewer->visibleCentre(),
                    fitZoom(viewer->viewSize(), viewer->documentSize()) * m_zoom, animation);
}

void PdfZoomController::refit() {
    if (!m_target)
        return;
    PdfZoomable* viewer = m_target->viewer;
    viewer->setZoom(viewer->visibleCentre(),
                    fitZoom(viewer->viewSize(), viewer->documentSize()) * m_zoom,
                    std::chrono::milliseconds(0));
}

void PdfZoomController::sync() {
    if (!m_target)
        return;
    const PdfZoomable* viewer = m_target->viewer;
    const double fit = fitZoom(viewer->viewSize(), viewer->documentSize());
    const double relative = ui::DocumentZoom::clamp(viewer->currentZoom() / fit);
    // An absolute 0.75 over a fit of 0.5 is a factor of 1.5. Smaller differences are taken as
    // rounding and do not rebuild the buttons.
    if (std::abs(relative - m_zoom) < 0.001)
        return;
    m_zoom = relative;
    tell();
}

void PdfZoomController::dispose() {
    m_disposed = true;
    disconnect(this, &PdfZoomController::changed, nullptr, nullptr);
}

PdfZoomActions::PdfZoomActions(PdfZoomController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    connect(&controller, &PdfZoomController::changed, this, [this] { rebuild(); });
    // The buttons hold their tooltips and icon colours: made again on a language or theme change.
    ui::onSettingsChange(this, [this] { rebuild(); });
}

void PdfZoomActions::rebuild() {
    delete m_buttons;
    // The buttons keep this callback, so it watches the controller instead of holding a bare
    // reference.
    QPointer<PdfZoomController> controller(&m_controller);
    m_buttons = new ui::DocumentZoomActions(
        ui::themeOf(this), m_controller.zoom(),
        [controller](double to) {
            if (controller)
                controller->zoomTo(to);
        },
        m_controller.attached(), this);
    layout()->addWidget(m_buttons);
}

} // namespace orva::features::documents
