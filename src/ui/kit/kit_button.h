#pragma once
// The painted button of the kit, in the looks of the theme (primary, filled, outlined, text):
// a label on one line, an optional icon after it, and a busy state that shows only a spinner
// and cannot be pressed (a focused button keeps the focus through it). Under keyboard focus a
// ring runs along its edge and the body steps in.

#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/theme_controls.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace orva::ui {

struct AppTheme;
class SpinnerClock;

enum class ButtonKind { primary, filled, outlined, text };

struct ButtonContent {
    QString label;
    std::optional<MaterialIcon> icon;
    bool busy = false;
};

struct ButtonState {
    QRectF bounds;
    QRectF body; // the bounds, or inside the focus ring
    QColor background, foreground, overlay;
    std::optional<BorderSide> border;
    qreal radius = 12;          // of the body
    std::optional<QRectF> ring; // shown under keyboard focus, rounded as the button
    qreal ringRadius = 12;
    BorderSide ringSide;
    TextBox label;
    QPointF labelOrigin;
    std::optional<QRectF> iconRect;
    std::optional<MaterialIcon> icon;
    bool mirrorIcon = false; // a directional icon in a right-to-left layout
    std::optional<QRectF> spinnerRect;
    QColor spinnerColor;
};

// The theme's look of a kind.
ButtonLook buttonLookOf(ButtonKind kind, const AppTheme& theme);
// The preferred size of a button with this content.
QSizeF buttonSizeFor(const ButtonLook& look, ButtonKind kind, const ButtonContent& content);
ButtonState layoutButton(const QSizeF& size, const ButtonLook& look, ButtonKind kind,
                         const ButtonContent& content, bool enabled, bool pressed, bool focusRing,
                         Qt::LayoutDirection direction, const AppTheme& theme);
void paintButton(QPainter& painter, const ButtonState& state, qreal spinnerPhase);

class KitButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit KitButton(ButtonKind kind, QWidget* parent = nullptr);

    ButtonKind kind() const { return m_kind; }
    // A look of its own instead of the theme's (dialog buttons): fixed, or read from the theme
    // of the moment.
    void setLook(std::optional<ButtonLook> look);
    void setLook(std::function<ButtonLook(const AppTheme&)> lookOf);
    void setContent(ButtonContent content);
    const ButtonContent& content() const { return m_content; }
    // A literal label; it ends a key set before.
    void setLabel(const QString& label);
    // A label re-read on every language change.
    void setLabel(LiveText label);
    void setBusy(bool busy);
    bool isBusy() const { return m_content.busy; }
    // Pressable when it has an action and is not busy.
    void setHasAction(bool hasAction);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    ButtonState state() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    ButtonLook look() const;
    void refresh();
    // The label and the spoken name, without touching whether it can be pressed.
    void refreshTexts();

    ButtonKind m_kind;
    std::optional<ButtonLook> m_look;
    std::function<ButtonLook(const AppTheme&)> m_lookOf;
    LiveText m_liveLabel;
    ButtonContent m_content;
    bool m_hasAction = true;
    bool m_holdFocus = false;
    SpinnerClock* m_spinner;
};

} // namespace orva::ui
