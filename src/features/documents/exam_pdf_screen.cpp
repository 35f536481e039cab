/*
 * Shows an exam's paper and its solution as two tab pages, and saves the shown one for offline
 * reading. One TabController drives both the tab bar and KeepAlive, which slides the pages and
 * builds them on first sight through buildPage(). A file page follows its own PDF source, while
 * the screen follows the exam together with the saved files and passes changes through refresh()
 * to the tab bar, solution page, header and progress strip. The zoom controllers and the tab
 * selection belong to the screen and must exist before the pages are built.
 */
#include "features/documents/exam_pdf_screen.h"

#include "core/feedback/haptics.h"
#include "core/network/api_exception.h"
#include "data/physics_api.h"
#include "features/documents/pdf_book_view.h"
#include "features/documents/pdf_source_view.h"
#include "features/documents/pdf_zoom.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"
#include "providers/exam_providers.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "state/provider.h"
#include "state/provider_container.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/progress_track.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace orva::features::documents {

namespace {

using models::DownloadKind;

// Serves both as a whole tab page and inside ExamFileView, so a solution known to be missing looks
// the same as one the service turns out not to have.
ui::EmptyState* noSolutionState() {
    ui::EmptyStateOptions options;
    options.title = ui::LiveText("documents.exam.no_solution");
    options.icon = ui::MaterialIcon{QStringLiteral("fact_check")};
    options.hue = *ui::AppHues::byName(u"amber");
    auto* state = new ui::EmptyState(std::move(options));
    state->setObjectName(QStringLiteral("exam-no-solution"));
    return state;
}

// The paper (none while it loads or after it failed) and the saved files with the saves under
// way, which the header's save action shows.
struct ExamAndFiles {
    bool examLoading = true;
    std::optional<models::Exam> exam;
    std::optional<models::DownloadsState> downloads;
};
// Joins two sources so the screen gets one consistent value whenever either changes. An exam in
// error is left out whatever value it may still hold, and examLoading tells that case from an exam
// still on its way.
const state::ProviderFamily<ExamAndFiles, qint64>
    examAndFilesProvider(state::autoDispose, [](state::Ref& ref, const qint64& examId) {
        ExamAndFiles out;
        const auto exam = ref.watch(providers::examProvider(examId));
        out.examLoading = exam.isLoading();
        if (const auto* value = exam.hasError() ? nullptr : exam.valueOrNull())
            out.exam = *value;
        const auto downloads = ref.watch(providers::downloadsProvider);
        if (const auto* value = downloads.valueOrNull())
            out.downloads = *value;
        return out;
    });

} // namespace

// ---- saving

QCoro::Task<models::DownloadedFile> saveExamForOffline(state::ProviderContainer& container,
                                                       qint64 examId, DownloadKind kind,
                                                       QString title,
                                                       std::optional<QDateTime> updatedAt) {
    // The handle and the API are taken before the first co_await, because the container comes by
    // reference and is not touched once the coroutine has been suspended. The other parameters are
    // by value and live in the coroutine's own frame.
    const state::ContainerHandle graph = container.handle();
    const std::shared_ptr<data::PhysicsApi> api = container.read(providers::physicsApiProvider);
    std::optional<core::PdfSource> source;
    if (kind == DownloadKind::examSolution)
        source = co_await api->examSolutionFile(examId);
    else
        source = co_await api->examFile(examId);
    co_return co_await keepPdf(graph, kind, examId, updatedAt, std::move(title),
                               std::move(*source));
}

// ---- the kept pages

KeepAlive::KeepAlive(ui::TabController* controller, int count, Build build, QWidget* parent)
    : QWidget(parent)
    , m_build(std::move(build))
    , m_pages(count, nullptr) {
    setController(controller);
}

void KeepAlive::setController(ui::TabController* controller) {
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    connect(controller, &ui::TabController::changed, this, [this] { place(); });
    place();
}

// An unbuilt page needs nothing, as it will be built fresh anyway. Otherwise the slot is emptied,
// so place() builds the new page now if it is in view, or on its next appearance. The old one is
// hidden because deleteLater() waits for the event loop.
void KeepAlive::rebuild(int index) {
    QWidget* old = m_pages.value(index);
    if (!old)
        return;
    m_pages[index] = nullptr;
    old->hide();
    old->deleteLater();
    place();
}

void KeepAlive::place() {
    const double position = m_controller ? m_controller->position() : 0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_pages.size(); ++i) {
        // Strictly less than 1, so a page exactly one width away is neither built nor shown: at
        // position 0 only page 0 counts, at 0.25 both do.
        const bool inView = std::abs(i - position) < 1;
        if (inView && !m_pages[i]) {
            m_pages[i] = m_build(i);
            m_pages[i]->setParent(this);
        }
        QWidget* page = m_pages[i];
        if (!page)
            continue;
        // With a width of 400 and position 0.25, page 0 gets x = -100 and page 1 gets x = 300;
        // right to left the signs flip, so page 1 comes in from the left at -300.
        const double shift = (i - position) * width();
        const int x = static_cast<int>(std::lround(rtl ? -shift : shift));
        page->setGeometry(x, 0, width(), height());
        page->setVisible(inView);
    }
}

