/*
 * Builds a page of three tabs over one school year: two lists of papers and one of quizzes. Each
 * tab follows the provider for its own filter; a new value is stored, goes through render and
 * reaches the async view, which uses build to make the rows. The screen holds the year and passes
 * a change on to the tabs, which end the old subscription before they start the next. Header, top
 * block and tab strip are replaced as whole widgets, while the three tab pages are kept. Those
 * pages must exist before syncTabs first runs, since the pager is made from them.
 */
#include "features/exams/exams_screen.h"

#include "features/exams/exam_lists.h"
#include "features/exams/papers_download_all.h"
#include "l10n/tr.h"
#include "providers/exam_providers.h"
#include "providers/quiz_providers.h"
#include "providers/session_providers.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/intro_list.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/gap.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tab_pager.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QVBoxLayout>

#include <utility>
#include <variant>

namespace orva::features::exams {

using l10n::Tr;
using models::ExamListEntry;
using models::QuizListItem;

namespace {

constexpr int kSkeletonCount = 5;
constexpr qreal kSkeletonHeight = 112;

// Gives refresh a task to return when there is nothing to reload; it is the co_return that makes
// this empty body a coroutine.
QCoro::Task<void> nothingToDo() {
    co_return;
}

ui::ScrollPage* segmentPage(std::function<QCoro::Task<void>()> refresh,
                            state::ProviderContainer& container) {
    ui::ScrollPageOptions options;
    options.margins = {ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                       ui::AppSpacing::xxl};
    options.paintsPage = false;
    options.refresh = std::move(refresh);
    options.session = &container;
    return new ui::ScrollPage(std::move(options));
}

// The hue has to be a name that AppHues knows, because the result of the lookup is dereferenced
// directly. The texts go in as translation keys, not as resolved strings.
QWidget* emptyState(const char* title, const char* message, const char* icon, QStringView hue) {
    ui::EmptyStateOptions empty;
    empty.title = ui::LiveText(title);
    empty.message = ui::LiveText(message);
    empty.icon = ui::MaterialIcon{QLatin1String(icon), ui::IconStyle::outlined};
    empty.hue = *ui::AppHues::byName(hue);
    return new ui::EmptyState(empty);
}

// The page must already have its parent, since the outer layout is installed on that parent; both
// callers set it just before. The stretch takes the spare height, so short content stays at the
// top.
void placeContent(ui::ScrollPage* page, QWidget* content) {
    page->column()->addWidget(content);
    page->column()->addStretch(1);
    auto* outer = new QVBoxLayout(page->parentWidget());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

} // namespace

// --- Paper tab ----------------------------------------------------------------------------

PdfSegment::PdfSegment(ui::ScreenContext& context, ui::ExamsSegment segment,
                       std::optional<qint64> schoolYearId, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_segment(segment)
    , m_year(schoolYearId) {
    setObjectName(segment == ui::ExamsSegment::compositions ? QStringLiteral("exams-compositions")
                                                            : QStringLiteral("exams-devoirs"));
    m_page = segmentPage([this] { return refresh(); }, context.container);
    m_page->setParent(this);
    m_async = new ui::AsyncValueView<QList<ExamListEntry>>(
        [this](const QList<ExamListEntry>& entries) { return build(entries); });
    m_async->setLoading([] { return new ui::CardsSkeleton(kSkeletonCount, kSkeletonHeight); });
    // Nothing is done on completion, because the outcome of the reload arrives through the
    // followed provider.
    m_async->setOnRetry([this] { m_lifetime.track([&] { return refresh(); }, [] {}); });
    placeContent(m_page, m_async);
    // The rows hold texts read when built: built again after a change of language.
    ui::onLanguageChange(this, [this] { render(true); });
    // Started once m_async is in place, because the callback ends in render, which hands the value
    // to it.
    follow();
}

PdfSegment::~PdfSegment() {
    // Both lifetimes end here, while the members that their callbacks reach through `this` still
    // exist.
    m_watch.end();
    m_lifetime.end();
}

data::ExamsFilter PdfSegment::filter() const {
    data::ExamsFilter f;
    f.schoolYearId = m_year;
    // Three types joined by commas on the compositions tab, a single one on the other. follow and
    // refresh both take their provider from this filter, so a reload reaches the same provider
    // that is being followed.
    f.type = m_segment == ui::ExamsSegment::compositions ? QStringLiteral("exam,bac,bac_mock")
                                                         : QStringLiteral("test");
    return f;
}

ui::AsyncValueViewBase* PdfSegment::content() const {
    return m_async;
}

ExamEntryList* PdfSegment::list() const {
    return m_list;
}

PapersDownloadAll* PdfSegment::downloadAll() const {
    return m_header;
}

void PdfSegment::setSchoolYear(std::optional<qint64> schoolYearId) {
    // An equal year, none against none included, leaves the current subscription and the rows
    // alone.
    if (schoolYearId == m_year)
        return;
    m_year = schoolYearId;
    follow();
}

void PdfSegment::follow() {
    // The old subscription has to end first, or values for the former filter could still land in
    // m_value after the change.
    m_watch.end();
    state::follow(m_watch, m_context.container, providers::examsProvider(filter()),
                  [this](const state::AsyncValue<QList<ExamListEntry>>& value) {
                      // Stored before render, which takes no value of its own and reads m_value.
                      m_value = value;
                      render();
                  });
}

QCoro::Task<void> PdfSegment::refresh() {
    // Only the data can be pulled; the error view's retry comes here too.
    if (m_async->kind() == ui::AsyncViewKind::skeleton)
        return nothingToDo();
    return m_context.container.reload(providers::examsProvider(filter()));
}

void PdfSegment::render(bool rebuild) {
    // The order of the tests below matters: valueOrNull is dereferenced only once the kind is data
    // and an earlier build has filled m_shown.
    const ui::AsyncViewKind kind = ui::asyncViewKindOf(m_value);
    // A reload that brings the same entries leaves the rows (and a run of the download-all
    // control) as they are.
    if (!rebuild && kind == ui::AsyncViewKind::data && m_shown &&
        *m_shown == *m_value.valueOrNull())
        return;
    // Forgetting the entries makes the next data build its rows even if it equals what was shown
    // before the placeholders or the error.
    if (kind != ui::AsyncViewKind::data)
        m_shown.reset();
    // The control outlives the rows it heads, so that its run goes on over a rebuild.
    if (m_list)
        m_list->takeHeader();
    // Cleared before setValue, as build sets it again when there are entries; in the other states
    // it stays null.
    m_list = nullptr;
    m_async->setValue(m_value);
    // A control still without a parent here was not taken up by a new list, as with an error or no
    // entries, so no parent would delete it. m_header is a QPointer and turns null by itself.
    if (m_header && !m_header->parentWidget())
        delete m_header.data();
}

QWidget* PdfSegment::build(const QList<ExamListEntry>& entries) {
    // Recorded for an empty list too, so a reload that again brings no entries keeps the empty
    // state as it is.
    m_shown = entries;
    if (entries.isEmpty()) {
        if (m_segment == ui::ExamsSegment::compositions)
            return emptyState("exams.compositions.empty_title", "exams.compositions.empty_message",
                              "description", u"orange");
        return emptyState("exams.pdf.empty_title", "exams.pdf.empty_message", "description",
                          u"orange");
    }
    // The papers of the list itself; those inside series folders are not saved from here.
    QList<models::Exam> papers;
    for (const ExamListEntry& entry : entries)
        if (const auto* paper = std::get_if<models::ExamEntry>(&entry))
            papers << paper->exam;
    // A control left from the former rows only gets the new papers; making another one would cut
    // off its run.
    if (m_header)
        m_header->setExams(papers);
    else
        m_header = new PapersDownloadAll(m_context, papers);
    // The last argument is true for the first list with entries only, since m_entered is set right
    // after and is not cleared again.
    auto* list = new ExamEntryList(m_context, entries, m_segment, m_header, !m_entered);
    m_entered = true;
    m_list = list;
    return list;
}

// --- Interactive tab ----------------------------------------------------------------------

InteractiveSegment::InteractiveSegment(ui::ScreenContext& context,
                                       std::optional<qint64> schoolYearId, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_year(schoolYearId) {
    setObjectName(QStringLiteral("exams-interactive"));
    m_page = segmentPage([this] { return refresh(); }, context.container);
    m_page->setParent(this);
    m_async = new ui::AsyncValueView<QList<QuizListItem>>(
        [this](const QList<QuizListItem>& quizzes) { return build(quizzes); });
    m_async->setLoading([] { return new ui::CardsSkeleton(kSkeletonCount, kSkeletonHeight); });
    m_async->setOnRetry([this] { m_lifetime.track([&] { return refresh(); }, [] {}); });
    placeContent(m_page, m_async);
    ui::onLanguageChange(this, [this] { render(true); });
    follow();
}

InteractiveSegment::~InteractiveSegment() {
    m_watch.end();
    m_lifetime.end();
}

data::QuizzesFilter InteractiveSegment::filter() const {
    data::QuizzesFilter f;
    f.schoolYearId = m_year;
    return f;
}

ui::AsyncValueViewBase* InteractiveSegment::content() const {
    return m_async;
}

InteractiveQuizList* InteractiveSegment::list() const {
    return m_list;
}

void InteractiveSegment::setSchoolYear(std::optional<qint64> schoolYearId) {
    if (schoolYearId == m_year)
        return;
    m_year = schoolYearId;
    follow();
}

void InteractiveSegment::follow() {
    m_watch.end();
    state::follow(m_watch, m_context.container, providers::quizzesProvider(filter()),
                  [this](const state::AsyncValue<QList<QuizListItem>>& value) {
                      m_value = value;
                      render();
                  });
}

QCoro::Task<void> InteractiveSegment::refresh() {
    // While the placeholders show there is no value to renew yet, so a pull at that time starts no
    // reload.
    if (m_async->kind() == ui::AsyncViewKind::skeleton)
        return nothingToDo();
    return m_context.container.reload(providers::quizzesProvider(filter()));
}

void InteractiveSegment::render(bool rebuild) {
    // A reload that only keeps the former value shows it as it is.
    if (!rebuild && m_hasShown && ui::asyncViewKindOf(m_value) == ui::AsyncViewKind::data &&
        m_value.isLoading())
        return;
    // Reset before setValue, because build sets it again. With placeholders or an error it stays
    // false, so the next value is passed on. Quizzes are not compared here: a finished reload goes
    // to the view even when it brings the same ones.
    m_hasShown = false;
    m_list = nullptr;
    m_async->setValue(m_value);
}

QWidget* InteractiveSegment::build(const QList<QuizListItem>& quizzes) {
    // Set before the test for an empty list, so the empty state also stays in place while a reload
    // runs.
    m_hasShown = true;
    if (quizzes.isEmpty())
        return emptyState("exams.interactive.empty_title", "exams.interactive.empty_message",
                          "quiz", u"blue");
    auto* list = new InteractiveQuizList(m_context, quizzes, !m_entered);
    m_entered = true;
    m_list = list;
    return list;
}

// --- Screen -------------------------------------------------------------------------------

ExamsScreen::ExamsScreen(ui::ScreenContext& context, std::optional<qint64> schoolYearId,
                         ui::ExamsSegment segment, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_year(schoolYearId)
    , m_initialTab(segment == ui::ExamsSegment::compositions ? 1 : 0) {
    setObjectName(QStringLiteral("exams-screen"));
    // Read up front, so that the tabs are made with the pupil's year instead of first following a
    // filter without one.
    if (!schoolYearId)
        m_year = context.container.read(providers::myYearIdProvider);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header has to be in the column first, because renderTop inserts its block at index 1.
    renderHeader();
    renderTop();

    m_devoirs = new PdfSegment(context, ui::ExamsSegment::devoirs, m_year);
    m_compositions = new PdfSegment(context, ui::ExamsSegment::compositions, m_year);
    m_quizzes = new InteractiveSegment(context, m_year);
    syncTabs();

    // Comes after the tabs are made, because setYear calls into all three. With a year given,
    // changes of the pupil's own year do not touch the screen.
    if (!schoolYearId)
        state::follow(m_lifetime, context.container, providers::myYearIdProvider,
                      [this](const std::optional<qint64>& year) { setYear(year); });
    // The value passed in is ignored: syncTabs asks AppMotion itself and returns if the tabs
    // already match.
    state::follow(m_lifetime, context.container, providers::reduceMotionProvider,
                  [this](bool) { syncTabs(); });
    // The header bar's title is a text read when built.
    ui::onLanguageChange(this, [this, built = false]() mutable {
        // The first call only sets the flag, since the constructor has already built the header;
        // later calls build it again in the new language.
        if (std::exchange(built, true))
            renderHeader();
    });
}

ExamsScreen::~ExamsScreen() {
    m_lifetime.end();
}

PdfSegment* ExamsScreen::papers(ui::ExamsSegment segment) const {
    return segment == ui::ExamsSegment::compositions ? m_compositions : m_devoirs;
}

// The tabs compare the year themselves, so a repeated value starts no new subscription.
void ExamsScreen::setYear(std::optional<qint64> year) {
    m_year = year;
    m_devoirs->setSchoolYear(year);
    m_compositions->setSchoolYear(year);
    m_quizzes->setSchoolYear(year);
}

void ExamsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a parent, window() is the widget itself, so the mode is checked again once the
    // screen is shown in its real window.
    syncCompact();
}

void ExamsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncCompact();
}

void ExamsScreen::paintEvent(QPaintEvent*) {
    // The tab pages are made with paintsPage off, so the background is filled here for the whole
    // screen.
    QPainter(this).fillRect(rect(), ui::themeOf(this).colors.page);
}

void ExamsScreen::syncCompact() {
    // The height of the window counts, not that of this widget: 559 is compact, 560 is not.
    const bool compact = window()->height() < kExamsCompactHeight;
    // A resize that stays on the same side of the limit rebuilds nothing.
    if (compact == m_compact)
        return;
    m_compact = compact;
    renderHeader();
    renderTop();
}

void ExamsScreen::renderHeader() {
    ui::BreadcrumbHeaderInput in;
    in.title = m_compact ? Tr::tr(u"exams.title") : QString();
    auto* header = new ui::BreadcrumbHeader(in);
    header->setObjectName(QStringLiteral("exams-header"));
    ui::swapHeader(*static_cast<QVBoxLayout*>(layout()), m_header, header);
}

void ExamsScreen::renderTop() {
    QWidget* top;
    if (m_compact) {
        // The intro goes away with the block that held it, so the pointer that intro() hands out
        // is cleared.
        m_intro = nullptr;
        top = ui::verticalGap(ui::AppSpacing::md);
    } else {
        top = new QWidget;
        auto* box = new QVBoxLayout(top);
        box->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg,
                                ui::AppSpacing::lg);
        ui::PageIntroInput input;
        input.title = ui::LiveText("exams.title");
        input.subtitle = ui::LiveText("exams.intro");
        m_intro = new ui::PageIntro(input);
        box->addWidget(m_intro);
    }
    top->setObjectName(QStringLiteral("exams-top"));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // swapHeader needs a block to replace here; the first one is inserted by hand, and m_top is
    // then set by hand too.
    if (m_top) {
        ui::swapHeader(*layout, m_top, top);
    } else {
        layout->insertWidget(1, top); // under the header bar
        m_top = top;
    }
}

void ExamsScreen::syncTabs() {
    const bool reduced = ui::AppMotion::reducedOf();
    if (m_tabs && m_tabsReduced == reduced)
        return;
    m_tabsReduced = reduced;
    // A new controller starts on the tab that the old one shows. On the first run there is none,
    // and m_initialTab decides: 1 for compositions, 0 otherwise.
    auto* tabs = new ui::TabController(3, m_tabs ? m_tabs->index() : m_initialTab, this);

    auto* stripBox = new QWidget;
    auto* strip = new QVBoxLayout(stripBox);
    strip->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, ui::AppSpacing::sm);
    m_strip = ui::AppSegmentedTabs::live(tabs,
                                         {ui::LiveText("exams.segment.devoirs"),
                                          ui::LiveText("exams.segment.compositions"),
                                          ui::LiveText("exams.segment.interactive")},
                                         ui::LiveText("exams.title"), ui::AppSegmentedStyle::soft);
    m_strip->setObjectName(QStringLiteral("exams-tabs"));
    strip->addWidget(m_strip);
    // The same pages under the new controller: what they show and their scroll stay.
    auto* pager = new ui::TabPager(tabs, {m_devoirs, m_compositions, m_quizzes});
    pager->setObjectName(QStringLiteral("exams-pager"));

    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (m_pager) {
        // replaceWidget hands back the layout item it took out, which the caller must delete; the
        // old widget itself lives on and is deleted below.
        delete layout->replaceWidget(m_stripBox, stripBox);
        delete layout->replaceWidget(m_pager, pager);
        delete m_stripBox;
        // Deleted only after the new pager was made with the three pages, because pages still
        // inside the old one would go with it.
        delete m_pager;
        m_tabs->deleteLater(); // after this frame
    } else {
        layout->addWidget(stripBox);
        // The stretch gives the pager the height that the header, the top block and the strip
        // leave.
        layout->addWidget(pager, 1);
    }
    // Updated last, as the branch above needs the old pointers; a null m_pager is what marks the
    // first run.
    m_stripBox = stripBox;
    m_pager = pager;
    m_tabs = tabs;
}

} // namespace orva::features::exams
