#pragma once
// The kit's check box in the theme's look: filled with the selection colour and a check mark
// when checked, an outlined empty box otherwise, in a 48 by 48 target. Space and a click
// toggle it; screen readers meet a check box named by its label.

#include "ui/theme/decoration.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>
#include <QPolygonF>

#include <optional>

namespace orva::ui {

struct AppTheme;

struct CheckBoxState {
    QRectF box;
    qreal radius = 6;
    QColor fill;
    std::optional<BorderSide> border; // the empty box's outline
    std::optional<QPolygonF> mark;    // the check, when checked
    QColor markColor;
    qreal markWidth = 2;
    std::optional<QRectF> ring; // shown under keyboard focus
    BorderSide ringSide;
};

CheckBoxState layoutCheckBox(const QSizeF& size, bool checked, bool enabled, bool focusRing,
                             const AppTheme& theme);
void paintCheckBox(QPainter& painter, const CheckBoxState& state);

class KitCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int target = 48;

    explicit KitCheckBox(QWidget* parent = nullptr);
    // The name screen readers give the box, re-read on a language change.
    void setLabel(LiveText label);

    QSize sizeHint() const override { return {target, target}; }
    CheckBoxState state() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    LiveText m_label;
    bool m_followsLanguage = false;
};

} // namespace orva::ui
