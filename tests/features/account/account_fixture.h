/*
 * Puts recording and scripted services into a provider container through overrides, so that
 * screens and sheets run their own code down to the network and platform edges. A test builds an
 * AccountGraph, signs a user in where it needs one, and passes the graph to a ScreenHarness or a
 * sheet. Work is asynchronous: settle() has to run after an action before its effects are read,
 * either from the widgets or from what the services recorded.
 */
#pragma once
// A graph for the account pages: the fake backend (with a held-back account deletion), a
// signed-in pupil of the test's choosing, the app configuration, a launcher that refuses or
// records, and a share sheet that records; the screen under test as the first page of a
// navigator in a window of its own.

#include "core/async/post_frame.h"
#include "core/async/shared_future.h"
#include "core/run_task.h"
#include "models/app_config_data.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/auth_test_support.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"
#include "ui/kit/dialogs.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/navigation/page_navigator.h"
#include "ui/pictures/menu_tile.h"
#include "ui/platform/share_sheet_provider.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/snack_bar_host.h"

#include <QCoreApplication>
#include <QTest>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>

namespace orva::test::account {

struct AccountApi : auth::HeldBackPhysicsApi {
    // Empty by default, so deletion is not held back. A test that wants to look at the waiting
    // state fills it before confirming and later calls setValue() on it.
    std::optional<core::SharedPromise<void>> deleteGate;
    Task<void> deleteAccount(std::optional<QString> password) override {
        // A copy of its own keeps the promise alive across the wait, even if the test resets the
        // member meanwhile.
        const auto gate = deleteGate;
        // Called before the wait, so the call is already in the log while the answer is held back.
        auto answer = FakePhysicsApi::deleteAccount(std::move(password));
        if (gate)
            co_await gate->future();
        co_await std::move(answer);
    }
};

struct RecordingLauncher : platform::UrlLauncher {
    bool accept = true;
    QList<QUrl> opened;
    bool openExternal(const QUrl& uri) override {
        opened.append(uri);
        return accept;
    }
};

struct RecordingShareSheet : platform::ShareSheet {
    QStringList texts, subjects;
    QCoro::Task<void> share(QString text, QString subject) override {
        texts.append(text);
        subjects.append(subject);
        co_return;
    }
};

inline models::AppUser emailPupil() {
    models::AppUser user = auth::pupil(7, QStringLiteral("Sara Amrani"));
    user.isDeviceAccount = false;
    user.emailVerified = true;
    user.providers = {QStringLiteral("google")};
    user.schoolYear = models::YearRef{3, QStringLiteral("3as"), QStringLiteral("3AS"), {}};
    user.stream = models::StreamRef{2, QStringLiteral("sci"), QStringLiteral("Sciences")};
    return user;
}

inline models::AppUser devicePupil(std::optional<QString> phone, std::optional<QDate> birth) {
    models::AppUser user = auth::pupil(8, QStringLiteral("Yanis"));
    user.email = QStringLiteral("device-8@local");
    user.isDeviceAccount = true;
    user.hasPassword = false;
    user.phone = std::move(phone);
    user.birthDate = birth;
    return user;
}

struct AccountGraph {
    auth::AuthFixture base;
    std::shared_ptr<AccountApi> api = std::make_shared<AccountApi>();
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::shared_ptr<RecordingShareSheet> shares = std::make_shared<RecordingShareSheet>();
    std::unique_ptr<state::ProviderContainer> container;
    core::ManualPostFrameScheduler frames;
    // Declared last and so destroyed first, before the container and the frame scheduler it is
    // built from.
    std::unique_ptr<ui::ScreenContext> context;

    explicit AccountGraph(std::optional<models::AppConfigData> config = std::nullopt,
                          bool recordShares = true) {
        QList<state::Override> overrides = base.overrides();
        overrides.append({
            providers::physicsApiProvider.overrideWithValue(std::shared_ptr<data::PhysicsApi>(api)),
            providers::appConfigProvider.overrideWithValue(config),
            providers::appVersionProvider.overrideWithValue(QStringLiteral("2.4.1")),
            ui::urlLauncherProvider.overrideWithValue(
                std::shared_ptr<platform::UrlLauncher>(launcher)),
        });
        if (recordShares)
            overrides.append(ui::shareSheetProvider.overrideWithValue(
                std::shared_ptr<platform::ShareSheet>(shares)));
        // The container takes the overrides when it is made, so the list must be complete by now.
        container = std::make_unique<state::ProviderContainer>(overrides);
        context = std::make_unique<ui::ScreenContext>(*container, frames);
    }

    void signIn(const models::AppUser& user) {
        // Both answers are in place before the login starts, and settle() lets work already queued
        // end first, so that it cannot mix with the new session.
        api->answer("login", models::AuthResult{QStringLiteral("tok"), user, false, false});
        api->answer("me", user);
        settle();
        runTask(container->notifierHandle(providers::authProvider)
                    ->login(QStringLiteral("a@b.c"), QStringLiteral("pw")));
        settle();
    }

    void settle() {
        // One round can queue work for the next, hence the repetition. processEvents() alone
        // leaves deferred deletions pending when no event loop is running, so they are sent by
        // hand.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            base.clock.flush();
        }
    }
    int calls(const QString& op) const {
        // The log holds entries such as updateMe(...). With the bracket added, an operation does
        // not also count others whose names only begin the same way.
        return static_cast<int>(api->calls.filter(op + QLatin1Char('(')).size());
    }
};

// `Screen` as the first page of a navigator in a window of its own.
template <class Screen> struct ScreenHarness {
    // Held by reference, so the graph has to outlive the harness: declare it first.
    AccountGraph& graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    Screen* screen = nullptr;

    explicit ScreenHarness(AccountGraph& g)
        : graph(g) {
        // The builder stores the page through the captured this, so the harness must not be moved
        // once built.
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, nullptr,
            ui::AppPage{QStringLiteral("under-test"), [this](ui::ScreenContext& c) -> QWidget* {
                            screen = new Screen(c);
                            return screen;
                        }});
        navigator->resize(420, 2400);
        navigator->show();
        graph.settle();
    }
    ui::MenuTile* tile(const char* key) const {
        return screen->template findChild<ui::MenuTile*>(QString::fromLatin1(key));
    }
    void tap(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        graph.settle();
    }
    QString snack() const {
        // Having no host means there is no message to read; that gives an empty text, not a
        // failure.
        auto* host = ui::SnackBarHost::existing(navigator.get());
        return host ? host->currentText() : QString();
    }
    QList<ui::ModalRoute*> routes() const { return ui::ModalRoute::routesOf(navigator->window()); }
};

} // namespace orva::test::account
