/*
 * Keeps a graph of lazily built values up to date and disposes of auto-disposed ones that fall out
 * of use. A change marks direct dependents dirty and those further on as to be checked. Marked
 * elements with listeners are queued for flush(), which waits until no build is running; the rest
 * stay marked until they are next refreshed. refresh() decides whether a marked element needs
 * rebuild(), which ends the old Ref, unlinks the old edges and runs the builder with a new Ref.
 * Disposal waits for a zero-length timer, so a value dropped and taken up again within one turn
 * survives.
 */
#include "state/provider_container.h"

#include "state/notifier.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace orva::state {

using detail::BuildReason;
using detail::Edge;
using detail::EdgeKind;
using detail::Element;

namespace {

// Call it from inside a catch block: the bare throw rethrows the exception being handled to reach
// its what(), and with none being handled it terminates the program.
void logFailure(const char* what) {
    try {
        throw;
    } catch (const std::exception& e) {
        qWarning().noquote() << "[state]" << what << e.what();
    } catch (...) {
        qWarning().noquote() << "[state]" << what;
    }
}

// Rethrows the stored exception so that the overload above has one to inspect. `error` must not be
// null, as rethrow_exception requires.
void logFailure(const char* what, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        logFailure(what);
    }
}

// Leaves a null in the element's place instead of erasing it: flush() walks the queue by index,
// and an erase would shift a later entry past it.
void nullOut(std::vector<Element*>& list, Element* element) {
    std::replace(list.begin(), list.end(), element, static_cast<Element*>(nullptr));
}

// Debug builds have the checks on whatever the environment says. Elsewhere a non-empty value other
// than exactly "0" turns them on, so "1" does and so does "false".
bool checksFromEnvironment() {
#ifndef NDEBUG
    return true;
#else
    const char* value = std::getenv("ORVA_STATE_CHECKS");
    return value && *value && std::strcmp(value, "0") != 0;
#endif
}

// Where the provider is declared, from the source folder on: "src/providers/x.cpp:12".
QString declaredAt(const Element& element) {
    const char* file = element.declaredAt.file_name();
    if (!file || !*file)
        return QStringLiteral("(unknown place)");
    const char* shown = file;
    // "/src/" is tried first, so a path holding both is cut there: "/w/tests/src/a.cpp" is shown
    // as "src/a.cpp". With neither folder the whole path is shown.
    for (const char* root : {"/src/", "/tests/"}) {
        if (const char* at = std::strstr(file, root)) {
            shown = at + 1;
            break;
        }
    }
    return QStringLiteral("%1:%2").arg(QString::fromUtf8(shown)).arg(element.declaredAt.line());
}

} // namespace

namespace detail {
bool gDebugChecks = checksFromEnvironment();
} // namespace detail

void setDebugChecks(bool on) {
    detail::gDebugChecks = on;
}

Element::~Element() = default;

// --- Ref -------------------------------------------------------------------------------------

Ref::Ref(ProviderContainer& container, Element& element)
    : m_container(&container)
    , m_element(&element) {}

Ref::~Ref() = default;

void Ref::invalidateSelf() {
    check();
    m_container->invalidateElement(*m_element);
    m_container->flush();
}

// Runs when this build ends, which is before each rebuild as well as at disposal.
void Ref::onDispose(std::function<void()> callback) {
    check();
    m_onDispose.push_back(std::move(callback));
}

// The link's state is shared with this Ref, so that end() closes it if the caller has not: a link
// lasts no longer than the build that made it.
KeepAliveLink Ref::keepAlive() {
    check();
    KeepAliveLink link = m_container->keepAlive(*m_element);
    m_links.push_back(link.m_state);
    return link;
}

// The time counts from this call and ends with the build. With 5000 ms and a rebuild after 3000,
// end() closes the link and cancels the timer; if the new build calls this again, it holds for a
// fresh 5000. The timer source is captured because the callback runs when the Ref has already let
// go of its element.
void Ref::cacheFor(core::Millis duration) {
    KeepAliveLink link = keepAlive();
    core::TimerSource& source = timers();
    const auto id = source.startTimer(duration, [link]() mutable { link.close(); });
    onDispose([&source, id] { source.cancelTimer(id); });
}

ProviderContainer& Ref::container() const {
    check();
    return *m_container;
}

core::TimerSource& Ref::timers() const {
    return container().timers();
}

