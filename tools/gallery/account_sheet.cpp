/*
 * Renders the account-related screens, sheets and dialogs with made-up pupils and returns them as
 * one gallery image. For each cell, accountCells builds a fresh AccountGalleryGraph, whose
 * provider overrides supply the user, links, version and clock, and mounts a real widget through
 * grabGalleryWindow. The graph lives in the cell's own block, so it outlasts the grab and is gone
 * before the next cell starts. accountSheet passes this cell builder to gallerySheet, which makes
 * the final page.
 */
#include "account_sheet.h"
#include "sheet_grid.h"

#include "core/async/lifetime.h"
#include "core/async/post_frame.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "core/time/manual_clock.h"
#include "features/about/about_screen.h"
#include "features/more/more_screen.h"
#include "features/profile/account_sheets.h"
#include "features/profile/profile_screen.h"
#include "models/app_config_data.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "state/provider_container.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_check_box.h"
#include "ui/screen/screen_context.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orva;
using namespace orva::ui;

namespace {

// Width shared by the cells of this sheet; only the heights differ from cell to cell.
constexpr int kAccountCell = 440;

// A verified e-mail account with a linked sign-in provider and both school year and stream set.
// The name and stream are Arabic whatever the layout direction, so a left-to-right page shows
// mixed scripts.
models::AppUser galleryEmailPupil() {
    models::AppUser user;
    user.id = 7;
    user.name = QStringLiteral("سارة عمراني");
    user.email = QStringLiteral("sara.amrani@example.com");
    user.isDeviceAccount = false;
    user.emailVerified = true;
    user.providers = {QStringLiteral("google")};
    user.schoolYear = models::YearRef{3, QStringLiteral("3as"), QStringLiteral("3AS"), {}};
    user.stream = models::StreamRef{2, QStringLiteral("sci"), QStringLiteral("علوم تجريبية")};
    return user;
}

// The counterpart of the e-mail pupil: a device account without a password. E-mail and stream keep
// their defaults, while phone and birth date, which the other pupil lacks, are filled in.
models::AppUser galleryDevicePupil() {
    models::AppUser user;
    user.id = 8;
    user.name = QStringLiteral("Yanis");
    user.isDeviceAccount = true;
    user.hasPassword = false;
    user.phone = QStringLiteral("0550 12 34 56");
    user.birthDate = QDate(2008, 3, 9);
    user.schoolYear = models::YearRef{2, QStringLiteral("2as"), QStringLiteral("2AS"), {}};
    return user;
}

models::AppConfigData galleryLinks() {
    models::AppConfigData config;
    config.links.supportEmail = QStringLiteral("help@orva.dz");
    config.links.privacy = QStringLiteral("https://orva.dz/privacy");
    config.links.terms = QStringLiteral("https://orva.dz/terms");
    config.links.accountDelete = QStringLiteral("https://orva.dz/delete");
    config.links.instagram = QStringLiteral("https://instagram.com/orva.study/");
    config.links.telegram = QStringLiteral("https://t.me/orvastudy");
    return config;
}

// A graph with the given pupil (or none) and the configuration's links.
struct AccountGalleryGraph {
    // Members are destroyed in reverse order, so lifetime and context go before the frames and
    // container they work with, and the clock goes last because the container holds its address.
    // Keep that order when adding members.
    core::ManualClock clock;
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    std::unique_ptr<state::ProviderContainer> container;
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<ScreenContext> context;
    core::Lifetime lifetime;

