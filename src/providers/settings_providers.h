#pragma once
// The pupil's local preferences: one notifier per setting, each backed by one preference key.
// A notifier reads its key once, at its first build (a missing or unreadable value gives the
// default), and on a change publishes the new value first and then writes the key. A failed
// write keeps the new value for the run.

#include "core/theme/app_brand.h"
#include "models/font_settings.h"
#include "models/quiz_settings.h"
#include "state/notifier_provider.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace orva::core {
class LocalStore;
class PostFrameScheduler;
} // namespace orva::core

namespace orva::providers {

namespace settingsKeys {
inline const QString locale = QStringLiteral("app.locale");
inline const QString themeMode = QStringLiteral("app.theme_mode");
inline const QString brand = QStringLiteral("app.brand");
inline const QString fonts = QStringLiteral("app.fonts");
inline const QString reduceMotion = QStringLiteral("app.reduce_motion");
inline const QString quizSettings = QStringLiteral("quiz.settings");
} // namespace settingsKeys

// The interface languages, in order: Arabic, French, English.
QList<QLocale> supportedLocales();
// "ar", "fr", "en", ... (the language part only).
QString languageCode(const QLocale& locale);

// Shared by the notifiers below: the store read at build and the ordered writes.
class SettingNotifierBase {
protected:
    std::shared_ptr<core::LocalStore> m_store;
    // Awaits a started write of `key`; a failure is logged and kept from the caller.
    static QCoro::Task<> finishWrite(std::shared_ptr<core::LocalStore> store, QCoro::Task<> write,
                                     QString key);
};

class LocaleNotifier : public state::Notifier<QLocale>, SettingNotifierBase {
public:
    // Takes the supported language of the locale's language code; an unsupported language or
    // the current one changes and writes nothing.
    QCoro::Task<> set(QLocale locale);

protected:
    QLocale build(state::Ref& ref) override;
};

enum class ThemeMode { system, light, dark };
QString themeModeName(ThemeMode mode);
// "light" and "dark"; anything else is system.
ThemeMode themeModeByName(const QString& name);

class ThemeModeNotifier : public state::Notifier<ThemeMode>, SettingNotifierBase {
public:
    QCoro::Task<> set(ThemeMode mode);

protected:
    ThemeMode build(state::Ref& ref) override;
};

// A chosen brand, or none to follow the active subject's colours.
using BrandChoice = std::optional<core::AppBrand>;

class BrandChoiceNotifier : public state::Notifier<BrandChoice>, SettingNotifierBase {
public:
    QCoro::Task<> set(BrandChoice brand);

protected:
    BrandChoice build(state::Ref& ref) override;
};

class FontSettingsNotifier : public state::Notifier<models::FontSettings>, SettingNotifierBase {
public:
    QCoro::Task<> save(models::FontSettings settings);

protected:
    models::FontSettings build(state::Ref& ref) override;
};

// Also keeps core::AppMotion::userReduced in line, before anything hears of a change.
class ReduceMotionNotifier : public state::Notifier<bool>, SettingNotifierBase {
public:
    QCoro::Task<> set(bool reduced);

protected:
    bool build(state::Ref& ref) override;
};

class QuizSettingsNotifier : public state::Notifier<models::QuizSettings>, SettingNotifierBase {
public:
    QCoro::Task<> save(models::QuizSettings settings);

protected:
    models::QuizSettings build(state::Ref& ref) override;
};

extern const state::NotifierProvider<LocaleNotifier> localeProvider;
extern const state::NotifierProvider<ThemeModeNotifier> themeModeProvider;
extern const state::NotifierProvider<BrandChoiceNotifier> brandChoiceProvider;
extern const state::NotifierProvider<FontSettingsNotifier> fontSettingsProvider;
extern const state::NotifierProvider<ReduceMotionNotifier> reduceMotionProvider;
extern const state::NotifierProvider<QuizSettingsNotifier> quizSettingsProvider;

// Runs callbacks after the frame being drawn: the Qt event loop's unless overridden.
extern const state::Provider<core::PostFrameScheduler*> postFrameSchedulerProvider;

// The brand in effect: the chosen one, else the active subject's palette, else blue. A
// change also sets core::AppPalette's current brand and refreshes the screen after the frame.
extern const state::Provider<core::AppBrand> brandProvider;

// On the demo backend: wipes the demo accounts' progress and activity, then raises the session
// epoch so that every session-bound provider loads again. Nothing on the service backend.
QCoro::Task<> resetDemoContent(state::ProviderContainer& container);

} // namespace orva::providers
