#pragma once
// A provider graph over the fake backend with a pupil who signs in and out, on virtual time.

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "core/storage/prefs_local_store.h"
#include "core/time/manual_clock.h"
#include "data/fake_physics_api.h"
#include "models/user.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/home_providers.h"
#include "providers/library_providers.h"
#include "providers/review_providers.h"
#include "providers/session_providers.h"
#include "state/notifier_provider.h"

#include <vector>

#include <gtest/gtest.h>

namespace orva::test {

// The fake backend, able to hold the answers of the two status writes until the test
// settles them.
class StudyFakeApi : public FakePhysicsApi {
public:
    bool holdWrites = false;
    QList<core::SharedPromise<LessonProgress>> pendingSaves;
    QList<core::SharedPromise<ExerciseProgress>> pendingStatus;

    Task<LessonProgress> saveLessonProgress(qint64 id, LessonProgressUpdate update) override {
        if (!holdWrites)
            co_return co_await FakePhysicsApi::saveLessonProgress(id, update);
        calls.append(QStringLiteral("saveLessonProgress(%1)").arg(id));
        core::SharedPromise<LessonProgress> answer;
        pendingSaves.append(answer);
        co_return co_await answer.future();
    }
    Task<ExerciseProgress> setExerciseStatus(qint64 id, ExerciseStatus status) override {
        if (!holdWrites)
            co_return co_await FakePhysicsApi::setExerciseStatus(id, status);
        calls.append(QStringLiteral("setExerciseStatus(%1)").arg(id));
        core::SharedPromise<ExerciseProgress> answer;
        pendingStatus.append(answer);
        co_return co_await answer.future();
    }
};

class StudyDataTest : public ::testing::Test {
protected:
    core::ManualClock clock;
    std::shared_ptr<StudyFakeApi> api = std::make_shared<StudyFakeApi>();
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    const state::StateProvider<std::optional<models::AppUser>> pupil{
        std::optional<models::AppUser>()};
    // A build that only records `call` with the fake backend.
    template <class T> auto recorded(QString call) {
        return [api = api, call](auto&&...) -> QCoro::Task<T> {
            api->calls.append(call);
            co_return T{};
        };
    }

    // The fake backend, the virtual clock and the pupil. Home, library and reviews stand in
    // with builds that the fake records, so that every recomputation shows in one list.
    QList<state::Override> overrides() {
        return {
            providers::physicsApiProvider.overrideWithValue(api),
            providers::clockProvider.overrideWithValue(&clock),
            providers::localStoreProvider.overrideWithValue(store),
            providers::currentUserProvider.overrideWith(
                [this](state::Ref& ref) { return ref.watch(pupil); }),
            providers::homeProvider.overrideWith(recorded<models::HomeData>("home()")),
            providers::libraryProvider.overrideWith(recorded<models::LibraryData>("library()")),
            providers::reviewsProvider.overrideWith(recorded<models::ReviewsHub>("reviews()")),
        };
    }
    state::ProviderContainer container{overrides(), &clock};

    void signIn(qint64 id, std::optional<qint64> yearId = std::nullopt,
                std::optional<qint64> streamId = std::nullopt) {
        models::AppUser user;
        user.id = id;
        user.name = QStringLiteral("Pupil %1").arg(id);
        user.schoolYearId = yearId;
        user.streamId = streamId;
        container.notifierHandle(pupil)->set(user);
    }
    // Keeps a provider computed (and recomputed at once when invalidated) for the test.
    template <class P> void keep(const P& provider) {
        open.push_back(container.listen(provider, [](const auto&) {}));
    }
    std::vector<core::Subscription> open;

    void signOut() { container.notifierHandle(pupil)->set(std::nullopt); }

    // Calls made since the last take.
    QStringList takeCalls() { return std::exchange(api->calls, {}); }
};

// The ApiException of a failed async value, if that is how it failed.
template <class V> std::optional<core::ApiErrorCode> apiErrorOf(const V& value) {
    const auto e = value.template errorAs<core::ApiException>();
    return e ? std::optional(e->code()) : std::nullopt;
}

} // namespace orva::test
