#pragma once
// The sheet of every question as a numbered square in its state's colours; a tap closes the
// sheet and moves the session there.

#include "features/quiz/widgets/quiz_top_bar.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

namespace orva::features::quiz {

// One question's square: a button for screen readers, selected when current.
class QuestionNavigatorCell : public QWidget {
public:
    QuestionNavigatorCell(int index, QuestionCellState state, bool current,
                          std::function<void()> onTap, QWidget* parent = nullptr);
    QString spokenLabel() const;
    QuestionCellState state() const { return m_state; }
    bool isCurrent() const { return m_current; }
    void tap();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_index;
    QuestionCellState m_state;
    bool m_current;
    std::function<void()> m_onTap;
};

class QuestionNavigatorSheet : public QWidget {
public:
    QuestionNavigatorSheet(const QList<QuestionCellState>& cells, int current,
                           std::function<void(int)> onPick, QWidget* parent = nullptr);
    const QList<QuestionNavigatorCell*>& cells() const { return m_cells; }

    // Every row of squares: the sheet opens as high as that, and scrolls past its room.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QList<QuestionNavigatorCell*> m_cells;
    QWidget* m_title;
    QWidget* m_grid;
};

// Opens the sheet over `context`; `onPick` runs after the sheet closed on a tap.
QCoro::Task<void> showQuestionNavigator(QWidget* context, QList<QuestionCellState> cells,
                                        int current, std::function<void(int)> onPick);

} // namespace orva::features::quiz
