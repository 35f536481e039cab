/*
 * Queues short messages and shows them one after another in a bar on top of the window. show()
 * appends; showNext() takes the first entry, lays it out and fades it in; leave() fades it out,
 * and the end of that fade frees the slot and calls showNext() again. m_current stays set until
 * then, so a bar still fading out keeps a new one waiting. layoutSnackBar() does the measuring,
 * and both painting and hit testing use the state it returns.
 */
#include "ui/widgets/snack_bar_host.h"

#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <algorithm>

namespace orva::ui {

namespace {
constexpr qreal kSnackPadH = 16, kSnackPadV = 14, kSnackMinHeight = 48;
}

SnackBarState layoutSnackBar(const QSizeF& window, const QString& text,
                             Qt::LayoutDirection direction, int bottomInset, const AppTheme& theme,
                             const QString& actionLabel) {
    const SnackBarLook& look = theme.controls.snackBar;
    SnackBarState s;
    s.background = look.background;
    s.radius = look.radius;
    const qreal width = std::max(0.0, window.width() - 2 * look.margin);
    qreal actionShare = 0;
    if (!actionLabel.isEmpty()) {
        TextRequest a;
        a.text = actionLabel;
        a.style = look.content.withColor(look.action).withWeight(700);
        a.maxLines = 1;
        a.direction = direction;
        s.action = layoutText(a);
        // The label with padding on both sides. With a bar 400 wide and a label of 50, the share
        // is 82 and the text may take 400 - 32 - 66 = 302: it ends at 318, just where the action's
        // area begins, and that area's own padding is the gap.
        actionShare = s.action->size.width() + 2 * kSnackPadH;
    }
    TextRequest r;
    r.text = text;
    r.style = look.content;
    r.maxWidth =
        std::max(1.0, width - 2 * kSnackPadH - (actionShare > 0 ? actionShare - kSnackPadH : 0));
    r.direction = paragraphDirection(text, direction);
    r.alignment = visualAlignment(direction, Qt::AlignLeading); // the screen's start
    s.text = layoutText(r);
    // One line of 18 gives 18 + 28 = 46 and is raised to 48; wrapped text 40 high makes the bar
    // 68.
    const qreal height = std::max(kSnackMinHeight, s.text.size.height() + 2 * kSnackPadV);
    s.bar =
        QRectF(look.margin, window.height() - look.margin - bottomInset - height, width, height);
    const qreal textX =
        direction == Qt::RightToLeft ? width - kSnackPadH - s.text.size.width() : kSnackPadH;
    s.textOrigin = QPointF(textX, (height - s.text.size.height()) / 2);
    if (s.action) {
        // At the end edge, the whole height tappable.
        const qreal x = direction == Qt::RightToLeft ? 0 : width - actionShare;
        s.actionRect = QRectF(x, 0, actionShare, height);
        s.actionOrigin = QPointF(x + kSnackPadH, (height - s.action->size.height()) / 2);
    }
    return s;
}

void paintSnackBar(QPainter& painter, const SnackBarState& state) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(state.background);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), state.bar.size()), state.radius, state.radius);
    paintText(painter, state.text, state.textOrigin);
    if (state.action)
        paintText(painter, *state.action, state.actionOrigin);
    painter.restore();
}

SnackBarHost* SnackBarHost::existing(const QWidget* widget) {
    if (!widget)
        return nullptr;
    return widget->window()->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly);
}

SnackBarHost* SnackBarHost::of(QWidget* widget) {
    // Looked up first, so a window keeps a single host. The window is the parent of a new one and
    // deletes it.
    if (auto* host = existing(widget))
        return host;
    return new SnackBarHost(widget->window());
}

SnackBarHost::SnackBarHost(QWidget* window)
    : QWidget(window)
    , m_fade(new QVariantAnimation(this))
    , m_hold(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("orva.snackBarHost"));
    makeTappable(this, {});
    // The host is not in a layout, so it has to hear of the window's resizes itself.
    window->installEventFilter(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = v.toReal();
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        // The fade in ends here too; only the end of a fade out frees the slot.
        if (!m_leaving)
            return;
        m_leaving = false;
        m_current.reset();
        QWidget::hide();
        showNext();
    });
    // The display time is a wait, not motion: reduced motion keeps it.
    m_hold->setStartValue(0.0);
    m_hold->setEndValue(1.0);
    m_hold->setDuration(static_cast<int>(displayDuration.count()));
    connect(m_hold, &QVariantAnimation::finished, this, [this] { leave(); });
    QWidget::hide();
}

