/*
 * Wires a provider container to fixtures held in the same struct, so a test can script the fake
 * backend, move the clock and read the providers side by side. A grade passes through ReviewsApi,
 * which hands it to the base fake first and only then waits on a gate, if holdGrades() has set
 * one. The test keeps the other end of that gate and decides when and how the grade ends. Input,
 * clock moves and settled promises take effect once settle() has run. The free builders give cards
 * and review states with values that follow from their ids.
 */
#pragma once
// A signed-in graph for the review tests: the study graph's stores, clock and haptics, over a
// backend whose flashcard grades can be held on a promise the test settles.

#include "../shell/study_graph.h"

#include "core/async/shared_future.h"
#include "models/flashcard.h"

#include <QCoreApplication>

namespace orva::test::reviews {

struct ReviewsApi : study::ProfileApi {
    // While set, every grade is recorded and then waits for it: its value answers, its error
    // fails.
    std::optional<core::SharedPromise<FlashcardReviewState>> held;

    Task<FlashcardReviewState> reviewFlashcard(qint64 id, FlashcardGrade grade,
                                               QDateTime at) override {
        auto recorded = FakePhysicsApi::reviewFlashcard(id, grade, at);
        // Copied before the first co_await, so replacing or clearing held while this call is
        // suspended doesn't change which promise it waits for.
        const auto gate = held;
        // Awaited with or without a gate, so an error from the fake itself comes out before the
        // gate is reached.
        const FlashcardReviewState own = co_await std::move(recorded);
        if (!gate)
            co_return own;
        co_return co_await gate->future();
    }
};

// The texts carry the id, so card(3) reads "Front 3" and "Back 3". Without a review the card has
// no review state at all.
inline models::Flashcard card(qint64 id, std::optional<models::FlashcardReviewState> review = {},
                              qint64 unitId = 4) {
    models::Flashcard c;
    c.id = id;
    c.unitId = unitId;
    c.front = QStringLiteral("Front %1").arg(id);
    c.back = QStringLiteral("Back %1").arg(id);
    c.review = review;
    return c;
}

// Ids run from 1 to count in order, all in the default unit 4; a count of zero gives an empty
// list.
inline QList<models::Flashcard> cards(int count) {
    QList<models::Flashcard> out;
    for (int i = 1; i <= count; ++i)
        out << card(i);
    return out;
}

// The state after one grade: one repetition and an interval of one day. Only the pending flag
// varies.
inline models::FlashcardReviewState reviewOf(qint64 id, bool pending = false) {
    models::FlashcardReviewState s;
    s.flashcardId = id;
    s.intervalDays = 1;
    s.repetitions = 1;
    s.pending = pending;
    return s;
}

struct ReviewsGraph {
    // The fixtures are declared before the container and the context, so they are destroyed after
    // them. The container holds a bare pointer to base.clock and needs that order.
    auth::AuthFixture base;
    std::shared_ptr<ReviewsApi> api = std::make_shared<ReviewsApi>();
    core::ManualPostFrameScheduler frames;
    study::RecordingHaptics haptics;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;

    explicit ReviewsGraph(std::optional<models::AppConfigData> config = models::AppConfigData{},
                          QList<state::Override> extra = {},
                          models::AppUser user = study::studyPupil(3)) {
        // The backend and the auth notifier below get the same user, so both sides agree on who is
        // signed in.
        api->user = user;
        container = std::make_unique<state::ProviderContainer>(
            extra +
            QList<state::Override>{
                providers::localStoreProvider.overrideWithValue(base.store),
                providers::clockProvider.overrideWithValue(&base.clock),
                providers::physicsApiProvider.overrideWithValue(
                    std::shared_ptr<data::PhysicsApi>(api)),
                providers::googleAuthGatewayProvider.overrideWithValue(
                    std::shared_ptr<data::GoogleAuthGateway>(base.google)),
                providers::secureStoreProvider.overrideWithValue(base.secure),
                providers::appDirsProvider.overrideWithValue(std::make_shared<const core::AppDirs>(
                    base.root.filePath(QStringLiteral("support")),
                    base.root.filePath(QStringLiteral("cache")))),
                providers::serviceBaseUrlProvider.overrideWithValue(QString()),
                providers::appConfigProvider.overrideWithValue(config),
                providers::authProvider.overrideWith(
                    [user] { return std::make_unique<study::SignedInAuthNotifier>(user); }),
            });
        context = std::make_unique<ui::ScreenContext>(*container, frames);
    }

    // Lets pending coroutine steps, due timers and deferred deletions run.
    void settle() {
        // One step can queue the next, such as a timer that resumes a coroutine, which then posts
        // an event. Ten rounds let such chains play out; a longer one needs another settle().
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            // processEvents() leaves deferred deletions alone when no event loop is running, so
            // they are sent explicitly.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            base.clock.flush();
        }
    }
    // The fake logs a call as its name and then its arguments, as in "reviews(9)". The added
    // bracket keeps longer names that merely begin with op out of the count.
    int calls(const QString& op) const {
        return static_cast<int>(api->calls.filter(op + QLatin1Char('(')).size());
    }
    // Holds every grade from now on until the returned promise is settled.
    core::SharedPromise<FlashcardReviewState> holdGrades() {
        // held stays set after the promise is settled, so later grades await the same promise
        // until a test resets held or calls this again.
        core::SharedPromise<FlashcardReviewState> promise;
        api->held = promise;
        return promise;
    }
};

} // namespace orva::test::reviews
