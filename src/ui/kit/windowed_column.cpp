/*
 * Stacks a long list of entries vertically while keeping widgets only for those near the visible
 * part of the enclosing scroll area. Changes to the list, the focus or the view lead to arrange,
 * mostly through one queued call; it walks the entries from top to bottom, builds those in reach,
 * releases those out of it and sets geometry. Entries without a widget take their last measured
 * height, or that of the last measured entry of their kind, so the total stays close to the true
 * one. The focused entry and its focusable neighbours stay built so that tabbing can go on.
 */
#include "ui/kit/windowed_column.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <climits>

namespace orva::ui {

namespace {

// The widget itself comes first if it takes tab focus, then its descendants in object-tree order,
// which is not necessarily the present focus chain. Null gives an empty list.
QList<QWidget*> focusablesOf(QWidget* widget) {
    QList<QWidget*> out;
    if (!widget)
        return out;
    if (widget->focusPolicy() & Qt::TabFocus)
        out << widget;
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (child->focusPolicy() & Qt::TabFocus)
            out << child;
    return out;
}

} // namespace

WindowedColumn::WindowedColumn(QWidget* parent)
    : QWidget(parent) {
    // The focused entry and its neighbours stay built: looked at once the focus has settled.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if ((old && isAncestorOf(old)) || (now && isAncestorOf(now)))
                scheduleArrange();
        });
}

// The rows go after this body has run, and a focused row's going tells of a focus change: the
// watch must not reach a column that is no longer one.
WindowedColumn::~WindowedColumn() {
    disconnect(m_focusWatch);
}

void WindowedColumn::setSpacing(int spacing) {
    m_spacing = spacing;
    scheduleArrange();
}

int WindowedColumn::indexOf(const QString& id) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].entry.id == id)
            return int(i);
    return -1;
}

// Null has two meanings: the index is out of range, or the entry has no widget at the moment.
// Callers must expect the second for entries scrolled away.
QWidget* WindowedColumn::widgetAt(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    return m_entries[size_t(index)].widget;
}

// The index runs from 0 to the number of entries, the latter appending. No widget is made here;
// the queued arrange decides whether the entry is in reach.
void WindowedColumn::insert(int index, Entry entry) {
    Slot slot;
    slot.entry = std::move(entry);
    m_entries.insert(m_entries.begin() + index, std::move(slot));
    scheduleArrange();
}

// The widget is deleted at once, unlike in release, so this must not be called from inside that
// widget's own event handling. An entry that is not built deletes a null pointer, which does
// nothing.
void WindowedColumn::remove(int index) {
    delete m_entries[size_t(index)].widget.data();
    m_entries.erase(m_entries.begin() + index);
    scheduleArrange();
}

// `to` is the position after the entry has been taken out: moving 0 to 2 in A B C D gives B C A D.
// A built widget moves along and is only restacked and put back into the tab order.
void WindowedColumn::move(int from, int to) {
    if (from == to)
        return;
    Slot slot = std::move(m_entries[size_t(from)]);
    m_entries.erase(m_entries.begin() + from);
    m_entries.insert(m_entries.begin() + to, std::move(slot));
    if (m_entries[size_t(to)].widget)
        place(size_t(to));
    scheduleArrange();
}

// The width is ignored: the answer is the total of the last arrange, which runs again on each
// resize.
int WindowedColumn::heightForWidth(int) const {
    return m_total;
}

QSize WindowedColumn::sizeHint() const {
    return {0, m_total};
}

QSize WindowedColumn::minimumSizeHint() const {
    return {0, m_total};
}

bool WindowedColumn::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A built entry's measures changed.
        for (Slot& slot : m_entries)
            if (slot.widget)
                slot.height = -1;
        arrange();
        break;
    case QEvent::LanguageChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Every height measured so far may be another now.
        for (Slot& slot : m_entries)
            slot.height = -1;
        // The guesses were measured under the old font or texts, so they go with the heights.
        m_guesses.clear();
        scheduleArrange();
        break;
    case QEvent::ParentChange:
        if (m_area)
            disconnect(m_area->verticalScrollBar(), nullptr, this, nullptr);
        // The scroll area is looked up anew under the new parent. The old bar's connections are
        // cut first, or it would go on arranging this column.
        m_area = nullptr;
        scheduleArrange();
        break;
    case QEvent::Show:
        // A new height told while out of sight reached no one: the parent only listens when
        // shown.
        updateGeometry();
        scheduleArrange();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void WindowedColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

