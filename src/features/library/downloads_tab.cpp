/*
 * Lists the downloaded files as rows that open on a tap and are deleted by a swipe. The list is
 * built from two things: the followed downloads state, and m_deleting, the keys whose removal is
 * under way. A swipe puts the key into m_deleting and renders, which hides the row at once; when
 * the removal ends, well or badly, the key leaves the set and the state alone decides again.
 * Following starts at the first show, and every change rebuilds the list through render().
 */
#include "features/library/downloads_tab.h"

#include "features/library/library_cards.h"
#include "features/library/library_rules.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/external_links.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/swipe_row.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace orva::features::library {

using l10n::Tr;
using models::DownloadedFile;
using models::DownloadKind;

namespace {

// Hues are given by name and looked up while the rows are built. The lookup's result is
// dereferenced unchecked, so a name entered here must be one that AppHues knows.
struct KindLook {
    const char16_t* hue;
    const char16_t* badge; // none: null
};

KindLook kindLook(DownloadKind kind) {
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a new kind. The return below the switch covers values outside the enum.
    switch (kind) {
    case DownloadKind::summary:
    case DownloadKind::summaryGenerated:
        return {u"sky", u"pink"};
    case DownloadKind::exam:
    case DownloadKind::examSolution:
        return {u"red", nullptr};
    case DownloadKind::lessonDocument:
        return {u"teal", nullptr};
    }
    return {u"sky", nullptr};
}

} // namespace

DownloadsTab::DownloadsTab(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_async = new ui::AsyncValueView<models::DownloadsState>(
        [this](const models::DownloadsState& state) { return buildList(state); });
    // The retry drops the provider's state so that it loads anew; the follow then brings the
    // result to render().
    m_async->setOnRetry([this] { m_context.container.invalidate(providers::downloadsProvider); });
    m_page = libraryTabPage(this, m_async, {});
}

DownloadsTab::~DownloadsTab() {
    // Ended before the members go, as the followers and the removal's callbacks use m_state and
    // m_deleting.
    m_lifetime.end();
}

ui::AsyncValueViewBase* DownloadsTab::content() const {
    return m_async;
}

// Finds the row by the object name that buildList() gives it. Null when nothing is shown or the
// key has no row, for example while its file is being deleted.
ui::SwipeRow* DownloadsTab::row(const QString& key) const {
    QWidget* shown = m_async->current();
    return shown ? shown->findChild<ui::SwipeRow*>(QStringLiteral("download-") + key) : nullptr;
}

QStringList DownloadsTab::shownKeys() const {
    return m_shown;
}

void DownloadsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void DownloadsTab::start() {
    if (m_started)
        return;
    m_started = true;
    // Each follow tells its value at once: the list is built once, after all are known.
    m_starting = true;
    auto& container = m_context.container;
    // The manager itself is not used here; following it keeps its provider watched for as long as
    // the tab lives.
    state::follow(m_lifetime, container, providers::downloadManagerProvider,
                  [](const std::shared_ptr<data::DownloadManager>&) {});
    state::follow(m_lifetime, container, providers::downloadsProvider,
                  [this](const state::AsyncValue<models::DownloadsState>& value) {
                      m_state = value;
                      render();
                  });
    // The document rows take the theme as they are built: build them again on every change.
    ui::onSettingsChange(
        this, [this] { render(); }, ui::RunNow::no);
    m_starting = false;
    render();
}

// Holds back the calls made while start() is still setting up its follows, and passes on the
// latest state after that.
void DownloadsTab::render() {
    if (m_started && !m_starting)
        m_async->setValue(m_state);
}

