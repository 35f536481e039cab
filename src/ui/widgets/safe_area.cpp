#include "ui/widgets/safe_area.h"

#include <QLayout>
#include <QWidget>

namespace orva::ui {

namespace {
constexpr const char* kInsetsProperty = "orva.safeArea";
}

QMargins safeAreaInsets(const QWidget* widget) {
    if (!widget)
        return {};
    return widget->window()->property(kInsetsProperty).value<QMargins>();
}

void setSafeAreaInsets(QWidget* window, const QMargins& insets) {
    window->setProperty(kInsetsProperty, QVariant::fromValue(insets));
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* child : children)
        child->updateGeometry();
    for (QWidget* child : children) {
        if (child->layout())
            child->layout()->invalidate();
    }
}

} // namespace orva::ui
