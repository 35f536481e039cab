#include "ui/kit/scroll_page.h"

#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_scroll_bars.h"
#include "ui/kit/session_widgets.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace orva::ui {

namespace {

int heightAt(const QWidget* w, int width) {
    const int wanted = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
    return std::max(wanted, w->minimumHeight());
}

// The band with the card lifted over its last pixels. The card is the band's sibling, stacked
// above it, so that a tap on its upper part reaches the card.
class HeroTop : public QWidget {
public:
    HeroTop(int left, int right)
        : m_left(left)
        , m_right(right) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setHero(ScrollPageHero hero) {
        if (m_hero.band != hero.band)
            delete m_hero.band;
        if (m_hero.card != hero.card)
            delete m_hero.card;
        m_hero = hero;
        if (hero.band) {
            hero.band->setParent(this);
            hero.band->show();
        }
        if (hero.card) {
            hero.card->setParent(this);
            hero.card->show();
            hero.card->raise();
        }
        updateGeometry();
        place();
    }
    const ScrollPageHero& hero() const { return m_hero; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int bandH = m_hero.band ? heightAt(m_hero.band, width) : 0;
        if (!m_hero.card)
            return bandH;
        const int cardH = heightAt(m_hero.card, cardWidth(width));
        return std::max(bandH, bandH - m_hero.overlap + cardH);
    }
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(e);
    }

private:
    int cardWidth(int width) const { return std::max(0, width - m_left - m_right); }
    void place() {
        const int w = width();
        const int bandH = m_hero.band ? heightAt(m_hero.band, w) : 0;
        if (m_hero.band)
            m_hero.band->setGeometry(0, 0, w, bandH);
        if (m_hero.card) {
            const int cardW = cardWidth(w);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            m_hero.card->setGeometry(rtl ? m_right : m_left, bandH - m_hero.overlap, cardW,
                                     heightAt(m_hero.card, cardW));
        }
    }

    int m_left, m_right;
    ScrollPageHero m_hero;
};

// Out of sight and out of the tree at once; deleted once control is back (it may hold the
// control being pressed).
void discard(QWidget* widget) {
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

// Takes every item out of `layout`; `keep` is only taken out.
void clearLayout(QLayout* layout, QWidget* keep) {
    while (QLayoutItem* item = layout->takeAt(layout->count() - 1)) {
        if (QWidget* w = item->widget(); w && w != keep)
            discard(w);
        else if (QLayout* inner = item->layout())
            clearLayout(inner, keep);
        delete item;
    }
}

// The part of `area` (in `widget`'s coordinates) that no visible widget stacked above `widget`
// or one of its parents covers, once the bands laid over its edges (an app bar over the top, a
// scroll bar along a side) are cut off; none when something lies over its middle.
std::optional<QRect> clearOfOverlays(const QWidget* widget, QRect area) {
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        bool above = false;
        for (const QObject* child : parent->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(child);
            if (!sibling || sibling->isWindow() || !sibling->isVisible())
                continue;
            if (sibling == w) {
                above = true;
                continue;
            }
            if (!above)
                continue;
            const QRect over(widget->mapFrom(parent, sibling->geometry().topLeft()),
                             sibling->size());
            if (!over.intersects(area))
                continue;
            if (over.left() <= area.left() && over.right() >= area.right()) {
                if (over.top() <= area.top())
                    area.setTop(over.bottom() + 1);
                else if (over.bottom() >= area.bottom())
                    area.setBottom(over.top() - 1);
                else
                    return std::nullopt;
            } else if (over.top() <= area.top() && over.bottom() >= area.bottom()) {
                if (over.left() <= area.left())
                    area.setLeft(over.right() + 1);
                else if (over.right() >= area.right())
                    area.setRight(over.left() - 1);
                else
                    return std::nullopt;
            } else {
                return std::nullopt;
            }
            if (area.isEmpty())
                return std::nullopt;
        }
    }
    return area;
}

// With a ground of its own, a vertical step moves the pixels already drawn and paints only
// the uncovered strip (and what lies under the overlays), where moving the column would paint
// all of it again: Qt 6.4 moves no pixels under a widget that another one overlaps.
class KitScrollArea : public QScrollArea {
public:
    explicit KitScrollArea(QWidget* parent)
        : QScrollArea(parent) {}
    // The viewport paints the page colour under the column and no longer shows what lies
    // behind the area.
    void setPaintsGround(bool paints) {
        m_paintsGround = paints;
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent, paints);
        viewport()->update();
    }

