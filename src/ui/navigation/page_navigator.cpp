#include "ui/navigation/page_navigator.h"

#include "ui/widgets/focus_keys.h"
#include "ui/widgets/page_back.h"

#include <QApplication>
#include <QDebug>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVariantAnimation>

namespace orva::ui {

namespace {

const char* const kHeroTagProperty = "orvaHeroTag";
const char* const kClosedPage = "orvaClosedPage";
// On a pushed page: the place among the Tab stops of the page below of the control that opened
// it.
const char* const kOpenerPlace = "orvaOpenerPlace";

void paintPagePicture(QPainter& painter, const QPixmap& picture, const PageTransform& t,
                      QSizeF size) {
    if (picture.isNull() || t.opacity <= 0.0)
        return;
    painter.save();
    painter.setOpacity(t.opacity);
    painter.translate(t.offset.x() * size.width(), t.offset.y() * size.height());
    if (t.scale != 1.0) {
        painter.translate(size.width() / 2, size.height() / 2);
        painter.scale(t.scale, t.scale);
        painter.translate(-size.width() / 2, -size.height() / 2);
    }
    painter.drawPixmap(QPointF(0, 0), picture);
    painter.restore();
}

QList<QWidget*> heroesOf(QWidget* page) {
    QList<QWidget*> found;
    for (QWidget* child : page->findChildren<QWidget*>())
        if (!heroTagOf(child).isEmpty() && child->isVisibleTo(page))
            found.push_back(child);
    return found;
}

// The page as it looks without its shared elements, which fly on their own.
QPixmap grabPageWithoutHeroes(QWidget* page, const QList<QWidget*>& heroes) {
    QList<QSizePolicy> kept;
    for (QWidget* hero : heroes) {
        kept.push_back(hero->sizePolicy());
        QSizePolicy holding = hero->sizePolicy();
        holding.setRetainSizeWhenHidden(true);
        hero->setSizePolicy(holding);
        hero->hide();
    }
    QPixmap picture = page->grab();
    for (qsizetype i = 0; i < heroes.size(); ++i) {
        heroes[i]->show();
        heroes[i]->setSizePolicy(kept[i]);
    }
    return picture;
}

// The focused widget of the window, when it is on `page`.
QWidget* focusOn(const QWidget* page) {
    if (!page)
        return nullptr;
    QWidget* focused = page->window()->focusWidget();
    return focused && (focused == page || page->isAncestorOf(focused)) ? focused : nullptr;
}

bool canTakeFocus(const QWidget* w, const QWidget* page) {
    return w && w->isEnabled() && w->isVisible() && page->isAncestorOf(w);
}

// The page's Tab stops, in Tab order.
QList<QWidget*> tabStopsOn(const QWidget* page) {
    QList<QWidget*> stops;
    if (!page)
        return stops;
    QWidget* start = page->window();
    QWidget* w = start;
    do {
        if (w != page && page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisible() && !w->focusProxy())
            stops << w;
        w = w->nextInFocusChain();
    } while (w && w != start);
    return stops;
}

// `control` when it can still take the keyboard on `page`; else, when the page built its
// controls again meanwhile (a row whose progress changed), the control now in its place.
QWidget* stillThere(QWidget* control, QWidget* page, const QVariant& place) {
    if (canTakeFocus(control, page))
        return control;
    bool known = false;
    const int at = place.toInt(&known);
    const QList<QWidget*> stops = tabStopsOn(page);
    return known && at >= 0 && at < stops.size() ? stops[at] : nullptr;
}

// The keyboard waits on the page itself (while it loads) or on a part of it no key reaches (a
// header built again).
bool focusWaitsOn(const QWidget* page) {
    const QWidget* focused = QApplication::focusWidget();
    return page && focused && (focused == page || page->isAncestorOf(focused)) &&
           focused->focusPolicy() == Qt::NoFocus;
}

// Once the events being delivered are over, `focus` runs while the keyboard still waits on
// `page` and the page is still on top of `navigator`.
void settleFocusLater(PageNavigator* navigator, QWidget* page, void (*focus)(QWidget*, QWidget*)) {
    QTimer::singleShot(0, navigator, [navigator, page = QPointer<QWidget>(page), focus] {
        if (page && page == navigator->topPage() && page->isVisible() && focusWaitsOn(page))
            focus(page, nullptr);
    });
}

// Content arriving lays the page out again: the moment its first control can take the
// keyboard that waits on the page.
class PageLayoutWatch : public QObject {
public:
    PageLayoutWatch(QWidget* page, std::function<void()> laidOut)
        : QObject(page)
        , m_laidOut(std::move(laidOut)) {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && watched == parent())
            m_laidOut();
        return false;
    }

private:
    std::function<void()> m_laidOut;
};

} // namespace

