#include "ui/navigation/back_keys.h"

#include "ui/navigation/page_navigator.h"
#include "ui/widgets/modal_route.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>

namespace orva::ui {

namespace {

bool dismissTopRoute(QWidget* window) {
    const QList<ModalRoute*> open = ModalRoute::routesOf(window);
    if (open.isEmpty())
        return false;
    // A route that may not be dismissed keeps the request from the page beneath.
    open.last()->dismiss();
    return true;
}

// The shown navigator directly inside `scope` (inside no other navigator below `owner`).
PageNavigator* shownNavigatorIn(QWidget* scope, const PageNavigator* owner) {
    if (!scope)
        return nullptr;
    const auto navigators = scope->findChildren<PageNavigator*>();
    for (PageNavigator* navigator : navigators) {
        if (navigator->isVisible() && PageNavigator::of(navigator->parentWidget()) == owner)
            return navigator;
    }
    return nullptr;
}

PageNavigator* outermostNavigator(QWidget* window) {
    if (auto* navigator = qobject_cast<PageNavigator*>(window))
        return navigator;
    return shownNavigatorIn(window, nullptr);
}

// The navigator whose top page is in front: inside the outermost one, the shown navigator of
// its top page (a tab's), and so on.
PageNavigator* frontNavigator(QWidget* window) {
    PageNavigator* front = outermostNavigator(window);
    while (front) {
        PageNavigator* inner = shownNavigatorIn(front->topPage(), front);
        if (!inner)
            break;
        front = inner;
    }
    return front;
}

class BackKeys : public QObject {
public:
    explicit BackKeys(QWidget* owner)
        : QObject(owner)
        , m_owner(owner) {
        auto* back = new QShortcut(QKeySequence::Back, owner);
        back->setContext(Qt::WindowShortcut);
        connect(back, &QShortcut::activated, this, [this] { systemBack(m_owner); });
        // The mouse's button may land on any widget of the window, which may take the press.
        qApp->installEventFilter(this);
    }
    ~BackKeys() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_owner->window())
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::BackButton)
                return false;
            systemBack(m_owner);
            return true;
        }
        // A key reaches the window itself only when no control on its way took it.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (widget != widget->window() || key->key() != Qt::Key_Escape ||
            key->modifiers() != Qt::NoModifier)
            return false;
        escapeBack(m_owner);
        return true;
    }

private:
    QWidget* m_owner;
};

} // namespace

void systemBack(QWidget* widget) {
    QWidget* window = widget->window();
    if (dismissTopRoute(window))
        return;
    if (PageNavigator* root = outermostNavigator(window); root && root->maybePop())
        return;
    window->close();
}

void escapeBack(QWidget* widget) {
    QWidget* window = widget->window();
    if (dismissTopRoute(window))
        return;
    if (PageNavigator* front = frontNavigator(window))
        front->maybePop();
}

void installBackKeys(QWidget* owner) {
    new BackKeys(owner);
}

} // namespace orva::ui