QString SnackBarHost::currentText() const {
    return m_current ? m_current->text : QString();
}

void SnackBarHost::show(const QString& text, bool persistent, QString actionLabel,
                        std::function<void()> onAction) {
    m_queue.append({text, persistent, std::move(actionLabel), std::move(onAction)});
    // A bar on screen, even a leaving one, brings up the next entry itself when it is gone.
    if (!m_current)
        showNext();
}

void SnackBarHost::hideCurrent() {
    leave();
}

void SnackBarHost::leave() {
    // A second call during the fade out would restart it.
    if (!m_current || m_leaving)
        return;
    m_leaving = true;
    m_hold->stop();
    m_fade->stop();
    {
        const QSignalBlocker quiet(m_fade);
        // A bar caught halfway in leaves from its present opacity, and in proportionally less
        // time: at 0.4, a transition of 300 ms would take 120 ms.
        m_fade->setStartValue(m_opacity);
        m_fade->setEndValue(0.0);
    }
    AppMotion::start(*m_fade,
                     std::chrono::milliseconds(qint64(AppMotion::transition.count() * m_opacity)));
    // A bar that never became visible has nothing to fade and is removed at once. If the fade
    // already finished inside start(), its handler has cleared m_leaving; without that check the
    // next bar would be dropped here.
    if (m_opacity <= 0 && m_leaving) {
        m_leaving = false;
        m_current.reset();
        QWidget::hide();
        showNext();
    }
}

void SnackBarHost::showNext() {
    if (m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    // Placed before it is shown, so it does not appear for a moment where the last bar was.
    relayout();
    QWidget::show();
    raise();
    // Open dialogs and sheets stay above the page's bar.
    for (ModalRoute* route : ModalRoute::routesOf(parentWidget()))
        route->raise();
    m_fade->stop();
    {
        const QSignalBlocker quiet(m_fade);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
    }
    // Set by hand because the signals were blocked, and before the start, which may already
    // deliver later values.
    m_opacity = 0;
    AppMotion::start(*m_fade, AppMotion::transition);
    // A persistent bar gets no timer and stays until hideCurrent() or its action.
    if (!m_current->persistent)
        m_hold->start();
    // In the tree while shown: its text, and its action as the node's press.
    const bool withAction = !m_current->actionLabel.isEmpty() && m_current->onAction;
    setAccessibleName(withAction ? m_current->text + QStringLiteral("، ") + m_current->actionLabel
                                 : m_current->text);
    makeTappable(this, {withAction ? std::function<void()>([this] { runAction(); })
                                   : std::function<void()>()});
    announce(this, m_current->text, layoutDirection());
    // Last, so that a listener finds currentText() and the geometry already those of the new bar.
    Q_EMIT shown(m_current->text);
}

void SnackBarHost::relayout() {
    if (!m_current)
        return;
    QWidget* window = parentWidget();
    m_state =
        layoutSnackBar(QSizeF(window->size()), m_current->text, window->layoutDirection(),
                       safeAreaInsets(window).bottom(), themeOf(window), m_current->actionLabel);
    // Rounded outward to whole pixels, so a fractional bar is not cut at its edges.
    setGeometry(m_state.bar.toAlignedRect());
    update();
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        relayout();
    return QWidget::eventFilter(watched, event);
}

void SnackBarHost::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_current || m_leaving || !m_state.action || !m_current->onAction)
        return;
    if (!m_state.actionRect.contains(event->position()))
        return;
    runAction();
}

void SnackBarHost::runAction() {
    if (!m_current || m_leaving || !m_current->onAction)
        return;
    // Copied because leave() may reset m_current at once, and the function with it. Leaving first
    // also means that a bar shown by the action queues behind this one.
    const std::function<void()> action = m_current->onAction;
    leave();
    action();
}

void SnackBarHost::paintEvent(QPaintEvent*) {
    if (!m_current)
        return;
    QPainter p(this);
    p.setOpacity(m_opacity);
    paintSnackBar(p, m_state);
}

} // namespace orva::ui