// Draws a transition from pictures of its two pages taken when it started, the shared
// elements on top. It covers the pages meanwhile, so they take no input.
class PageTransitionLayer : public QWidget {
public:
    struct Flight {
        QPixmap picture;
        QRectF lower;
        QRectF upper;
    };

    explicit PageTransitionLayer(QWidget* parent)
        : QWidget(parent) {
        hide();
    }

    QList<QRectF> flightRects() const {
        QList<QRectF> rects;
        for (const Flight& f : flights)
            rects.push_back(AppPageTransitionsBuilder::flight(f.lower, f.upper, progress));
        return rects;
    }
    void clear() {
        lowerPicture = upperPicture = QPixmap();
        flights.clear();
    }

    QPixmap lowerPicture;
    QPixmap upperPicture;
    TransitionShape lowerShape = TransitionShape::deeper;
    TransitionShape upperShape = TransitionShape::deeper;
    bool lowerMoves = true;
    qreal progress = 0.0;
    QList<Flight> flights;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        const auto direction = layoutDirection();
        const QSizeF area = size();
        paintPagePicture(painter, lowerPicture,
                         lowerMoves
                             ? AppPageTransitionsBuilder::covered(lowerShape, direction, progress)
                             : PageTransform{},
                         area);
        paintPagePicture(painter, upperPicture,
                         AppPageTransitionsBuilder::entering(upperShape, direction, progress),
                         area);
        const QList<QRectF> rects = flightRects();
        for (qsizetype i = 0; i < flights.size(); ++i)
            painter.drawPixmap(rects[i], flights[i].picture, QRectF(flights[i].picture.rect()));
    }
};

PageNavigator* NavigatorKey::navigator() const {
    return qobject_cast<PageNavigator*>(m_navigator.data());
}

NavigatorKey& rootNavigatorKey() {
    static NavigatorKey key(QStringLiteral("root"));
    return key;
}

std::array<NavigatorKey*, kAppTabCount> tabNavigatorKeys() {
    static NavigatorKey home(QStringLiteral("tab-home"));
    static NavigatorKey library(QStringLiteral("tab-library"));
    static NavigatorKey more(QStringLiteral("tab-more"));
    return {&home, &library, &more};
}

NavigatorKey& tabNavigatorKey(AppTab tab) {
    return *tabNavigatorKeys()[static_cast<std::size_t>(tab)];
}

QString name(AppTab tab) {
    switch (tab) {
    case AppTab::library:
        return QStringLiteral("library");
    case AppTab::more:
        return QStringLiteral("more");
    case AppTab::home:
        break;
    }
    return QStringLiteral("home");
}

void setHeroTag(QWidget* widget, const QString& tag) {
    widget->setProperty(kHeroTagProperty, tag);
}

QString heroTagOf(const QWidget* widget) {
    return widget->property(kHeroTagProperty).toString();
}

PageNavigator::PageNavigator(ScreenContext& context, NavigatorKey* key, AppPage first,
                             QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_key(key) {
    if (m_key) {
        if (m_key->m_navigator && m_key->m_navigator != this)
            qDebug() << "[nav] a second navigator takes the key" << m_key->label();
        m_key->m_navigator = this;
    }
    m_layer = new PageTransitionLayer(this);
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_layer->progress = value.toDouble();
        m_layer->update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { finishTransition(); });
    m_routes.push_back(makeRoute(std::move(first)));
    showOnly(topPage());
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { followFocus(now); });
}

