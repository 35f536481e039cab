/*
 * Puts one section of a unit on screen: a header with the unit's title over a scrolling frame of
 * rows. The page follows the unit for its title and one provider chosen by the section; each value
 * is kept in a holder that m_render reads, and the frame turns it into rows, placeholders, an
 * error or the empty view. A settings change renders the held value again without a load, while a
 * pull or a retry goes through refreshSection. The layout, the frame and m_render must each exist
 * before the follow that uses them, because following delivers a value at once.
 */
#include "features/unit/unit_section_page.h"

#include "features/unit/unit_section_rows.h"

#include "features/unit/unit_experiments.h"
#include "features/unit/unit_hub_model.h"
#include "features/unit/unit_papers.h"
#include "features/unit/unit_section_values.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "providers/exam_providers.h"
#include "providers/lab_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/cover_image.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/motion.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace orva::features::unit {

// --- UnitPageTitle ------------------------------------------------------------------------

UnitPageTitle::UnitPageTitle(UnitSection section, QWidget* parent)
    : QWidget(parent) {
    const UnitSectionInfo& info = sectionInfo(section);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::cozy);
    ui::IconTileInput tile;
    tile.icon = ui::MaterialIcon{QString::fromLatin1(info.icon)};
    tile.hue = sectionHue(u"blue");
    tile.size = 52;
    tile.iconSize = 26;
    h->addWidget(ui::KitPieceView::iconTile(tile), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::snug);
    auto* title = new ui::KitText(ui::LiveText(info.titleKey), [](const ui::AppTheme& t) {
        return t.text.headlineSmall.withSize(24).withWeight(800);
    });
    title->setRole(ui::TextRole::header);
    column->addWidget(title);
    column->addWidget(new ui::KitText(ui::LiveText(info.subtitleKey), [](const ui::AppTheme& t) {
        return t.text.bodyMedium.withColor(t.scheme.onSurfaceVariant);
    }));
    // The stretch gives the texts all the width the 52-pixel tile leaves.
    h->addLayout(column, 1);
}

// --- UnitTabFrame -------------------------------------------------------------------------

UnitTabFrame::UnitTabFrame(ui::ScreenContext& context, QString storageKey, int placeholderHeight,
                           QWidget* header, Refresh onRefresh, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_storageKey(std::move(storageKey))
    , m_placeholderHeight(placeholderHeight)
    , m_header(header) {
    ui::ScrollPageOptions options;
    options.margins = {ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg,
                       ui::AppSpacing::section};
    options.paintsPage = false;
    options.refresh = std::move(onRefresh);
    options.session = &context.container;
    m_page = new ui::ScrollPage(std::move(options));
    // The key names the unit and the section: for unit 12 it is "unit-12-" followed by the
    // section's suffix.
    m_page->scrollArea()->setObjectName(m_storageKey);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_page);
}

QScrollArea* UnitTabFrame::scrollArea() const {
    return m_page->scrollArea();
}

void UnitTabFrame::showRows(const QList<QWidget*>& rows, const std::function<QWidget*()>& empty) {
    // `empty` is called only when there are no rows, and its view goes through place() like a row,
    // so it also counts as content already shown.
    place(rows.isEmpty() ? QList<QWidget*>{empty()} : rows, false);
}

void UnitTabFrame::showLoading() {
    if (m_shown)
        return; // the previous rows or error stay while the value reloads
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::cozy);
    // The four boxes use the section's own placeholder height and go in as one item, so items()
    // holds a single widget while loading.
    for (int i = 0; i < 4; ++i)
        column->addWidget(new ui::SkeletonBox(m_placeholderHeight, std::nullopt, 24));
    place({new ui::Skeleton(boxes)}, true);
}

// Unlike showLoading, this replaces rows already on screen. setValue calls it for a settled error
// even when older data is held; while a reload runs, held data wins.
void UnitTabFrame::showError(std::exception_ptr error) {
    place({new ui::ErrorStateView(error, [this] { m_page->refresher()->trigger(); })}, false);
}

