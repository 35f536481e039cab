#pragma once
// The one door from the application to the system's browser and mail program. It hands on
// only http and https addresses with a host, and mailto addresses with their recipient,
// subject and body; anything else (file:, javascript:, custom handlers) answers false without
// reaching the system. Callers read the opener (never watch it) and look only at its answer.

#include "platform/url/url_launcher.h"
#include "state/provider.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>

namespace orva::ui {

using ExternalUrlOpener = std::function<QCoro::Task<bool>(QUrl)>;

// Whether the opener lets `uri` through to the system.
bool isExternalAddress(const QUrl& uri);

// The mail address rebuilt from its recipient, subject and body alone.
QUrl mailFieldsOnly(const QUrl& uri);

// Hands `uri` (a mail address as mailFieldsOnly gives it) to `launcher` when it is an external
// address; a launcher that throws counts as false.
QCoro::Task<bool> launchExternal(std::shared_ptr<platform::UrlLauncher> launcher, QUrl uri);

inline const state::Provider<std::shared_ptr<platform::UrlLauncher>> urlLauncherProvider(
    [](state::Ref&) { return std::make_shared<platform::DesktopUrlLauncher>(); });

inline const state::Provider<ExternalUrlOpener> externalUrlOpenerProvider([](state::Ref& ref) {
    return ExternalUrlOpener([launcher = ref.watch(urlLauncherProvider)](QUrl uri) {
        return launchExternal(launcher, std::move(uri));
    });
});

} // namespace orva::ui