PageNavigator::~PageNavigator() {
    // The widget's own teardown moves the focus; by then this is no navigator to hear it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    m_animation->disconnect(this);
    m_animation->stop();
    if (m_key && m_key->m_navigator == this)
        m_key->m_navigator = nullptr;
    // Whoever waits for a page hears that it went without a value.
    auto routes = std::move(m_routes);
    m_routes.clear();
    for (auto it = routes.rbegin(); it != routes.rend(); ++it)
        it->done.setValue(QVariant());
}

PageNavigator* PageNavigator::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* navigator = qobject_cast<const PageNavigator*>(w))
            return const_cast<PageNavigator*>(navigator);
    return nullptr;
}

PageNavigator::Route PageNavigator::makeRoute(AppPage page) {
    Route route;
    route.name = page.name;
    route.shape = AppPageTransitionsBuilder::shapeOf(page.name, page.kind == PushKind::takeover);
    QWidget* widget = page.builder ? page.builder(m_context) : nullptr;
    if (!widget)
        widget = new QWidget;
    widget->setParent(this);
    widget->setGeometry(rect());
    route.widget = widget;
    // Built beforehand, in the order its parts were made (a header swapped in when the content
    // came joins last), and moved in behind every control of the window: the page's controls
    // take Tab in the order they are shown, where the navigator stands among the window's
    // controls; so again whenever the page lays out new parts.
    orderPageTabs(widget);
    new PageLayoutWatch(widget, [this, widget] {
        orderPageTabs(widget);
        if (topPage() == widget && focusWaitsOn(widget))
            settleFocusLater(this, widget, &PageNavigator::focusPage);
    });
    // Views on the page (an error view's "back") close it through this, while it is on top.
    const QPointer<PageNavigator> navigator(this);
    const QPointer<QWidget> self(widget);
    setPageBack(widget, PageBack{[navigator, self] {
                                     return navigator && self && navigator->topPage() == self &&
                                            navigator->canPop();
                                 },
                                 [navigator, self] {
                                     if (navigator && self && navigator->topPage() == self)
                                         navigator->maybePop();
                                 }});
    return route;
}

core::SharedFuture<QVariant> PageNavigator::push(AppPage page) {
    Route route = makeRoute(std::move(page));
    auto future = route.done.future();
    QWidget* lower = topPage();
    // Taken before the new page is built round it: where the keyboard was.
    route.opener = focusOn(lower);
    if (route.opener && route.widget)
        route.widget->setProperty(kOpenerPlace, tabStopsOn(lower).indexOf(route.opener));
    const TransitionShape lowerShape = m_routes.back().shape;
    const bool keys = route.opener != nullptr;
    m_routes.push_back(std::move(route));
    animate(lower, lowerShape, topPage(), m_routes.back().shape, true);
    if (keys)
        focusPage(topPage());
    Q_EMIT routesChanged();
    return future;
}

core::SharedFuture<QVariant> PageNavigator::replaceTop(AppPage page) {
    Route old = std::move(m_routes.back());
    m_routes.pop_back();
    Route route = makeRoute(std::move(page));
    auto future = route.done.future();
    // The new page goes back to where the old one was opened from.
    route.opener = old.opener;
    if (old.widget && route.widget)
        route.widget->setProperty(kOpenerPlace, old.widget->property(kOpenerPlace));
    const bool keys = focusOn(old.widget) != nullptr;
    m_routes.push_back(std::move(route));
    animate(old.widget, old.shape, topPage(), m_routes.back().shape, true);
    if (keys)
        focusPage(topPage());
    if (old.widget) {
        old.widget->setProperty(kClosedPage, true);
        old.widget->hide();
        old.widget->deleteLater();
    }
    Q_EMIT routesChanged();
    old.done.setValue(QVariant());
    return future;
}

