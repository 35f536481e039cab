#pragma once
// The notifications sheet: the pupil's notifications page by page in the service's order,
// the next page read as the list nears its end, read marks, and the target a notification
// points to, opened once the sheet has closed.

#include "core/async/lifetime.h"
#include "models/notification.h"
#include "providers/notifications_notifier.h"
#include "state/async_value.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

class QHBoxLayout;

namespace orva::ui {
struct ScreenContext;
class KitButton;
class KitText;
class SpinnerClock;
} // namespace orva::ui

namespace orva::features::notifications {

struct NotificationLook {
    QString hue;
    QString glyph; // empty: the alarm clock of a reminder
};

// One notification: its icon in a washed circle, title, body and age; unread ones on the soft
// brand ground with a red dot at the end. One button for screen readers.
class NotificationTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int minHeight = 72;
    NotificationTile(const models::AppNotification& notification, const QDateTime& now,
                     std::function<void()> onTap, QWidget* parent = nullptr);
    static NotificationLook lookOf(const QString& type);
    static QString labelOf(const models::AppNotification& notification, const QDateTime& now);
    const models::AppNotification& notification() const { return m_item; }
    // The read mark changed in the list.
    void setRead(bool read);
    bool isUnread() const { return !m_item.isRead; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tap();
    models::AppNotification m_item;
    QDateTime m_now;
    std::function<void()> m_onTap;
};

// The row after the tiles: a spinner while the next page loads, or the failure with a retry.
class NotificationsFooter : public QWidget {
    Q_OBJECT
public:
    NotificationsFooter(bool loading, std::function<void()> onRetry, QWidget* parent = nullptr);
    bool isLoading() const { return m_loading; }
    ui::KitButton* retryButton() const { return m_retry; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_loading;
    ui::SpinnerClock* m_spinner = nullptr;
    ui::KitButton* m_retry = nullptr;
};

class NotificationsSheet : public QWidget {
    Q_OBJECT
public:
    // Within this distance of the list's end the next page is read.
    static constexpr int loadMoreExtent = 300;

    explicit NotificationsSheet(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~NotificationsSheet() override;

    ui::KitButton* readAllButton() const { return m_readAll; }
    QScrollArea* list() const { return m_scroll; }
    QList<NotificationTile*> tiles() const { return m_tiles; }
    // Null without one.
    NotificationsFooter* footer() const { return m_footer; }
    // The state view in front: "skeleton", "error", "empty" or "list".
    QString shownState() const;

    // Reads the next page when the list is within 300 px of its end.
    void maybeLoadMore();
    void open(const models::AppNotification& notification);
    void markAll();

    bool hasHeightForWidth() const override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void render(const state::AsyncValue<providers::NotificationsState>& value);
    void present(const state::AsyncValue<providers::NotificationsState>& value);
    void renderList(const providers::NotificationsState& state);
    void finishOpen(models::AppLink link);
    void placeHeading();

    ui::ScreenContext& m_context;
    QHBoxLayout* m_heading = nullptr;
    state::AsyncValue<providers::NotificationsState> m_value =
        state::AsyncValue<providers::NotificationsState>::loading();
    std::optional<providers::NotificationsState> m_state;
    ui::KitButton* m_readAll;
    QStackedLayout* m_stack;
    QWidget* m_skeleton;
    QWidget* m_error = nullptr;
    QWidget* m_empty;
    QScrollArea* m_scroll;
    QVBoxLayout* m_rows;
    QList<NotificationTile*> m_tiles;
    NotificationsFooter* m_footer = nullptr;
    QDateTime m_now;
    bool m_opening = false;
    core::Lifetime m_lifetime;
};

// Opens the sheet over `from`; once it has closed, and while `from` is still shown, the
// unread count is read again.
QCoro::Task<void> showNotificationsSheet(ui::ScreenContext& context, QWidget* from);

} // namespace orva::features::notifications
