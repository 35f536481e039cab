/*
 * Drives three kinds of motion from Qt animations: list items that rise and fade in, cards that
 * shrink under a press, and a page stack that fades from one page to the next. An entrance looks
 * up its parents for a scope and plays only while that scope's short window runs. The press helper
 * watches mouse events through an event filter and tells taps from long presses with a timed
 * pause. The stack shows pictures of two pages in a layer during a switch, then settles on one
 * live page.
 */
#include "ui/kit/motion.h"

#include "ui/theme/app_motion.h"
#include "ui/widgets/fade_through.h"
#include "ui/widgets/motion_effect.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <algorithm>

namespace orva::ui {

namespace {
constexpr qreal kEntranceRise = 0.08; // of the item's height
}

AppStaggerScope* AppStaggerScope::install(QWidget* root) {
    return new AppStaggerScope(root);
}

AppStaggerScope::AppStaggerScope(QWidget* root)
    : QObject(root)
    , m_window(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("orva.staggerScope"));
    // The window is a wait on the animation clock, so tests and the app share one time.
    m_window->setStartValue(0.0);
    m_window->setEndValue(1.0);
    m_window->setDuration(windowMs);
    m_window->start();
}

// The window is started once, in the constructor, so this stays false after it has run out.
bool AppStaggerScope::isOpen() const {
    return m_window->state() == QAbstractAnimation::Running;
}

AppStaggerScope* AppStaggerScope::of(const QWidget* widget) {
    // Goes from the widget upwards and looks only at direct children of each ancestor, so the
    // nearest scope wins and one inside a sibling's subtree is not picked up.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* s = w->findChild<AppStaggerScope*>(QString(), Qt::FindDirectChildrenOnly))
            return s;
    }
    return nullptr;
}

AppStaggerEntrance* AppStaggerEntrance::attach(QWidget* item, int index) {
    return new AppStaggerEntrance(item, index);
}

AppStaggerEntrance::AppStaggerEntrance(QWidget* item, int index)
    : QObject(item)
    , m_item(item)
    , m_index(index) {
    // An item may be attached before it sits under a scope; the filter tries again whenever its
    // parent changes.
    item->installEventFilter(this);
    maybeStart();
}

bool AppStaggerEntrance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_item && event->type() == QEvent::ParentChange)
        maybeStart();
    return QObject::eventFilter(watched, event);
}

void AppStaggerEntrance::maybeStart() {
    if (m_started || m_progress < 1)
        return;
    if (AppMotion::reducedOf())
        return;
    const AppStaggerScope* scope = AppStaggerScope::of(m_item);
    if (!scope || !scope->isOpen())
        return;
    m_started = true;
    // Hides the item before the pause begins; otherwise it would stand in place for its delay and
    // then jump back to rise.
    apply(0);
    m_group = new QSequentialAnimationGroup(this);
    // Item 3 waits 120 ms; from item 7 on the wait stays at 280 ms, so a long list does not trail
    // behind.
    m_group->addPause(stepMs * std::clamp(m_index, 0, lastStep));
    auto* rise = new QVariantAnimation(m_group);
    rise->setStartValue(0.0);
    rise->setEndValue(1.0);
    rise->setDuration(static_cast<int>(AppMotion::durationOf(AppMotion::transition).count()));
    connect(rise, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { apply(v.toReal()); });
    m_group->addAnimation(rise);
    connect(m_group, &QAbstractAnimation::finished, this, [this] { apply(1); });
    m_group->start();
}

void AppStaggerEntrance::apply(qreal t) {
    m_progress = t;
    if (t >= 1) {
        // Removing the effect deletes it, and the item at rest paints directly again.
        m_item->setGraphicsEffect(nullptr);
        return;
    }
    const qreal eased = AppMotion::entranceCurve().valueForProgress(t);
    MotionEffect* e = MotionEffect::on(m_item);
    e->setOpacity(eased);
    // The offset shrinks as the opacity grows: 0.08 of the height at the start, 0.04 when the
    // eased value is 0.5, and 0 at the end.
    e->setRise(kEntranceRise * (1 - eased));
}

PressScale* PressScale::attach(QWidget* card, PressScaleOptions options) {
    return new PressScale(card, std::move(options), pressedScale, false);
}