protected:
    void scrollContentsBy(int dx, int dy) override {
        QWidget* content = widget();
        QWidget* view = viewport();
        const int step = content ? -verticalScrollBar()->value() - content->y() : 0;
        std::optional<QRect> clear;
        if (m_paintsGround && content && dx == 0 && step != 0 && std::abs(step) < view->height() &&
            content->height() > view->height() && view->isVisible() && view->updatesEnabled())
            clear = clearOfOverlays(view, view->rect());
        if (!clear) {
            QScrollArea::scrollContentsBy(dx, dy);
            return;
        }
        // The pixels move in the clear part; the strip they uncover is painted anew.
        view->scroll(0, step, *clear);
        // The column moves without Qt painting all of it again.
        view->setAttribute(Qt::WA_UpdatesDisabled, true);
        content->setAttribute(Qt::WA_UpdatesDisabled, true);
        QScrollArea::scrollContentsBy(dx, dy);
        content->setAttribute(Qt::WA_UpdatesDisabled, false);
        view->setAttribute(Qt::WA_UpdatesDisabled, false);
        // Under the overlays nothing was moved.
        view->update(QRegion(view->rect()) - *clear);
    }
    void paintEvent(QPaintEvent* event) override {
        if (m_paintsGround)
            QPainter(viewport()).fillRect(event->rect(), themeOf(viewport()).colors.page);
    }

private:
    bool m_paintsGround = false;
};

} // namespace

void revealInArea(QScrollArea* area, QWidget* target, int margin) {
    // Measured in the viewport, where the content moves the same way in both directions:
    // Qt's own ensureWidgetVisible sets a sideways bar as if the layout ran left to right, and
    // under right to left it scrolls away from the control.
    const QRect view = area->viewport()->rect();
    const QRect at(target->mapTo(area->viewport(), QPoint(0, 0)), target->size());
    // How far the content must move back (towards lower coordinates) to show [lo, hi).
    const auto shift = [margin](int lo, int hi, int size) {
        if (lo >= 0 && hi <= size)
            return 0;
        lo -= margin;
        hi += margin;
        if (hi - lo > size)
            return (lo + hi) / 2 - size / 2;
        return hi > size ? hi - size : lo;
    };
    const int dx = shift(at.left(), at.right() + 1, view.width());
    const int dy = shift(at.top(), at.bottom() + 1, view.height());
    QScrollBar* across = area->horizontalScrollBar();
    // Under right to left a larger value moves the content towards the right.
    across->setValue(across->value() + (area->layoutDirection() == Qt::RightToLeft ? -dx : dx));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
}

QScrollArea* kitScrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new KitScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    useKitScrollBars(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    if (content) {
        scroll->setWidget(content);
        content->setAutoFillBackground(false); // setWidget turned it on
    }
    // Qt scrolls to a control that Tab reaches only when the Tab started inside the area; a
    // control reached from outside it (a pinned header, the bar below) would stay out of sight.
    // Looked at once control is back at the event loop: the focus also moves while the area
    // itself is being torn down, when it is no scroll area any more.
    QObject* context = scroll;
    QObject::connect(qApp, &QApplication::focusChanged, context, [context](QWidget*, QWidget* now) {
        if (!now || !hasKeyboardFocus(now))
            return;
        QMetaObject::invokeMethod(
            context,
            [context, target = QPointer<QWidget>(now)] {
                auto* area = static_cast<QScrollArea*>(context);
                QWidget* inner = area->widget();
                if (target && inner && inner->isAncestorOf(target))
                    revealInArea(area, target);
            },
            Qt::QueuedConnection);
    });
    return scroll;
}

ScrollPageOptions ScrollPageOptions::titled(LiveText title) {
    ScrollPageOptions options;
    AppBarOptions bar;
    bar.title = std::move(title);
    options.appBar = std::move(bar);
    return options;
}

ScrollPage::ScrollPage(ScrollPageOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options)) {
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    // First, so that its controls come first in Tab order and for screen readers.
    setAppBar(m_options.appBar);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    QMargins margins = m_options.margins;
    if (m_options.hero) {
        auto* top = new HeroTop(margins.left(), margins.right());
        m_heroTop = top;
        stack->addWidget(top);
        top->setHero(*m_options.hero);
    }
    if (m_options.maxWidth > 0) {
        // Full width up to the cap, then centred: a horizontal alignment would give the
        // column only its size hint's width.
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(margins.left(), 0, margins.right(), 0);
        row->setSpacing(0);
        m_body = new QWidget(holder);
        m_body->setMaximumWidth(m_options.maxWidth);
        row->addStretch(0);
        row->addWidget(m_body, 1);
        row->addStretch(0);
        margins.setLeft(0);
        margins.setRight(0);
        stack->addWidget(holder, 1);
    } else {
        m_body = new QWidget;
        stack->addWidget(m_body, 1);
    }
    m_body->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(margins);
    m_column->setSpacing(0);
    m_scroll = kitScrollArea(content);
    static_cast<KitScrollArea*>(m_scroll)->setPaintsGround(m_options.paintsPage);

    QWidget* middle = m_scroll;
    if (m_options.refresh) {
        const qreal edge = m_options.hero ? safeAreaInsets(this).top() : 0;
        m_refresh = m_options.session ? new SessionRefreshIndicator(*m_options.session, m_scroll,
                                                                    m_options.refresh, edge)
                                      : new PullToRefresh(m_scroll, m_options.refresh);
        m_refresh->setEdgeOffset(edge);
        middle = m_refresh;
    }
    m_outer->addWidget(middle, 1);

    if (m_options.hero) {
        m_groundTween = new QVariantAnimation(this);
        m_groundTween->setEasingCurve(AppMotion::changeCurve());
        connect(m_groundTween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            if (m_appBar)
                m_appBar->setGroundShown(v.toDouble());
        });
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { syncCollapsed(); });
        // The band and card were made before the bar: the bar's controls still come first.
        placeTabOrderAfter(m_appBar, m_scroll);
        if (m_appBar)
            m_appBar->raise();
    }
}