void KeepAlive::resizeEvent(QResizeEvent*) {
    place();
}

void KeepAlive::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
    QWidget::changeEvent(event);
}

// ---- a tab's document

OpeningPlaceholder::OpeningPlaceholder(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("exam-opening"));
    auto* text =
        new ui::KitText(ui::LiveText("documents.viewer.loading"), [](const ui::AppTheme& t) {
            return t.text.bodyMedium.withColor(t.tokens->textTertiary);
        });
    text->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::xxl, 0, ui::AppSpacing::xxl, 0);
    column->addStretch(1);
    column->addWidget(text);
    column->addStretch(1);
}

ExamFileView::ExamFileView(ui::ScreenContext& context, providers::ExamSourceKey key,
                           PdfZoomController& zoom, bool book, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_key(key)
    , m_zoom(zoom)
    , m_book(book) {
    setObjectName(key.solution ? QStringLiteral("exam-solution-file")
                               : QStringLiteral("exam-paper-file"));
    m_stack = new QStackedLayout(this);
    m_body = new ui::AsyncValueView<core::PdfSource>(
        [this](const core::PdfSource& source) { return buildDocument(source); });
    m_body->setLoading([] { return new OpeningPlaceholder; });
    m_body->setOnRetry([this] { retry(); });
    m_stack->addWidget(m_body);
    state::follow(m_lifetime, context.container, providers::examPdfSourceProvider(m_key),
                  [this](const state::AsyncValue<core::PdfSource>& value) { render(value); });
}

ExamFileView::~ExamFileView() {
    m_lifetime.end();
}

// Chooses between two stack pages: the no-solution state for a solution the service reports as
// notFound, the async body for all else. A paper that is notFound stays an error with retry. The
// value is stored first, whatever is shown, because setBook() replays it.
void ExamFileView::render(const state::AsyncValue<core::PdfSource>& value) {
    m_value = value;
    const auto failure = value.hasError() ? value.errorAs<core::ApiException>() : std::nullopt;
    if (m_key.solution && failure && failure->code() == core::ApiErrorCode::notFound) {
        if (!m_noSolution) {
            m_noSolution = noSolutionState();
            m_stack->addWidget(m_noSolution);
        }
        m_stack->setCurrentWidget(m_noSolution);
        m_shown.reset();
        return;
    }
    m_stack->setCurrentWidget(m_body);
    const auto* source = value.hasError() ? nullptr : value.valueOrNull();
    // The same document again (a refresh) keeps its view, its page and its zoom.
    if (source && m_shown == *source)
        return;
    // A value in error or without a source clears this, so the same document coming back
    // afterwards is passed on to the body instead of being taken for a refresh.
    m_shown = source ? std::optional(*source) : std::nullopt;
    m_body->setValue(value);
}

QWidget* ExamFileView::buildDocument(const core::PdfSource& source) {
    if (m_book)
        return new PdfBookView(m_context, source);
    return new PdfSourceView(m_context.container, source, m_zoom);
}

// Replaying the stored value makes the body call buildDocument() again, now in the other mode.
// While no document is shown the flag alone changes, and it is read when one arrives.
void ExamFileView::setBook(bool book) {
    if (book == m_book)
        return;
    m_book = book;
    if (m_shown)
        m_body->setValue(m_value);
}

void ExamFileView::retry() {
    m_lifetime.track(
        [&] { return m_context.container.reload(providers::examPdfSourceProvider(m_key)); }, [] {},
        [](std::exception_ptr) {}); // the view shows the outcome
}

// The body keeps its last widget while the no-solution state covers it, so this getter and the
// ones below first check which stack page is on top.
PdfSourceView* ExamFileView::pageView() const {
    return m_stack->currentWidget() == m_body ? dynamic_cast<PdfSourceView*>(m_body->current())
                                              : nullptr;
}

PdfBookView* ExamFileView::bookView() const {
    return m_stack->currentWidget() == m_body ? dynamic_cast<PdfBookView*>(m_body->current())
                                              : nullptr;
}

ui::EmptyState* ExamFileView::noSolution() const {
    return m_noSolution && m_stack->currentWidget() == m_noSolution ? m_noSolution : nullptr;
}

QWidget* ExamFileView::errorView() const {
    return m_stack->currentWidget() == m_body ? qobject_cast<ui::ErrorStateView*>(m_body->current())
                                              : nullptr;
}

OpeningPlaceholder* ExamFileView::placeholder() const {
    return m_stack->currentWidget() == m_body ? dynamic_cast<OpeningPlaceholder*>(m_body->current())
                                              : nullptr;
}

// ---- the screen

ExamPdfScreen::ExamPdfScreen(ui::ScreenContext& context, qint64 examId, QString title,
                             bool hasSolution, ui::ExamPdfTab initialTab, QWidget* parent)
    : PdfDocumentScreen(context, parent)
    , m_examId(examId)
    , m_titleField(std::move(title))
    , m_hasSolutionField(hasSolution)
    , m_initialTab(initialTab) {
    setObjectName(QStringLiteral("exam-pdf"));
    for (auto& zoom : m_zooms) {
        zoom = new PdfZoomController;
        zoom->setParent(this);
    }
    // The first call finds no earlier selection, so it leaves the tab bar and the pages, both
    // still null here, alone.
    makeTabs();
    m_tab = m_tabs->index();

    auto* bar = new QWidget;
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::xs, ui::AppSpacing::lg,
                                  ui::AppSpacing::xs);
    m_tabBar = new ExamTabBar(m_tabs);
    m_tabBar->setHasSolution(hasSolution);
    barLayout->addWidget(m_tabBar);
    headerArea()->addWidget(bar);
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("exam-save-strip"));
    // The height is fixed so that showing or hiding the progress bar inside does not move the
    // pages below.
    m_strip->setFixedHeight(4);
    auto* stripLayout = new QVBoxLayout(m_strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_progress = new ui::AppProgressBar(4);
    m_progress->hide();
    stripLayout->addWidget(m_progress);
    headerArea()->addWidget(m_strip);

    // Construction already builds the opening page through buildPage(), before m_pages itself is
    // assigned, so buildPage() must not use m_pages.
    m_pages = new KeepAlive(m_tabs, 2, [this](int index) { return buildPage(index); });
    bodyLayout()->addWidget(m_pages);

    auto& container = context.container;
    state::follow(m_lifetime, container, examAndFilesProvider(m_examId),
                  [this](const ExamAndFiles& value) {
                      m_examLoading = value.examLoading;
                      m_exam = value.exam;
                      m_downloads = value.downloads;
                      refresh();
                  });
    // A new selection when the motion setting changes; the flag is set before it publishes.
    state::follow(m_lifetime, container, providers::reduceMotionProvider,
                  [this](bool) { makeTabs(); });
    ui::onSettingsChange(this, [this] { renderHeader(); });
}

