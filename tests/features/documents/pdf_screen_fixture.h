#pragma once
// What the document screens' tests share: saves that go to a loopback server through a real API
// client and download manager, on a manual clock (an answer's delay holds a save in flight
// until the test advances it), and the snack bar a screen shows.

#include "core/network/api_client.h"
#include "core/storage/app_dirs.h"
#include "core/storage/offline_vault.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "data/download_manager.h"
#include "providers/downloads_notifier.h"
#include "support/http_test_server.h"
#include "ui/widgets/snack_bar_host.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace orva::test::documents {

// Runs the event loop until `done` holds (a save goes over a real socket).
inline bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

struct LoopbackSaves {
    LoopbackSaves() {
        api = core::ApiClient::create(server.url(QStringLiteral("/api/v1")).toString(),
                                      {.appVersion = QStringLiteral("1.0"),
                                       .deviceId = {},
                                       .acceptLanguage = {},
                                       .onSessionEnded = {},
                                       .secureStore = &secure,
                                       .timers = &clock});
        api->transport().network().setProxy(QNetworkProxy::NoProxy);
        manager = std::make_shared<data::DownloadManager>(&clock, api.get(), dirs, store, vault);
        *slot = manager;
    }
    // The graph's download manager: this one.
    state::Override managerOverride() const {
        return providers::downloadManagerProvider.overrideWith(
            [slot = slot](state::Ref&) { return *slot; });
    }
    core::NetworkPdfSource network(const QString& path) const {
        return {server.url(QStringLiteral("/api/v1") + path), {}};
    }

    core::ManualClock clock{QDateTime(QDate(2026, 4, 1), QTime(10, 0), Qt::UTC)};
    HttpTestServer server{clock};
    core::MemorySecureKeyValue secrets;
    core::SecureStore secure{secrets, nullptr};
    std::unique_ptr<core::ApiClient> api;
    QTemporaryDir temp;
    core::AppDirs dirs{temp.path() + QStringLiteral("/support"),
                       temp.path() + QStringLiteral("/cache")};
    core::PrefsLocalStore store;
    core::OfflineVault vault;
    std::shared_ptr<data::DownloadManager> manager;
    std::shared_ptr<std::shared_ptr<data::DownloadManager>> slot =
        std::make_shared<std::shared_ptr<data::DownloadManager>>();
};

// The text of the snack bar on display over `widget`; empty without one.
inline QString snackOver(const QWidget* widget) {
    auto* host = ui::SnackBarHost::existing(widget);
    return host ? host->currentText() : QString();
}

} // namespace orva::test::documents
