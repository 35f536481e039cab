#pragma once
// The QObject side of every notifier (see notifier.h). Kept apart so that moc reads only this.

#include "core/async/cancel_scope.h"

#include <QObject>

#include <memory>

namespace orva::state {

class Ref;
class ProviderContainer;

namespace detail {
class Element;
struct NotifierAccess;
} // namespace detail

class NotifierBase : public QObject, public std::enable_shared_from_this<NotifierBase> {
    Q_OBJECT
public:
    ~NotifierBase() override;

    // The provider's current build: read, watch and invalidate other providers through it.
    // Throws ProviderDisposedError once the provider is gone.
    Ref& ref() const;
    // Whether the provider still holds this notifier.
    bool mounted() const { return m_element != nullptr; }
    // Keeps this object alive for an operation that outlasts its provider.
    std::shared_ptr<NotifierBase> retain() { return shared_from_this(); }
    // The scope of work the notifier runs for its own sake, beyond its builds (a download that
    // outlives the screen that asked for it): cancelled when the provider is disposed, so that
    // nothing it started stays suspended after the graph has gone.
    const core::CancelScope& work() const { return m_work; }

Q_SIGNALS:
    // After every published change.
    void stateChanged();

protected:
    NotifierBase() = default;
    detail::Element* element() const;

private:
    friend class ProviderContainer;
    friend struct detail::NotifierAccess;
    detail::Element* m_element = nullptr;
    core::CancelScope m_work;
};

} // namespace orva::state
