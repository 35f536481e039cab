#pragma once
// The reader of one lesson: a page per section (one at least), and once the pupil finished the
// last one an end page; the first page carries the video and the materials. The section page
// is remembered per lesson, opening and finishing are recorded as progress, and the shell's
// bottom bar hides while the reader is on screen.

#include "core/async/lifetime.h"
#include "models/lesson.h"
#include "state/async_value.h"
#include "ui/navigation/route_args.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class BreadcrumbHeader;
class NavBarHold;
class StepPagerBar;
class TabController;
class TabPager;
template <class T> class AsyncValueView;
} // namespace orva::ui

namespace orva::features::lesson {

struct LessonReading;

// One section page: the video, the lesson title, the materials, the section's title and
// blocks (or the empty text when there is nothing at all). Takes the video and materials.
class LessonReaderPage : public QWidget {
    Q_OBJECT
public:
    LessonReaderPage(ui::ScreenContext& context, const QString& lessonTitle,
                     std::optional<models::LessonSection> section, QWidget* video,
                     QWidget* materials, QWidget* parent = nullptr);
};

// Where the lesson's video starts: the watched seconds past 30, unless the lesson is done.
qint64 lessonVideoStart(const models::LessonProgress& progress);

// Placeholders while the lesson loads.
QWidget* lessonSkeleton();
QWidget* lessonPagerBarSkeleton();

class LessonScreen : public QWidget {
    Q_OBJECT
public:
    LessonScreen(ui::ScreenContext& context, const qint64& lessonId,
                 const std::optional<int>& initialSection, QWidget* parent = nullptr);
    LessonScreen(ui::ScreenContext& context, qint64 lessonId, std::optional<int> initialSection,
                 ui::LessonTab tab, QWidget* parent = nullptr);
    ~LessonScreen() override;

    int page() const { return m_page; }
    int pageCount() const;
    int sectionPages() const;
    bool endShown() const { return m_endShown; }
    bool holdsNavBar() const;
    ui::BreadcrumbHeader* header() const { return m_header; }
    // Null while the lesson is not there.
    ui::StepPagerBar* pagerBar() const;
    ui::TabPager* pager() const { return m_pager; }
    // The text the share action sends.
    QString shareText() const;

    void goTo(int index);
    void finish();

private:
    void onReading(const LessonReading& reading);
    void onLesson(const state::AsyncValue<models::LessonDetail>& value);
    void buildReader();
    void onPageChanged(int index);
    void renderHeader();
    void renderBar();
    void afterFirstLoad();
    void openSummary();
    void remember(int page);
    models::LessonProgress progress() const;
    QWidget* videoCard();

    ui::ScreenContext& m_context;
    qint64 m_lessonId;
    std::optional<int> m_initialSection;
    ui::LessonTab m_tab;
    std::optional<models::LessonDetail> m_lesson;
    std::optional<state::AsyncValue<models::LessonDetail>> m_shown; // the lesson last built
    models::LessonProgress m_progress;                              // shown for it
    bool m_loading = true;
    int m_page = 0;
    bool m_endShown = false;
    bool m_openHandled = false;
    bool m_summaryOpening = false;
    QVBoxLayout* m_column;
    ui::BreadcrumbHeader* m_header = nullptr;
    QWidget* m_bar = nullptr;
    ui::AsyncValueView<models::LessonDetail>* m_body;
    ui::TabController* m_pages = nullptr;
    ui::TabPager* m_pager = nullptr;
    ui::NavBarHold* m_barHold;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lesson
