#pragma once
// The kit's borderless icon button: an icon from the theme's icon set in a 48 by 48 target,
// an accessible name that follows the language, and a focus ring under keyboard focus. A
// directional icon (arrow_back) points to the start edge, so it is mirrored right to left.

#include "ui/theme/app_icons.h"
#include "ui/theme/decoration.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace orva::ui {

struct AppTheme;
// A colour taken from the theme of the moment.
using ColorOf = std::function<QColor(const AppTheme&)>;

struct IconButtonState {
    QRectF iconBox;
    MaterialIcon icon;
    qreal iconSize = 24;
    QColor color;
    bool mirrored = false;
    std::optional<QRectF> ring; // shown under keyboard focus
    BorderSide ringSide;
};

IconButtonState layoutIconButton(const QSizeF& size, const MaterialIcon& icon, qreal iconSize,
                                 QColor color, bool enabled, bool focusRing,
                                 Qt::LayoutDirection direction, const AppTheme& theme);
void paintIconButton(QPainter& painter, const IconButtonState& state);

class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int target = 48;

    IconButton(MaterialIcon icon, qreal iconSize = 24, QWidget* parent = nullptr);
    void setIcon(MaterialIcon icon);
    const MaterialIcon& icon() const { return m_icon; }
    // The icon's colour; none: the theme's secondary text colour.
    void setColor(ColorOf color);
    // The accessible name and tool tip, re-read on a language change.
    void setLabel(LiveText label);

    QSize sizeHint() const override { return {target, target}; }
    IconButtonState state() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    MaterialIcon m_icon;
    qreal m_iconSize;
    ColorOf m_color;
    LiveText m_label;
    bool m_followsLanguage = false;
};

} // namespace orva::ui