void Ref::end() {
    if (!m_element)
        return;
    // Cleared before any callback runs, so that a nested or second end() returns at once. The
    // lists are moved out for the same reason: callbacks may not disturb the one being walked.
    // Callbacks run last registered first, like destructors.
    m_element = nullptr;
    auto callbacks = std::move(m_onDispose);
    m_onDispose.clear();
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            logFailure("onDispose failed:");
        }
    }
    auto subscriptions = std::move(m_subscriptions);
    m_subscriptions.clear();
    while (!subscriptions.empty()) {
        subscriptions.back().cancel();
        subscriptions.pop_back();
    }
    auto links = std::move(m_links);
    m_links.clear();
    for (auto& state : links) {
        KeepAliveLink link;
        link.m_state = state;
        link.close();
    }
}

// Copies of a link share one state, so closing one closes them all, and a second close does
// nothing. Disposal also clears the state's element, which makes a late close harmless to a link
// that outlives it.
void KeepAliveLink::close() {
    if (!m_state || !m_state->element)
        return;
    Element* element = std::exchange(m_state->element, nullptr);
    std::erase(element->links, m_state);
    element->container->scheduleDisposeCheck(*element);
}

// --- container -------------------------------------------------------------------------------

ProviderContainer::ProviderContainer(std::initializer_list<Override> overrides,
                                     core::TimerSource* timers)
    : ProviderContainer(QList<Override>(overrides), timers) {}

ProviderContainer::ProviderContainer(const QList<Override>& overrides, core::TimerSource* timers)
    : m_timers(timers ? timers : &core::SystemClock::instance())
    , m_self(std::make_shared<ProviderContainer*>(this)) {
    // When the same provider is overridden twice, the later override wins.
    for (const Override& o : overrides)
        m_overrides.insert_or_assign(o.m_target, o);
}

ProviderContainer::~ProviderContainer() {
    // From here on nothing new is mounted, flushed or queued for disposal, though the onDispose
    // callbacks below may still call in.
    m_tearingDown = true;
    *m_self = nullptr;
    if (m_disposeTimer)
        m_timers->cancelTimer(m_disposeTimer);
    m_queue.clear();
    std::vector<Element*> all;
    all.reserve(m_elements.size());
    for (const auto& [element, owned] : m_elements) {
        element->held.clear(); // everything goes: holds no longer matter
        all.push_back(element);
    }
    // Newest first, as a starting order; disposeTree corrects it where an older element depends on
    // a newer one.
    std::sort(all.begin(), all.end(), [](Element* a, Element* b) { return a->order > b->order; });
    // Dependents go before what they depend on, so their onDispose still finds it alive.
    std::function<void(Element&)> disposeTree = [&](Element& element) {
        // Disposing a dependent unlinks its edges from this list, so the head moves on until the
        // list is empty.
        while (element.dependentsHead)
            disposeTree(*element.dependentsHead->target);
        dispose(element);
    };
    // An earlier tree may have disposed of this element already. The pointer is looked up before
    // it is dereferenced, since it may dangle.
    for (Element* element : all)
        if (m_elements.count(element))
            disposeTree(*element);
}

const Override* ProviderContainer::overrideFor(const void* identity) const {
    if (m_overrides.empty())
        return nullptr;
    const auto it = m_overrides.find(identity);
    return it == m_overrides.end() ? nullptr : &it->second;
}

// Takes ownership in m_elements; the singleton table holds just a plain pointer. Nothing is built
// yet: that is left to refresh().
Element& ProviderContainer::adopt(std::unique_ptr<Element> created, const void* identity,
                                  bool autoDispose, const std::source_location& declaredAt) {
    Element& element = *created;
    element.container = this;
    element.autoDispose = autoDispose;
    element.identity = identity;
    element.declaredAt = declaredAt;
    element.order = m_nextOrder++;
    m_elements.emplace(&element, std::move(created));
    scheduleDisposeCheck(element); // made and then not used: goes on the next turn
    return element;
}

Element& ProviderContainer::mountSingleton(const void* identity, bool autoDispose,
                                           const std::function<std::unique_ptr<Element>()>& make,
                                           const std::source_location& declaredAt) {
    if (m_tearingDown)
        throw ProviderDisposedError();
    // An override replaces how the element is made, but identity, lifespan and place of
    // declaration stay those of the original provider. Singletons have no argument, hence the
    // null.
    const Override* replacement = overrideFor(identity);
    Element& element = adopt(replacement ? replacement->m_create(nullptr) : make(), identity,
                             autoDispose, declaredAt);
    m_singletons.emplace(identity, &element);
    return element;
}

