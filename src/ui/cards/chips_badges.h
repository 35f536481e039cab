#pragma once
// Small labels and filters: the single-choice filter chip row, the difficulty pill, the
// numbered disc and the daily-streak badge.

#include "models/curriculum.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/decoration.h"
#include "ui/widgets/choice_access.h"

#include <QMargins>
#include <QRectF>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace orva::ui {

struct AppTheme;

// --- Filter chips -----------------------------------------------------------------------

struct FilterChipLook {
    QColor fill{}, border{}, ink{};
    int weight = 600;
};
// The look of a chip; `t` blends from unselected (0) to selected (1).
FilterChipLook filterChipLook(const AppTheme& theme, qreal t);

struct CategoryChipState {
    QRectF box{}; // the painted 40 px pill, inside the focus ring when there is one
    qreal radius = 12;
    QRectF target{}; // at least 48 x 48, around the box
    TextBox label{};
    QPointF labelAt{};
    FilterChipLook look{};
    bool selected = false;
    std::optional<QRectF> ring{}; // the focused chip under keyboard focus
    qreal ringRadius = 12;
    BorderSide ringSide{};
};

struct CategoryChipsState {
    QSizeF size{};
    qreal contentWidth = 0; // from the first inset to the last, unscrolled
    qreal scroll = 0;       // clamped, from the start edge
    QList<CategoryChipState> chips{};
};

struct CategoryChipsInput {
    QStringList labels{};
    int selectedIndex = 0;
    QMargins insets{16, 0, 16, 0}; // start / end in the reading direction
    qreal scroll = 0;
    // Selection blend of each chip (0..1); empty: by selectedIndex.
    QList<qreal> blend{};
    std::optional<int> focused{}; // ringed: the row has keyboard focus
};

CategoryChipsState layoutCategoryChips(qreal width, const CategoryChipsInput& input,
                                       Qt::LayoutDirection direction, const AppTheme& theme);
void paintCategoryChips(QPainter& painter, const CategoryChipsState& state);
// The chip whose target holds `point`; -1 for none.
int categoryChipAt(const CategoryChipsState& state, const QPointF& point);

// Tab focuses the row on its chosen chip; the arrow keys move among the chips, Enter or Space
// chooses the one ringed.
class CategoryChips : public QWidget, public ChoiceRowAccess {
    Q_OBJECT
public:
    CategoryChips(QStringList labels, int selectedIndex, std::function<void(int)> onSelected,
                  QWidget* parent = nullptr);
    // The caller's rebuild with a new choice; colours tween to it.
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_input.selectedIndex; }
    // The chip the keys act on.
    int focusedIndex() const { return m_focused; }
    void setInsets(QMargins insets);
    void scrollBy(qreal dx);
    CategoryChipsState state() const;
    QSize sizeHint() const override;

    int choiceCount() const override { return static_cast<int>(m_input.labels.size()); }
    QString choiceLabel(int index) const override { return m_input.labels.value(index); }
    bool choiceChosen(int index) const override { return index == m_input.selectedIndex; }
    void pressChoice(int index) override;
    QRect choiceRect(int index) const override;
    int focusedChoice() const override { return m_focused; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void moveFocus(int index);

    CategoryChipsInput m_input;
    int m_focused = 0;
    std::function<void(int)> m_onSelected{};
    int m_previous = -1;
    qreal m_t = 1;
    QVariantAnimation* m_tween;
};

// --- Difficulty pill --------------------------------------------------------------------

struct PillState {
    QRectF box{};
    qreal radius = 0;
    QColor fill{};
    TextBox text{};
    QPointF textAt{};
};

PillState layoutDifficultyChip(models::Difficulty difficulty, Qt::LayoutDirection direction,
                               const AppTheme& theme);
QString difficultyText(models::Difficulty difficulty);
void paintPill(QPainter& painter, const PillState& state);

// --- Numbered disc ----------------------------------------------------------------------

// Digits always left to right.
PillState layoutNumberDisc(int number, qreal diameter, const AppTheme& theme);

// --- Streak badge -----------------------------------------------------------------------

struct StreakBadgeState {
    bool active = false;
    PillState pill{};
    QRectF iconBox{};
    MaterialIcon icon{};
    QColor iconColor{};
    QString countText{}, tooltip{}, semantics{};
};

StreakBadgeState layoutStreakBadge(int currentDays, int bestDays, Qt::LayoutDirection direction,
                                   const AppTheme& theme);
void paintStreakBadge(QPainter& painter, const StreakBadgeState& state);

// A painted pill (difficulty, disc, streak) as a widget; it reads the theme on each paint.
class PillView : public QWidget {
public:
    enum class Kind { difficulty, numberDisc, streak };
    static PillView* difficulty(models::Difficulty d, QWidget* parent = nullptr);
    static PillView* numberDisc(int number, qreal diameter, QWidget* parent = nullptr);
    static PillView* streak(int currentDays, int bestDays, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }
    PillState pill() const;
    StreakBadgeState streakState() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PillView(Kind kind, QWidget* parent);
    Kind m_kind;
    models::Difficulty m_difficulty = models::Difficulty::easy;
    int m_a = 0, m_b = 0;
    qreal m_diameter = 26;
};

} // namespace orva::ui
