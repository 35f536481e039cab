#include "ui/kit/focus_ring.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace orva::ui {

namespace {

constexpr qreal kFocusRingGap = 2;

// Qt marks the window when focus moves by Tab, and unmarks it only when a click moves the
// focus; a press on the control that already has it, or on no control, must end the ring too.
class PointerEndsKeyboardFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::TouchBegin) &&
            watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window->testAttribute(Qt::WA_KeyboardFocusChange)) {
                window->setAttribute(Qt::WA_KeyboardFocusChange, false);
                if (QWidget* focused = window->focusWidget())
                    focused->update();
            }
        }
        return false;
    }
};

void watchPointerOnce() {
    static QPointer<QObject> watcher;
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new PointerEndsKeyboardFocus(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

// Lies over the control's children, taking no pointer, and shows only while the control has the
// focus; it draws the ring while that focus is the keyboard's (a press ends it with an update).
class RingOverChildren : public QWidget {
public:
    RingOverChildren(QWidget* control, qreal radius)
        : QWidget(control)
        , m_radius(radius) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent())
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ChildAdded:
            follow();
            break;
        default:
            break;
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        if (!hasKeyboardFocus(static_cast<QWidget*>(parent())))
            return;
        QPainter painter(this);
        paintFocusRing(painter, QRectF(rect()), m_radius, themeOf(this).controls.focusRing);
    }

private:
    void follow() {
        auto* control = static_cast<QWidget*>(parent());
        const bool focused = control->hasFocus();
        if (focused) {
            setGeometry(control->rect());
            raise();
        }
        setVisible(focused);
    }

    qreal m_radius;
};

} // namespace

void ringOverChildren(QWidget* control, qreal radius) {
    new RingOverChildren(control, radius);
}

bool hasKeyboardFocus(const QWidget* widget) {
    // Before any ring was asked for there was none to end.
    watchPointerOnce();
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

qreal focusRingRoom(const BorderSide& ring) {
    return ring.width + kFocusRingGap;
}

RingedBox ringAround(const QRectF& box, qreal radius, const BorderSide& ring) {
    const qreal room = focusRingRoom(ring);
    return {box, box.adjusted(room, room, -room, -room), radius, std::max(0.0, radius - room)};
}

void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius, const BorderSide& ring) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring.color, ring.width));
    painter.setBrush(Qt::NoBrush);
    const qreal half = ring.width / 2;
    painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}

} // namespace orva::ui
