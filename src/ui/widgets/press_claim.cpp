/*
 * Finds the widget under a press and can end that press early with an artificial release.
 */
#include "ui/widgets/press_claim.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace orva::ui {

QWidget* pressedWidget(const QWidget& owner, const QMouseEvent& press, QObject* watched) {
    if (QWidget* under = owner.childAt(owner.mapFromGlobal(press.globalPosition().toPoint())))
        return under;
    return qobject_cast<QWidget*>(watched);
}

void cancelPress(QWidget* target, bool& cancelling) {
    if (!target)
        return;
    // The position is far outside the target, so a button takes it as let go elsewhere and does
    // not click.
    QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1e5, -1e5), QPointF(-1e5, -1e5),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    cancelling = true;
    QApplication::sendEvent(target, &cancel);
    cancelling = false;
}

} // namespace orva::ui
