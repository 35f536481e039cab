#pragma once
// The exam papers of a school year in three tabs: tests, compositions (papers and series
// folders, with the download-all control on top) and the interactive quizzes of the year.

#include "core/async/lifetime.h"
#include "data/physics_api.h"
#include "models/exam.h"
#include "models/quiz.h"
#include "state/async_value.h"
#include "ui/navigation/route_args.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class AppSegmentedTabs;
class AsyncValueViewBase;
class BreadcrumbHeader;
class PageIntro;
class ScrollPage;
class TabController;
class TabPager;
template <class T> class AsyncValueView;
} // namespace orva::ui

namespace orva::features::exams {

class ExamEntryList;
class InteractiveQuizList;
class PapersDownloadAll;

// Below this window height the intro gives way to the title in the header bar.
inline constexpr int kExamsCompactHeight = 560;

// A paper tab: its entries, or the placeholders, the error or the empty state, in a page that
// a pull refreshes.
class PdfSegment : public QWidget {
    Q_OBJECT
public:
    PdfSegment(ui::ScreenContext& context, ui::ExamsSegment segment,
               std::optional<qint64> schoolYearId, QWidget* parent = nullptr);
    ~PdfSegment() override;

    ui::ExamsSegment segment() const { return m_segment; }
    data::ExamsFilter filter() const;
    void setSchoolYear(std::optional<qint64> schoolYearId);
    ui::ScrollPage* page() const { return m_page; }
    ui::AsyncValueViewBase* content() const;
    // Null unless the entries show.
    ExamEntryList* list() const;
    PapersDownloadAll* downloadAll() const;

private:
    void follow();
    // `rebuild`: build the rows again even when the entries did not change.
    void render(bool rebuild = false);
    QWidget* build(const QList<models::ExamListEntry>& entries);
    QCoro::Task<void> refresh();

    ui::ScreenContext& m_context;
    ui::ExamsSegment m_segment;
    std::optional<qint64> m_year;
    ui::ScrollPage* m_page = nullptr;
    ui::AsyncValueView<QList<models::ExamListEntry>>* m_async = nullptr;
    state::AsyncValue<QList<models::ExamListEntry>> m_value;
    std::optional<QList<models::ExamListEntry>> m_shown;
    QPointer<ExamEntryList> m_list;
    QPointer<PapersDownloadAll> m_header;
    bool m_entered = false;
    core::Lifetime m_watch; // the provider of the current filter
    core::Lifetime m_lifetime;
};

// The interactive quizzes of the year; a quiz opens its introduction.
class InteractiveSegment : public QWidget {
    Q_OBJECT
public:
    InteractiveSegment(ui::ScreenContext& context, std::optional<qint64> schoolYearId,
                       QWidget* parent = nullptr);
    ~InteractiveSegment() override;

    data::QuizzesFilter filter() const;
    void setSchoolYear(std::optional<qint64> schoolYearId);
    ui::ScrollPage* page() const { return m_page; }
    ui::AsyncValueViewBase* content() const;
    InteractiveQuizList* list() const;

private:
    void follow();
    void render(bool rebuild = false);
    QWidget* build(const QList<models::QuizListItem>& quizzes);
    QCoro::Task<void> refresh();

    ui::ScreenContext& m_context;
    std::optional<qint64> m_year;
    ui::ScrollPage* m_page = nullptr;
    ui::AsyncValueView<QList<models::QuizListItem>>* m_async = nullptr;
    state::AsyncValue<QList<models::QuizListItem>> m_value;
    bool m_hasShown = false;
    QPointer<InteractiveQuizList> m_list;
    bool m_entered = false;
    core::Lifetime m_watch;
    core::Lifetime m_lifetime;
};

class ExamsScreen : public QWidget {
    Q_OBJECT
public:
    // `schoolYearId` none: the pupil's own year, followed while the screen is open.
    ExamsScreen(ui::ScreenContext& context, std::optional<qint64> schoolYearId,
                ui::ExamsSegment segment, QWidget* parent = nullptr);
    ~ExamsScreen() override;

    ui::BreadcrumbHeader* header() const { return m_header; }
    // Null in compact mode.
    ui::PageIntro* intro() const { return m_intro; }
    bool compact() const { return m_compact; }
    ui::TabController* tabs() const { return m_tabs; }
    ui::AppSegmentedTabs* tabStrip() const { return m_strip; }
    ui::TabPager* pager() const { return m_pager; }
    PdfSegment* papers(ui::ExamsSegment segment) const;
    InteractiveSegment* quizzes() const { return m_quizzes; }
    std::optional<qint64> schoolYear() const { return m_year; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void renderHeader();
    void renderTop();
    void syncCompact();
    // Makes the tab controller again when reduced motion no longer matches it, on the same tab.
    void syncTabs();
    void setYear(std::optional<qint64> year);

    ui::ScreenContext& m_context;
    std::optional<qint64> m_year;
    int m_initialTab = 0;
    bool m_compact = false;
    std::optional<bool> m_tabsReduced;
    ui::BreadcrumbHeader* m_header = nullptr;
    QWidget* m_top = nullptr;
    ui::PageIntro* m_intro = nullptr;
    ui::TabController* m_tabs = nullptr;
    QWidget* m_stripBox = nullptr;
    ui::AppSegmentedTabs* m_strip = nullptr;
    ui::TabPager* m_pager = nullptr;
    PdfSegment* m_devoirs = nullptr;
    PdfSegment* m_compositions = nullptr;
    InteractiveSegment* m_quizzes = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::exams
