#pragma once
// The whole-solution panel (the solution's card, the no-solution note or the failure with a
// retry), the no-solution note itself, and the two chips with which the pupil marks the
// exercise solved or not solved.

#include "features/exercises/widgets/painted_button.h"
#include "models/exercise.h"
#include "state/async_value.h"
#include "ui/cards/soft_kit.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace orva::ui {
struct AppTheme;
struct ScreenContext;
class InkRipple;
class SizeReveal;
} // namespace orva::ui

namespace orva::features::exercises {

using SolutionState = state::AsyncValue<models::ExerciseSolution>;

// An amber note: this exercise has no worked solution.
class NoSolutionNote : public QWidget {
    Q_OBJECT
public:
    explicit NoSolutionNote(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The whole solution under the questions. It takes no height without content; its height
// changes over the transition unless motion is reduced.
class SolutionPanel : public QWidget {
    Q_OBJECT
public:
    enum class Content { none, card, note, error };

    // What the panel shows: nothing while not shown, without a state, or while the state loads
    // without a value (the bar shows that); else the card, the note (not found) or the error.
    static Content contentOf(bool shown, const std::optional<SolutionState>& state);

    explicit SolutionPanel(ui::ScreenContext& context, QWidget* parent = nullptr);
    void setInput(bool shown, const std::optional<SolutionState>& state,
                  std::function<void()> onRetry);
    Content content() const { return m_content; }
    // The card, note or error view; null without content.
    QWidget* view() const { return m_view; }
    ui::SizeReveal* reveal() const { return m_reveal; }

private:
    ui::ScreenContext& m_context;
    std::function<void()> m_onRetry;
    Content m_content = Content::none;
    bool m_settled = false; // the last state was not loading
    QWidget* m_holder;
    QWidget* m_view = nullptr;
    ui::SizeReveal* m_reveal;
};

struct StatusChipInput {
    ui::LiveText label;
    ui::MaterialIcon selectedIcon, icon;
    ui::AppHue hue;
};

struct StatusChipState {
    ButtonBody body;
    QColor fill;
    ui::BorderSide border;
    QRectF iconBox;
    ui::MaterialIcon icon;
    QColor iconColor;
    ui::TextBox label;
    QPointF labelAt;
    qreal height = 0;
};

// `selected`: 0 not selected … 1 selected (in between while it changes); `chosen` picks the
// icon and the weight.
StatusChipState layoutStatusChip(const QSizeF& size, const StatusChipInput& input, bool chosen,
                                 qreal selected, bool focusRing, Qt::LayoutDirection direction,
                                 const ui::AppTheme& theme);
void paintStatusChip(QPainter& painter, const StatusChipState& state);

// One chip: a radio button of a group of two for screen readers, enabled only with a press
// action; its colours change over the state-change duration.
class StatusChip : public PaintedButton {
    Q_OBJECT
public:
    explicit StatusChip(StatusChipInput input, QWidget* parent = nullptr);
    void addAccessState(QAccessible::State& state) const override;
    void setSelected(bool selected);
    bool selected() const { return m_selected; }
    // None: disabled.
    void setOnPress(std::function<void()> onPress);
    // 0 … 1 towards selected.
    qreal selection() const { return m_selection; }
    StatusChipState state() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void nextCheckState() override {} // the choice follows the screen, not the click
    bool focusNextPrevChild(bool next) override;

private:
    StatusChipInput m_input;
    std::function<void()> m_onPress;
    bool m_selected = false;
    bool m_holdFocus = false;
    qreal m_selection = 0;
    QVariantAnimation* m_tween;
    ui::InkRipple* m_ripple;
};

// The pupil's verdict: a card asking for it and the two chips of equal width. While busy both
// chips are disabled; a press on the chosen one still runs the action.
class ExerciseStatusChips : public ui::SoftCard {
    Q_OBJECT
public:
    ExerciseStatusChips(std::optional<models::ExerciseStatus> selected,
                        std::function<void(models::ExerciseStatus)> onSelect, bool busy,
                        QWidget* parent = nullptr);
    void setInput(std::optional<models::ExerciseStatus> selected, bool busy);
    StatusChip* chip(models::ExerciseStatus status) const;

private:
    std::function<void(models::ExerciseStatus)> m_onSelect;
    StatusChip* m_solved;
    StatusChip* m_unsolved;
};

} // namespace orva::features::exercises
