/*
 * Shows a list of entries as a child widget of the button's window and carries it from placing and
 * painting to choosing and deleting itself. Opening builds the widget, places and shows it and
 * takes the focus; from then on an event filter on the application and a watch on focus changes
 * look for reasons to close it. Choosing and dismissing both end in finish(), which m_closing lets
 * run once. Painting, hit testing, scrolling and the screen reader nodes share rowRect(), so
 * m_scroll moves them together.
 */
#include "ui/kit/popup_list.h"

#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/painted_item_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {

constexpr int kIcon = 20;
constexpr int kIconGap = AppSpacing::md;
constexpr int kRowPad = AppSpacing::lg;
constexpr int kEndPad = AppSpacing::snug; // above the first row and under the last
constexpr int kRow = AppSpacing::tapTarget;
constexpr int kMargin = AppSpacing::sm; // from the window's sides

PopupList* listOf(QWidget* w) {
    return qobject_cast<PopupList*>(w);
}

QAccessible::Role itemRole(const PopupList* list) {
    return list && list->role() == PopupListOptions::Role::list ? QAccessible::ListItem
                                                                : QAccessible::MenuItem;
}

// One entry: a node without an object of its own.
class PopupItemAccessible : public PaintedItemAccessible {
public:
    using PaintedItemAccessible::PaintedItemAccessible;

    // Name, state and actions go through this test, so a node with no list or with an index past
    // the end answers as empty or invalid.
    bool isValid() const override { return list() && index() < list()->count(); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? list()->text(index()) : QString();
    }
    QAccessible::Role role() const override { return itemRole(list()); }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        // The list widget itself holds the keyboard focus, so the marked row stands for the
        // focused, selected and active one.
        s.focused = s.selected = s.active = list()->current() == index();
        s.offscreen = !list()->rect().intersects(itemRect());
        return s;
    }
    QStringList actionNames() const override {
        return isValid() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid())
            list()->choose(index());
    }

protected:
    QRect itemRect() const override { return list()->rowRect(index()); }

private:
    PopupList* list() const { return listOf(owner()); }
};

class PopupListAccessible : public QAccessibleWidget {
public:
    explicit PopupListAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::PopupMenu) {}
    QAccessible::Role role() const override {
        return list()->role() == PopupListOptions::Role::list ? QAccessible::List
                                                              : QAccessible::PopupMenu;
    }
    int childCount() const override { return list()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= list()->count())
            return nullptr;
        return m_items.at(index, [&] { return new PopupItemAccessible(list(), index); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return m_items.indexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < list()->count(); ++i)
            if (list()->rowRect(i).contains(at))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return list()->current() >= 0 ? child(list()->current()) : nullptr;
    }

private:
    PopupList* list() const { return listOf(widget()); }
    mutable PaintedItemNodes m_items;
};

// Returning null for another class leaves that widget to the other factories Qt asks.
QAccessibleInterface* popupFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(PopupList::staticMetaObject.className()))
        return nullptr;
    auto* w = qobject_cast<PopupList*>(object);
    return w ? new PopupListAccessible(w) : nullptr;
}