Element* ProviderContainer::findSingleton(const void* identity) const {
    const auto it = m_singletons.find(identity);
    return it == m_singletons.end() ? nullptr : it->second;
}

void ProviderContainer::collectFamily(const void* family, std::vector<Element*>& out) const {
    if (const auto it = m_families.find(family); it != m_families.end())
        it->second->collect(out);
}

// Say C watches B and B watches A. A change of A marks B dirty and C check. Refreshing C first
// rebuilds B: if B publishes an equal value, changed() is not called and C turns clean without a
// build; if it differs, C becomes dirty and is rebuilt.
void ProviderContainer::refresh(Element& element) {
    if (element.disposed)
        throw ProviderDisposedError();
    if (element.freshness == Element::Freshness::clean)
        return;
    if (m_tearingDown)
        throw ProviderDisposedError();
    if (element.freshness == Element::Freshness::check) {
        // Bring the dependencies up to date first; one that changes marks this one dirty.
        for (size_t i = 0; i < element.dependencies.size(); ++i) {
            refresh(*element.dependencies[i]->source);
            if (element.freshness == Element::Freshness::dirty)
                break;
        }
        if (element.freshness == Element::Freshness::check) {
            element.freshness = Element::Freshness::clean;
            return;
        }
    }
    rebuild(element);
}

// Logs a failed refresh and carries on, but lets ProviderDisposedError through, since then there
// is no element left to use.
void ProviderContainer::refreshQuietly(Element& element) {
    try {
        refresh(element);
    } catch (const ProviderDisposedError&) {
        throw;
    } catch (...) {
        logFailure("build failed:");
    }
}

void ProviderContainer::rebuild(Element& element) {
    if (element.building)
        throw std::logic_error("a provider depends on itself");
    // An explicit invalidation outranks a changed dependency, and the first build counts as first
    // even if it was invalidated before.
    const BuildReason reason = !element.everBuilt    ? BuildReason::first
                               : element.invalidated ? BuildReason::refresh
                                                     : BuildReason::reload;
    element.invalidated = false;
    endBuild(element);

    // The previous build's dependencies stay held (not followed) until this build ends, so an
    // auto-disposed one that is watched again (even after a co_await) is not lost meanwhile.
    for (Element* held : element.held)
        releaseHold(*held);
    element.held.clear();
    // Each edge sits in two lists, the target's vector and the source's linked list, so it is
    // unlinked from the latter before being deleted. The hold is counted before the edge goes.
    for (Edge* edge : element.dependencies) {
        Element& source = *edge->source;
        ++source.holds;
        element.held.push_back(&source);
        (edge->prev ? edge->prev->next : source.dependentsHead) = edge->next;
        if (edge->next)
            edge->next->prev = edge->prev;
        delete edge;
    }
    element.dependencies.clear();

    element.scope = std::make_shared<Ref>(*this, element);
    element.scope->m_keep = element.buildKeep();
    // Set before the builder runs, not after, so that a mark made during the build is kept and
    // leads to another build.
    element.freshness = Element::Freshness::clean;
    element.building = true;
    ++m_rebuildDepth;
    try {
        const core::CancelScope::Enter in(element.work);
        element.performBuild(*element.scope, reason);
    } catch (...) {
        logFailure("build failed:"); // elements catch their builders' failures; this is a bug
    }
    --m_rebuildDepth;
    element.building = false;
    element.everBuilt = true;
    // A build still pending keeps its holds on the old dependencies, as it may yet watch them
    // again.
    if (!element.buildPending())
        settled(element);
    flush();
}

void ProviderContainer::settled(Element& element) {
    auto held = std::move(element.held);
    element.held.clear();
    for (Element* source : held)
        releaseHold(*source);
}

void ProviderContainer::releaseHold(Element& element) {
    --element.holds;
    scheduleDisposeCheck(element);
}

// The scope is moved out first, so callbacks run by end() no longer find it on the element. Code
// that still shares the Ref is left with an ended one.
void ProviderContainer::endBuild(Element& element) {
    if (auto scope = std::move(element.scope))
        scope->end();
}

// Unlike rebuild(), takes no holds: each source is at once a candidate for disposal if nothing
// else uses it.
void ProviderContainer::removeDependencies(Element& element) {
    for (Edge* edge : element.dependencies) {
        Element& source = *edge->source;
        (edge->prev ? edge->prev->next : source.dependentsHead) = edge->next;
        if (edge->next)
            edge->next->prev = edge->prev;
        delete edge;
        scheduleDisposeCheck(source);
    }
    element.dependencies.clear();
}

