/*
 * Swaps loading, error and data views inside a fade-through switcher, with m_kind remembering what
 * is on show. present builds the view for the new kind and compares it with the former one to
 * decide on the fade.
 */
#include "ui/kit/async_value_view.h"

#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/fade_through.h"

#include <QVBoxLayout>

namespace orva::ui {

AsyncValueViewBase::AsyncValueViewBase(QWidget* parent)
    : QWidget(parent)
    , m_switcher(new FadeThroughSwitcher(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_switcher);
}

QWidget* AsyncValueViewBase::current() const {
    return m_switcher->view();
}

void AsyncValueViewBase::present(AsyncViewKind kind, const std::function<QWidget*()>& buildData,
                                 std::exception_ptr error) {
    const bool sameKind = m_kind == kind;
    QWidget* view = nullptr;
    switch (kind) {
    case AsyncViewKind::skeleton:
        // Repeated loading keeps its view, while data and errors are built anew on each call.
        if (sameKind)
            return; // still loading
        view = m_loading ? m_loading() : new SkeletonList(4, 96);
        break;
    case AsyncViewKind::error:
        view = new ErrorStateView(error, m_onRetry, this);
        break;
    case AsyncViewKind::data:
        view = buildData();
        break;
    }
    // m_kind is empty on the first call, so the first view appears without a fade. This must be
    // read before m_kind is overwritten.
    const bool animate = m_animate && !AppMotion::reducedOf() && m_kind && !sameKind;
    m_kind = kind;
    m_switcher->setView(view, animate);
}

} // namespace orva::ui