void installPopupAccessibility() {
    // A local static is initialised once, so the factory is registered with the first list and not
    // again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(popupFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

QPoint placePopup(const QRect& anchor, const QSize& size, const QRect& window,
                  Qt::LayoutDirection direction, int margin) {
    // QRect::right() is the last pixel inside, hence the + 1. Right to left the right edges line
    // up: a button from 300 to 339 and a list 150 wide give 340 - 150 = 190.
    int x = direction == Qt::RightToLeft ? anchor.right() + 1 - size.width() : anchor.left();
    const int lowest = window.left() + margin;
    const int highest = window.right() + 1 - margin - size.width();
    // In a window 400 wide with margin 8, a list 150 wide may start between 8 and 242, so one
    // wanted at 300 moves to 242. A list too wide for both margins keeps the left one; std::clamp
    // must not get crossed bounds.
    x = highest < lowest ? lowest : std::clamp(x, lowest, highest);
    int y = anchor.bottom() + 1;
    const int bottom = window.bottom() + 1 - margin;
    // With a window 600 high and margin 8 the limit is 592: a list 120 high under a button at 460
    // to 499 would end at 620, so it goes above, to 340. If neither side has room it may cover the
    // button, and the top margin wins over the bottom one.
    if (y + size.height() > bottom) {
        if (anchor.top() - size.height() >= window.top() + margin)
            y = anchor.top() - size.height();
        else
            y = std::max(window.top() + margin, bottom - size.height());
    }
    return {x, y};
}

// The list is placed before it is shown, so it first appears where it belongs. It must then get
// the focus, as the keys and the focus watch depend on it.
PopupList* PopupList::open(QWidget* anchor, QList<PopupListEntry> entries,
                           PopupListOptions options) {
    auto* list = new PopupList(anchor, std::move(entries), options);
    list->place();
    list->show();
    list->raise();
    list->setFocus(Qt::PopupFocusReason);
    if (QAccessible::isActive()) {
        QAccessibleEvent start(list, QAccessible::PopupMenuStart);
        QAccessible::updateAccessibility(&start);
    }
    return list;
}

PopupList::PopupList(QWidget* anchor, QList<PopupListEntry> entries, PopupListOptions options)
    : QWidget(anchor->window())
    , m_anchor(anchor)
    , m_entries(std::move(entries))
    , m_options(options) {
    installPopupAccessibility();
    setObjectName(QStringLiteral("popup-list"));
    setLayoutDirection(anchor->layoutDirection());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_current = m_options.current >= 0 && m_options.current < count() ? m_options.current : -1;
    // The filter sits on the application because presses elsewhere, and moves of the window or the
    // button, are sent to objects other than the list.
    qApp->installEventFilter(this);
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // Reacts only when the focus leaves the list; its arrival in open() comes from outside
            // and passes. The new focus widget is noted before dismiss(), so that the filter can
            // recognise the press that moved it.
            if (inside(old) && !inside(now)) {
                m_focusTaker = now;
                dismiss(false);
            }
        });
}

PopupList::~PopupList() {
    qApp->removeEventFilter(this);
}

QString PopupList::text(int index) const {
    return index >= 0 && index < count() ? m_entries[index].label.resolve() : QString();
}

// An index out of range clears the mark. The early return keeps mouse moves within one row from
// repainting and announcing the same entry again.
void PopupList::setCurrent(int index) {
    index = index >= 0 && index < count() ? index : -1;
    if (index == m_current)
        return;
    m_current = index;
    scrollTo(index);
    update();
    if (index >= 0 && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

int PopupList::contentHeight() const {
    const int line = themeOf(this).controls.menu.border.width;
    return 2 * (kEndPad + line) + count() * kRow;
}

QRect PopupList::rowRect(int index) const {
    const int line = themeOf(this).controls.menu.border.width;
    return QRect(line, line + kEndPad + index * kRow - m_scroll, width() - 2 * line, kRow);
}

int PopupList::rowAt(const QPoint& at) const {
    for (int i = 0; i < count(); ++i)
        if (rowRect(i).contains(at))
            return i;
    return -1;
}

QSize PopupList::sizeHint() const {
    const AppTheme& theme = themeOf(this);
    int text = 0;
    bool icons = false;
    // The widest label decides, rounded up so that a fraction of a pixel does not cut it. A single
    // icon widens the whole list.
    for (const PopupListEntry& e : m_entries) {
        TextRequest r;
        r.text = e.label.resolve();
        r.style = theme.controls.menu.item;
        r.maxLines = 1;
        text = std::max(text, int(std::ceil(layoutText(r).size.width())));
        icons = icons || e.icon.has_value();
    }
    const int line = theme.controls.menu.border.width;
    int w = 2 * (line + kRowPad) + text + (icons ? kIcon + kIconGap : 0);
    if (m_options.anchorWidth && m_anchor)
        w = m_anchor->width();
    return {w, contentHeight()};
}

void PopupList::place() {
    QWidget* window = parentWidget();
    if (!window || !m_anchor)
        return;
    QSize size = sizeHint();
    size.setWidth(std::min(size.width(), window->width() - 2 * kMargin));
    size.setHeight(std::min(size.height(), window->height() - 2 * kMargin));
    const QRect anchor(m_anchor->mapTo(window, QPoint(0, 0)), m_anchor->size());
    setGeometry(QRect(placePopup(anchor, size, window->rect(), layoutDirection(), kMargin), size));
    // After a change of size the old scroll may reach too far: 500 of content in a height of 300
    // allows 200 at most. Only then is the marked row brought into view.
    m_scroll = std::clamp(m_scroll, 0, std::max(0, contentHeight() - height()));
    scrollTo(m_current);
}

void PopupList::scrollTo(int index) {
    if (index < 0 || height() <= 0)
        return;
    // Moves by the least that shows the whole row: at height 200 a row ending at pixel 209 scrolls
    // on by 209 + 1 - 200 = 10, and one starting at -10 scrolls back by 10.
    const QRect row = rowRect(index);
    if (row.top() < 0)
        m_scroll += row.top();
    else if (row.bottom() >= height())
        m_scroll += row.bottom() + 1 - height();
}

// Null counts as outside, so losing the focus to no widget at all closes the list too.
bool PopupList::inside(const QObject* object) const {
    for (auto* o = object; o; o = o->parent())
        if (o == this)
            return true;
    return false;
}

// closed() goes out from finish() before chosen(). The list still exists for the second signal
// because deleteLater() waits for the event loop.
void PopupList::choose(int index) {
    if (m_closing || index < 0 || index >= count())
        return;
    finish(true);
    Q_EMIT chosen(index);
}

void PopupList::dismiss(bool refocus) {
    if (!m_closing)
        finish(refocus);
}

void PopupList::finish(bool refocus) {
    // Set before anything else: the focus change and hide() below send events through the filter,
    // and a slot may call dismiss() again. The focus watch goes next, or giving the focus back
    // would look like the focus leaving.
    m_closing = true;
    disconnect(m_focusWatch);
    // The press that moved the focus away is seen within this event; after it nothing is.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_focusTaker = nullptr;
            qApp->removeEventFilter(this);
        },
        Qt::QueuedConnection);
    // Done before hide(), since hiding the focused widget makes Qt move the focus by itself. A
    // focus that is already elsewhere stays there.
    if (refocus && m_anchor && hasFocus())
        m_anchor->setFocus(Qt::PopupFocusReason);
    hide();
    if (QAccessible::isActive()) {
        QAccessibleEvent end(this, QAccessible::PopupMenuEnd);
        QAccessible::updateAccessibility(&end);
    }
    Q_EMIT closed();
    deleteLater();
}

