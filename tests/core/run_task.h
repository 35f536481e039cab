#pragma once
// Runs a task to its end in a nested event loop and gives its result, rethrowing its failure
// (QCoro::waitFor would wait forever on a task that throws).

#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace orva::test {

template <class T> T runTask(QCoro::Task<T> task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto body = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await task;
            else
                result = co_await task;
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = body();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// The outcome of a task left running while the test does other things (advances a clock,
// starts more tasks): `done` turns true when it ends.
template <class T> struct Launched {
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;

    // The failure as E, or none when it ended otherwise.
    template <class E> std::optional<E> errorAs() const {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

template <class T> std::shared_ptr<Launched<T>> launch(QCoro::Task<T> task) {
    auto out = std::make_shared<Launched<T>>();
    [](QCoro::Task<T> running, std::shared_ptr<Launched<T>> target) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(running);
            else
                target->value = co_await std::move(running);
        } catch (...) {
            target->error = std::current_exception();
        }
        target->done = true;
    }(std::move(task), out);
    return out;
}

} // namespace orva::test
