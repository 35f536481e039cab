#pragma once
// A stack of pages shown one at a time, with the page transitions drawn over it on Qt's
// animation clock. The root application holds one (the root navigator, also for full-screen
// pages) and the shell one per tab; a key names whichever navigator of that role is live.

#include "core/async/shared_future.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/page_transitions.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <array>
#include <vector>

class QVariantAnimation;

namespace orva::ui {

class PageNavigator;
class PageTransitionLayer;

class NavigatorKey {
public:
    explicit NavigatorKey(QString label)
        : m_label(std::move(label)) {}
    NavigatorKey(const NavigatorKey&) = delete;
    NavigatorKey& operator=(const NavigatorKey&) = delete;

    const QString& label() const { return m_label; }
    // The live navigator with this key, if any.
    PageNavigator* navigator() const;

private:
    friend class PageNavigator;
    QString m_label;
    QPointer<QWidget> m_navigator;
};

// Process-wide: "root", and "tab-home", "tab-library", "tab-more" in tab order.
NavigatorKey& rootNavigatorKey();
NavigatorKey& tabNavigatorKey(AppTab tab);
std::array<NavigatorKey*, kAppTabCount> tabNavigatorKeys();

// A page, or a view on a page, that may refuse a back action (maybePop), also on a first
// page; pop() still removes the page.
class PopGuard {
public:
    virtual ~PopGuard() = default;
    virtual bool allowsPop() const = 0;
    // A back action was refused: the page handles it itself (a step back inside the page).
    virtual void popRefused() {}
};

// Tags a widget as a shared element: the same tag on the lower and the upper page of one
// navigator makes it fly between their rectangles while the upper page comes or goes.
void setHeroTag(QWidget* widget, const QString& tag);
QString heroTagOf(const QWidget* widget);

class PageNavigator : public QWidget {
    Q_OBJECT
public:
    // Builds `first` at once; it stays at the bottom. `key` (may be null) names this
    // navigator while it lives.
    PageNavigator(ScreenContext& context, NavigatorKey* key, AppPage first,
                  QWidget* parent = nullptr);
    ~PageNavigator() override;

    // Builds the page and shows it on top. The future gives the value the page is popped
    // with, or none when it goes otherwise.
    core::SharedFuture<QVariant> push(AppPage page);
    // Puts the page in place of the top one, whose future gives none.
    core::SharedFuture<QVariant> replaceTop(AppPage page);
    bool canPop() const { return m_routes.size() > 1; }
    // Pops the top page with `result`, unless it is the first.
    void pop(const QVariant& result = {});
    // A back action: true when the top page was popped or a guard on it refused (and handled
    // the request), false at the first page when nothing refused.
    bool maybePop(const QVariant& result = {});
    void popToFirst();

    int depth() const { return static_cast<int>(m_routes.size()); }
    QStringList routeNames() const;
    QWidget* topPage() const;
    bool isTransitioning() const;
    // The shared elements in flight now, in this navigator's coordinates.
    QList<QRectF> heroFlights() const;
    ScreenContext& context() const { return m_context; }

    // The navigator `widget` lives in: itself, or its nearest ancestor navigator.
    static PageNavigator* of(const QWidget* widget);
    // Whether `widget` sits on a page that has left its navigator (popped or replaced): such a
    // page lingers until its deletion runs, but shows no more answers.
    static bool isClosed(const QWidget* widget);
    // The keyboard's place once `page` is on top: `opener` when it can take it, else the
    // first control of the page (of the page shown by a navigator inside it), else the page,
    // which hands it on to its first control once that comes.
    static void focusPage(QWidget* page, QWidget* opener = nullptr);

Q_SIGNALS:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Route {
        QString name;
        QPointer<QWidget> widget;
        core::SharedPromise<QVariant> done;
        TransitionShape shape = TransitionShape::deeper;
        // The control on the page below that had the focus when this one came.
        QPointer<QWidget> opener;
    };
    Route makeRoute(AppPage page);
    // A shown guard on the top page, not on a navigator inside it, that refuses to go.
    PopGuard* refusingGuard() const;
    void finishTransition();
    // `lower` stays, `upper` comes in (forward) or goes (backward).
    void animate(QWidget* lower, TransitionShape lowerShape, QWidget* upper,
                 TransitionShape upperShape, bool forward);
    void showOnly(QWidget* page);
    // The page's controls in the order they are shown, behind the window's controls that come
    // before this navigator.
    void orderPageTabs(QWidget* page);
    // A page that rebuilds (its content arriving, a list changing) takes the keyboard back
    // when the control that had it goes and Qt hands it to a control outside the page.
    void followFocus(QWidget* now);
    void recoverFocus(QWidget* page);

    ScreenContext& m_context;
    NavigatorKey* m_key;
    std::vector<Route> m_routes;
    PageTransitionLayer* m_layer = nullptr;
    QVariantAnimation* m_animation = nullptr;
    // The last control of the top page that had the keyboard, and that page.
    QPointer<QWidget> m_pageFocus, m_pageFocusPage;
};

} // namespace orva::ui