bool PopupList::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Escape closes the list before the window's own shortcut sees it.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver Escape as an ordinary key press, which
        // keyPressEvent() turns into a dismiss.
        if (key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::LanguageChange:
    case QEvent::StyleChange:
        place();
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool PopupList::eventFilter(QObject* watched, QEvent* event) {
    if (m_closing) {
        // A press on another control gives it the focus before anyone sees the press, and
        // the focus leaving closed the list: that press still only closes it.
        auto* w = qobject_cast<QWidget*>(watched);
        const bool press = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonDblClick;
        // m_focusTaker is set only when a focus change closed the list, so after another kind of
        // close nothing is swallowed here. The press may land on that widget, inside it, or on one
        // that passes its focus to it.
        return press && w && m_focusTaker && w->window() == parentWidget() &&
               (w == m_focusTaker || m_focusTaker->isAncestorOf(w) ||
                w->focusProxy() == m_focusTaker);
    }
    switch (event->type()) {
    // place() moves the list itself too, but events sent to the list match neither test, so this
    // does not loop.
    case QEvent::Resize:
    case QEvent::Move:
        // The window's layout moves the button after the window's own resize.
        if (watched == parentWidget() || watched == m_anchor)
            place();
        return false;
    case QEvent::WindowDeactivate:
        if (watched == parentWidget())
            dismiss(false);
        return false;
    // mapTo() in place() needs the button inside the list's window, so a button given another
    // parent closes the list, as a hidden one does.
    case QEvent::Hide:
    case QEvent::ParentChange:
        if (watched == m_anchor)
            dismiss(false);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::Wheel: {
        auto* w = qobject_cast<QWidget*>(watched);
        // Qt first sends a press to the QWindow, which is no widget; it passes here and is judged
        // once it reaches a widget.
        if (!w || inside(w))
            return false;
        // A press elsewhere in the window only closes the list: the page under it (or the
        // button, which would open it again) does not take it.
        const bool here = w->window() == parentWidget();
        // In the same window the focus returns to the button and the event is consumed. In another
        // window the list closes, but the event goes on to its target.
        dismiss(here);
        return here;
    }
    default:
        return false;
    }
}

void PopupList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = themeOf(this);
    const MenuLook& look = theme.controls.menu;
    // The pen is centred on the path, so an inset of half the border keeps the whole stroke inside
    // the widget. The radius shrinks by as much, so the outer corner keeps look.radius.
    const qreal half = look.border.width / 2.0;
    const QRectF card = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath path;
    path.addRoundedRect(card, look.radius - half, look.radius - half);
    p.fillPath(path, look.color);
    p.save();
    // Keeps the highlight and partly scrolled rows within the rounded corners; the border is drawn
    // last, over their edges.
    p.setClipPath(path);
    const QColor ink = look.item.color.value_or(theme.scheme.onSurface);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < count(); ++i) {
        const QRect row = rowRect(i);
        if (!row.intersects(rect()))
            continue;
        if (i == m_current)
            p.fillRect(row, theme.tokens->softFill);
        QRect box = row.adjusted(kRowPad, 0, -kRowPad, 0);
        const PopupListEntry& e = m_entries[i];
        if (e.icon) {
            // Centres the icon: in a row 48 high from 0, center().y() is 23, and 23 + 1 - 10
            // leaves 14 above and below.
            const QRectF icon(rtl ? box.right() + 1 - kIcon : box.left(),
                              row.center().y() + 1 - kIcon / 2.0, kIcon, kIcon);
            paintMaterialIcon(p, icon, *e.icon, e.iconColor ? e.iconColor(theme) : ink, kIcon);
            box.adjust(rtl ? 0 : kIcon + kIconGap, 0, rtl ? -(kIcon + kIconGap) : 0, 0);
        }
        const QString text = e.label.resolve();
        // A menu reads from the interface's start edge; a drop-down's entry (a formula, a
        // word) in its own direction.
        const bool textRtl =
            m_options.role == PopupListOptions::Role::list ? text.isRightToLeft() : rtl;
        TextRequest r;
        r.text = text;
        r.style = look.item.withColor(ink);
        r.maxWidth = std::max(1, box.width());
        r.maxLines = 1;
        r.direction = textRtl ? Qt::RightToLeft : Qt::LeftToRight;
        r.alignment = Qt::AlignLeading;
        const TextBox label = layoutText(r);
        const qreal x = textRtl ? box.right() + 1 - label.size.width() : box.left();
        paintText(p, label, QPointF(x, row.top() + (row.height() - label.size.height()) / 2));
    }
    p.restore();
    p.setPen(QPen(look.border.color, look.border.width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void PopupList::keyPressEvent(QKeyEvent* event) {
    // Moving the mark needs at least one entry; Up would otherwise ask for index -1. Escape still
    // closes an empty list.
    if (count() == 0 && event->key() != Qt::Key_Escape)
        return;
    switch (event->key()) {
    case Qt::Key_Down:
        // With nothing marked (-1) Down starts at the first entry and Up at the last. Both wrap:
        // with 3 entries Down goes from 2 to 0 and Up from 0 to 2.
        setCurrent(m_current < 0 || m_current + 1 >= count() ? 0 : m_current + 1);
        return;
    case Qt::Key_Up:
        setCurrent(m_current <= 0 ? count() - 1 : m_current - 1);
        return;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        setCurrent(0);
        return;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        setCurrent(count() - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        if (m_current >= 0)
            choose(m_current);
        return;
    case Qt::Key_Escape:
        dismiss(true);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Closes and lets the button take the key: the focus moves on from there.
        QPointer<QWidget> anchor = m_anchor;
        dismiss(true);
        // Slots on closed() run inside dismiss() and may delete the button, which turns this
        // guarded pointer null.
        if (anchor) {
            QKeyEvent again(event->type(), event->key(), event->modifiers());
            QCoreApplication::sendEvent(anchor, &again);
        }
        return;
    }
    default:
        event->accept(); // nothing under the list takes keys while it is open
    }
}

void PopupList::closeEvent(QCloseEvent*) {
    dismiss(false);
}

void PopupList::mousePressEvent(QMouseEvent* event) {
    event->accept(); // the window under it must not see it as a press outside
}

void PopupList::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        setCurrent(row);
}

void PopupList::leaveEvent(QEvent*) {
    update();
}

// The row under the release counts, wherever the press began; a release on the padding leaves the
// list open.
void PopupList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        choose(row);
}

void PopupList::wheelEvent(QWheelEvent* event) {
    const int most = std::max(0, contentHeight() - height());
    // A wheel notch is 120 and scrolls one row, towards the start for a positive delta. The mark
    // stays on its entry until the pointer moves or a key is pressed.
    m_scroll = std::clamp(m_scroll - event->angleDelta().y() / 120 * kRow, 0, most);
    update();
}

} // namespace orva::ui
