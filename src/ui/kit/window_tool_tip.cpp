/*
 * Shows tool tips as child widgets of the window they belong to. An application-wide event filter
 * turns tool tip events into calls to showWindowToolTip, which reuses or replaces the tip, places
 * it and raises it; the same filter hides it on leaving, input or deactivation. A tip is found by
 * its object name among the window's direct children, so no separate list of tips is kept.
 */
#include "ui/kit/window_tool_tip.h"

#include "ui/text/text_layout.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {

constexpr int kPadX = AppSpacing::sm;
constexpr int kPadY = AppSpacing::xs;
constexpr int kMargin = AppSpacing::sm; // from the window's sides
constexpr int kBelowPointer = AppSpacing::xl;
const QString kTipName = QStringLiteral("window-tool-tip");

class WindowToolTip : public QWidget {
public:
    WindowToolTip(QWidget* window, QWidget* owner, QString text)
        : QWidget(window)
        , m_owner(owner)
        , m_text(std::move(text)) {
        setObjectName(kTipName);
        // The pointer keeps acting on the widget underneath, so a tip that appears under it does
        // not itself cause the Leave that would hide it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(m_text);
    }
    QWidget* owner() const { return m_owner.data(); }
    const QString& text() const { return m_text; }

    // Centres the tip under the pointer and puts it above when it would cross the bottom margin.
    // It must run before the tip is shown, as it also sets the size.
    void placeAt(const QPoint& global) {
        QWidget* window = parentWidget();
        const TextBox box = layout(window->width() - 2 * (kMargin + kPadX));
        const QSize size(int(std::ceil(box.size.width())) + 2 * kPadX,
                         int(std::ceil(box.size.height())) + 2 * kPadY);
        const QPoint at = window->mapFromGlobal(global);
        int x = at.x() - size.width() / 2;
        int y = at.y() + kBelowPointer;
        if (y + size.height() > window->height() - kMargin)
            y = at.y() - kMargin - size.height();
        // The inner max keeps the upper bound from falling below the lower one when the tip is
        // wider than the window; std::clamp requires that order. The tip then starts at the
        // margin.
        x = std::clamp(x, kMargin, std::max(kMargin, window->width() - kMargin - size.width()));
        y = std::clamp(y, kMargin, std::max(kMargin, window->height() - kMargin - size.height()));
        setGeometry(QRect(QPoint(x, y), size));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TooltipLook& look = themeOf(this).controls.tooltip;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), look.radius, look.radius);
        p.fillPath(path, look.background);
        paintText(p, layout(width() - 2 * kPadX), QPointF(kPadX, kPadY));
    }

private:
    // As wide as the text, up to `width` (then wrapped).
    TextBox layout(int width) const {
        TextRequest r;
        r.text = m_text;
        r.style = themeOf(this).controls.tooltip.text;
        r.direction = paragraphDirection(m_text, layoutDirection());
        // Lays the text out unbounded first to learn its natural width, then again at that width
        // or the limit, whichever is smaller. Rounding up keeps a fraction of a pixel from
        // wrapping the last word.
        r.maxWidth = std::min<qreal>(std::max(1, width), std::ceil(layoutText(r).size.width()));
        return layoutText(r);
    }

    // The owner may be destroyed while its tip is still there; owner() then returns null and
    // matches no widget.
    QPointer<QWidget> m_owner;
    QString m_text;
};

WindowToolTip* tipOf(QWidget* window) {
    return window ? window->findChild<WindowToolTip*>(kTipName, Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void hideTip(WindowToolTip* tip) {
    if (!tip)
        return;
    tip->setObjectName(QString()); // no longer found while it waits to go
    tip->hide();
    tip->deleteLater();
}

void hideAllTips() {
    for (QWidget* window : QApplication::topLevelWidgets())
        hideTip(tipOf(window));
}

class ToolTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ToolTip: {
            auto* w = qobject_cast<QWidget*>(watched);
            // A widget without a tip of its own lets the event go on to its parent.
            if (!w || w->toolTip().isEmpty())
                return false;
            showWindowToolTip(w, static_cast<QHelpEvent*>(event)->globalPos(), w->toolTip());
            // Consuming the event keeps Qt from showing its own tool tip as well.
            return true;
        }
        // These events reach the filter for many widgets, so only the tip's owner may dismiss it:
        // leaving some other widget changes nothing.
        case QEvent::Leave:
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched))
                if (WindowToolTip* tip = tipOf(w->window()); tip && tip->owner() == w)
                    hideTip(tip);
            return false;
        // Any widget in the window dismisses the tip here, owner or not. The event is passed on,
        // so the press or key still does its work.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::WindowDeactivate:
            if (auto* w = qobject_cast<QWidget*>(watched))
                hideTip(tipOf(w->window()));
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void installWindowToolTips() {
    static ToolTipFilter* filter = nullptr;
    // Later calls do nothing. Without an application object the pointer stays null, so a call made
    // once there is one still installs the filter.
    if (filter || !qApp)
        return;
    filter = new ToolTipFilter(qApp);
    qApp->installEventFilter(filter);
}

void showWindowToolTip(QWidget* widget, const QPoint& at, const QString& text) {
    if (text.isEmpty() || !widget || !widget->isVisible()) {
        hideAllTips();
        return;
    }
    WindowToolTip* tip = tipOf(widget->window());
    // Same owner and same text: the tip is kept and just moved. Otherwise the tips of all windows
    // go first, so one shows at a time.
    if (!tip || tip->owner() != widget || tip->text() != text) {
        hideAllTips();
        tip = new WindowToolTip(widget->window(), widget, text);
        tip->setLayoutDirection(widget->layoutDirection());
    }
    tip->placeAt(at);
    tip->show();
    tip->raise();
}

QWidget* shownWindowToolTip(QWidget* window) {
    WindowToolTip* tip = tipOf(window);
    return tip && tip->isVisible() ? tip : nullptr;
}

} // namespace orva::ui
