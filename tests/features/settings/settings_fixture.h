/*
 * Builds one provider container in which storage, clock, folders, cache and demo controls are
 * fakes, plus a window to hold screens. A test sets the fakes up, calls open() to put a screen in
 * the window, acts on it, then calls settle() so that queued events and animations run before it
 * looks at the results. What a screen reads as it is built, such as seeded store values, must be
 * in place before open(). Reduced motion is a process-wide switch that the constructor turns on
 * and the destructor turns off, so graphs must not overlap in time.
 */
#pragma once
// A graph for the settings screens: a recording preference store, folders of its own, a
// response cache that records when it is cleared (and can fail), demo controls that can be
// held back or fail, and the active subject a test asks for.

#include "core/async/post_frame.h"
#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "core/storage/app_dirs.h"
#include "core/storage/json_cache.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/theme/app_motion.h"
#include "core/time/manual_clock.h"
#include "data/demo/demo_controls.h"
#include "models/subject.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/recording_local_store.h"
#include "providers/settings_providers.h"
#include "providers/subject_providers.h"
#include "state/provider_container.h"
#include "ui/manual_animation_driver.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/snack_bar_host.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace orva::test::settings {

struct RecordingJsonCache : core::JsonCache {
    int clears = 0;
    std::function<void()> onClear; // runs as a clear starts
    std::optional<core::ApiException> failure;

    QCoro::Task<std::optional<Json>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, Json, std::optional<qint64>) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
    // Counts before it calls the hook and before it throws, so a failed clear is counted too and
    // the hook sees things as they were when the clear began.
    QCoro::Task<> clear() override {
        ++clears;
        if (onClear)
            onClear();
        if (failure)
            throw *failure;
        co_return;
    }
    qint64 generation() const override { return clears; }
};

struct ScriptedDemoControls : data::DemoControls {
    int resets = 0;
    // Left empty, a reset runs straight through; when set, the reset waits until the test fulfils
    // the promise.
    std::optional<core::SharedPromise<void>> gate;
    std::optional<core::ApiException> failure;

    QCoro::Task<> resetDemoData() override {
        ++resets;
        // Works on its own copy of the gate, so the test may change the member during the wait.
        // The failure is read after the wait and can still be set until then.
        if (const auto held = gate)
            co_await held->future();
        if (failure)
            throw *failure;
    }
};

struct SettingsGraphOptions {
    // False puts a null demo controls pointer in the container, which hides the demo section.
    bool demo = true;
    std::optional<models::Subject> subject;
};

struct SettingsGraph {
    // Dialogs and snack bars move on this clock, a step per turn of settle(): how far they got
    // never depends on how busy the machine is.
    ui::ManualAnimationDriver animations;
    core::ManualClock clock;
    std::shared_ptr<RecordingLocalStore> store = std::make_shared<RecordingLocalStore>();
    core::MemorySecureKeyValue secrets;
    std::shared_ptr<core::SecureStore> secure =
        std::make_shared<core::SecureStore>(secrets, nullptr);
    QTemporaryDir root;
    std::shared_ptr<RecordingJsonCache> cache = std::make_shared<RecordingJsonCache>();
    std::shared_ptr<ScriptedDemoControls> demo = std::make_shared<ScriptedDemoControls>();
    core::ManualPostFrameScheduler frames;
    // Declared after the clock and the frame scheduler, whose raw pointers it is given, so it is
    // destroyed before them.
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;
    QWidget window;

    explicit SettingsGraph(SettingsGraphOptions options = {}) {
        container = std::make_unique<state::ProviderContainer>(QList<state::Override>{
            providers::localStoreProvider.overrideWithValue(
                std::shared_ptr<core::LocalStore>(store)),
            providers::clockProvider.overrideWithValue(&clock),
            providers::secureStoreProvider.overrideWithValue(secure),
            providers::appDirsProvider.overrideWithValue(
                std::make_shared<const core::AppDirs>(supportDir(), cacheDir())),
            providers::serviceBaseUrlProvider.overrideWithValue(QString()),
            providers::jsonCacheProvider.overrideWithValue(std::shared_ptr<core::JsonCache>(cache)),
            providers::demoControlsProvider.overrideWithValue(
                options.demo ? std::shared_ptr<data::DemoControls>(demo) : nullptr),
            providers::activeSubjectProvider.overrideWithValue(options.subject),
            providers::appVersionProvider.overrideWithValue(QStringLiteral("2.4.1")),
            providers::postFrameSchedulerProvider.overrideWithValue(
                static_cast<core::PostFrameScheduler*>(&frames)),
        });
        context = std::make_unique<ui::ScreenContext>(*container, frames);
        core::AppMotion::setUserReduced(true); // dialogs open and close at once
        // A test that needs a scroll range has to shrink this height before open(), as the
        // language test does with 480.
        window.resize(420, 2400);
        new QVBoxLayout(&window);
    }
    ~SettingsGraph() {
        // The screens go before the graph they watch.
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete child;
        core::AppMotion::setUserReduced(false);
    }

    QString supportDir() const { return root.filePath(QStringLiteral("support")); }
    QString cacheDir() const { return root.filePath(QStringLiteral("cache")); }

    // The window's layout makes the screen a child of the window, so the caller must not delete
    // the returned pointer.
    template <class Screen> Screen* open() {
        auto* screen = new Screen(*context);
        window.layout()->addWidget(screen);
        window.show();
        settle();
        return screen;
    }

    void settle() {
        // Ten turns of 50 ms give 500 ms of animation time. Events go first, so an animation
        // started by one is stepped in the same turn, and what its end sets off is handled in the
        // next.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            animations.advanceBy(50);
            clock.flush();
        }
    }

    QString snackText() const {
        const auto* host = ui::SnackBarHost::existing(&window);
        return host ? host->currentText() : QString();
    }
};

} // namespace orva::test::settings
