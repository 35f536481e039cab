#pragma once
// Keeps what a task answers, for the tests that run a dialog or a picker to its end.

#include <QCoro/QCoroTask>

#include <optional>

namespace orva::ui::test {

template <class T> QCoro::Task<void> collect(QCoro::Task<T> task, std::optional<T>* out) {
    *out = co_await std::move(task);
}

} // namespace orva::ui::test