ExamPdfScreen::~ExamPdfScreen() {
    m_lifetime.end();
    for (auto* zoom : m_zooms)
        zoom->dispose();
}

// Replaces the selection when the motion setting differs from the one it was made under, carrying
// the index over. Only the first call looks at the initial tab, and it trusts the caller's word on
// the solution because m_exam is still empty then.
void ExamPdfScreen::makeTabs() {
    const bool reduced = ui::AppMotion::reducedOf();
    if (m_tabs && reduced == m_tabsReduced)
        return;
    const bool opensOnSolution = m_initialTab == ui::ExamPdfTab::solution && m_hasSolutionField;
    const int index = m_tabs ? m_tabs->index() : (opensOnSolution ? solutionTab : paperTab);
    ui::TabController* old = m_tabs;
    m_tabs = new ui::TabController(2, index, this);
    m_tabsReduced = reduced;
    connect(m_tabs, &ui::TabController::changed, this, [this] { tabsMoved(); });
    if (old) {
        // The bar keeps its place and the keyboard; only what it follows changes.
        m_tabBar->setController(m_tabs);
        m_pages->setController(m_tabs);
        disconnect(old, nullptr, this, nullptr);
        // A move cut short here leaves m_tab behind: halfway from tab 0 to 1 the index is already
        // 1 but m_tab is still 0. The new controller starts at rest on that index, so tabsMoved()
        // is called by hand below.
        old->deleteLater();
        tabsMoved();
    }
}

void ExamPdfScreen::tabsMoved() {
    // The screen follows a tab once the selection has settled on it (the last step of the
    // move lands exactly on it, while the move still counts as running).
    if (m_tabs->position() != m_tabs->index() || m_tabs->index() == m_tab)
        return;
    m_tab = m_tabs->index();
    refresh();
}

QWidget* ExamPdfScreen::buildPage(int index) {
    if (index == paperTab)
        return new ExamFileView(m_context, {m_examId, false}, *m_zooms[paperTab], bookMode());
    // Recorded so that refresh() can tell when this page was built for the other answer. It stays
    // empty until the solution tab first comes into view, since there is no page to replace before
    // that.
    m_solutionBuiltWith = hasSolution();
    if (!*m_solutionBuiltWith)
        return noSolutionState();
    return new ExamFileView(m_context, {m_examId, true}, *m_zooms[solutionTab], bookMode());
}

