#include "app/gate_host.h"

#include "ui/navigation/page_navigator.h"

#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace orva::app {

GateFrame::GateFrame(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void GateFrame::show(const QString& key, const std::function<QWidget*()>& build) {
    if (m_current && key == m_key)
        return;
    QWidget* next = build();
    if (m_current) {
        // The old screen may be the one whose button led here: it goes once this event is
        // handled, out of the tree at once.
        layout()->removeWidget(m_current);
        m_current->hide();
        m_current->setParent(nullptr);
        m_current->deleteLater();
    }
    m_current = next;
    m_key = key;
    layout()->addWidget(next);
    next->show();
    // What the app shows has changed as a whole (signed in, signed out, restored at start from
    // a splash that has no control): the keyboard starts on the new screen's first control,
    // wherever it was (the old screen, a sheet over it, nowhere).
    ui::PageNavigator::focusPage(next);
}

void onForegroundReturn(core::Lifetime& lifetime, core::AppLifecycle* lifecycle,
                        std::function<void()> onResume) {
    if (!lifecycle)
        return;
    auto last = std::make_shared<std::optional<core::AppLifecycleState>>(lifecycle->state());
    lifetime.add(lifecycle->listen(
        lifetime.bind([last, onResume = std::move(onResume)](core::AppLifecycleState state) {
            const auto before = std::exchange(*last, state);
            if (state == core::AppLifecycleState::resumed && before)
                onResume();
        })));
}

} // namespace orva::app
