// The run recorder's upload and outcomes, the recorder and controller providers, and the
// experiment guide over a controller.
#include "core/network/api_exception.h"
#include "core/run_task.h"
#include "features/lab/controllers/lab_runtime_providers.h"
#include "features/lab/experiment_guide.h"
#include "lab_test_support.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/lab_providers.h"
#include "providers/library_providers.h"
#include "state/provider_container.h"
#include "ui/manual_animation_driver.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

using namespace orva;
using namespace orva::features::lab;
using namespace orva::test::lab;
using namespace std::chrono_literals;
using experiments::LabEventLevel;
using orva::test::runTask;

namespace {

// Global because a Qt message handler is a plain function and cannot capture a local list. A test
// has to clear it before it installs the handler.
QStringList gLabDebugLines;
void keepLabLines(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.startsWith(QLatin1String("[lab]")))
        gLabDebugLines << text;
}

TEST(LabRunRecorderTest, UploadsHoldACopyOfTheRun) {
    // The limit is 10 s in microseconds: one microsecond less is not worth an upload, exactly ten
    // seconds is.
    EXPECT_FALSE(LabRunRecorder::worthUploading(9'999'999us));
    EXPECT_TRUE(LabRunRecorder::worthUploading(10'000'000us));

    ScriptedExperiment experiment;
    // 12.9 s become 12: the duration is cut to whole seconds, not rounded.
    const auto upload = LabRunRecorder::uploadOf(experiment, 12'900'000us);
    EXPECT_EQ(upload.durationSeconds, 12);
    // Changes the experiment after the upload was made. The upload must still say 5.0, because the
    // run it describes was played with that value.
    experiment.applyParams(orva::Json::parse(R"({"a": 8})"));
    EXPECT_EQ(upload.params, orva::Json::parse(R"({"a": 5.0, "b": 2.0})"));
    EXPECT_EQ(upload.results["finished"], false);
}

TEST(LabRunRecorderTest, EveryOutcomeIsAStatus) {
    auto api = std::make_shared<LabApi>();
    int saved = 0;
    const LabRunRecorder recorder(api, [&] { ++saved; });
    const auto slug = QStringLiteral("rc-circuit");

    // False is no failure: it means that the run waits to be sent. The status is queued and the
    // saved callback stays silent, since nothing has reached the service yet.
    api->answer("saveLabRun", false); // kept offline by the client
    EXPECT_EQ(runTask(recorder.save(slug, {})), LabRunSaveStatus::queued);
    EXPECT_EQ(saved, 0);

    api->answer("saveLabRun", true);
    EXPECT_EQ(runTask(recorder.save(slug, {})), LabRunSaveStatus::saved);
    EXPECT_EQ(saved, 1);

    gLabDebugLines.clear();
    // The handler is swapped only around the failing save and put back before the checks, so other
    // messages are not swallowed for longer than needed.
    const auto previous = qInstallMessageHandler(keepLabLines);
    api->failure = core::ApiException(core::ApiErrorCode::serverError);
    // save() must not let the exception out: a failed upload ends as a status and one debug line.
    const auto status = runTask(recorder.save(slug, {}));
    qInstallMessageHandler(previous);
    EXPECT_EQ(status, LabRunSaveStatus::dropped);
    EXPECT_EQ(gLabDebugLines, QStringList{"[lab] run of rc-circuit dropped: server_error"});
    EXPECT_EQ(saved, 1);
}

// The page of a slug; "held" answers only once the gate opens.
QCoro::Task<models::ExperimentDetail> labPage(core::SharedPromise<void> gate, QString slug) {
    // Both parameters are taken by value, because the coroutine goes on after its caller has
    // returned and must own what it reads.
    if (slug == QLatin1String("held"))
        co_await gate.future();
    co_return labDetail(slug);
}

struct LabProvidersTest : ::testing::Test {
    core::SharedPromise<void> gate;
    core::ManualClock clock;
    std::shared_ptr<LabApi> api = std::make_shared<LabApi>();
    QSet<QString> loaded{QStringLiteral("rc-circuit"), QStringLiteral("not-a-lab")};
    std::unique_ptr<state::ProviderContainer> container;