void PageNavigator::pop(const QVariant& result) {
    if (!canPop())
        return;
    Route popped = std::move(m_routes.back());
    m_routes.pop_back();
    const bool keys = focusOn(popped.widget) != nullptr;
    animate(topPage(), m_routes.back().shape, popped.widget, popped.shape, false);
    if (popped.widget) {
        popped.widget->setProperty(kClosedPage, true);
        popped.widget->hide();
        popped.widget->deleteLater();
    }
    QWidget* revealed = topPage();
    if (keys)
        focusPage(revealed,
                  stillThere(popped.opener, revealed,
                             popped.widget ? popped.widget->property(kOpenerPlace) : QVariant()));
    Q_EMIT routesChanged();
    popped.done.setValue(result);
    // Whoever waited may have readied the opener again (a busy button): it takes the focus
    // back unless a page came on top meanwhile.
    if (keys && topPage() == revealed && popped.opener && focusOn(revealed) != popped.opener &&
        canTakeFocus(popped.opener, revealed))
        popped.opener->setFocus(Qt::OtherFocusReason);
}

PopGuard* PageNavigator::refusingGuard() const {
    QWidget* page = topPage();
    if (!page)
        return nullptr;
    if (auto* guard = dynamic_cast<PopGuard*>(page); guard && !guard->allowsPop())
        return guard;
    // A guard inside the page speaks for it, unless it sits on a navigator of its own.
    const auto inside = page->findChildren<QWidget*>();
    for (QWidget* widget : inside) {
        auto* guard = dynamic_cast<PopGuard*>(widget);
        if (guard && !guard->allowsPop() && widget->isVisibleTo(page) &&
            PageNavigator::of(widget->parentWidget()) == this)
            return guard;
    }
    return nullptr;
}

bool PageNavigator::maybePop(const QVariant& result) {
    if (PopGuard* guard = refusingGuard()) {
        guard->popRefused();
        return true;
    }
    if (!canPop())
        return false;
    pop(result);
    return true;
}

void PageNavigator::popToFirst() {
    if (!canPop())
        return;
    std::vector<Route> popped(std::make_move_iterator(m_routes.begin() + 1),
                              std::make_move_iterator(m_routes.end()));
    m_routes.erase(m_routes.begin() + 1, m_routes.end());
    const bool keys = focusOn(popped.back().widget) != nullptr;
    animate(topPage(), m_routes.back().shape, popped.back().widget, popped.back().shape, false);
    for (Route& route : popped) {
        if (route.widget) {
            route.widget->hide();
            route.widget->deleteLater();
        }
    }
    if (keys)
        focusPage(topPage(),
                  stillThere(popped.front().opener, topPage(),
                             popped.front().widget ? popped.front().widget->property(kOpenerPlace)
                                                   : QVariant()));
    Q_EMIT routesChanged();
    for (auto it = popped.rbegin(); it != popped.rend(); ++it)
        it->done.setValue(QVariant());
}

QStringList PageNavigator::routeNames() const {
    QStringList names;
    for (const Route& route : m_routes)
        names << route.name;
    return names;
}

QWidget* PageNavigator::topPage() const {
    return m_routes.empty() ? nullptr : m_routes.back().widget.data();
}

bool PageNavigator::isTransitioning() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

QList<QRectF> PageNavigator::heroFlights() const {
    return isTransitioning() ? m_layer->flightRects() : QList<QRectF>();
}

void PageNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const Route& route : m_routes)
        if (route.widget)
            route.widget->setGeometry(rect());
    m_layer->setGeometry(rect());
}

void PageNavigator::showOnly(QWidget* page) {
    for (const Route& route : m_routes)
        if (route.widget && route.widget != page)
            route.widget->hide();
    if (page) {
        page->show();
        page->raise();
    }
    if (m_layer->isVisible())
        m_layer->raise();
}

void PageNavigator::orderPageTabs(QWidget* page) {
    // The last Tab stop of the window before this navigator: the page's controls follow it.
    QWidget* anchor = nullptr;
    QWidget* start = window();
    for (QWidget* w = start->nextInFocusChain(); w && w != start && w != this;
         w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !isAncestorOf(w))
            anchor = w;
    orderTabsByLayout(page, anchor);
}

