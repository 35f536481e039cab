#pragma once
// The pupil's graded attempts, of one quiz or of all, page after page: the first page loads
// with the screen, a button under the list asks for one more; every page on screen stays
// watched, so a submission reloads them in place. A tap opens the attempt's review.

#include "core/async/lifetime.h"
#include "models/paginated.h"
#include "models/quiz_attempt.h"
#include "state/async_value.h"
#include "ui/theme/app_icons.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class ScrollPage;
class KitButton;
class SoftCard;
template <class T> class AsyncValueView;
} // namespace orva::ui

namespace orva::features::quiz {

// What a history row shows besides the title.
struct AttemptRowTexts {
    const char* sourceKey = "quiz.history.source.quiz";
    ui::MaterialIcon icon;
    QString date, duration, percent;
};
AttemptRowTexts attemptRowTexts(const models::QuizAttemptSummary& attempt);
// The row's one label for screen readers, ending with passed or failed.
QString attemptRowSemantics(const models::QuizAttemptSummary& attempt);

class AttemptRow : public QWidget {
    Q_OBJECT
public:
    AttemptRow(models::QuizAttemptSummary attempt, std::function<void()> onTap,
               QWidget* parent = nullptr);
    const models::QuizAttemptSummary& attempt() const { return m_attempt; }
    ui::SoftCard* card() const { return m_card; }

private:
    models::QuizAttemptSummary m_attempt;
    ui::SoftCard* m_card;
};

// Under the list when a further page failed: the error's text and a retry for that page.
class HistoryPageError : public QWidget {
    Q_OBJECT
public:
    HistoryPageError(std::exception_ptr error, std::function<void()> onRetry,
                     QWidget* parent = nullptr);
    ui::KitButton* retryButton() const { return m_retry; }

private:
    ui::KitButton* m_retry;
};

class QuizHistoryScreen : public QWidget {
    Q_OBJECT
public:
    using Page = models::Paginated<models::QuizAttemptSummary>;

    QuizHistoryScreen(ui::ScreenContext& context, std::optional<qint64> quizId,
                      QWidget* parent = nullptr);
    ~QuizHistoryScreen() override;

    // Back to page 1, every page fetched again; ends when page 1 is in.
    QCoro::Task<void> refresh();

    int pages() const { return m_pages; }
    ui::ScrollPage* page() const { return m_page; }
    QList<AttemptRow*> rows() const;
    // The button, spinner or page error under the rows; null: none.
    QWidget* footer() const { return m_footer; }
    ui::KitButton* loadMoreButton() const;
    HistoryPageError* pageError() const;

private:
    QWidget* buildList(const Page& first);
    void renderList();
    void followPage(int page);
    void loadMore();
    void openAttempt(qint64 id);

    ui::ScreenContext& m_context;
    std::optional<qint64> m_quizId;
    int m_pages = 1;
    std::optional<Page> m_first;
    std::map<int, state::AsyncValue<Page>> m_later;
    std::map<int, std::unique_ptr<core::Lifetime>> m_laterLifetimes;
    bool m_rendering = false;

    ui::ScrollPage* m_page;
    ui::AsyncValueView<Page>* m_async;
    QPointer<QWidget> m_listHost;
    QPointer<QWidget> m_footer;

    core::Lifetime m_lifetime;
};

} // namespace orva::features::quiz
