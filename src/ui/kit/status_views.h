#pragma once
// The centred status views of a page: the error view with its one button, the empty-list
// view, and the scrollable centring they share.

#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QScrollArea>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace orva::ui {

struct AppTheme;
class KitButton;

// Icon (in an optional disc), title and message, centred in a column.
struct StatusColumnOptions {
    MaterialIcon icon;
    qreal iconSize = 56;
    QColor iconColor;
    std::optional<qreal> discSize;
    QColor discColor;
    QString title;
    TextStyle titleStyle;
    QString message; // empty: none
    TextStyle messageStyle;
    qreal gapAfterIcon = 16, gapBeforeMessage = 8;
};

struct StatusColumnState {
    QRectF icon;
    std::optional<QRectF> disc;
    TextBox title, message;
    QPointF titleOrigin, messageOrigin;
    qreal height = 0;
};

StatusColumnState layoutStatusColumn(qreal width, const StatusColumnOptions& options,
                                     Qt::LayoutDirection direction);
void paintStatusColumn(QPainter& painter, const StatusColumnOptions& options,
                       const StatusColumnState& state);

// What the error view shows for an error.
struct ErrorStateModel {
    MaterialIcon icon;
    QString message;
    QString buttonLabel;
    bool goesBack = false;     // the button closes the page instead of retrying
    bool buttonEnabled = true; // a retry without a retry action is disabled
};

ErrorStateModel errorStateOf(const std::exception_ptr& error, bool canGoBack, bool hasRetry);

// Centres its child with a 24 px inset in a vertical scroll view at least as tall as itself.
class CenteredScrollable : public QScrollArea {
    Q_OBJECT
public:
    explicit CenteredScrollable(QWidget* child, QWidget* parent = nullptr);
    // As QScrollArea's, from the child's hint of the moment (QScrollArea keeps the first).
    QSize sizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;
};

class ErrorStateView : public QWidget {
    Q_OBJECT
public:
    ErrorStateView(std::exception_ptr error, std::function<void()> onRetry,
                   QWidget* parent = nullptr);
    const ErrorStateModel& model() const { return m_model; }
    KitButton* button() const { return m_button; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshModel(const QWidget* from);
    void applyModel();

    std::exception_ptr m_error;
    std::function<void()> m_onRetry;
    ErrorStateModel m_model;
    QWidget* m_column;
    KitButton* m_button;
    bool m_announced = false;
};

struct EmptyStateOptions {
    // Re-read on every language change.
    LiveText title;
    LiveText message;
    MaterialIcon icon;
    std::optional<AppHue> hue; // none: blue
    LiveText actionLabel;
    std::function<void()> onAction;
};

class EmptyState : public QWidget {
    Q_OBJECT
public:
    explicit EmptyState(EmptyStateOptions options, QWidget* parent = nullptr);
    KitButton* button() const { return m_button; }
    const EmptyStateOptions& options() const { return m_options; }

private:
    EmptyStateOptions m_options;
    KitButton* m_button = nullptr;
};

} // namespace orva::ui