    void SetUp() override {
        // The same manual clock serves the clock provider and the container itself, so flushing it
        // also runs the container's delayed disposal.
        container = std::make_unique<state::ProviderContainer>(
            QList<state::Override>{
                providers::physicsApiProvider.overrideWithValue(api),
                providers::clockProvider.overrideWithValue(&clock),
                providers::experimentProvider.overrideWith(
                    [gate = gate](state::Ref&, const QString& slug) {
                        return labPage(gate, slug);
                    }),
            },
            &clock);
    }
    void load(const QString& slug) {
        // The listener comes before the wait and is kept in `pages`, so the loaded page stays in
        // use while the controller provider reads it.
        auto page = container->listen(providers::experimentProvider(slug), [](const auto&) {});
        runTask(container->future(providers::experimentProvider(slug)).task());
        pages.push_back(std::move(page));
    }
    // Gives the text of the exception that reading the controller throws, or an empty string when
    // the read succeeds.
    std::string errorOf(const QString& slug) {
        try {
            container->read(experimentControllerProvider(slug));
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // Declared after the container, so these subscriptions end before the container is destroyed.
    std::vector<core::Subscription> pages;
};

TEST_F(LabProvidersTest, ControllersNeedALoadedPageAndARegisteredSlug) {
    // The gate is never opened in this test, so the page stays in loading, and the controller must
    // refuse to start without its detail.
    auto page = container->listen(providers::experimentProvider(QStringLiteral("held")),
                                  [](const auto&) {});
    EXPECT_EQ(errorOf(QStringLiteral("held")),
              "experimentControllerProvider(held): the experiment detail is not loaded");
    // This page does load, so the refusal now comes from the slug alone and has its own message.
    load(QStringLiteral("not-a-lab"));
    EXPECT_EQ(errorOf(QStringLiteral("not-a-lab")),
              "experimentControllerProvider(not-a-lab): unsupported slug");
}

TEST_F(LabProvidersTest, ScreensOfOneSlugShareOneController) {
    const auto slug = QStringLiteral("rc-circuit");
    load(slug);
    std::shared_ptr<ExperimentController> first, second;
    // Two listeners stand for two screens. The reads below must give both the same object, or each
    // screen would run an experiment of its own.
    auto a = container->listen(
        experimentControllerProvider(slug), [](const auto&) {}, state::ListenFlag::none);
    auto b = container->listen(experimentControllerProvider(slug), [](const auto&) {});
    first = container->read(experimentControllerProvider(slug));
    second = container->read(experimentControllerProvider(slug));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->detail().slug, slug);

    // Emptying both subscriptions leaves the provider without listeners. Disposal is not
    // immediate; the flush below lets it happen.
    a = {};
    b = {};
    clock.flush();
    EXPECT_FALSE(container->exists(experimentControllerProvider(slug)));
    // The test's own pointers keep the object in memory, so it can still be asked whether it was
    // disposed.
    EXPECT_TRUE(first->disposed());
}

struct GuideTest : ::testing::Test {
    core::ManualClock clock;
    std::shared_ptr<LabApi> api = std::make_shared<LabApi>();
    ScriptedExperiment* script = nullptr;
    std::unique_ptr<ExperimentController> controller;

