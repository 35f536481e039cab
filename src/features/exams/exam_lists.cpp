/*
 * Turns exam, series and quiz models into cards, and ties their taps to navigation, action sheets
 * and the state of downloads. An entry card wraps either a paper row or a series folder, the entry
 * list stacks such cards under an optional header, and the quiz list builds its cards directly.
 * Navigation and the watch on downloads run under a Lifetime member, which the owner's destructor
 * ends. The action sheet of a paper runs under the app's lifetime instead, so it can outlast its
 * row.
 */
#include "features/exams/exam_lists.h"

#include "features/exams/exam_actions.h"
#include "features/exams/exam_cards.h"
#include "features/exams/exam_texts.h"
#include "models/download.h"
#include "providers/downloads_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/motion.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"

#include <QPointer>
#include <QVBoxLayout>

#include <variant>

namespace orva::features::exams {

// --- Paper row ----------------------------------------------------------------------------

ExamItem::ExamItem(ui::ScreenContext& context, models::Exam exam, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_exam(std::move(exam)) {
    setObjectName(QStringLiteral("exam-row-%1").arg(m_exam.id));
    // The downloaded flag keeps its default of false; the follow below turns it on when a saved
    // file is found.
    ExamCardInput in;
    in.title = m_exam.title;
    in.type = m_exam.type;
    in.meta = examMeta(m_exam);
    in.hasSolution = m_exam.hasSolution;
    // The callbacks can hold this because the layout makes the card a child of the row, so the
    // card is deleted along with it.
    in.onTap = [this] { open(); };
    in.onLongPress = [this] { showActions(); };
    m_card = new ExamCard(std::move(in));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // A paper that may not be kept never shows a saved copy, even an old one.
    if (m_exam.isDownloadable) {
        const QString key = examDownloadKey(m_exam);
        // The card must exist before this point, since the callback writes to it.
        state::follow(m_lifetime, context.container, providers::downloadsProvider,
                      [this, key](const state::AsyncValue<models::DownloadsState>& value) {
                          const auto* saved = value.valueOrNull();
                          // With no value to read, saved is null and the paper shows as not saved.
                          // Repeated equal results cost little, because setDownloaded returns
                          // early on them.
                          m_card->setDownloaded(saved && saved->fileFor(key).has_value());
                      });
    }
}

ExamItem::~ExamItem() {
    // Runs while the members are still whole; the card is deleted later, by the QWidget
    // destructor.
    m_lifetime.end();
}

void ExamItem::open() {
    m_lifetime.track([&] { return openExam(*this, m_exam); }, [](const QVariant&) {});
}

// The row is passed as a QPointer, which turns null if the row is deleted while the sheet is open.
void ExamItem::showActions() {
    // The app's lifetime: a save chosen in the sheet finishes (and says so) after the list
    // has gone; the sheet's result is acted on only while this row is shown.
    m_context.appLifetime.track(
        [&] { return showExamActions(m_context, QPointer<QWidget>(this), m_exam); }, [] {});
}

// --- Entry card ---------------------------------------------------------------------------

ExamEntryCard::ExamEntryCard(ui::ScreenContext& context, const models::ExamListEntry& entry,
                             ui::ExamsSegment segment, QWidget* parent)
    : QWidget(parent) {
    if (const auto* paper = std::get_if<models::ExamEntry>(&entry)) {
        m_content = new ExamItem(context, paper->exam);
    } else {
        // An entry that is not a paper must be a series: std::get throws on a further kind, so a
        // new alternative needs its own branch.
        const auto& series = std::get<models::ExamSeriesEntry>(entry);
        SeriesFolderCardInput in;
        in.title = series.title;
        // A description that is present but blank still counts as content. The folder then shows
        // no subtitle, and the fallback text is not used.
        in.subtitleIsContent = series.description.has_value();
        in.subtitle = series.description ? *series.description : seriesFallbackSubtitle(segment);
        in.countLabel = seriesCountLabel(segment, series.examsCount);
        // The tap comes long after the constructor, when the entry behind this reference may be
        // gone, so the callback keeps its own copies of id and title.
        const qint64 id = series.id;
        const QString title = series.title;
        in.onTap = [this, id, title] {
            m_lifetime.track(
                [&] { return ui::AppNav::open(*this, ui::Routes::examSeries(id, title)); },
                [](const QVariant&) {});
        };
        m_content = new SeriesFolderCard(in);
        m_content->setObjectName(QStringLiteral("exam-series-%1").arg(id));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
}

ExamEntryCard::~ExamEntryCard() {
    // This covers the opening of a series page; a paper row has a lifetime of its own.
    m_lifetime.end();
}

// --- Entry list ---------------------------------------------------------------------------

ExamEntryList::ExamEntryList(ui::ScreenContext& context,
                             const QList<models::ExamListEntry>& entries, ui::ExamsSegment segment,
                             QWidget* header, bool stagger, QWidget* parent)
    : QWidget(parent)
    , m_header(header) {
    setObjectName(QStringLiteral("exam-entry-list"));
    if (stagger)
        ui::AppStaggerScope::install(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The gaps are added by hand, before each card but the first, so the list puts no space
    // between the header and the first card. Three entries get two gaps.
    column->setSpacing(0);
    if (m_header)
        column->addWidget(m_header);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            column->addSpacing(ui::AppSpacing::md);
        auto* card = new ExamEntryCard(context, entries[i], segment);
        if (stagger)
            ui::AppStaggerEntrance::attach(card, int(i));
        column->addWidget(card);
        m_cards << card;
    }
}

// Returns null when the list has no header or it was already taken. Leaving the layout is not
// enough, because the header would still be a child and be deleted with the list. Clearing the
// parent hands it to the caller, and also hides it, so it must be put into a new parent and shown
// again.
QWidget* ExamEntryList::takeHeader() {
    QWidget* header = std::exchange(m_header, nullptr);
    if (header) {
        layout()->removeWidget(header);
        header->setParent(nullptr);
    }
    return header;
}

// --- Quiz list ----------------------------------------------------------------------------

InteractiveQuizList::InteractiveQuizList(ui::ScreenContext&,
                                         const QList<models::QuizListItem>& quizzes, bool stagger,
                                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("interactive-quiz-list"));
    if (stagger)
        ui::AppStaggerScope::install(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // There is no header here, so the layout's own spacing can make the gaps.
    column->setSpacing(ui::AppSpacing::md);
    for (qsizetype i = 0; i < quizzes.size(); ++i) {
        const models::QuizListItem& quiz = quizzes[i];
        QuizItemCardInput in;
        in.title = quiz.title;
        in.subtitle = quizMeta(quiz);
        in.examMode = quiz.defaultMode == models::QuizMode::exam;
        // A best score counts only once the quiz has been tried.
        if (quiz.progress.attemptsCount > 0) {
            in.bestPercent = quiz.progress.bestPercent;
            // A pass needs a percentage to go with it. Two attempts with a best of 64 and no pass
            // give a bar at 0.64 in orange; attempts without a percentage give no bar.
            in.bestPassed = in.bestPercent.has_value() && quiz.progress.bestPassed;
        }
        // quiz refers into the caller's list, so the callback keeps a copy of the id.
        const qint64 id = quiz.id;
        in.onTap = [this, id] { openQuiz(id); };
        auto* card = new QuizItemCard(in);
        card->setObjectName(QStringLiteral("quiz-row-%1").arg(id));
        if (stagger)
            ui::AppStaggerEntrance::attach(card, int(i));
        column->addWidget(card);
        m_cards << card;
    }
}

InteractiveQuizList::~InteractiveQuizList() {
    m_lifetime.end();
}

// The cards have no lifetime of their own, so the navigation is tracked on the list's.
void InteractiveQuizList::openQuiz(qint64 id) {
    m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::quizIntro(id)); },
                     [](const QVariant&) {});
}

} // namespace orva::features::exams
