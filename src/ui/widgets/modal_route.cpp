#include "ui/widgets/modal_route.h"

#include "ui/navigation/page_navigator.h"

#include "l10n/tr.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <utility>

namespace orva::ui {

namespace {

// The barrier is a button so that screen readers offer its dismiss action.
class RouteBarrier : public QAbstractButton {
public:
    RouteBarrier(QWidget* parent, QColor colour)
        : QAbstractButton(parent)
        , m_colour(colour) {
        // Escape dismisses from the keyboard; a screen reader presses it by its name.
        setFocusPolicy(Qt::ClickFocus);
        onLanguageChange(this,
                         [this] { setAccessibleName(l10n::Tr::tr(u"widgets.modal.dismiss")); });
    }
    void setShown(qreal t) {
        m_shown = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor c = m_colour;
        c.setAlphaF(c.alphaF() * m_shown);
        p.fillRect(rect(), c);
    }

private:
    QColor m_colour;
    qreal m_shown = 0;
};

// The first control inside `content` that takes keyboard focus; `content` itself without one.
QWidget* firstFocusableIn(QWidget* content) {
    for (QWidget* w = content->nextInFocusChain(); w && w != content; w = w->nextInFocusChain()) {
        if (content->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(content))
            return w;
    }
    return content;
}

bool takesTabWithin(const QWidget* w, const QWidget* content) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(content) &&
           !w->focusProxy();
}

} // namespace

ModalRoute* ModalRoute::open(QWidget* anchor, QWidget* content, ModalRouteOptions options) {
    return new ModalRoute(anchor->window(), content, std::move(options));
}

ModalRoute::ModalRoute(QWidget* window, QWidget* content, ModalRouteOptions options)
    : QWidget(window)
    , m_options(std::move(options))
    , m_content(content)
    , m_animation(new QVariantAnimation(this))
    , m_focusBefore(QApplication::focusWidget())
    , m_outcome(std::make_shared<detail::RouteOutcome>()) {
    setObjectName(QStringLiteral("orva.modalRoute"));
    auto* barrier = new RouteBarrier(this, m_options.barrier);
    m_barrier = barrier;
    connect(barrier, &QAbstractButton::clicked, this, &ModalRoute::dismiss);
    content->setParent(this);
    window->installEventFilter(this);
    setGeometry(window->rect());
    relayout();
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setProgress(v.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_closing)
            complete();
    });
    show();
    raise();
    // Keyboard focus stays inside the topmost open route.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_closing || !now || now->window() != this->window() || isAncestorOf(now))
            return;
        const QList<ModalRoute*> open = routesOf(this->window());
        if (open.isEmpty() || open.last() != this)
            return;
        firstFocusableIn(m_content)->setFocus(Qt::TabFocusReason);
    });
    content->show();
    firstFocusableIn(content)->setFocus(Qt::PopupFocusReason);
    setProgress(0);
    AppMotion::start(*m_animation, m_options.duration);
}

ModalRoute::~ModalRoute() {
    // Qt drops these connections only in ~QObject, after ~QWidget has destroyed the content:
    // the focus moves that destruction makes must not reach this half-destroyed route.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    if (QWidget* window = parentWidget())
        window->removeEventFilter(this);
    if (!m_outcome->done) {
        // The window went away with the route open: dismissed, told on the next turn.
        // The waiter is looked up when the call runs: by then its owner may have ended it.
        m_outcome->done = true;
        if (m_outcome->waiter)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [outcome = m_outcome] { outcome->resumeWaiter(); },
                Qt::QueuedConnection);
    }
}

QList<ModalRoute*> ModalRoute::routesOf(const QWidget* window) {
    QList<ModalRoute*> routes;
    for (QObject* child : window->children()) {
        if (auto* r = qobject_cast<ModalRoute*>(child); r && !r->m_closing)
            routes << r;
    }
    return routes;
}

