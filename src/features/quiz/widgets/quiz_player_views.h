#pragma once
// The quiz player's views for when there is no question to show: the close bar, the loading
// placeholder and the reason a paper cannot be played.

#include "features/quiz/controllers/quiz_session_state.h"

#include <QWidget>

#include <functional>

namespace orva::ui {
class IconButton;
class EmptyState;
} // namespace orva::ui

namespace orva::features::quiz {

class QuizCloseBar : public QWidget {
public:
    explicit QuizCloseBar(std::function<void()> onClose, QWidget* parent = nullptr);
    ui::IconButton* button() const { return m_button; }

private:
    ui::IconButton* m_button;
};

class QuizLoadingView : public QWidget {
public:
    explicit QuizLoadingView(std::function<void()> onClose, QWidget* parent = nullptr);
};

class QuizUnavailableView : public QWidget {
public:
    // `onChooseYear` runs the no-year action (the player closes, then opens the year choice).
    QuizUnavailableView(const QuizSessionState& state, std::function<void()> onClose,
                        std::function<void()> onChooseYear, QWidget* parent = nullptr);
    ui::EmptyState* emptyState() const { return m_empty; }

private:
    ui::EmptyState* m_empty;
};

} // namespace orva::features::quiz
