#pragma once
// The bar under the quiz player's question: the verdict card of an instant check, a status
// line, and the previous and primary buttons. The player decides every label, action and flag
// and hands them over on each change; the bar keeps its widgets and its card's open state
// while the card's key stays.

#include "models/quiz_verdict.h"
#include "ui/widgets/live_change.h"

#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace orva::ui {
class IconView;
class KitButton;
class KitText;
} // namespace orva::ui

namespace orva::features::quiz {

class MotionSize;
class VerdictCard;

struct QuizBottomBarParts {
    ui::LiveText previousLabel;
    std::function<void()> onPrevious; // none: disabled
    ui::LiveText primaryLabel;
    std::function<void()> onPrimary; // none: disabled
    bool busy = false;
    std::optional<QString> hint;
    bool hintIsWarning = false;
    std::optional<models::QuestionVerdict> verdict;
    qint64 verdictKey = 0; // a new key gets a new card
};

class QuizBottomBar : public QWidget {
public:
    explicit QuizBottomBar(QWidget* parent = nullptr);
    void setParts(QuizBottomBarParts parts);
    const QuizBottomBarParts& parts() const { return m_parts; }

    ui::KitButton* previousButton() const { return m_previous; }
    ui::KitButton* primaryButton() const { return m_primary; }
    ui::KitText* hintText() const { return m_hintText; }
    QWidget* hintRow() const { return m_hintRow; }
    VerdictCard* verdictCard() const { return m_card; }
    QScrollArea* verdictScroller() const { return m_scroller; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void limitVerdictHeight();

    QuizBottomBarParts m_parts;
    MotionSize* m_verdictArea;
    QScrollArea* m_scroller = nullptr;
    VerdictCard* m_card = nullptr;
    std::optional<qint64> m_cardKey;
    QWidget* m_hintRow;
    ui::IconView* m_hintIcon;
    ui::KitText* m_hintText;
    ui::KitButton* m_previous;
    ui::KitButton* m_primary;
};

} // namespace orva::features::quiz
