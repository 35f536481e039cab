#pragma once
// A list that pops up over its button (a menu, the entries of a drop-down), drawn as a layer
// inside the button's window: a child of the top-level window raised over its content. A
// separate pop-up window shows as a black box on an X server without a compositor when it lies
// wholly over the program's window; a layer draws wherever the window draws.
//
// It opens under its button (above it when there is no room below), kept inside the window;
// the arrow keys, Home and End move through it, Enter, Space or a click chooses, and Escape, a
// press outside it, the focus leaving it or the window going inactive close it. It reads its
// texts and colours when it lays out and paints, and deletes itself once closed.

#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {

struct AppTheme;

struct PopupListEntry {
    LiveText label;
    std::optional<MaterialIcon> icon;
    std::function<QColor(const AppTheme&)> iconColor;
};

struct PopupListOptions {
    // As screen readers see it: a pop-up menu of menu items, or a list of list items.
    enum class Role { menu, list } role = Role::menu;
    // As wide as the button (a drop-down), else as wide as its longest entry.
    bool anchorWidth = false;
    // The entry marked when it opens; none: the first key press marks one.
    int current = -1;
};

// Where a pop-up of `size` opens for a button at `anchor` in a window at `window` (all in the
// same coordinates): under the button from its reading-order start edge, moved along so that it
// keeps `margin` from the window's sides, above the button when it would pass the window's
// bottom but fits there, and moved up into the window when it fits neither.
QPoint placePopup(const QRect& anchor, const QSize& size, const QRect& window,
                  Qt::LayoutDirection direction, int margin);

class PopupList : public QWidget {
    Q_OBJECT
public:
    // Opens over the window of `anchor`, in its reading direction.
    static PopupList* open(QWidget* anchor, QList<PopupListEntry> entries,
                           PopupListOptions options = {});
    ~PopupList() override;

    PopupListOptions::Role role() const { return m_options.role; }
    int count() const { return int(m_entries.size()); }
    QString text(int index) const;
    int current() const { return m_current; }
    void setCurrent(int index);
    // Where an entry lies, in the list's coordinates.
    QRect rowRect(int index) const;
    QWidget* anchor() const { return m_anchor.data(); }

    // Closes and reports the entry; the focus goes back to the button.
    void choose(int index);
    // Closes without a choice; `refocus` gives the focus back to the button.
    void dismiss(bool refocus = true);

    QSize sizeHint() const override;

Q_SIGNALS:
    // After it has closed.
    void chosen(int index);
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PopupList(QWidget* anchor, QList<PopupListEntry> entries, PopupListOptions options);
    void place();
    int rowAt(const QPoint& at) const;
    int contentHeight() const;
    void scrollTo(int index);
    void finish(bool refocus);
    bool inside(const QObject* object) const;

    QPointer<QWidget> m_anchor;
    QList<PopupListEntry> m_entries;
    PopupListOptions m_options;
    int m_current = -1;
    int m_scroll = 0;
    bool m_closing = false;
    QMetaObject::Connection m_focusWatch;
    QPointer<QWidget> m_focusTaker; // took the focus from the list, closing it
};

} // namespace orva::ui
