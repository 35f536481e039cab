#include "providers/settings_providers.h"

#include "core/async/post_frame.h"
#include "core/storage/local_store.h"
#include "core/theme/app_motion.h"
#include "core/theme/app_palette.h"
#include "data/demo/demo_controls.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"

#include <QDebug>

#include <array>
#include <exception>

namespace orva::providers {

const state::NotifierProvider<LocaleNotifier> localeProvider;
const state::NotifierProvider<ThemeModeNotifier> themeModeProvider;
const state::NotifierProvider<BrandChoiceNotifier> brandChoiceProvider;
const state::NotifierProvider<FontSettingsNotifier> fontSettingsProvider;
const state::NotifierProvider<ReduceMotionNotifier> reduceMotionProvider;
const state::NotifierProvider<QuizSettingsNotifier> quizSettingsProvider;

namespace {

const QString kFollowSubject = QStringLiteral("subject");

constexpr std::array<const char*, 3> themeModeNames{"system", "light", "dark"};

} // namespace

QList<QLocale> supportedLocales() {
    return {QLocale(QLocale::Arabic), QLocale(QLocale::French), QLocale(QLocale::English)};
}

QString languageCode(const QLocale& locale) {
    return QLocale::languageToCode(locale.language());
}

QCoro::Task<>
SettingNotifierBase::finishWrite([[maybe_unused]] std::shared_ptr<core::LocalStore> store,
                                 QCoro::Task<> write, QString key) {
    // `store` rides along so that it outlives the write.
    try {
        co_await std::move(write);
    } catch (const std::exception& e) {
        qDebug().noquote() << "[settings] storing" << key << "failed:" << e.what();
    } catch (...) {
        qDebug().noquote() << "[settings] storing" << key << "failed";
    }
}

// --- language ---

QLocale LocaleNotifier::build(state::Ref& ref) {
    m_store = ref.read(localStoreProvider);
    const auto stored = m_store->getString(settingsKeys::locale);
    const auto locales = supportedLocales();
    if (stored)
        for (const QLocale& locale : locales)
            if (languageCode(locale) == *stored)
                return locale;
    return locales.front();
}

QCoro::Task<> LocaleNotifier::set(QLocale locale) {
    if (!mounted())
        co_return;
    const QString code = languageCode(locale);
    std::optional<QLocale> supported;
    for (const QLocale& candidate : supportedLocales())
        if (languageCode(candidate) == code)
            supported = candidate;
    if (!supported || *supported == state())
        co_return;
    setState(*supported);
    auto write =
        finishWrite(m_store, m_store->setString(settingsKeys::locale, code), settingsKeys::locale);
    co_await std::move(write);
}

// --- theme mode ---

QString themeModeName(ThemeMode mode) {
    return QString::fromLatin1(themeModeNames[static_cast<std::size_t>(mode)]);
}

ThemeMode themeModeByName(const QString& name) {
    if (name == QLatin1String("light"))
        return ThemeMode::light;
    if (name == QLatin1String("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

ThemeMode ThemeModeNotifier::build(state::Ref& ref) {
    m_store = ref.read(localStoreProvider);
    return themeModeByName(m_store->getString(settingsKeys::themeMode).value_or(QString()));
}

QCoro::Task<> ThemeModeNotifier::set(ThemeMode mode) {
    if (!mounted() || mode == state())
        co_return;
    setState(mode);
    auto write =
        finishWrite(m_store, m_store->setString(settingsKeys::themeMode, themeModeName(mode)),
                    settingsKeys::themeMode);
    co_await std::move(write);
}

// --- brand choice ---

BrandChoice BrandChoiceNotifier::build(state::Ref& ref) {
    m_store = ref.read(localStoreProvider);
    const auto stored = m_store->getString(settingsKeys::brand);
    if (!stored)
        return core::AppBrand::blue;
    if (*stored == kFollowSubject)
        return std::nullopt;
    return core::appBrandByName(*stored);
}

QCoro::Task<> BrandChoiceNotifier::set(BrandChoice brand) {
    if (!mounted() || brand == state())
        co_return;
    setState(brand);
    const QString text = brand ? core::memberName(*brand) : kFollowSubject;
    auto write =
        finishWrite(m_store, m_store->setString(settingsKeys::brand, text), settingsKeys::brand);
    co_await std::move(write);
}

// --- fonts ---

models::FontSettings FontSettingsNotifier::build(state::Ref& ref) {
    m_store = ref.read(localStoreProvider);
    const auto stored = m_store->getString(settingsKeys::fonts);
    return stored ? models::FontSettings::decode(*stored) : models::FontSettings{};
}

QCoro::Task<> FontSettingsNotifier::save(models::FontSettings settings) {
    if (!mounted() || settings == state())
        co_return;
    setState(settings);
    auto write = finishWrite(m_store, m_store->setString(settingsKeys::fonts, settings.encode()),
                             settingsKeys::fonts);
    co_await std::move(write);
}

// --- reduced motion ---

bool ReduceMotionNotifier::build(state::Ref& ref) {
    m_store = ref.read(localStoreProvider);
    const bool reduced = m_store->getBool(settingsKeys::reduceMotion).value_or(false);
    core::AppMotion::setUserReduced(reduced);
    return reduced;
}

QCoro::Task<> ReduceMotionNotifier::set(bool reduced) {
    if (!mounted() || reduced == state())
        co_return;
    // Before publishing: screens rebuilt by the change read the flag, not this provider.
    core::AppMotion::setUserReduced(reduced);
    setState(reduced);
    auto write = finishWrite(m_store, m_store->setBool(settingsKeys::reduceMotion, reduced),
                             settingsKeys::reduceMotion);
    co_await std::move(write);
}

// --- quiz preferences ---

models::QuizSettings QuizSettingsNotifier::build(state::Ref& ref) {
    m_store = ref.read(localStoreProvider);
    const auto stored = m_store->getString(settingsKeys::quizSettings);
    return stored ? models::QuizSettings::decode(*stored) : models::QuizSettings{};
}

QCoro::Task<> QuizSettingsNotifier::save(models::QuizSettings settings) {
    if (!mounted() || settings == state())
        co_return;
    setState(settings);
    auto write =
        finishWrite(m_store, m_store->setString(settingsKeys::quizSettings, settings.encode()),
                    settingsKeys::quizSettings);
    co_await std::move(write);
}

// --- brand in effect ---

const state::Provider<core::PostFrameScheduler*>
postFrameSchedulerProvider([](state::Ref&) -> core::PostFrameScheduler* {
    static core::QtPostFrameScheduler scheduler;
    return &scheduler;
});

const state::Provider<core::AppBrand> brandProvider([](state::Ref& ref) {
    const BrandChoice choice = ref.watch(brandChoiceProvider);
    const auto subject = ref.watch(activeSubjectProvider);
    const core::AppBrand brand = choice    ? *choice
                                 : subject ? core::appBrandByName(subject->palette)
                                           : core::AppBrand::blue;
    if (brand != core::AppPalette::currentBrand()) {
        core::AppPalette::setCurrentBrand(brand);
        // The colours show at the next frame either way; a lost refresh only delays them.
        try {
            ref.read(postFrameSchedulerProvider)->addPostFrameCallback([] {
                core::AppPalette::refresh();
            });
        } catch (const std::exception& e) {
            qDebug().noquote() << "[settings] palette refresh not scheduled:" << e.what();
        }
    }
    return brand;
});

// --- demo reset ---

QCoro::Task<> resetDemoContent(state::ProviderContainer& container) {
    const state::ContainerHandle graph = container.handle(); // may go during the reset
    const auto controls = container.read(demoControlsProvider);
    if (!controls)
        co_return;
    co_await controls->resetDemoData();
    if (state::ProviderContainer* still = graph.get())
        still->notifierHandle(sessionEpochProvider)->update([](int epoch) { return epoch + 1; });
}

} // namespace orva::providers