ScrollPage::~ScrollPage() = default;

void ScrollPage::setAppBar(std::optional<AppBarOptions> options) {
    const qreal shown = m_appBar ? m_appBar->groundShown() : (m_collapsed ? 1 : 0);
    if (m_appBar)
        discard(m_appBar);
    m_appBar = nullptr;
    if (!options)
        return;
    if (m_options.hero)
        options->overGround = true;
    // Made without a parent: a child's first width is Qt's 100 px, at which a whole title would
    // ask for many lines and hold the page that high.
    m_appBar = new AppBar(std::move(*options));
    if (m_options.hero) {
        m_appBar->setParent(this);
        // Over the band, outside the layout.
        m_appBar->setGroundShown(shown);
        placeOverlayBar();
        m_appBar->show();
        if (m_scroll)
            placeTabOrderAfter(m_appBar, m_scroll);
        return;
    }
    m_outer->insertWidget(0, m_appBar);
    // A wrapped title is measured again once every widget has taken the new fonts.
    onSettingsChange(m_appBar, [bar = m_appBar] {
        QCoreApplication::postEvent(bar, new QEvent(QEvent::LayoutRequest));
    });
}

void ScrollPage::clearColumn(QWidget* keep) {
    clearLayout(m_column, keep);
}

void ScrollPage::setHeader(QWidget* header) {
    if (m_header == header)
        return;
    if (m_header)
        discard(m_header);
    m_header = header;
    if (header)
        m_outer->insertWidget(m_appBar && !m_options.hero ? 1 : 0, header);
}

void ScrollPage::setBottom(QWidget* bottom) {
    if (m_bottom == bottom)
        return;
    if (m_bottom)
        discard(m_bottom);
    m_bottom = bottom;
    if (bottom)
        m_outer->addWidget(bottom);
}

void ScrollPage::setHero(ScrollPageHero hero) {
    if (!m_heroTop)
        return;
    static_cast<HeroTop*>(m_heroTop)->setHero(hero);
    placeTabOrderAfter(m_appBar, m_scroll);
}

QWidget* ScrollPage::heroBand() const {
    return m_heroTop ? static_cast<HeroTop*>(m_heroTop)->hero().band : nullptr;
}

QWidget* ScrollPage::heroCard() const {
    return m_heroTop ? static_cast<HeroTop*>(m_heroTop)->hero().card : nullptr;
}

void ScrollPage::syncCollapsed() {
    const QWidget* band = heroBand();
    // Before the first layout the band has no size to compare with.
    if (!band || band->height() <= 0)
        return;
    const int barH = m_appBar ? m_appBar->heightForWidth(width()) : 0;
    setCollapsed(m_scroll->verticalScrollBar()->value() > band->height() - barH);
}

void ScrollPage::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    ++m_flips;
    if (m_appBar) {
        m_groundTween->stop();
        {
            const QSignalBlocker quiet(m_groundTween);
            m_groundTween->setStartValue(m_appBar->groundShown());
            m_groundTween->setEndValue(collapsed ? 1.0 : 0.0);
        }
        AppMotion::start(*m_groundTween, AppMotion::stateChange);
    }
    Q_EMIT collapsedChanged(collapsed);
}

void ScrollPage::placeOverlayBar() {
    if (!m_appBar || !m_options.hero)
        return;
    m_appBar->setGeometry(0, 0, width(), m_appBar->heightForWidth(width()));
    m_appBar->raise();
}

void ScrollPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlayBar();
}

bool ScrollPage::event(QEvent* event) {
    if (event->type() == safeAreaChanged() && m_options.hero) {
        if (m_refresh)
            m_refresh->setEdgeOffset(safeAreaInsets(this).top());
        placeOverlayBar();
    }
    return QWidget::event(event);
}

void ScrollPage::paintEvent(QPaintEvent*) {
    if (m_options.paintsPage)
        QPainter(this).fillRect(rect(), themeOf(this).colors.page);
}

} // namespace orva::ui
