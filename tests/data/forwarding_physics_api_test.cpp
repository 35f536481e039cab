/*
 * Runs the whole PhysicsApi operation list against two backends: the forwarding one, which must
 * pass calls and failures on unchanged, and the not-found one, whose operations fail inside their
 * tasks. The operation macro builds a table of callable entries, callWithSamples() fills in
 * arguments by position, and settle() drops the results so that one loop can handle every type.
 */
#include "data/forwarding_physics_api.h"
#include "data/not_found_physics_api.h"

#include "core/run_task.h"
#include "data/fake_physics_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace orva::data;
using orva::core::ApiErrorCode;
using orva::core::ApiException;
using orva::test::runTask;

namespace {

template <class T> constexpr bool isOptional = false;
template <class T> constexpr bool isOptional<std::optional<T>> = true;

// A value that tells the n-th argument of a call from the others.
template <class T> T sample(int n) {
    // For n = 1, 2 the results are 10 and 20, "s1" and "s2", true and false, so swapped neighbours
    // of one type show. Optionals are always filled. T has to be the plain type: a const QString&
    // would match no branch here.
    if constexpr (std::is_same_v<T, qint64>)
        return 10 * n;
    else if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("s%1").arg(n);
    else if constexpr (std::is_same_v<T, bool>)
        return n % 2 == 1;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return QDateTime(QDate(2025, 5, n), QTime(8, 0), Qt::UTC);
    else if constexpr (isOptional<T>)
        return sample<typename T::value_type>(n);
    else
        return T{};
}

// Takes the task by value, so it lives in this coroutine until it is done. Failures pass through.
template <class R> QCoro::Task<void> settle(QCoro::Task<R> task) {
    co_await std::move(task);
}

// Calls `op` with sample arguments; what the call itself throws is not caught.
template <class R, class... P>
QCoro::Task<void> callWithSamples(PhysicsApi& api, QCoro::Task<R> (PhysicsApi::*op)(P...)) {
    // Pairs each parameter type with its position, counted from 1 because sample() uses the number
    // as a day of the month. For (qint64, QString) the call gets 10 and "s2".
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return settle((api.*op)(sample<P>(int(I) + 1)...));
    }
    (std::index_sequence_for<P...>{});
}

struct Operation {
    QString name;
    std::function<QCoro::Task<void>(PhysicsApi&)> call;
};

// Built from the same list that declares the operations, so a new one is tested without a change
// here.
#define ORVA_OPERATION(Result, name, params, args)                                                 \
    {QStringLiteral(#name),                                                                        \
     [](PhysicsApi& api) { return callWithSamples(api, &PhysicsApi::name); }},
const QList<Operation> everyOperation = {ORVA_PHYSICS_API_OPERATIONS(ORVA_OPERATION)};
#undef ORVA_OPERATION

} // namespace

TEST(ForwardingPhysicsApiTest, EveryOperationReachesTheWrappedBackendAsCalled) {
    const auto fake = std::make_shared<orva::test::FakePhysicsApi>();
    ForwardingPhysicsApi forwarding(fake);
    for (const Operation& op : everyOperation) {
        SCOPED_TRACE(op.name.toStdString());
        fake->calls.clear();
        runTask(op.call(*fake));
        // Keeps the direct call as the expected text and empties the log, so the comparison below
        // sees the forwarded call alone. A call forwarded twice would show as two parts joined by
        // a bar.
        const QStringList direct = std::exchange(fake->calls, {});
        ASSERT_EQ(direct.size(), 1);
        EXPECT_TRUE(direct.first().startsWith(op.name + QLatin1Char('(')));

        // The same call, arguments in the same places.
        runTask(op.call(forwarding));
        EXPECT_EQ(fake->calls.join(u'|').toStdString(), direct.first().toStdString());

        // Its failure, as it is.
        fake->failures.insert(op.name,
                              ApiException(ApiErrorCode::validationFailed,
                                           {.message = QStringLiteral("Bad"), .status = 422}));
        try {
            runTask(op.call(forwarding));
            ADD_FAILURE() << "no failure";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.toString(), QStringLiteral("ApiException(validation_failed, 422)"));
            EXPECT_EQ(e.message(), QStringLiteral("Bad"));
        }
    }
}

// A backend with one operation built.
class OneOperationApi final : public NotFoundPhysicsApi {
public:
    Task<qint64> unreadNotificationsCount() override { co_return 3; }
};

TEST(NotFoundPhysicsApiTest, EveryOperationNotBuiltFailsInItsTaskWithNotFound) {
    OneOperationApi api;
    for (const Operation& op : everyOperation) {
        SCOPED_TRACE(op.name.toStdString());
        // Holds the task between two separate checks: making the call must not throw, running the
        // task must.
        std::optional<QCoro::Task<void>> task;
        ASSERT_NO_THROW(task = op.call(api)); // the task fails, not the call
        if (op.name == QLatin1String("unreadNotificationsCount")) {
            EXPECT_NO_THROW(runTask(std::move(*task)));
            continue;
        }
        try {
            runTask(std::move(*task));
            ADD_FAILURE() << "no failure";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.code(), ApiErrorCode::notFound);
            EXPECT_EQ(e.status(), 404);
        }
    }
    EXPECT_EQ(runTask(api.unreadNotificationsCount()), 3);
}
