#pragma once
// Internals of the provider graph: one Element per live provider in a container. Typed
// elements (value, future) derive from it; the container runs the graph on the base class.
// Nothing here is for use outside src/state.

#include "core/async/cancel_scope.h"

#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <vector>

namespace orva::state {

class ProviderContainer;
class Ref;
class NotifierBase;

namespace detail {

class Element;

// What a dependent follows: the value (rebuild on every change), the computation of an async
// provider (rebuild when a new computation starts, not when it completes) or only the
// provider's presence (a notifier: never rebuilds, keeps it alive).
enum class EdgeKind : quint8 { value, future, presence };

// Why a build runs; async values tell a refresh (invalidated) from a reload (a watched value
// changed).
enum class BuildReason : quint8 { first, refresh, reload };

// A dependency: `target` watched `source` during its current build. Linked into the source's
// list of dependents (intrusive, so removal costs O(1) with many dependents).
struct Edge {
    Element* source;
    Element* target;
    EdgeKind kind;
    Edge* prev = nullptr;
    Edge* next = nullptr;
};

struct ListenerRecord {
    std::function<void(const void* previous, const void* next)> callback;
    // For listeners that can show a failed synchronous build; none for the others.
    std::function<void(std::exception_ptr)> onError;
    Element* element = nullptr; // none once removed or once the element is gone
};

// One open keep-alive link; the element is cleared when the link closes or the element goes.
struct LinkState {
    Element* element = nullptr;
};

// The live members of one family in one container, keyed by argument.
class FamilyTableBase {
public:
    virtual ~FamilyTableBase() = default;
    virtual void erase(const void* key) = 0;
    virtual void collect(std::vector<Element*>& out) const = 0;
};

class Element {
public:
    enum class Freshness : quint8 { clean, check, dirty };

    Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    virtual ~Element();

    // Runs the provider's computation with `ref` as the new build's reference.
    virtual void performBuild(Ref& ref, BuildReason reason) = 0;
    // Settles what waits on the element when it goes (async futures).
    virtual void onDisposed() {}
    // Kept alive for as long as a build's reference lives (family arguments, notifiers).
    virtual std::shared_ptr<const void> buildKeep() const { return {}; }
    // Whether the current build is still running (async builds).
    virtual bool buildPending() const { return false; }
    // The failure of the current build of a synchronous provider; none otherwise.
    virtual std::exception_ptr failure() const { return nullptr; }

    bool inUse() const {
        return dependentsHead || !listeners.empty() || !links.empty() || holds > 0;
    }

    ProviderContainer* container = nullptr;
    bool autoDispose = false;
    Freshness freshness = Freshness::dirty;
    bool everBuilt = false;
    bool building = false;
    bool invalidated = false;
    bool queued = false;        // waiting in the container's update queue
    bool disposeQueued = false; // waiting for a dispose check
    bool disposed = false;
    quint64 order = 0; // creation order, for teardown

    Edge* dependentsHead = nullptr;
    std::vector<Edge*> dependencies; // of the current build
    std::vector<Element*> held;      // dependencies of the previous build, held until it ends
    std::vector<std::shared_ptr<LinkState>> links; // open keep-alive links
    int holds = 0;
    std::vector<std::shared_ptr<ListenerRecord>> listeners;

    std::shared_ptr<Ref> scope; // the current build's reference
    core::CancelScope work;     // what its builds started: cancelled when the element goes
    std::shared_ptr<NotifierBase> notifier;

    // Where to remove this element from when it goes.
    const void* identity = nullptr; // provider or family address
    FamilyTableBase* family = nullptr;
    const void* familyKey = nullptr;
    std::source_location declaredAt; // of the provider or family, for diagnostics
};

} // namespace detail
} // namespace orva::state
