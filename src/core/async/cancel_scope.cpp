/*
 * Keeps the wake callbacks of suspended work in a state that copies of a scope share, and runs
 * them on cancellation. A thread-local pointer holds the current scope's state; Enter swaps it and
 * puts it back, so nested entries must end in reverse order. CancelHook ties one awaiter to one or
 * two scopes.
 */
#include "core/async/cancel_scope.h"

#include <map>
#include <utility>

namespace orva::core {

struct CancelScope::State {
    bool cancelled = false;
    HookId lastId = 0;
    std::map<HookId, std::function<void()>> hooks; // by id: oldest first
};

namespace {
thread_local std::shared_ptr<CancelScope::State> g_currentScope;
} // namespace

CancelScope::CancelScope()
    : m_state(std::make_shared<State>()) {}

void CancelScope::cancel() const {
    if (!m_state || m_state->cancelled)
        return;
    // Keeps the state alive if a callback destroys the last scope that holds it.
    const auto keep = m_state;
    keep->cancelled = true;
    // A woken awaiter may hook or unhook others: take them one at a time.
    while (!keep->hooks.empty()) {
        auto node = keep->hooks.extract(keep->hooks.begin());
        node.mapped()();
    }
}

bool CancelScope::isCancelled() const {
    return m_state && m_state->cancelled;
}

int CancelScope::pending() const {
    return m_state ? static_cast<int>(m_state->hooks.size()) : 0;
}

CancelScope CancelScope::current() {
    CancelScope scope{Empty{}};
    scope.m_state = g_currentScope;
    return scope;
}

CancelScope::Enter::Enter(const CancelScope& scope)
    : m_previous(std::exchange(g_currentScope, scope.m_state)) {}

CancelScope::Enter::~Enter() {
    g_currentScope = std::move(m_previous);
}

CancelScope::HookId CancelScope::hook(std::function<void()> wake) const {
    if (!m_state)
        return 0;
    // Ids start at 1, which leaves 0 to mean that nothing is hooked.
    const HookId id = ++m_state->lastId;
    m_state->hooks.emplace(id, std::move(wake));
    return id;
}

void CancelScope::unhook(HookId id) const {
    if (m_state && id != 0)
        m_state->hooks.erase(id);
}

bool CancelHook::join(std::function<void()> wake) {
    if (m_scope.isCancelled() || m_owner.isCancelled()) {
        m_cancelled = true;
        return false;
    }
    m_wake = std::move(wake);
    m_id = m_scope.hook([this] { fire(); });
    // Without the second test, one shared state would hold two hooks for the same awaiter and
    // pending() would count it twice.
    if (m_owner && m_owner.m_state != m_scope.m_state)
        m_ownerId = m_owner.hook([this] { fire(); });
    return true;
}

void CancelHook::fire() {
    // Whichever scope ended first wakes the awaiter; the other lets go of it.
    m_cancelled = true;
    release();
    // Moved to a local first, since waking may resume the coroutine and destroy this hook with its
    // frame.
    if (auto wake = std::exchange(m_wake, {}))
        wake();
}

void CancelHook::release() {
    m_scope.unhook(std::exchange(m_id, 0));
    m_owner.unhook(std::exchange(m_ownerId, 0));
}

} // namespace orva::core
