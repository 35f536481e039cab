#pragma once
// The small controls of the planner's sheets: a choice chip (icon and label, one of a row is
// chosen) and a tile that shows a value and opens a picker or runs an action.

#include "providers/planner/planner_task.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>
#include <QColor>
#include <QRectF>

#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::planner {

// The icon of a kind of task, on its tile and its chip in the task sheet.
ui::MaterialIcon plannerKindIcon(providers::PlannerTaskKind kind);

// An icon `pad` in from the row's start side and a text `gap` after it, both centred on the
// row's height; the start side is the right one right to left.
struct IconLabelPlace {
    QRectF icon;
    QPointF textAt;
};
IconLabelPlace placeIconLabel(QSizeF row, qreal pad, qreal icon, qreal gap, QSizeF text,
                              Qt::LayoutDirection direction);

class PlannerChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    PlannerChoiceChip(ui::MaterialIcon icon, ui::LiveText label, QWidget* parent = nullptr);
    void setIcon(ui::MaterialIcon icon);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void nextCheckState() override {} // the sheet decides what is chosen

private:
    ui::MaterialIcon m_icon;
    ui::LiveText m_label;
};

// A row-like tile: an icon at the start, a value, and one press action; for screen readers a
// button named by `spoken`.
class PlannerActionTile : public QAbstractButton {
    Q_OBJECT
public:
    using InkOf = std::function<QColor(const ui::AppTheme&)>;

    PlannerActionTile(ui::MaterialIcon icon, QWidget* parent = nullptr);
    void setValue(ui::LiveText value, ui::LiveText spoken = {});
    // The text and icon colour; none: the normal text colour.
    void setInk(InkOf ink) {
        m_ink = std::move(ink);
        update();
    }
    void setBold(bool bold) {
        m_bold = bold;
        update();
    }
    // A box drawn as an input (form fields) or a plain row (menus).
    void setBoxed(bool boxed) {
        m_boxed = boxed;
        update();
    }
    void setHasError(bool error);
    QString valueText() const { return m_value.resolve(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshName();

    ui::MaterialIcon m_icon;
    ui::LiveText m_value, m_spoken;
    InkOf m_ink;
    bool m_bold = false, m_boxed = true, m_error = false;
};

} // namespace orva::features::planner