    ExperimentController& make(int startStep = 0) {
        auto experiment = std::make_unique<ScriptedExperiment>();
        // Set before the controller takes the experiment, so that a guide built on it starts from
        // this step.
        experiment->guideStep = startStep;
        script = experiment.get();
        controller = std::make_unique<ExperimentController>(
            labDetail(QStringLiteral("scripted")), std::move(experiment),
            std::make_shared<const LabRunRecorder>(api, nullptr), clock);
        return *controller;
    }
    // Queues one event and delivers it at once through an action, with no frames needed.
    void raise(const char* id, LabEventLevel level) {
        script->pending << labEvent(id, level);
        controller->performAction(QStringLiteral("x"));
    }
};

TEST_F(GuideTest, StepsFollowTheExperimentAndStayInRange) {
    // A guide without steps is at its first and last step at once, and both moves refuse.
    ExperimentGuide none(make(), 0);
    EXPECT_TRUE(none.isFirst());
    EXPECT_TRUE(none.isLast());
    EXPECT_FALSE(none.next());
    EXPECT_FALSE(none.previous());

    // Step 5 of a guide with four steps is held at the last index, 3. make() also replaces the
    // controller that the guide above was following while that guide is still in scope.
    ExperimentGuide beyond(make(5), 4);
    EXPECT_EQ(beyond.index(), 3);

    auto& c = make();
    ExperimentGuide guide(c, 4);
    script->guideStep = 2;
    c.performAction(QStringLiteral("x"));
    EXPECT_EQ(guide.index(), 2);
    // Browsing back twice from step 2 leads to 0 while the experiment itself stays at 2.
    EXPECT_TRUE(guide.previous());
    EXPECT_TRUE(guide.previous());
    c.performAction(QStringLiteral("x")); // same step: browsing is left alone
    EXPECT_EQ(guide.index(), 0);
    EXPECT_TRUE(guide.isAwayFromEngine());
    // The states follow the step of the experiment, 2, and not the page being browsed, 0. So step
    // 1 is done although the reader stands before it.
    EXPECT_EQ(guide.statusOf(1), GuideStepStatus::done);
    EXPECT_EQ(guide.statusOf(2), GuideStepStatus::running);
    EXPECT_EQ(guide.statusOf(3), GuideStepStatus::upcoming);
}

TEST_F(GuideTest, ObservationsKeepTheNewestAndAReplayClearsThem) {
    auto& c = make();
    ExperimentGuide guide(c, 4);
    for (const char* id : {"o1", "o2", "o3", "o4"})
        raise(id, LabEventLevel::info);
    raise("w1", LabEventLevel::warning);
    raise("w2", LabEventLevel::warning);
    raise("finished", LabEventLevel::success);
    QStringList ids;
    for (const auto& e : guide.observationsOf(0))
        ids << e.id;
    // Of four observations the three newest stay, newest first. Warnings and the final success are
    // not among them.
    EXPECT_EQ(ids, (QStringList{"o4", "o3", "o2"}));
    // Only one warning is kept for a step, the latest, so w2 has replaced w1.
    EXPECT_EQ(guide.warningOf(0)->id, QStringLiteral("w2"));

    int told = 0;
    QObject::connect(&guide, &ExperimentGuide::changed, [&] { ++told; });
    c.replay();
    EXPECT_TRUE(guide.observationsOf(0).isEmpty());
    EXPECT_FALSE(guide.warningOf(0));
    // Observations and warning are cleared in one go with a single signal. The second replay finds
    // nothing to clear and stays silent.
    EXPECT_EQ(told, 1);
    c.replay(); // nothing recorded
    EXPECT_EQ(told, 1);
}

// A guide in storage that is wiped once the guide is destroyed: a late call into it crashes at
// once instead of reading what happens to be left.
struct WipedGuide {
    // Raw bytes with the guide's size and alignment: the guide is built in place, so its memory
    // still belongs to the test after the destructor and can be overwritten.
    alignas(ExperimentGuide) std::byte bytes[sizeof(ExperimentGuide)];
    ExperimentGuide* guide = nullptr;

    WipedGuide(ExperimentController& controller, int stepCount)
        : guide(new (bytes) ExperimentGuide(controller, stepCount)) {}
    ~WipedGuide() {
        if (guide)
            drop();
    }
    void drop() {
        // The pointer is set to null before the destructor runs, so the guide cannot be destroyed
        // twice, neither by a second look at `guide` nor by this struct's own destructor.
        std::exchange(guide, nullptr)->~ExperimentGuide();
        // Has to follow the destructor, which still needs the members intact.
        std::memset(bytes, 0, sizeof bytes);
    }
};

TEST_F(GuideTest, AGuideDroppedWhileItsControllerTicksIsNeverCalledAgain) {
    ui::ManualAnimationDriver driver;
    QObject screen;
    auto& c = make();
    c.bindVsync(&screen);
    c.play();
    WipedGuide held(c, 4);
    int told = 0;
    // The pager goes with the guide's first observation, while the controller is still
    // telling the rest of that change (its step tick comes next).
    QObject::connect(held.guide, &ExperimentGuide::changed, [&] {
        // Counted before the drop, so the check at the end can tell whether the guide ever
        // signalled again.
        ++told;
        held.drop();
    });
    // The event makes the guide signal a change, and the handler above destroys it while this call
    // is still running through the controller.
    raise("o1", LabEventLevel::info);
    EXPECT_EQ(held.guide, nullptr);

    // The controller goes on: frames with new steps and events, a replay, a reset.
    for (int step = 1; step < 4; ++step) {
        // Each round brings a new step and a new event, the two things a guide listens for, so a
        // connection left behind would be called here.
        script->guideStep = step;
        script->pending << labEvent("o2", LabEventLevel::warning);
        driver.advanceBy(250);
    }
    // Proves that the controller was still running, so the frames above really happened and the
    // test does not pass by standing still.
    ASSERT_TRUE(c.isTicking());
    c.replay();
    c.resetAll();
    EXPECT_EQ(told, 1);
}

} // namespace
