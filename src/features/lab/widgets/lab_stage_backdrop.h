#pragma once
// The soft studio ground behind a lab picture: a diagonal two-colour gradient tinted with the
// category's hue and an elliptical glow on the floor, with the picture on top.

#include "ui/theme/app_hues.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace orva::features::lab {

struct LabBackdropColors {
    QColor start, end, glow;
    bool operator==(const LabBackdropColors&) const = default;
};

struct LabBackdropState {
    QRectF area{}; // empty: nothing is painted
    LabBackdropColors colors{};
    QPointF glowCentre{};
    qreal glowRadius = 0;
    qreal glowStretch = 1; // horizontal factor around the centre
};

// `stage`: behind the live viewport; otherwise behind a thumbnail.
LabBackdropColors labBackdropColorsOf(const std::optional<ui::AppHue>& hue, bool dark, bool stage);
LabBackdropState layoutLabBackdrop(const QSizeF& size, const LabBackdropColors& colors);
void paintLabBackdrop(QPainter& painter, const LabBackdropState& state);

class LabStageBackdrop : public QWidget {
public:
    LabStageBackdrop(std::optional<ui::AppHue> hue, bool dark, bool stage,
                     QWidget* parent = nullptr);

    static LabBackdropColors colorsOf(const std::optional<ui::AppHue>& hue, bool dark, bool stage) {
        return labBackdropColorsOf(hue, dark, stage);
    }
    // Repaints only when the colours change.
    void setLook(std::optional<ui::AppHue> hue, bool dark);
    // The view drawn over the backdrop, filling it; taken as a child.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    const LabBackdropColors& colors() const { return m_colors; }
    int repaints() const { return m_repaints; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // A new brand brings new palette colours.
    void changeEvent(QEvent* event) override;

private:
    std::optional<ui::AppHue> m_hue;
    bool m_dark;
    bool m_stage;
    LabBackdropColors m_colors;
    QWidget* m_child = nullptr;
    int m_repaints = 0; // colour changes that asked for a repaint
};

} // namespace orva::features::lab