PressScale::PressScale(QWidget* card, PressScaleOptions options, qreal pressedTo, bool scalesAlways)
    : QObject(card)
    , m_card(card)
    , m_options(std::move(options))
    , m_pressedTo(pressedTo)
    , m_scalesAlways(scalesAlways)
    , m_tween(new QVariantAnimation(this))
    , m_hold(new QPauseAnimation(longPressMs, this)) {
    m_tween->setEasingCurve(AppMotion::changeCurve());
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_scale = v.toReal();
        if (m_scale >= 1)
            m_card->setGraphicsEffect(nullptr);
        else
            MotionEffect::on(m_card)->setScale(m_scale);
    });
    // Stopping the pause early does not emit finished, so this runs only after the full 500 ms of
    // contact.
    connect(m_hold, &QAbstractAnimation::finished, this, [this] {
        if (m_pressed && m_options.handlesGestures && m_options.onLongPress) {
            m_longPressed = true;
            m_options.onLongPress();
        }
    });
    if (!isInteractive())
        return; // never scales, recognises nothing
    // Contact anywhere on the card counts, also on its children.
    card->installEventFilter(this);
    // The search is recursive but covers only the descendants that exist now, so fill the card
    // before attaching.
    for (QWidget* child : card->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void PressScale::setPressed(bool pressed) {
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    m_tween->stop();
    {
        // Changing the start or end value makes the animation recompute its current value and
        // possibly emit valueChanged, which would overwrite the scale and make the card jump.
        const QSignalBlocker quiet(m_tween);
        // Starts from the scale on screen: a card released at 0.98 grows back from 0.98, not from
        // 0.97.
        m_tween->setStartValue(m_scale);
        m_tween->setEndValue(pressed ? m_pressedTo : 1.0);
    }
    AppMotion::start(*m_tween, AppMotion::press);
}

bool PressScale::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_longPressed = false;
            setPressed(true);
            m_hold->stop();
            m_hold->start();
        }
        break;
    case QEvent::MouseButtonRelease: {
        // Read before setPressed clears it. A release that a child ignores comes here again for
        // the card; the second pass finds no press, so onTap runs once.
        const bool wasPressed = m_pressed;
        m_hold->stop();
        setPressed(false);
        auto* e = static_cast<QMouseEvent*>(event);
        // The event may belong to a child, whose local position would not fit the card's
        // rectangle, hence the way through global coordinates.
        const QPoint onCard = m_card->mapFromGlobal(e->globalPosition().toPoint());
        if (wasPressed && !m_longPressed && m_options.handlesGestures && m_options.onTap &&
            m_card->rect().contains(onCard))
            m_options.onTap();
        break;
    }
    case QEvent::UngrabMouse:
    case QEvent::TouchCancel:
        m_hold->stop();
        setPressed(false);
        break;
    default:
        break;
    }
    Q_UNUSED(watched);
    // The filter only observes, so the card and its children still get each event.
    return false;
}

// The start index is clamped: 5 with three pages becomes 2, and an empty list gives 0.
MotionIndexedStack::MotionIndexedStack(QList<QWidget*> pages, int index, QWidget* parent)
    : QWidget(parent)
    , m_pages(std::move(pages))
    , m_current(std::clamp(index, 0, std::max(0, static_cast<int>(m_pages.size()) - 1)))
    , m_layer(new FadeThroughLayer(this))
    , m_controller(new QVariantAnimation(this)) {
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_layer->setProgress(v.toReal()); });
    connect(m_controller, &QAbstractAnimation::finished, this, [this] { settle(); });
    for (QWidget* p : m_pages)
        p->setParent(this);
    settle(); // the first page shows without a transition
}

void MotionIndexedStack::setIndex(int index) {
    if (index == m_current || index < 0 || index >= m_pages.size())
        return;
    const int old = m_current;
    m_current = index;
    // Stopping midway does not emit finished, so settle() does not run for the interrupted switch.
    m_controller->stop();
    if (AppMotion::reducedOf()) {
        m_previous.reset();
        settle();
        return;
    }
    // A page two steps back goes at once; the one shown just before fades out. Both live on
    // beneath the layer, which draws the switch from their pictures.
    m_previous = old;
    for (int i = 0; i < m_pages.size(); ++i)
        setLive(i, i == m_current || i == old);
    // The page on its way out must not take clicks while it is still shown; settle() lifts this
    // again.
    m_pages[old]->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_pages[m_current]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_pages[m_current]->raise();
    // Both pages were shown and sized to the stack just above, so the two pictures share one size.
    m_layer->begin(m_pages[old]->grab(), m_pages[m_current]->grab());
    AppMotion::start(*m_controller, AppMotion::transition);
}

// Common end of a switch, also used for the first page and under reduced motion. It brings all
// pages back to the resting state, so calling it twice does no harm.
void MotionIndexedStack::settle() {
    m_previous.reset();
    m_layer->end();
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setLive(i, i == m_current);
    }
}

void MotionIndexedStack::setLive(int i, bool live) {
    QWidget* p = m_pages[i];
    if (live) {
        p->setGeometry(rect());
        p->show();
    } else {
        p->hide(); // keeps its state; no input, focus or screen-reader presence
    }
    // Stopped animations stay stopped: hiding pauses only running ones, and showing resumes only
    // paused ones, where they left off.
    for (QAbstractAnimation* a : p->findChildren<QAbstractAnimation*>()) {
        if (live && a->state() == QAbstractAnimation::Paused)
            a->resume();
        else if (!live && a->state() == QAbstractAnimation::Running)
            a->pause();
    }
}

void MotionIndexedStack::resizeEvent(QResizeEvent*) {
    // Hidden pages are resized too, so they already fit when their turn comes.
    for (QWidget* p : m_pages)
        p->setGeometry(rect());
    m_layer->setGeometry(rect());
}

} // namespace orva::ui
