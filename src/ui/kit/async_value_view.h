#pragma once
// Shows one asynchronous value of the provider graph: a skeleton on the first load, the data
// (kept while refreshing or reloading), or the error view. A change of kind fades through;
// new data replaces old data at once.

#include "state/async_value.h"

#include <QWidget>

#include <exception>
#include <functional>

namespace orva::ui {

class FadeThroughSwitcher;

enum class AsyncViewKind { skeleton, data, error };

template <class T> AsyncViewKind asyncViewKindOf(const state::AsyncValue<T>& value) {
    return value.when([](const T&) { return AsyncViewKind::data; },
                      [](std::exception_ptr) { return AsyncViewKind::error; },
                      [] { return AsyncViewKind::skeleton; },
                      state::WhenOptions{.skipLoadingOnRefresh = true,
                                         .skipLoadingOnReload = true,
                                         .skipError = false});
}

// No Q_OBJECT: moc cannot read the provider graph's headers, and nothing here needs it.
class AsyncValueViewBase : public QWidget {
public:
    explicit AsyncValueViewBase(QWidget* parent = nullptr);
    // Builds the loading view; none: a SkeletonList of 4 boxes of 96.
    void setLoading(std::function<QWidget*()> build) { m_loading = std::move(build); }
    void setOnRetry(std::function<void()> onRetry) { m_onRetry = std::move(onRetry); }
    void setAnimate(bool animate) { m_animate = animate; }
    std::optional<AsyncViewKind> kind() const { return m_kind; }
    QWidget* current() const;
    FadeThroughSwitcher* switcher() const { return m_switcher; }

protected:
    // `buildData` is called only for the data kind.
    void present(AsyncViewKind kind, const std::function<QWidget*()>& buildData,
                 std::exception_ptr error);

private:
    FadeThroughSwitcher* m_switcher;
    std::function<QWidget*()> m_loading;
    std::function<void()> m_onRetry;
    std::optional<AsyncViewKind> m_kind;
    bool m_animate = true;
};

template <class T> class AsyncValueView : public AsyncValueViewBase {
public:
    using Builder = std::function<QWidget*(const T&)>;
    explicit AsyncValueView(Builder data, QWidget* parent = nullptr)
        : AsyncValueViewBase(parent)
        , m_data(std::move(data)) {}

    void setValue(const state::AsyncValue<T>& value) {
        const AsyncViewKind kind = asyncViewKindOf(value);
        present(
            kind, [&] { return m_data(*value.valueOrNull()); },
            kind == AsyncViewKind::error ? value.error() : std::exception_ptr());
    }

private:
    Builder m_data;
};

} // namespace orva::ui