// Rebuilds the column for rows, placeholders, an error or the empty view alike. The items must be
// new widgets without another owner, as the layout takes them over.
void UnitTabFrame::place(QList<QWidget*> items, bool placeholders) {
    // The column stays, and with it the scroll position; the title block is kept.
    m_page->clearColumn(m_header);
    QVBoxLayout* v = m_page->column();
    v->addWidget(m_header);
    v->addSpacing(ui::AppSpacing::lg);
    auto* list = new QWidget;
    // The entrance runs once, on the first content that is not a placeholder. With placeholders,
    // then rows, then reloaded rows, only the first rows animate. An error shown first uses the
    // entrance up as well.
    const bool stagger = !placeholders && !m_entered;
    if (stagger)
        ui::AppStaggerScope::install(list);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::cozy);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (stagger)
            ui::AppStaggerEntrance::attach(items[i], int(i));
        column->addWidget(items[i]);
    }
    v->addWidget(list);
    // The stretch takes the spare height, so a short list stays at the top.
    v->addStretch(1);
    m_items = items;
    m_placeholders = placeholders;
    // Placeholders leave m_shown false, so a second loading state may draw them again; the first
    // real content sets it for good.
    m_shown = m_shown || !placeholders;
    m_entered = m_entered || stagger;
}

// --- UnitSectionPage ----------------------------------------------------------------------

