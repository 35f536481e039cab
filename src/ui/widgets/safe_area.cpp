/*
 * Keeps a window's insets in a dynamic property of the window, where the widgets inside it can
 * look them up, and sends those widgets an event when they are set.
 */
#include "ui/widgets/safe_area.h"

#include <QCoreApplication>
#include <QWidget>

namespace orva::ui {

namespace {
constexpr const char* kInsetsProperty = "orva.safeArea";
}

QMargins safeAreaInsets(const QWidget* widget) {
    if (!widget)
        return {};
    // A window without the property gives an invalid variant, which reads as zero margins.
    return widget->window()->property(kInsetsProperty).value<QMargins>();
}

void setSafeAreaInsets(QWidget* window, const QMargins& insets) {
    window->setProperty(kInsetsProperty, QVariant::fromValue(insets));
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        QEvent changed(safeAreaChanged());
        QCoreApplication::sendEvent(child, &changed);
    }
}

QEvent::Type safeAreaChanged() {
    // Registered once, on the first call: registering again would hand out a different number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace orva::ui
