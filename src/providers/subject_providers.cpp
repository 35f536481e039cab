#include "providers/subject_providers.h"

#include "core/network/current_subject.h"
#include "core/storage/local_store.h"
#include "core/time/clock.h"
#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"

#include <QDebug>

#include <chrono>
#include <exception>

namespace orva::providers {

using models::Subject;

namespace {

constexpr qint64 staleAfterMs = 30'000;

// Runs apart from the computation that asked for it; nobody waits for it.
QCoro::Task<> followSubject(std::shared_ptr<state::NotifierBase> keep, qint64 id) {
    auto& notifier = static_cast<ActiveSubjectIdNotifier&>(*keep);
    try {
        co_await notifier.set(id);
    } catch (const std::exception& e) {
        qDebug().noquote() << "[subjects] storing the active subject failed:" << e.what();
    } catch (...) {
        qDebug().noquote() << "[subjects] storing the active subject failed";
    }
}

} // namespace

const state::NotifierProvider<MySubjectsNotifier> mySubjectsProvider;

QCoro::Task<QList<Subject>> MySubjectsNotifier::build(state::Ref& ref) {
    auto self = retain();
    const auto userId = ref.watch(sessionUserIdProvider);
    ref.watch(myStreamIdProvider);
    m_clock = ref.read(clockProvider);
    if (!userId)
        co_return QList<Subject>{};
    const auto api = ref.watch(physicsApiProvider);
    QList<Subject> subjects = co_await api->mySubjects();
    if (ref.mounted())
        m_loadedAt = m_clock->now();
    co_return subjects;
}

void MySubjectsNotifier::refresh(bool ifStale) {
    if (!mounted())
        return;
    if (ifStale) {
        if (state().isLoading())
            return;
        if (m_loadedAt && m_loadedAt->msecsTo(m_clock->now()) < staleAfterMs)
            return;
    }
    ref().invalidateSelf();
}

const state::Provider<QList<Subject>> visibleSubjectsProvider([](state::Ref& ref) {
    const auto subjects = ref.watch(mySubjectsProvider);
    QList<Subject> visible;
    if (const QList<Subject>* list = subjects.valueOrNull())
        for (const Subject& subject : *list)
            if (!subject.isHidden)
                visible.append(subject);
    return visible;
});

const state::NotifierProvider<ActiveSubjectIdNotifier> activeSubjectIdProvider;

std::optional<qint64> ActiveSubjectIdNotifier::build(state::Ref& ref) {
    m_store = ref.read(localStoreProvider);
    const auto stored = m_store->getInt(activeSubjectKey);
    core::setCurrentSubjectId(stored);
    return stored;
}

QCoro::Task<> ActiveSubjectIdNotifier::set(qint64 id) {
    if (!mounted() || state() == id)
        co_return;
    auto self = retain();
    auto store = m_store;
    core::setCurrentSubjectId(id);
    setState(id);
    co_await store->setInt(activeSubjectKey, id);
}

const state::Provider<std::optional<Subject>>
    activeSubjectProvider([](state::Ref& ref) -> std::optional<Subject> {
        const auto visible = ref.watch(visibleSubjectsProvider);
        const auto activeId = ref.watch(activeSubjectIdProvider);
        if (visible.isEmpty())
            return std::nullopt;
        for (const Subject& subject : visible)
            if (activeId && subject.id == *activeId)
                return subject;
        const Subject& first = visible.front();
        if (!activeId && first.isDefault())
            return first;
        // Storing the fallback is a separate step after this computation: it publishes a new
        // id, which must not happen while this provider is being built.
        auto* container = &ref.container();
        auto& timers = ref.timers();
        const auto timer = timers.startTimer(core::Millis(0), [container, id = first.id] {
            const auto notifier = container->notifierHandle(activeSubjectIdProvider);
            followSubject(notifier->retain(), id);
        });
        ref.onDispose([&timers, timer] { timers.cancelTimer(timer); });
        return first;
    });

} // namespace orva::providers