void PageNavigator::focusPage(QWidget* page, QWidget* opener) {
    if (!page)
        return;
    if (canTakeFocus(opener, page)) {
        opener->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A page holding navigators of its own (the tabbed shell) gives the keyboard to the shown
    // one's page, not to the bar beside it; a page still loading takes it itself, so that Tab
    // reaches its controls first once they come.
    QWidget* target = page;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (PageNavigator* inner : target->findChildren<PageNavigator*>()) {
            QWidget* top = inner->topPage();
            if (top && top->isVisibleTo(page)) {
                target = top;
                deeper = true;
                break;
            }
        }
    }
    QWidget* first = firstFocusWithin(target);
    (first ? first : target)->setFocus(Qt::OtherFocusReason);
}

void PageNavigator::followFocus(QWidget* now) {
    QWidget* page = topPage();
    if (!page)
        return;
    if (now && page->isAncestorOf(now)) {
        m_pageFocus = now;
        m_pageFocusPage = page;
        if (now->focusPolicy() == Qt::NoFocus)
            settleFocusLater(this, page, &PageNavigator::focusPage);
        return;
    }
    if (m_pageFocusPage != page || !m_pageFocus)
        return;
    // Looked at once the page's rebuild is over: by then a deleted control is gone.
    QTimer::singleShot(0, this, [this, page = QPointer<QWidget>(page)] { recoverFocus(page); });
}

void PageNavigator::recoverFocus(QWidget* page) {
    if (!page || page != topPage() || !isVisible() || !page->isVisible())
        return;
    // Still there: the pupil or a sheet took the keyboard elsewhere on purpose.
    if (m_pageFocus && m_pageFocus->isVisible())
        return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && page->isAncestorOf(focused))
        return;
    m_pageFocus = nullptr;
    focusPage(page);
}

void PageNavigator::finishTransition() {
    if (m_animation->state() != QAbstractAnimation::Stopped)
        m_animation->stop();
    m_layer->hide();
    m_layer->clear();
}

void PageNavigator::animate(QWidget* lower, TransitionShape lowerShape, QWidget* upper,
                            TransitionShape upperShape, bool forward) {
    finishTransition();
    QWidget* top = forward ? upper : lower;
    if (!lower || !upper || AppMotion::reducedOf() || !isVisible()) {
        showOnly(top);
        return;
    }
    lower->show();
    upper->show();
    // Shared elements fly when both pages carry the tag; the pictures of the pages leave them
    // out.
    QList<QWidget*> lowerFlying;
    QList<QWidget*> upperFlying;
    m_layer->flights.clear();
    const QList<QWidget*> lowerHeroes = heroesOf(lower);
    for (QWidget* up : heroesOf(upper)) {
        for (QWidget* down : lowerHeroes) {
            if (heroTagOf(down) != heroTagOf(up) || lowerFlying.contains(down))
                continue;
            lowerFlying.push_back(down);
            upperFlying.push_back(up);
            m_layer->flights.push_back(
                {(forward ? up : down)->grab(),
                 QRectF(down->mapTo(this, QPoint(0, 0)), QSizeF(down->size())),
                 QRectF(up->mapTo(this, QPoint(0, 0)), QSizeF(up->size()))});
            break;
        }
    }
    m_layer->lowerPicture = grabPageWithoutHeroes(lower, lowerFlying);
    m_layer->upperPicture = grabPageWithoutHeroes(upper, upperFlying);
    m_layer->lowerShape = lowerShape;
    m_layer->upperShape = upperShape;
    m_layer->lowerMoves = upperShape != TransitionShape::takeover;
    m_layer->progress = forward ? 0.0 : 1.0;
    m_layer->setGeometry(rect());
    m_layer->show();
    showOnly(top);
    m_animation->setStartValue(forward ? 0.0 : 1.0);
    m_animation->setEndValue(forward ? 1.0 : 0.0);
    AppMotion::start(*m_animation, forward ? AppPageTransitionsBuilder::forwardDuration
                                           : AppPageTransitionsBuilder::popDuration);
}

bool PageNavigator::isClosed(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kClosedPage).toBool())
            return true;
    return false;
}

} // namespace orva::ui
