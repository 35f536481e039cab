#pragma once
// The page before a quiz: what the quiz is, its rules, the best attempt so far and a stored
// draft to resume or discard; it opens the player in the quiz's own mode and loads the quiz
// again when the player closes.

#include "core/async/lifetime.h"
#include "models/quiz_launch.h"
#include "models/quiz_question.h"
#include "state/async_value.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class AppBar;
class ScrollPage;
class StickyCta;
} // namespace orva::ui

namespace orva::features::quiz {

class QuizDraftStore;
namespace intro {
class BestAttempt;
class DraftBanner;
class HeroCard;
class Rules;
} // namespace intro

class QuizIntroScreen : public QWidget {
    Q_OBJECT
public:
    QuizIntroScreen(ui::ScreenContext& context, qint64 quizId, QWidget* parent = nullptr);
    ~QuizIntroScreen() override;

    // Source quiz, the quiz's id, exam when the quiz defaults to exam (else practice), no unit.
    static models::QuizLaunch launchFor(const models::Quiz& quiz);

    bool isBusy() const { return m_busy; }
    bool hasDraft() const;
    ui::AppBar* appBar() const { return m_appBar; }
    // None unless the quiz is loaded and has questions.
    ui::StickyCta* startBar() const { return m_cta; }
    // What the body shows: the placeholder, the error view or the loaded list.
    QWidget* content() const { return m_content; }
    intro::HeroCard* heroCard() const { return m_hero; }
    intro::Rules* rules() const { return m_rules; }
    intro::BestAttempt* bestAttempt() const { return m_best; }
    intro::DraftBanner* draftBanner() const { return m_draft; }

private:
    enum class Mode { none, skeleton, error, loaded };
    void render();
    void renderAppBar(bool loaded);
    void setContent(QWidget* content, Mode mode);
    void fillList(const models::Quiz& quiz);
    void start(bool fresh);
    void openPlayer(const models::Quiz& quiz);
    QCoro::Task<void> reload();

    ui::ScreenContext& m_context;
    qint64 m_quizId;
    state::AsyncValue<models::Quiz> m_value;
    std::shared_ptr<QuizDraftStore> m_store;
    bool m_busy = false;

    QVBoxLayout* m_column;
    ui::AppBar* m_appBar = nullptr;
    bool m_barLoaded = false;
    QWidget* m_content = nullptr;
    Mode m_mode = Mode::none;
    ui::ScrollPage* m_page = nullptr;
    ui::StickyCta* m_cta = nullptr;
    intro::HeroCard* m_hero = nullptr;
    intro::Rules* m_rules = nullptr;
    intro::BestAttempt* m_best = nullptr;
    intro::DraftBanner* m_draft = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::quiz
