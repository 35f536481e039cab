#include "app/session_scope.h"

#include "app/gate_host.h"
#include "app/gate_screens.h"
#include "core/async/post_frame.h"
#include "core/network/api_exception.h"
#include "core/storage/local_store.h"
#include "core/time/clock.h"
#include "l10n/tr.h"
#include "models/app_config_data.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/auth_notifier.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/home_providers.h"
#include "providers/network_status_notifier.h"
#include "providers/notifications_notifier.h"
#include "providers/session_providers.h"
#include "providers/settings_providers.h"
#include "providers/subject_providers.h"
#include "providers/usage_providers.h"
#include "state/follow.h"
#include "ui/kit/dialogs.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/screen/screen_context.h"

#include <QDebug>
#include <QLocale>
#include <QVBoxLayout>

namespace orva::app {

using l10n::Tr;

namespace {
template <class F> state::detail::GuardedListener<F> guardedBy(core::Lifetime& lifetime, F f) {
    return {lifetime.guard(), std::move(f)};
}

// Offline or a server refusal: the next chance tries again. Anything else is a fault.
void ignoreApiFailure(std::exception_ptr error, const char* what) {
    try {
        std::rethrow_exception(error);
    } catch (const core::ApiException&) {
    } catch (const std::exception& e) {
        qDebug() << "[session]" << what << "failed:" << e.what();
    }
}
} // namespace

SessionScope::SessionScope(ui::ScreenContext& context, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_content(content) {
    setObjectName(QStringLiteral("SessionScope"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    auto& container = context.container;

    onForegroundReturn(m_lifetime, container.read(providers::appLifecycleProvider),
                       [this] { onResume(); });
    context.frames.addPostFrameCallback(m_lifetime.bind([this] { afterFirstFrame(); }));

    // Changes only: the first frame handles the values of now.
    m_lifetime.add(
        container.listen(providers::localeProvider,
                         guardedBy(m_lifetime, [this](const QLocale& next) { syncLocale(next); })));
    m_lifetime.add(container.listen(
        providers::authProvider,
        guardedBy(m_lifetime,
                  [this](const state::AsyncValue<providers::AuthState>&) { reportOffline(); })));
    m_lifetime.add(container.listen(providers::softUpdateProvider,
                                    guardedBy(m_lifetime, [this](const bool& next) {
                                        if (next)
                                            offerUpdate();
                                    })));
}

SessionScope::~SessionScope() = default;

void SessionScope::afterFirstFrame() {
    flushOutbox();
    reportOffline();
    syncLocale(m_context.container.read(providers::localeProvider));
    offerUpdate();
}

void SessionScope::flushOutbox() {
    const auto flush = m_context.container.read(providers::outboxFlusherProvider);
    m_lifetime.track(
        flush(), [](int) {},
        [](std::exception_ptr error) { ignoreApiFailure(error, "outbox replay"); });
}

void SessionScope::reportOffline() {
    const auto auth = m_context.container.read(providers::authProvider);
    const providers::AuthState* state = auth.valueOrNull();
    const providers::AuthSignedIn* in = state ? providers::signedIn(*state) : nullptr;
    if (in && in->offline)
        m_context.container.notifierHandle(providers::networkStatusProvider)->report(false);
}

void SessionScope::syncLocale(const QLocale& locale) {
    const auto user = m_context.container.read(providers::currentUserProvider);
    if (!user)
        return;
    const QString code = providers::languageCode(locale);
    if (user->locale == code)
        return;
    models::UpdateMeRequest change;
    change.locale = code;
    auto auth = m_context.container.notifierHandle(providers::authProvider);
    m_lifetime.track(
        auth->updateProfile(change), [] {},
        [](std::exception_ptr error) { ignoreApiFailure(error, "profile language"); });
}

void SessionScope::offerUpdate() {
    auto& container = m_context.container;
    if (m_updateOffered || !container.read(providers::softUpdateProvider))
        return;
    const auto config = container.read(providers::appConfigProvider);
    const auto* data = config.valueOrNull();
    if (!data || !*data)
        return;
    const std::optional<QString> latest = (*data)->latestVersion;
    const std::optional<QUrl> store =
        storeUriOf((*data)->storeUrlFor(models::TargetPlatform::windows));
    if (!latest || !store)
        return;
    const auto preferences = container.read(providers::localStoreProvider);
    const QString key = core::StoreKeys::softUpdateSeen(*latest);
    if (preferences->getBool(key).value_or(false))
        return;
    // The offer counts as made before anything shows: a second trigger meanwhile stops above.
    m_updateOffered = true;
    m_lifetime.track(preferences->setBool(key, true), [this, uri = *store] {
        // Read again after a change of language.
        const auto options =
            ui::confirmDialogOf({.title = u"session.update.title",
                                 .message = u"session.update.message",
                                 .confirmLabel = u"session.update.confirm",
                                 .cancelLabel = u"common.later",
                                 .icon = ui::MaterialIcon{QStringLiteral("system_update")}});
        m_lifetime.track([&] { return ui::showConfirmDialog(this, options); },
                         [this, uri](bool confirmed) {
                             if (!confirmed)
                                 return;
                             const auto opener =
                                 m_context.container.read(ui::externalUrlOpenerProvider);
                             // Whether the store opened is not looked at: the offer is made either
                             // way.
                             m_lifetime.track(opener(uri), [](bool) {});
                         });
    });
}

void SessionScope::onResume() {
    auto& container = m_context.container;
    container.invalidate(providers::unreadCountProvider);
    container.notifierHandle(providers::mySubjectsProvider)->refresh(true);
    flushOutbox();
    const std::optional<QDateTime> loadedAt = container.read(providers::homeLoadedAtProvider);
    const QDateTime now = container.read(providers::clockProvider)->now();
    if (loadedAt && loadedAt->secsTo(now) > homeStaleAfterSeconds)
        container.invalidate(providers::homeProvider);
}

} // namespace orva::app
