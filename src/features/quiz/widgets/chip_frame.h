#pragma once
// The rounded frame of the arrangement chips and targets: a fill and a border drawn inside the
// box (the stroke inset by half its width, so no edge is clipped), the keyboard focus shown in
// the primary colour, and the colours eased from one look to the next on the app's animation
// clock (at once under reduced motion).

#include "ui/kit/focus_ring.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <chrono>
#include <optional>

class QPainter;
class QVariantAnimation;

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::quiz {

struct ChipLook {
    QColor fill;
    QColor border;
    qreal stroke = 1;

    bool operator==(const ChipLook& other) const = default;
    static ChipLook lerp(const ChipLook& from, const ChipLook& to, qreal t);
};

// Brand-soft fill, a 1.6 border in the primary colour at 40 %: a target under a dragged chip.
ChipLook dropHighlightLook(const ui::AppTheme& theme);
// The same look with the keyboard focus: a 2-wide border in the primary colour.
ChipLook focusedLook(ChipLook look, const ui::AppTheme& theme);

// The rounded outline inside `box` that a border of `stroke` is drawn on.
QPainterPath chipFramePath(const QRectF& box, qreal stroke, qreal radius);
// Fills and strokes the rounded frame inside `box`.
void paintChipFrame(QPainter& painter, const QRectF& box, const ChipLook& look, qreal radius);

// A frame that makes room for the keyboard-focus ring: under focus the ring takes the edge and
// the frame steps in, so that the ring shows beside a border of its own colour.
struct RingedFrame {
    QPainterPath path; // the outline a border of the given stroke is drawn on
    std::optional<ui::RingedBox> ring;
};
RingedFrame ringedFrame(const QRectF& area, qreal radius, qreal stroke, bool ringed,
                        const ui::BorderSide& ringSide);

// Chip colour changes: 120 ms for a gap, 200 ms for the chips and bins.
inline constexpr std::chrono::milliseconds kGapChipChange{120};
inline constexpr std::chrono::milliseconds kChipColourChange{200};

// The look a chip paints while it eases from an earlier one to the look of its state. A view
// that builds its chips again hands each new chip the look its old one showed.
class ChipTween : public QObject {
public:
    ChipTween(QWidget* chip, std::chrono::milliseconds duration);
    // Eases from `from` to `to` (nothing to do when they are the same).
    void start(const ChipLook& from, const ChipLook& to);
    // What to paint now for a state that looks like `to`.
    ChipLook shown(const ChipLook& to) const;
    bool running() const;
    // Lands on the state's look (a theme change gives new colours at once).
    void finish();

private:
    QWidget* m_chip;
    std::chrono::milliseconds m_duration;
    QVariantAnimation* m_animation;
    std::optional<ChipLook> m_from;
    qreal m_t = 1;
};

// A chip or target that paints shownLook(): the look of its state, eased from the look an
// earlier chip showed. A theme change lands on the new look at once.
class EasedChip : public QWidget {
public:
    EasedChip(std::chrono::milliseconds duration, QWidget* parent);
    virtual ChipLook stateLook() const = 0;
    ChipLook shownLook() const;
    void easeFrom(const ChipLook& look);

protected:
    ChipTween* tween() const { return m_tween; }
    void changeEvent(QEvent* event) override;

private:
    ChipTween* m_tween;
};

} // namespace orva::features::quiz
