#pragma once
// The full-width row of menu and settings lists: an icon box, a title, an optional subtitle
// and a chevron, or a view of the caller's (a switch, a value) in the chevron's place. A row
// that does something takes Tab focus, answers Enter and Space, and rings its edge then.

#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/decoration.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace orva::ui {

struct AppTheme;
class InkRipple;

struct MenuTileInput {
    MaterialIcon icon;
    QString title;
    std::optional<QString> subtitle;
    bool ltrSubtitle = false;                 // an address or a version: left to right, not elided
    std::optional<MaterialIcon> trailingIcon; // none: the chevron
    bool destructive = false;                 // red, and no chevron
};

struct MenuTileState {
    QRectF row;  // without the gap below it
    QRectF body; // the row, or inside the focus ring
    qreal bodyRadius = 16;
    QColor surface;
    QColor outline;
    QColor accent;
    QRectF iconBox;
    QColor iconBoxFill;
    MaterialIcon icon;
    TextBox title;
    QPointF titleAt;
    std::optional<TextBox> subtitle;
    QPointF subtitleAt;
    std::optional<QRectF> chevronBox; // none: a trailing view or a destructive row
    MaterialIcon chevron;
    QColor chevronColor;
    std::optional<QRectF> trailingBox; // where the trailing view goes
    // The tap ripple, clipped to the row; radius 0: none.
    QPointF rippleAt;
    qreal rippleRadius = 0;
    QColor rippleColor;
    std::optional<QRectF> ring; // shown under keyboard focus
    BorderSide ringSide;
};

// `trailing`: the size of the trailing view, when there is one.
MenuTileState layoutMenuTile(qreal width, const MenuTileInput& input,
                             std::optional<QSizeF> trailing, bool focusRing,
                             Qt::LayoutDirection direction, const AppTheme& theme);
void paintMenuTile(QPainter& painter, const MenuTileState& state);

class MenuTile : public QWidget {
public:
    // In the live theme of its window.
    explicit MenuTile(MenuTileInput input, QWidget* parent = nullptr);
    // In a fixed theme (pictures of one theme); null: the live one.
    MenuTile(MenuTileInput input, std::shared_ptr<const AppTheme> theme, QWidget* parent = nullptr);
    ~MenuTile() override;
    // A new theme value (brightness, brand, fonts): repaints.
    void setTheme(std::shared_ptr<const AppTheme> theme);
    // New texts or icon (a language change, a new value shown).
    void setInput(MenuTileInput input);
    const MenuTileInput& input() const { return m_input; }

    // Replaces the chevron; the tile takes the view as its child.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_trailing; }
    // A row with an action is reached with Tab; none: it takes no focus.
    void setOnTap(std::function<void()> onTap);
    MenuTileState state() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    MenuTileState stateFor(int width) const;

    MenuTileInput m_input;
    // The fixed theme given, else the live one of the window.
    const AppTheme& theme() const;

    std::shared_ptr<const AppTheme> m_theme;
    QWidget* m_trailing = nullptr;
    std::function<void()> m_onTap;
    InkRipple* m_ink;
};

// Gives `tile` the input `make` builds, now and again on each language change (texts made of
// keys and the shown values).
void setLiveInput(MenuTile* tile, std::function<MenuTileInput()> make);

} // namespace orva::ui
