#pragma once
// What the quiz introduction shows before a quiz starts: the mode chip, the hero card with the
// quiz's facts, the rules its mode and reveal policy imply, the best attempt so far, the banner
// offering a stored draft, and the placeholder while the quiz loads.

#include "features/quiz/widgets/quiz_panel.h"
#include "models/quiz_question.h"

#include <QStringList>

#include <functional>

namespace orva::ui {
class IconView;
class KitButton;
class KitText;
} // namespace orva::ui

namespace orva::features::quiz {

class ModeChip : public QuizPanel {
public:
    explicit ModeChip(models::QuizMode mode, QWidget* parent = nullptr);
    ui::KitText* label() const { return m_label; }

private:
    ui::KitText* m_label;
};

namespace intro {

// The question count shown: the questions sent, or the service's count when none were.
qint64 questionCountOf(const models::Quiz& quiz);
// The rule lines' keys, in order.
QStringList ruleKeys(const models::Quiz& quiz);

// A fully rounded fact: an icon and a text composed again in each language.
class FactChip : public QuizPanel {
public:
    FactChip(const QString& icon, std::function<QString()> text, QWidget* parent = nullptr);
    ui::KitText* text() const { return m_text; }

private:
    ui::KitText* m_text;
};

class HeroCard : public QuizPanel {
public:
    explicit HeroCard(const models::Quiz& quiz, QWidget* parent = nullptr);
    ui::IconView* tileIcon() const { return m_tileIcon; }
    QList<FactChip*> chips() const { return m_chips; }

private:
    ui::IconView* m_tileIcon;
    QList<FactChip*> m_chips;
};

class Rules : public QuizPanel {
public:
    explicit Rules(const models::Quiz& quiz, QWidget* parent = nullptr);
    QList<ui::KitText*> lines() const { return m_lines; }

private:
    QList<ui::KitText*> m_lines;
};

class BestAttempt : public QuizPanel {
public:
    BestAttempt(const models::Quiz& quiz, std::function<void()> onHistory,
                QWidget* parent = nullptr);
    ui::IconView* icon() const { return m_icon; }
    ui::KitText* text() const { return m_text; }
    ui::KitButton* historyButton() const { return m_history; }

private:
    ui::IconView* m_icon;
    ui::KitText* m_text;
    ui::KitButton* m_history;
};

class DraftBanner : public QuizPanel {
public:
    DraftBanner(std::function<void()> onResume, std::function<void()> onRestart,
                QWidget* parent = nullptr);
    ui::KitButton* resumeButton() const { return m_resume; }
    ui::KitButton* restartButton() const { return m_restart; }

private:
    ui::KitButton* m_resume;
    ui::KitButton* m_restart;
};

QWidget* introSkeleton();

} // namespace intro
} // namespace orva::features::quiz