QWidget* DownloadsTab::buildList(const models::DownloadsState& state) {
    // Cleared before the empty case as well, so shownKeys() matches the list built last.
    m_shown.clear();
    QList<DownloadedFile> files;
    for (const DownloadedFile& f : state.files)
        if (!m_deleting.contains(f.key))
            files << f;
    // Tested after the filter: swiping away the last file brings up the empty view at once, before
    // the removal has finished.
    if (files.isEmpty()) {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("library.downloads.empty.title");
        empty.message = ui::LiveText("library.downloads.empty.message");
        empty.icon = ui::MaterialIcon{QStringLiteral("download_for_offline")};
        empty.hue = *ui::AppHues::byName(u"sky");
        auto* view = new ui::EmptyState(empty);
        view->setObjectName(QStringLiteral("library-downloads-empty"));
        return view;
    }
    auto* list = new QWidget(m_async);
    list->setObjectName(QStringLiteral("library-downloads-list"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    for (const DownloadedFile& file : files) {
        const KindLook look = kindLook(file.kind);
        ui::DocumentRowInput in;
        in.title = file.title;
        // The parts are joined in the order kind, size, date. They are plain text fixed at build
        // time, so a change shows with the next rebuild.
        in.subtitle =
            QStringList{Tr::tr(QStringLiteral("library.downloads.kind.") + models::wire(file.kind)),
                        downloadSizeLabel(file.sizeBytes), ui::formatLocalDate(file.downloadedAt)}
                .join(QStringLiteral(" · "));
        in.glyph = QStringLiteral("pdf");
        in.hue = *ui::AppHues::byName(look.hue);
        if (look.badge)
            in.badgeHue = *ui::AppHues::byName(look.badge);
        // The file is copied into the handler, because the list it comes from ends with this call.
        in.onTap = [this, file] { open(file); };
        auto* row = new ui::SwipeRow(ui::makeDocumentRowCard(in, list));
        ui::SwipeSide side;
        side.icon = ui::MaterialIcon{QStringLiteral("delete")};
        side.label = ui::LiveText("common.delete");
        side.foreground = [](const ui::AppTheme& t) { return t.tokens->negativeInk; };
        side.background = [](const ui::AppTheme& t) { return t.tokens->negativeBg; };
        // Agrees to every swipe, so the row leaves without a question and the deletion follows in
        // onDismissed.
        side.onSwiped = []() -> QCoro::Task<bool> { co_return true; };
        // Once the row has left: its own work is done before the list is built again.
        side.onDismissed = [this, file] {
            // With the tab as its context the timer does not fire once the tab is gone, so
            // remove() cannot run on a destroyed tab.
            QTimer::singleShot(0, this, [this, file] { remove(file); });
        };
        row->setSide(ui::SwipeDirection::towardStart, std::move(side));
        row->setObjectName(QStringLiteral("download-") + file.key);
        column->addWidget(row);
        m_shown << file.key;
    }
    return list;
}

void DownloadsTab::open(const DownloadedFile& file) {
    // The notifier knows where the file lies; the route gets that source and the title, not the
    // download entry.
    auto downloads = m_context.container.notifierHandle(providers::downloadsProvider);
    const core::PdfSource source = downloads->sourceOf(file);
    const QString title = file.title;
    m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::pdf(source, title)); },
                     [](const QVariant&) {});
}

void DownloadsTab::remove(const DownloadedFile& file) {
    // Looked up before the removal starts and held weakly, since the host may be gone by the time
    // it ends.
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    const QString key = file.key;
    // The key must be in the set before render(), or the rebuilt list would bring the swiped row
    // back while the removal runs.
    m_deleting.insert(key);
    render();
    auto downloads = m_context.container.notifierHandle(providers::downloadsProvider);
    m_lifetime.track(
        downloads->remove(key),
        [this, host, key] {
            if (host) {
                // Takes away the message on show first, so after several quick deletions the
                // latest one is seen without waiting.
                host->hideCurrent();
                host->show(Tr::tr(u"library.downloads.deleted"));
            }
            // Without this a file downloaded again under the same key would stay hidden.
            m_deleting.remove(key);
            render();
        },
        [this, host, key](std::exception_ptr error) {
            if (host) {
                host->hideCurrent();
                host->show(l10n::errorText(error));
            }
            // The file is still in the state if it was not removed, so taking the key out of the
            // set brings its row back.
            m_deleting.remove(key);
            render();
        });
}

} // namespace orva::features::library
