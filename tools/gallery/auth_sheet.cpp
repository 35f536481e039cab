/*
 * Renders the sign-in screen, the device-profile sheet and a set of loose sign-in controls into
 * one gallery page. Cells that need app state build an AuthGalleryGraph, which may first record
 * two remembered accounts; the cell of loose controls manages with a clock alone. authCells mounts
 * the widgets through grabGalleryWindow, and authSheet passes the cells on to gallerySheet. A
 * graph or clock is declared before its grab and must outlive it.
 */
#include "auth_sheet.h"
#include "sheet_grid.h"

#include "core/async/lifetime.h"
#include "core/async/post_frame.h"
#include "core/network/api_exception.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "core/time/manual_clock.h"
#include "features/auth/auth_ui_state.h"
#include "features/auth/login_screen.h"
#include "features/auth/widgets/device_profile_sheet.h"
#include "features/auth/widgets/google_sign_in_button.h"
#include "features/auth/widgets/otp_boxes.h"
#include "features/auth/widgets/resend_countdown.h"
#include "l10n/tr.h"
#include "models/app_config_data.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/core_providers.h"
#include "providers/device_accounts_notifier.h"
#include "state/provider_container.h"
#include "ui/screen/screen_context.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orva;
using namespace orva::ui;
using namespace orva::features::auth;

namespace {

constexpr int kAuthCell = 440;

// A signed-out graph with e-mail and device sign-in on, Google off (as on this desktop), and
// two remembered accounts when asked.
struct AuthGalleryGraph {
    // Declaration order matters: the container is given the clock's address, and lifetime,
    // declared last, is destroyed before the container its tasks work on.
    core::ManualClock clock;
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    std::unique_ptr<state::ProviderContainer> container;
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<ScreenContext> context;
    core::Lifetime lifetime;

    explicit AuthGalleryGraph(bool accounts) {
        models::AppConfigData config;
        // The configuration is passed with its defaults unchanged, and no user is supplied.
        container = std::make_unique<state::ProviderContainer>(QList<state::Override>{
            providers::localStoreProvider.overrideWithValue(
                std::shared_ptr<core::LocalStore>(store)),
            providers::clockProvider.overrideWithValue(&clock),
            providers::appConfigProvider.overrideWithValue(
                std::optional<models::AppConfigData>(config)),
        });
        context = std::make_unique<ScreenContext>(*container, frames);
        if (!accounts)
            return;
        // Recording goes through the container's own notifier, so the login screen later reads the
        // accounts as it would in the app. One account has a name and is recorded with true; the
        // other has only an address and is recorded with false, which gives two different entries.
        auto notifier = container->notifierHandle(providers::deviceAccountsProvider);
        models::AppUser google;
        google.id = 1;
        google.name = QStringLiteral("Sara Amrani");
        google.email = QStringLiteral("sara.amrani@example.com");
        models::AppUser plain;
        plain.id = 2;
        plain.email = QStringLiteral("yacine.b@example.com");
        lifetime.track(notifier->record(plain, false), [] {});
        lifetime.track(notifier->record(google, true), [] {});
        // record() returns tasks, so the event loop is run a few times to let them finish before a
        // screen is built on this graph. Otherwise the list could still be incomplete when the
        // picture is taken.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

QList<SheetCell> authCells(Qt::LayoutDirection dir) {
    using l10n::Tr;
    QList<SheetCell> cells;
    const QSize phone(kAuthCell, 1100);
    {
        AuthGalleryGraph graph(true);
        cells << SheetCell{QStringLiteral("LoginScreen · remembered accounts"),
                           grabGalleryWindow(phone, dir, [&](QWidget& w) {
                               // The screen is created inside the callback because its parent, the
                               // cell's window, exists only there. The layout makes the window its
                               // owner.
                               auto* l = new QVBoxLayout(&w);
                               l->setContentsMargins(0, 0, 0, 0);
                               l->addWidget(new LoginScreen(*graph.context));
                           })};
    }
    {
        AuthGalleryGraph graph(false);
        // The screen takes its error as an exception pointer, so one is made directly, without a
        // throw and catch. It carries a 30-second retry delay, as a rate-limited reply would.
        const auto reason = std::make_exception_ptr(core::ApiException(
            core::ApiErrorCode::tooManyRequests, {.retryAfter = std::chrono::seconds(30)}));
        cells << SheetCell{QStringLiteral("LoginScreen · banner"),
                           grabGalleryWindow(phone, dir, [&](QWidget& w) {
                               auto* l = new QVBoxLayout(&w);
                               l->setContentsMargins(0, 0, 0, 0);
                               l->addWidget(new LoginScreen(*graph.context, reason));
                           })};
    }
    {
        AuthGalleryGraph graph(false);
        cells << SheetCell{QStringLiteral("DeviceProfileSheet"),
                           grabGalleryWindow(QSize(kAuthCell, 760), dir, [&](QWidget& w) {
                               // The sheet is built from the container alone and needs no
                               // ScreenContext.
                               openSheet(&w, new DeviceProfileSheet(*graph.container), true);
                           })};
    }
    {
        // Declared outside the callback because ResendCountdown still uses it when the window is
        // grabbed. Nothing advances it, so the countdown stays at its 42-second start.
        core::ManualClock clock;
        cells << SheetCell{
            QStringLiteral("OtpBoxes · ResendCountdown · GoogleSignInButton"),
            grabGalleryWindow(QSize(kAuthCell, 420), dir, [&](QWidget& w) {
                auto* l = new QVBoxLayout(&w);
                l->setContentsMargins(16, 16, 16, 16);
                l->setSpacing(14);
                auto* typing = new OtpBoxes(QStringLiteral("code"), {});
                // Three digits of six, to show filled and empty boxes together; the next widget is
                // filled completely.
                typing->setCode(QStringLiteral("123"));
                l->addWidget(typing);
                auto* wrong = new OtpBoxes(QStringLiteral("code"), {});
                wrong->setCode(QStringLiteral("123456"));
                // The look is set by hand, since no code is checked here and the completion
                // callback is empty.
                wrong->setLooks(true, false);
                l->addWidget(wrong);
                l->addWidget(new ResendCountdown(clock, std::chrono::seconds(42), [] {}));
                auto* google = new GoogleSignInButton(Tr::tr(u"auth.google.continue"));
                google->setOnPressed([] {});
                l->addWidget(google);
                auto* busy = new GoogleSignInButton(Tr::tr(u"auth.google.continue"));
                busy->setBusy(true);
                l->addWidget(busy);
                // Takes up the height left in the 420 px cell, so the controls keep their natural
                // size and stay at the top.
                l->addStretch(1);
            })};
    }
    return cells;
}

} // namespace

QImage authSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    // The lambda refers to the local direction, so gallerySheet has to call it before returning.
    return gallerySheet(host, direction, [&] { return authCells(direction); });
}