UnitSectionPage::UnitSectionPage(ui::ScreenContext& context, qint64 unitId, UnitSection section,
                                 std::optional<QString> title, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_unitId(unitId)
    , m_section(section) {
    // A blank title is treated as no title, so unitTitle goes on to the fallback text rather than
    // showing an empty header.
    if (title && !title->trimmed().isEmpty())
        m_title = title;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    state::follow(m_lifetime, context.container, providers::unitProvider(unitId),
                  [this](const state::AsyncValue<models::UnitDetail>& value) {
                      // A loading or failed value without data leaves m_unit alone, so the last
                      // known title stays.
                      if (const auto* unit = value.valueOrNull())
                          m_unit = *unit;
                      renderHeader();
                  });
    const UnitSectionInfo& info = sectionInfo(section);
    m_frame = new UnitTabFrame(
        context, QStringLiteral("unit-%1-%2").arg(unitId).arg(QLatin1String(info.storageSuffix)),
        info.placeholderHeight, new UnitPageTitle(section), [this] { return refreshSection(); });
    m_layout->addWidget(m_frame, 1);
    followSection();
    // The follows above have built the header and the rows once already.
    ui::onSettingsChange(
        this,
        [this] {
            // Translated texts were fixed when the widgets were built, so both parts are built
            // anew from what is held.
            renderHeader();
            // Calling an empty std::function would throw, so this is tested first.
            if (m_render)
                m_render();
        },
        ui::RunNow::no);
}

// The follows and tasks end while the members and child widgets still exist; their callbacks reach
// m_frame, m_layout and m_unit, which must not be gone by then.
UnitSectionPage::~UnitSectionPage() {
    m_lifetime.end();
    m_tasks.end();
}

// The loaded unit's title wins over the one passed in, so the header can change once the unit
// arrives.
QString UnitSectionPage::unitTitle() const {
    if (m_unit)
        return m_unit->title;
    return m_title ? *m_title : l10n::Tr::tr(u"unit.header.fallback");
}

void UnitSectionPage::renderHeader() {
    ui::BreadcrumbHeaderInput in;
    in.title = unitTitle();
    // The fallback is interface text, so only a title from the unit or the caller is drawn as math
    // text.
    in.mathTitle = m_unit || m_title;
    auto* header = new ui::BreadcrumbHeader(in);
    ui::swapHeader(*m_layout, m_header, header);
}

// Waits for the reload to finish, so whoever awaits the refresh knows when it is over. Some
// sections follow a provider other than the one reloaded here: lessons follow
// unitLessonsSectionProvider but reload unitLessonsProvider.
QCoro::Task<void> UnitSectionPage::refreshSection() {
    auto& c = m_context.container;
    switch (m_section) {
    case UnitSection::lessons:
        co_await c.reload(providers::unitLessonsProvider(m_unitId));
        break;
    case UnitSection::summaries:
        co_await c.reload(providers::unitSummariesProvider(m_unitId));
        break;
    case UnitSection::exercises:
        co_await c.reload(providers::unitExercisesProvider(m_unitId));
        break;
    case UnitSection::simulations:
        // Only the unit's list when the unit (and so its year) is not known yet.
        if (m_unit)
            c.invalidate(providers::experimentsProvider(
                providers::ExperimentsKey{std::nullopt, m_unit->schoolYearId}));
        co_await c.reload(unitExperimentsProvider(m_unitId));
        break;
    case UnitSection::quizzes: {
        // Both at once; done when both are.
        auto quizzes = c.reload(providers::unitQuizzesProvider(m_unitId));
        auto exams = c.reload(providers::unitExamsProvider(m_unitId));
        // Both loads are already running, so the waits last as long as the longer one: 2 s and 3 s
        // take about 3 s, not 5.
        co_await std::move(quizzes);
        co_await std::move(exams);
        break;
    }
    // followPapers builds its key from the same filter, so the refresh and the rows concern the
    // same list.
    case UnitSection::series:
    case UnitSection::prep:
        co_await c.reload(providers::examsProvider(papersFilter()));
        break;
    }
}

// Any section but prep yields the exercise-series filter, so this is meant to be called for series
// and prep only.
data::ExamsFilter UnitSectionPage::papersFilter() const {
    return data::ExamsFilter{std::nullopt, std::nullopt,
                             m_section == UnitSection::prep ? QStringLiteral("prep")
                                                            : QStringLiteral("exercise_series"),
                             m_unitId};
}

void UnitSectionPage::followSection() {
    switch (m_section) {
    case UnitSection::lessons:
        return followLessons();
    case UnitSection::summaries:
        return followSummaries();
    case UnitSection::exercises:
        return followExercises();
    case UnitSection::simulations:
        return followSimulations();
    case UnitSection::quizzes:
        return followQuizzes();
    case UnitSection::series:
    case UnitSection::prep:
        return followPapers();
    }
}

void UnitSectionPage::followLessons() {
    auto lessons = std::make_shared<state::AsyncValue<QList<models::LessonListItem>>>();
    // The holder is shared by the render function and the follow callback: the callback replaces
    // the value, and a later settings change renders the same value again.
    m_render = [this, lessons] {
        m_frame->setValue<QList<models::LessonListItem>>(
            *lessons,
            [this](const QList<models::LessonListItem>& list) {
                QList<QWidget*> rows;
                // Read on every render, so the unit's icon is used from the first render after the
                // unit has loaded. Until then lessonRow falls back to its own glyph.
                const std::optional<QString> glyph = m_unit ? m_unit->icon : std::nullopt;
                for (const auto& lesson : list)
                    rows << lessonRow(m_context, *this, m_tasks, lesson, lesson.progress, glyph);
                return rows;
            },
            [] { return sectionEmpty("unit.lessons.empty", "play_lesson", u"blue"); });
    };
    state::follow(m_lifetime, m_context.container, unitLessonsSectionProvider(m_unitId),
                  [this, lessons](const state::AsyncValue<QList<models::LessonListItem>>& v) {
                      *lessons = v;
                      m_render();
                  });
}

void UnitSectionPage::followSummaries() {
    auto items = std::make_shared<state::AsyncValue<QList<models::SummaryListItem>>>();
    m_render = [this, items] {
        m_frame->setValue<QList<models::SummaryListItem>>(
            *items,
            [this](const QList<models::SummaryListItem>& list) {
                QList<QWidget*> rows;
                for (const auto& item : list)
                    rows << summaryRow(*this, m_tasks, item);
                return rows;
            },
            [] { return sectionEmpty("unit.summaries.empty", "description", u"pink"); });
    };
    state::follow(m_lifetime, m_context.container, providers::unitSummariesProvider(m_unitId),
                  [this, items](const state::AsyncValue<QList<models::SummaryListItem>>& v) {
                      *items = v;
                      m_render();
                  });
}

void UnitSectionPage::followExercises() {
    // The section carries the exercises with the lessons for the group headings and the overlay
    // for solved marks. Only the exercises decide between loading, error and rows; the other two
    // are passed on as they are.
    auto section = std::make_shared<ExercisesSection>();
    m_render = [this, section] {
        m_frame->setValue<QList<models::ExerciseListItem>>(
            section->exercises,
            [this, section](const QList<models::ExerciseListItem>& list) {
                return exerciseRows(*this, m_tasks, list, section->lessons, section->overlay);
            },
            [] { return sectionEmpty("unit.exercises.empty", "edit_note", u"orange"); });
    };
    state::follow(m_lifetime, m_context.container, unitExercisesSectionProvider(m_unitId),
                  [this, section](const ExercisesSection& v) {
                      *section = v;
                      m_render();
                  });
}

void UnitSectionPage::followSimulations() {
    auto items = std::make_shared<state::AsyncValue<QList<models::ExperimentSummary>>>();
    m_render = [this, items] {
        m_frame->setValue<QList<models::ExperimentSummary>>(
            *items,
            [this](const QList<models::ExperimentSummary>& list) {
                QList<QWidget*> rows;
                for (const auto& e : list)
                    rows << experimentCard(m_context, *this, m_tasks, e);
                return rows;
            },
            [] { return sectionEmpty("unit.simulations.empty", "science", u"violet"); });
    };
    state::follow(m_lifetime, m_context.container, unitExperimentsProvider(m_unitId),
                  [this, items](const state::AsyncValue<QList<models::ExperimentSummary>>& v) {
                      *items = v;
                      m_render();
                  });
}

void UnitSectionPage::followQuizzes() {
    auto section = std::make_shared<QuizzesSection>();
    m_render = [this, section] {
        m_frame->setValue<UnitExamsData>(
            section->lists,
            [this, section](const UnitExamsData& data) {
                // An unset `saved` becomes a null pointer. Otherwise the pointer leads into the
                // held section and is used only while the widgets are built, so a later value may
                // overwrite it.
                return unitExamsWidgets(*this, m_tasks, data,
                                        section->saved ? &*section->saved : nullptr);
            },
            [] { return sectionEmpty("unit.quizzes.empty", "quiz", u"teal"); });
    };
    state::follow(m_lifetime, m_context.container, unitQuizzesSectionProvider(m_unitId),
                  [this, section](const QuizzesSection& v) {
                      *section = v;
                      m_render();
                  });
}

void UnitSectionPage::followPapers() {
    // Series and prep share this method; the flag chooses only the empty view, as the filter
    // already separates the lists.
    const bool prep = m_section == UnitSection::prep;
    auto section = std::make_shared<PapersSection>();
    m_render = [this, section, prep] {
        m_frame->setValue<QList<models::ExamListEntry>>(
            section->entries,
            [this, section](const QList<models::ExamListEntry>& list) {
                const models::DownloadsState* files = section->saved ? &*section->saved : nullptr;
                QList<QWidget*> rows;
                // The empty view depends on the rows, not on the list: entries that papersOf
                // leaves out add no row, and if none is left the empty view appears.
                for (const models::Exam& exam : papersOf(list))
                    rows << paperRow(*this, m_tasks, exam, examSaved(exam, files));
                return rows;
            },
            [prep] {
                return prep ? sectionEmpty("unit.prep.empty", "assignment", u"blue")
                            : sectionEmpty("unit.series.empty", "library_books", u"blue");
            });
    };
    state::follow(m_lifetime, m_context.container, unitPapersSectionProvider(papersFilter()),
                  [this, section](const PapersSection& v) {
                      *section = v;
                      m_render();
                  });
}

} // namespace orva::features::unit