void ModalRoute::close(QVariant result) {
    if (m_closing)
        return;
    m_closing = true;
    m_result = std::move(result);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_barrier->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->stop();
    {
        // New end points re-read the value at the old time; nobody needs to hear it.
        const QSignalBlocker quiet(m_animation);
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(0.0);
    }
    const auto full = m_options.duration.count();
    AppMotion::start(*m_animation,
                     std::chrono::milliseconds(static_cast<qint64>(full * m_progress)));
    if (m_progress <= 0 && !m_outcome->done)
        complete();
}

void ModalRoute::dismiss() {
    if (m_options.barrierDismissible)
        close();
}

void ModalRoute::complete() {
    if (m_outcome->done)
        return;
    hide();
    window()->removeEventFilter(this);
    // Back where the keyboard was; when that control has left the window meanwhile (the screen
    // under the sheet was replaced), to the first control of the page now shown.
    if (m_focusBefore && m_focusBefore->window() == window() && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::PopupFocusReason);
    else if (PageNavigator* root = rootNavigatorKey().navigator();
             root && root->window() == window())
        PageNavigator::focusPage(root->topPage());
    m_outcome->done = true;
    m_outcome->value = m_result;
    deleteLater();
    Q_EMIT finished(m_result);
    m_outcome->resumeWaiter();
}

void ModalRoute::setProgress(qreal t) {
    m_progress = t;
    static_cast<RouteBarrier*>(m_barrier)->setShown(t);
    if (m_options.transition)
        m_options.transition(*m_content, t);
}

void ModalRoute::relayout() {
    m_barrier->setGeometry(rect());
    const QRect r = m_options.place ? m_options.place(size(), *m_content) : rect();
    m_content->setGeometry(r);
    if (m_progress < 1 && m_options.transition)
        m_options.transition(*m_content, m_progress);
}

bool ModalRoute::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ModalRoute::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ModalRoute::focusNextPrevChild(bool next) {
    // Tab goes round the content, which is a stop itself when it takes the keys (a picker's
    // grid), and never on to the page under the route.
    QWidget* from = QApplication::focusWidget();
    QList<QWidget*> stops;
    if (m_content == from || takesTabWithin(m_content, m_content))
        stops << m_content;
    for (QWidget* w = m_content->nextInFocusChain(); w && w != m_content; w = w->nextInFocusChain())
        if (m_content->isAncestorOf(w) && (w == from || takesTabWithin(w, m_content)))
            stops << w;
    if (m_closing || stops.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const qsizetype count = stops.size();
    const qsizetype at = stops.indexOf(from);
    QWidget* to = at < 0 ? (next ? stops.first() : stops.last())
                         : stops[(at + (next ? 1 : count - 1)) % count];
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalRoute::resizeEvent(QResizeEvent*) {
    relayout();
}

bool ModalRoute::event(QEvent* event) {
    // The content's size hint changed (a new language or font): it is placed again.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

namespace detail {

void RouteOutcome::resumeWaiter() {
    const std::coroutine_handle<> h = std::exchange(waiter, {});
    core::CancelHook* const joined = std::exchange(hook, nullptr);
    if (!h)
        return;
    joined->release();
    const core::CancelScope::Enter in(joined->scope());
    h.resume();
}

bool RouteOutcomeAwaiter::await_suspend(std::coroutine_handle<> h) {
    const bool joined = hook.join([this, h] {
        outcome->waiter = {};
        outcome->hook = nullptr;
        const core::CancelScope::Enter in(hook.scope());
        h.resume();
    });
    if (!joined)
        return false; // the scope has ended: fail at once
    outcome->waiter = h;
    outcome->hook = &hook;
    return true;
}

QVariant RouteOutcomeAwaiter::await_resume() const {
    if (hook.cancelled())
        throw core::CancelledError();
    return outcome->value;
}

} // namespace detail

QCoro::Task<QVariant> awaitRoute(ModalRoute* route) {
    co_return co_await route->result();
}

} // namespace orva::ui