void ProviderContainer::addDependency(Element& target, Element& source, EdgeKind kind) {
    if (&target == &source)
        throw std::logic_error("a provider cannot watch itself");
    // Watching the same source twice in a build adds one edge per kind, so a value edge and a
    // presence edge can stand side by side.
    for (const Edge* edge : target.dependencies)
        if (edge->source == &source && edge->kind == kind)
            return;
    Edge* edge = new Edge{&source, &target, kind};
    edge->next = source.dependentsHead;
    if (edge->next)
        edge->next->prev = edge;
    source.dependentsHead = edge;
    target.dependencies.push_back(edge);
}

// Dependents are marked before listeners are told, so a listener that reads one gets a fresh
// value. `next` is null for a failure, and `previous` is null when there was no earlier value.
void ProviderContainer::changed(Element& element, EdgeKind kind, const void* previous,
                                const void* next, std::exception_ptr failure) {
    for (Edge* edge = element.dependentsHead; edge; edge = edge->next) {
        if (edge->kind != kind)
            continue;
        Element& dependent = *edge->target;
        if (dependent.freshness == Element::Freshness::dirty)
            continue;
        dependent.freshness = Element::Freshness::dirty;
        enqueue(dependent);
        markCheck(dependent);
    }
    if (kind == EdgeKind::value) {
        if ((next || failure) && !element.listeners.empty()) {
            // A copy, because a callback may add or remove listeners. Those removed meanwhile have
            // a null element and are skipped; those added are not told of this change.
            const auto listeners = element.listeners;
            bool untold = false;
            for (const auto& record : listeners) {
                if (record->element != &element)
                    continue; // removed meanwhile
                try {
                    if (next)
                        record->callback(previous, next);
                    else if (record->onError)
                        record->onError(failure);
                    else
                        untold = true;
                } catch (...) {
                    logFailure("listener failed:");
                }
            }
            if (untold) {
                const QString what = QStringLiteral("the provider declared at %1 failed and a "
                                                    "listener of its plain value still shows the "
                                                    "last one:")
                                         .arg(declaredAt(element));
                logFailure(qPrintable(what), failure);
            }
        }
        if (element.notifier)
            Q_EMIT element.notifier->stateChanged();
    }
    flush();
}

// Stops at elements already marked, since their dependents were marked with them; this also keeps
// shared paths from being walked again. Presence edges are passed over because a new value does
// not concern them.
void ProviderContainer::markCheck(Element& element) {
    for (Edge* edge = element.dependentsHead; edge; edge = edge->next) {
        if (edge->kind == EdgeKind::presence)
            continue;
        Element& dependent = *edge->target;
        if (dependent.freshness != Element::Freshness::clean)
            continue;
        dependent.freshness = Element::Freshness::check;
        enqueue(dependent);
        markCheck(dependent);
    }
}

// Elements without listeners are not queued: they stay marked and are rebuilt when next read.
void ProviderContainer::enqueue(Element& element) {
    if (element.queued || element.listeners.empty())
        return;
    element.queued = true;
    m_queue.push_back(&element);
}

// Marks and queues but does not flush; the caller does that, as invalidateSelf() shows.
void ProviderContainer::invalidateElement(Element& element) {
    element.invalidated = true;
    if (element.freshness != Element::Freshness::dirty) {
        element.freshness = Element::Freshness::dirty;
        markCheck(element);
    }
    enqueue(element);
}

void ProviderContainer::flush() {
    if (m_flushing || m_rebuildDepth > 0 || m_tearingDown)
        return;
    m_flushing = true;
    // Walked by index because refreshing may append to the queue. A nested flush() returns at once
    // and leaves the new entries to this loop.
    for (size_t i = 0; i < m_queue.size(); ++i) {
        Element* element = m_queue[i];
        if (!element)
            continue;
        // Cleared before the refresh, so that a change arriving during it can queue the element
        // again.
        element->queued = false;
        try {
            refresh(*element);
        } catch (...) {
            logFailure("update failed:");
        }
    }
    m_queue.clear();
    m_flushing = false;
}

std::shared_ptr<detail::ListenerRecord>
ProviderContainer::addListener(Element& element, detail::ListenerFunctions functions) {
    auto record = std::make_shared<detail::ListenerRecord>();
    record->callback = std::move(functions.onValue);
    record->onError = std::move(functions.onError);
    record->element = &element;
    element.listeners.push_back(record);
    // Marked while nobody listened (in its own first build, say), it was queued for nobody, and
    // later changes stop at it as at any element already marked: queue it for its listener.
    if (element.freshness != Element::Freshness::clean) {
        enqueue(element);
        flush();
    }
    return record;
}