// Many calls before the event loop runs end in one arrange. The flag is cleared before arranging,
// so a request made during the pass queues another instead of being lost.
void WindowedColumn::scheduleArrange() {
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            arrange();
        },
        Qt::QueuedConnection);
}

QScrollArea* WindowedColumn::area() {
    if (m_area)
        return m_area;
    // Takes the nearest scroll area whose content holds this column. Keeping it in m_area also
    // keeps the connections below from being made twice; if none is found, the next call searches
    // again.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        m_area = area;
        // Built as the view moves, before it is painted.
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &WindowedColumn::arrange);
        // The view's height changed.
        connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                &WindowedColumn::scheduleArrange);
        break;
    }
    return m_area;
}

// The range of y, in the column's own coordinates, in which entries should be built. With the
// column scrolled up by 300 in a view 600 high, that is 0 to 1200. Without a scroll area the range
// takes in everything; the limits are halved to leave room for arithmetic without overflow.
std::pair<int, int> WindowedColumn::reach() {
    QScrollArea* scroll = area();
    if (!scroll)
        return {INT_MIN / 2, INT_MAX / 2};
    QWidget* view = scroll->viewport();
    const int top = -mapTo(view, QPoint(0, 0)).y();
    // Half a view more on either side: a scroll step shows what is already built.
    const int ahead = view->height() / 2;
    return {top - ahead, top + view->height() + ahead};
}

int WindowedColumn::guessOf(int kind) const {
    for (const auto& [k, height] : m_guesses)
        if (k == kind)
            return height;
    return 0;
}

int WindowedColumn::measure(QWidget* widget) const {
    // Applies the style first, as it can change the font and margins that the height depends on.
    widget->ensurePolished();
    return widget->hasHeightForWidth() ? widget->heightForWidth(width())
                                       : widget->sizeHint().height();
}

// The factory gets the column as parent. The height is marked unknown so that arrange measures the
// new widget, even if an earlier one for this entry had been measured. A null result leaves the
// entry unbuilt.
void WindowedColumn::build(size_t index) {
    Slot& slot = m_entries[index];
    QWidget* widget = slot.entry.build(this);
    slot.widget = widget;
    slot.height = -1;
    slot.shown = false;
    if (widget)
        place(index);
}

// The slot keeps its measured height, so the entries below stay where they are. The pointer is
// cleared first, so the slot no longer leads to a widget that is about to go.
void WindowedColumn::release(size_t index) {
    Slot& slot = m_entries[index];
    QWidget* widget = slot.widget;
    slot.widget = nullptr;
    slot.shown = false;
    // Later: the widget may be the one whose event moved the view.
    widget->hide();
    widget->deleteLater();
}

// Climbs to the direct child of the column and looks for its slot. Gives -1 when the widget is
// null, outside the column or the column itself.
int WindowedColumn::entryHolding(QWidget* widget) const {
    while (widget && widget->parentWidget() != this)
        widget = widget->parentWidget();
    if (!widget)
        return -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].widget == widget)
            return int(i);
    return -1;
}

QWidget* WindowedColumn::firstFocusable(size_t index) const {
    const QList<QWidget*> all = focusablesOf(m_entries[index].widget);
    return all.isEmpty() ? nullptr : all.first();
}

QWidget* WindowedColumn::lastFocusable(size_t index) const {
    const QList<QWidget*> all = focusablesOf(m_entries[index].widget);
    return all.isEmpty() ? nullptr : all.last();
}

