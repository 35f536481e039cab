#pragma once
// One snack bar at a time per window, floating above the bottom edge. A new bar waits for
// the current one to leave; hideCurrent() makes it leave now. A bar that is not persistent
// leaves by itself after four seconds.

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "ui/text/text_layout.h"

#include <chrono>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace orva::ui {

struct AppTheme;

struct SnackBarState {
    QRectF bar; // in window coordinates
    TextBox text;
    QPointF textOrigin; // in bar coordinates
    std::optional<TextBox> action;
    QRectF actionRect; // in bar coordinates, the whole tappable part
    QPointF actionOrigin;
    QColor background;
    qreal radius = 12;
};

// `actionLabel` empty: no action.
SnackBarState layoutSnackBar(const QSizeF& window, const QString& text,
                             Qt::LayoutDirection direction, int bottomInset, const AppTheme& theme,
                             const QString& actionLabel = {});
// Paints at the bar's own origin.
void paintSnackBar(QPainter& painter, const SnackBarState& state);

class SnackBarHost : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds displayDuration{4000};

    // The host of the window of `widget`, created on first use.
    static SnackBarHost* of(QWidget* widget);
    // The host of the window of `widget` when one was created; null otherwise.
    static SnackBarHost* existing(const QWidget* widget);

    // An action's press runs `onAction` and hides the bar.
    void show(const QString& text, bool persistent = false, QString actionLabel = {},
              std::function<void()> onAction = {});
    void hideCurrent();
    // The text on screen (also while it enters or leaves); empty when none.
    QString currentText() const;
    int queued() const { return static_cast<int>(m_queue.size()); }

Q_SIGNALS:
    void shown(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    explicit SnackBarHost(QWidget* window);
    struct Bar {
        QString text;
        bool persistent = false;
        QString actionLabel;
        std::function<void()> onAction;
    };
    void showNext();
    void relayout();
    void leave();
    void runAction(); // the action of the bar shown, which then leaves

    QList<Bar> m_queue;
    std::optional<Bar> m_current;
    bool m_leaving = false;
    SnackBarState m_state;
    QVariantAnimation* m_fade;
    QVariantAnimation* m_hold;
    qreal m_opacity = 0;
};

} // namespace orva::ui
