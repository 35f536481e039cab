/*
 * Builds a page of an app bar, a segmented strip and a pager, and decides when the delete-all
 * button may be seen. The strip and the pager share one TabController, so both follow the same
 * index. Two facts feed syncDeleteAll: that index and m_hasDocuments, which is set from the
 * followed downloads state. A tap on the button runs confirmDeleteAll, which asks first, then
 * clears the downloads and reports the outcome in the snack bar.
 */
#include "features/library/library_screen.h"

#include "features/library/continue_tab.h"
#include "features/library/downloads_tab.h"
#include "features/library/saved_tab.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/downloads_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_button.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/tab_pager.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::library {

using l10n::Tr;

namespace {

// Zero-based place of the downloads page in the pager's list and of its label in the strip:
// continue is 0, saved 1, downloads 2. It must change with both lists if the tabs are reordered.
constexpr int kDownloadsTab = 2;

} // namespace

LibraryScreen::LibraryScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    m_deleteAll = new ui::KitButton(ui::ButtonKind::text);
    m_deleteAll->setObjectName(QStringLiteral("library-delete-all"));
    m_deleteAll->setLabel(ui::LiveText("library.downloads.delete_all"));
    connect(m_deleteAll, &QAbstractButton::clicked, this, [this] { confirmDeleteAll(); });
    ui::AppBarOptions bar;
    bar.title = ui::LiveText("library.title");
    bar.leading = ui::AppBarLeading::none;
    bar.actions = {m_deleteAll};
    m_bar = new ui::AppBar(std::move(bar));

    // The count must match the labels given to the strip and the pages given to the pager; the 0
    // opens the screen on the continue tab.
    m_controller = new ui::TabController(3, 0, this);
    m_strip = new QWidget;
    auto* stripLayout = new QVBoxLayout(m_strip);
    stripLayout->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::xs, ui::AppSpacing::lg,
                                    ui::AppSpacing::xs);
    m_tabs = ui::AppSegmentedTabs::live(m_controller,
                                        {ui::LiveText("library.tab.continue"),
                                         ui::LiveText("library.tab.saved"),
                                         ui::LiveText("library.tab.downloads")},
                                        ui::LiveText("library.title"));
    m_tabs->setObjectName(QStringLiteral("library-tabs"));
    stripLayout->addWidget(m_tabs);

    m_continue = new ContinueTab(context);
    m_saved = new SavedTab(context);
    m_downloads = new DownloadsTab(context);
    m_pager = new ui::TabPager(m_controller, {m_continue, m_saved, m_downloads});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_strip);
    column->addWidget(m_pager, 1);

    connect(m_controller, &ui::TabController::changed, this, [this] { syncDeleteAll(); });
    auto& container = context.container;
    // The value itself is ignored: the follow only keeps the screen listening to this provider
    // until m_lifetime ends.
    state::follow(m_lifetime, container, providers::downloadManagerProvider,
                  [](const std::shared_ptr<data::DownloadManager>&) {});
    state::follow(m_lifetime, container, providers::downloadsProvider,
                  [this](const state::AsyncValue<models::DownloadsState>& value) {
                      // A state without a value gives a null pointer and counts as no documents,
                      // so the button stays hidden until a list with at least one file arrives.
                      const auto* state = value.valueOrNull();
                      m_hasDocuments = state && !state->files.isEmpty();
                      syncDeleteAll();
                  });
    syncDeleteAll();
}

// Ended first, while the members are still whole, because the followed and tracked callbacks
// capture this.
LibraryScreen::~LibraryScreen() {
    m_lifetime.end();
}

// isHidden tells the button's own flag; isVisible would also be false whenever a parent is not on
// screen.
bool LibraryScreen::deleteAllShown() const {
    return !m_deleteAll->isHidden();
}

void LibraryScreen::syncDeleteAll() {
    m_deleteAll->setVisible(m_hasDocuments && m_controller->index() == kDownloadsTab);
}

void LibraryScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ui::themeOf(this).colors.page);
}

void LibraryScreen::confirmDeleteAll() {
    // A guarded pointer, since the dialog and the clearing both take time and the host may be
    // destroyed before the result arrives.
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    const auto ask =
        ui::confirmDialogOf({.title = u"library.downloads.delete_all.title",
                             .message = u"library.downloads.delete_all.message",
                             .confirmLabel = u"common.delete",
                             .danger = true,
                             .icon = ui::MaterialIcon{QStringLiteral("delete_sweep")}});
    m_lifetime.track([&] { return ui::showConfirmDialog(this, ask); },
                     [this, host](bool confirmed) {
                         if (!confirmed)
                             return;
                         // The clearing is started from within the dialog's callback, so nothing
                         // is deleted until the answer is yes.
                         auto downloads =
                             m_context.container.notifierHandle(providers::downloadsProvider);
                         m_lifetime.track(
                             downloads->clearAll(),
                             [host] {
                                 if (!host)
                                     return;
                                 host->hideCurrent();
                                 host->show(Tr::tr(u"library.downloads.deleted_all"));
                             },
                             [host](std::exception_ptr error) {
                                 if (!host)
                                     return;
                                 host->hideCurrent();
                                 host->show(l10n::errorText(error));
                             });
                     });
}

} // namespace orva::features::library