// Entries are built in the order they are scrolled to, so a new widget would come last both in
// stacking and in tab order. This puts it under the next built entry and links its focusable
// widgets in after those of the nearest earlier one.
void WindowedColumn::place(size_t index) {
    QWidget* widget = m_entries[index].widget;
    for (size_t j = index + 1; j < m_entries.size(); ++j)
        if (QWidget* next = m_entries[j].widget) {
            widget->stackUnder(next);
            break;
        }
    const QList<QWidget*> mine = focusablesOf(widget);
    if (mine.isEmpty())
        return;
    QWidget* before = nullptr;
    for (size_t j = index; j-- > 0 && !before;)
        before = lastFocusable(j);
    if (!before) {
        // The first one built: after whatever takes the focus before the next one.
        for (size_t j = index + 1; j < m_entries.size() && !before; ++j) {
            QWidget* next = firstFocusable(j);
            if (!next)
                continue;
            QWidget* w = next->previousInFocusChain();
            // Walks back past this entry's own widgets, which are already somewhere in the chain,
            // and past those that tab skips. Coming round to `next` means nothing else takes the
            // focus, so there is nothing to link to.
            while (w != next && (mine.contains(w) || !(w->focusPolicy() & Qt::TabFocus)))
                w = w->previousInFocusChain();
            if (w == next)
                return;
            before = w;
        }
    }
    if (!before)
        return;
    // Each widget becomes the predecessor of the following one, which keeps their order within the
    // entry.
    for (QWidget* w : mine) {
        QWidget::setTabOrder(before, w);
        before = w;
    }
}

void WindowedColumn::arrange() {
    // Building, showing or resizing a child can lead back here; a nested pass would work on slots
    // this one is halfway through.
    if (m_arranging)
        return;
    m_arranging = true;
    const int w = width();
    if (w != m_measuredWidth) {
        // Text may wrap differently at another width, so measured heights no longer hold. The
        // guesses stay as estimates until an entry of their kind is measured again.
        for (Slot& slot : m_entries)
            slot.height = -1;
        m_measuredWidth = w;
    }
    const size_t n = m_entries.size();
    std::vector<char> keep(n, 0);
    // The focused entry and the nearest entries with something to focus on either side.
    if (const int focus = entryHolding(QApplication::focusWidget()); focus >= 0) {
        keep[size_t(focus)] = 1;
        for (const int step : {-1, 1})
            for (int j = focus + step; j >= 0 && j < int(n); j += step) {
                if (!m_entries[size_t(j)].entry.build)
                    continue;
                keep[size_t(j)] = 1;
                if (!m_entries[size_t(j)].widget)
                    build(size_t(j));
                // Goes on past entries with nothing to focus, so tab always finds a built target
                // in that direction if there is one.
                if (firstFocusable(size_t(j)))
                    break;
            }
    }
    const auto [lo, hi] = reach();
    int y = 0;
    bool first = true;
    for (size_t i = 0; i < n; ++i) {
        Slot& slot = m_entries[i];
        if (!slot.entry.build) {
            // A blank adds its fixed height and no spacing of its own. With spacing 8, rows of 40,
            // 40, a blank of 10 and another row start at 0, 48 and 106.
            y += slot.entry.blank;
            continue;
        }
        // Hidden on purpose (a row swiped away): no room, as in a box layout.
        if (slot.widget && slot.shown && slot.widget->isHidden())
            continue;
        const int top = first ? y : y + m_spacing;
        int h = slot.height >= 0 ? slot.height : guessOf(slot.entry.kind);
        // An entry of a kind not measured yet has height 0 and would fail the first test when it
        // sits exactly at `lo`; the second lets it in. Once it is measured below, later entries of
        // its kind use that height in the same pass.
        const bool inReach = top < hi && (top + h > lo || (h == 0 && top >= lo));
        if (!slot.widget && inReach)
            build(i);
        if (!slot.widget) {
            y = top + h;
            first = false;
            continue;
        }
        if (!inReach && !keep[i]) {
            release(i);
            // Moves on by the known or guessed height, so dropping the widget does not shift the
            // rest.
            y = top + h;
            first = false;
            continue;
        }
        if (slot.height < 0) {
            slot.height = measure(slot.widget);
            h = slot.height;
            bool known = false;
            for (auto& [kind, height] : m_guesses)
                if (kind == slot.entry.kind) {
                    height = h;
                    known = true;
                }
            if (!known)
                m_guesses.emplace_back(slot.entry.kind, h);
        }
        const QRect at(0, top, w, h);
        if (slot.widget->geometry() != at)
            slot.widget->setGeometry(at);
        if (!slot.shown) {
            // From here on a hidden widget means that someone else hid it, which the test above
            // relies on to give it no room.
            slot.shown = true;
            slot.widget->show();
        }
        y = top + h;
        first = false;
    }
    // The parent is told only of a real change; telling it on each pass could set off layout after
    // layout.
    if (y != m_total) {
        m_total = y;
        updateGeometry();
    }
    m_arranging = false;
}

} // namespace orva::ui