    explicit AccountGalleryGraph(std::optional<models::AppUser> user) {
        // The container is created in the constructor body because its overrides need the clock
        // and store that already exist. The clock is passed by address, so a graph must stay where
        // it was built. Demo controls are overridden with a null pointer, and a fixed version
        // string keeps the page the same from build to build.
        container = std::make_unique<state::ProviderContainer>(QList<state::Override>{
            providers::localStoreProvider.overrideWithValue(
                std::shared_ptr<core::LocalStore>(store)),
            providers::clockProvider.overrideWithValue(&clock),
            providers::appConfigProvider.overrideWithValue(
                std::optional<models::AppConfigData>(galleryLinks())),
            providers::appVersionProvider.overrideWithValue(QStringLiteral("2.4.1")),
            providers::currentUserProvider.overrideWithValue(user),
            providers::demoControlsProvider.overrideWithValue(
                std::shared_ptr<data::DemoControls>()),
        });
        context = std::make_unique<ScreenContext>(ScreenContext{*container, frames});
    }
};

// The returned function holds the graph by reference and must run while that graph is alive. It
// creates the screen inside the target widget, whose layout takes it as a child, so the screen is
// deleted with the window. Zero margins let it fill the whole cell.
template <class Screen> std::function<void(QWidget&)> fillWith(AccountGalleryGraph& graph) {
    return [&graph](QWidget& w) {
        auto* l = new QVBoxLayout(&w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new Screen(*graph.context));
    };
}

// The braces around each cell matter: they end one graph before the next is made, so nothing a
// screen writes to its store or providers can show up in a later cell.
QList<SheetCell> accountCells(Qt::LayoutDirection dir) {
    QList<SheetCell> cells;
    const QSize tall(kAccountCell, 1500);
    {
        AccountGalleryGraph graph(galleryEmailPupil());
        cells << SheetCell{
            QStringLiteral("MoreScreen"),
            grabGalleryWindow(tall, dir, fillWith<features::more::MoreScreen>(graph))};
    }
    {
        AccountGalleryGraph graph(galleryEmailPupil());
        cells << SheetCell{
            QStringLiteral("AboutScreen"),
            grabGalleryWindow(tall, dir, fillWith<features::about::AboutScreen>(graph))};
    }
    {
        AccountGalleryGraph graph(galleryEmailPupil());
        cells << SheetCell{QStringLiteral("ProfileScreen · e-mail account"),
                           grabGalleryWindow(QSize(kAccountCell, 1050), dir,
                                             fillWith<features::profile::ProfileScreen>(graph))};
    }
    {
        // Same window size as the e-mail account above, so that the two kinds of profile can be
        // compared directly.
        AccountGalleryGraph graph(galleryDevicePupil());
        cells << SheetCell{QStringLiteral("ProfileScreen · device account"),
                           grabGalleryWindow(QSize(kAccountCell, 1050), dir,
                                             fillWith<features::profile::ProfileScreen>(graph))};
    }
    {
        AccountGalleryGraph graph(galleryEmailPupil());
        cells << SheetCell{QStringLiteral("EditNameSheet"),
                           grabGalleryWindow(QSize(kAccountCell, 560), dir, [&](QWidget& w) {
                               // The sheet is given its starting name directly. It comes from the
                               // same fixture as the graph's user, so the two agree.
                               openSheet(&w,
                                         new features::profile::EditNameSheet(
                                             *graph.container, galleryEmailPupil().name),
                                         true);
                           })};
    }
    {
        AccountGalleryGraph graph(galleryEmailPupil());
        cells << SheetCell{QStringLiteral("PasswordSheet · change, shown"),
                           grabGalleryWindow(QSize(kAccountCell, 720), dir, [&](QWidget& w) {
                               auto* sheet =
                                   new features::profile::PasswordSheet(*graph.container, true);
                               // The field is filled and the toggle clicked before the sheet is
                               // opened, so the grab shows the typed password in its revealed
                               // state.
                               sheet->newField()->edit()->setText(QStringLiteral("abc12345"));
                               sheet->visibilityToggle()->click();
                               openSheet(&w, sheet, true);
                           })};
    }
    {
        AccountGalleryGraph graph(galleryEmailPupil());
        cells << SheetCell{QStringLiteral("DeleteAccountDialog · password"),
                           grabGalleryWindow(QSize(kAccountCell, 640), dir, [&](QWidget& w) {
                               // The dialog's answer is of no interest here, hence the empty
                               // callback. Tracking the task in the graph keeps it beyond this
                               // lambda, which returns while the dialog still has to stay open for
                               // the grab.
                               graph.lifetime.track(features::profile::showDeleteAccountDialog(
                                                        &w, *graph.container, true),
                                                    [](bool) {});
                           })};
    }
    {
        AccountGalleryGraph graph(galleryDevicePupil());
        cells << SheetCell{
            QStringLiteral("DeleteAccountDialog · ticked"),
            grabGalleryWindow(QSize(kAccountCell, 640), dir, [&](QWidget& w) {
                graph.lifetime.track(
                    features::profile::showDeleteAccountDialog(&w, *graph.container, false),
                    [](bool) {});
                // showDeleteAccountDialog hands back a task and not the dialog, so the dialog is
                // looked up among the window's children. This works only after the call above has
                // created it; if none is found, the box is simply left unticked.
                if (auto* dialog = w.window()->findChild<features::profile::DeleteAccountDialog*>())
                    dialog->understoodBox()->setChecked(true);
            })};
    }
    return cells;
}

} // namespace

QImage accountSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    // The cells are passed as a function, which leaves it to gallerySheet when they are rendered.
    // The lambda captures direction by reference, so it must run before this function returns.
    return gallerySheet(host, direction, [&] { return accountCells(direction); });
}
