/*
 * Speaks a text to screen readers through a hidden child widget of the window. announce() looks up
 * the window's live region, or creates it on first use, and say() stores the text before sending
 * its two events, because the accessible node made by the factory reads its name back from the
 * region when a reader asks.
 */
#include "ui/widgets/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace orva::ui {

namespace {

class LiveRegionAccessible : public QAccessibleWidget {
public:
    explicit LiveRegionAccessible(LiveRegion* region)
        : QAccessibleWidget(region, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const LiveRegion*>(object())->text();
        return QAccessibleWidget::text(t);
    }
};

// Null for any other class lets Qt go on to its other factories.
QAccessibleInterface* liveRegionFactory(const QString&, QObject* object) {
    if (auto* region = qobject_cast<LiveRegion*>(object))
        return new LiveRegionAccessible(region);
    return nullptr;
}

// Qt drops events while no screen reader is attached (always, on the offscreen platform); an
// installed update handler (a recorder, a bridge of our own) still hears announcements.
void deliverAccessibilityEvent(QAccessibleEvent& event) {
    if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(&event);
        return;
    }
    // The current handler can be read only by replacing it, so it is swapped out and put back at
    // once.
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    if (handler)
        handler(&event);
}

} // namespace

LiveRegion::LiveRegion(QWidget* parent)
    : QWidget(parent) {
    // A function-local static registers the factory once, with the first region made.
    static const bool installed = [] {
        QAccessible::installFactory(liveRegionFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("orva.liveRegion"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(0, 0);
    hide();
}

void LiveRegion::say(const QString& text, Qt::LayoutDirection direction) {
    m_text = text;
    m_direction = direction;
    setLayoutDirection(direction);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    deliverAccessibilityEvent(changed);
    QAccessibleEvent alert(this, QAccessible::Alert);
    deliverAccessibilityEvent(alert);
}

void announce(QWidget* anyWidgetOfWindow, const QString& text, Qt::LayoutDirection direction) {
    if (!anyWidgetOfWindow || text.isEmpty())
        return;
    QWidget* window = anyWidgetOfWindow->window();
    // Direct children only: a dialog parented to this window keeps its own region, which must not
    // be picked up here.
    auto* region = window->findChild<LiveRegion*>(QString(), Qt::FindDirectChildrenOnly);
    if (!region)
        region = new LiveRegion(window);
    region->say(text, direction);
}

} // namespace orva::ui