// Holds the record weakly, so cancelling after the element was disposed of finds no record or one
// with a null element, and does nothing.
core::Subscription
ProviderContainer::subscriptionFor(const std::shared_ptr<detail::ListenerRecord>& record) {
    return core::Subscription([weak = std::weak_ptr<detail::ListenerRecord>(record)] {
        if (const auto locked = weak.lock(); locked && locked->element)
            locked->element->container->removeListener(*locked);
    });
}

void ProviderContainer::removeListener(detail::ListenerRecord& record) {
    Element* element = std::exchange(record.element, nullptr);
    std::erase_if(element->listeners, [&](const auto& r) { return r.get() == &record; });
    scheduleDisposeCheck(*element);
}

// Only a request: use is tested again when the timer fires. One timer serves all candidates
// gathered until then.
void ProviderContainer::scheduleDisposeCheck(Element& element) {
    if (!element.autoDispose || element.disposed || element.disposeQueued || m_tearingDown ||
        element.inUse())
        return;
    element.disposeQueued = true;
    m_disposeCandidates.push_back(&element);
    if (!m_disposeTimer)
        m_disposeTimer = m_timers->startTimer(core::Millis(0), [this] {
            m_disposeTimer = 0;
            runDisposeChecks();
        });
}

void ProviderContainer::runDisposeChecks() {
    // Disposing of an element can free its sources, which queue themselves; the loop goes on until
    // such a chain has been taken down in one turn.
    while (!m_disposeCandidates.empty()) {
        auto batch = std::move(m_disposeCandidates);
        m_disposeCandidates.clear();
        for (Element*& element : batch) {
            if (!element)
                continue;
            Element* candidate = std::exchange(element, nullptr);
            candidate->disposeQueued = false;
            if (!candidate->inUse())
                dispose(*candidate);
        }
    }
}

void ProviderContainer::dispose(Element& element) {
    element.disposed = true;
    if (element.queued)
        nullOut(m_queue, &element);
    if (element.disposeQueued)
        nullOut(m_disposeCandidates, &element);

    // Out of the tables before any callback runs, so a lookup from onDispose no longer finds this
    // element. `owned` keeps it alive until the end of the function.
    auto owned = std::move(m_elements.at(&element));
    m_elements.erase(&element);
    if (element.family)
        element.family->erase(element.familyKey);
    else
        m_singletons.erase(element.identity);

    endBuild(element);
    removeDependencies(element);
    settled(element);
    for (const auto& record : element.listeners)
        record->element = nullptr;
    element.listeners.clear();
    for (const auto& link : element.links)
        link->element = nullptr; // handles that outlive the element
    element.links.clear();
    // Taken before the notifier is released, which may destroy it. If someone retained the
    // notifier, it lives on with mounted() false.
    std::optional<core::CancelScope> notifierWork;
    if (element.notifier) {
        element.notifier->m_element = nullptr;
        notifierWork = element.notifier->m_work;
    }
    element.notifier.reset();
    element.onDisposed();
    // Its builds' waits and its notifier's own work end too, so that nothing it started stays
    // suspended.
    const core::CancelScope work = element.work;
    // Cancelled last, when the element is already detached, so code that wakes up on the cancel
    // cannot reach it through the graph.
    work.cancel();
    if (notifierWork)
        notifierWork->cancel();
}

KeepAliveLink ProviderContainer::keepAlive(Element& element) {
    KeepAliveLink link;
    link.m_state = std::make_shared<detail::LinkState>();
    link.m_state->element = &element;
    element.links.push_back(link.m_state);
    return link;
}

// Warns once per identity. Reads made while a build is running are left out.
void ProviderContainer::checkUnheldRead(const Element& element) {
    if (!element.autoDispose || element.inUse() || m_rebuildDepth > 0)
        return;
    if (std::find(m_warnedReads.begin(), m_warnedReads.end(), element.identity) !=
        m_warnedReads.end())
        return;
    m_warnedReads.push_back(element.identity);
    qWarning().noquote() << "[state] read of the auto-disposed provider declared at"
                         << declaredAt(element)
                         << "while nothing holds it: it goes on the next turn (a computation "
                            "restarts at the next read); listen to it, follow it or await its "
                            "future() instead";
}

} // namespace orva::state