ExamFileView* ExamPdfScreen::fileView(int tab) const {
    return dynamic_cast<ExamFileView*>(m_pages->page(tab));
}

DownloadKind ExamPdfScreen::currentKind() const {
    return m_tab == solutionTab ? DownloadKind::examSolution : DownloadKind::exam;
}

// The exam can add a solution but not take back the caller's yes. If that yes proves wrong,
// ExamFileView shows the no-solution state once the service answers notFound.
bool ExamPdfScreen::hasSolution() const {
    return m_hasSolutionField || (m_exam && m_exam->hasSolution);
}

QString ExamPdfScreen::title() const {
    const QString field = m_titleField.trimmed();
    if (!field.isEmpty())
        return field;
    if (m_exam && !m_exam->title.isEmpty())
        return m_exam->title;
    return l10n::Tr::tr(u"documents.exam.title_fallback");
}

// A key also promises that m_exam and m_downloads are filled: saveProgress() and headerOffer()
// dereference m_downloads on the strength of it, so the checks on both must stay.
std::optional<QString> ExamPdfScreen::currentKey() const {
    if (m_examLoading || !m_exam || !m_downloads)
        return std::nullopt;
    return models::DownloadRequest::keyFor(currentKind(), m_examId, m_exam->updatedAt);
}

std::optional<double> ExamPdfScreen::saveProgress() const {
    const auto key = currentKey();
    if (!key || !m_downloads->inFlight.contains(*key))
        return std::nullopt;
    return m_downloads->inFlight.value(*key);
}

PdfDocumentScreen::HeaderOffer ExamPdfScreen::headerOffer() const {
    HeaderOffer offer;
    offer.title = title();
    offer.document = m_tab == paperTab || hasSolution();
    offer.zoom = m_zooms[m_tab];
    const bool downloadable = m_exam && m_exam->isDownloadable;
    if (offer.document && downloadable) {
        // Without a key, for instance before the saved files have loaded, the action is the
        // button. It becomes the mark once a file is found under the shown tab's key.
        const auto key = currentKey();
        offer.save = key && m_downloads->fileFor(*key) ? SaveOffer::mark : SaveOffer::button;
    }
    offer.saveEnabled = !m_examLoading;
    return offer;
}

// Runs after new data and after a settled tab change. The solution page is replaced only when the
// answer it was built for has changed: built as no-solution while the exam was loading, it becomes
// a file view when the exam arrives with hasSolution true.
void ExamPdfScreen::refresh() {
    const bool has = hasSolution();
    m_tabBar->setHasSolution(has);
    if (m_solutionBuiltWith && *m_solutionBuiltWith != has)
        m_pages->rebuild(solutionTab);
    refreshHeader();
    renderStrip();
}

void ExamPdfScreen::renderStrip() {
    const auto progress = saveProgress();
    m_progress->setVisible(progress.has_value());
    if (progress)
        m_progress->setValue(*progress);
}

// An unbuilt tab or the no-solution state has no file view and is passed over; a page built later
// asks bookMode() itself.
void ExamPdfScreen::bookChanged() {
    for (int tab : {paperTab, solutionTab})
        if (ExamFileView* view = fileView(tab))
            view->setBook(bookMode());
}

// Starts a save only while the header offers the button, so a document already marked as saved is
// not fetched again. Title and update time are copied first, because m_exam may be replaced while
// the save runs.
void ExamPdfScreen::download() {
    if (downloading() || !m_exam || headerOffer().save != SaveOffer::button || m_examLoading)
        return;
    const QString confirmation = l10n::Tr::tr(u"documents.viewer.downloaded");
    const DownloadKind kind = currentKind(); // this save's, whatever tab comes next
    const QString title = this->title();
    const std::optional<QDateTime> updatedAt = m_exam->updatedAt;
    // Set before the save starts, so a second press stops at the check above until
    // finishDownload() clears it, on success or failure.
    setDownloading(true);
    // Under the app's lifetime: a save outlives the screen; only the screen's answer is dropped.
    m_context.appLifetime.track(
        [&] { return saveExamForOffline(m_context.container, m_examId, kind, title, updatedAt); },
        m_lifetime.bind([this, confirmation](const models::DownloadedFile&) {
            finishDownload(std::nullopt, confirmation);
        }),
        m_lifetime.bind([this, confirmation](std::exception_ptr error) {
            finishDownload(l10n::errorText(error), confirmation);
        }));
}

void ExamPdfScreen::finishDownload(std::optional<QString> failure, const QString& confirmation) {
    setDownloading(false);
    showSnack(failure ? *failure : confirmation);
}

} // namespace orva::features::documents
