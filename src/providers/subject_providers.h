#pragma once
// The pupil's subjects, the ones shown, and the active one. The active id is stored under
// "app.subject" and mirrored in core::currentSubjectId for every request; providers that
// load per-subject data watch activeSubjectIdProvider.

#include "models/subject.h"
#include "state/notifier_provider.h"

#include <QDateTime>
#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace orva::core {
class LocalStore;
class Clock;
} // namespace orva::core

namespace orva::providers {

inline const QString activeSubjectKey = QStringLiteral("app.subject");

// The service's list; empty while signed out (nothing is requested then).
class MySubjectsNotifier : public state::AsyncNotifier<QList<models::Subject>> {
public:
    // Reloads now; with `ifStale` only when no load is running and the last successful one is
    // at least 30 s old (or there was none).
    void refresh(bool ifStale = false);
    // When the list last arrived; none before the first successful load.
    std::optional<QDateTime> loadedAt() const { return m_loadedAt; }

protected:
    QCoro::Task<QList<models::Subject>> build(state::Ref& ref) override;

private:
    core::Clock* m_clock = nullptr;
    std::optional<QDateTime> m_loadedAt;
};

class ActiveSubjectIdNotifier : public state::Notifier<std::optional<qint64>> {
public:
    // Publishes `id` (and mirrors it) before storing it; a failed write reaches the caller
    // with the new id already in effect. The current id writes nothing.
    QCoro::Task<> set(qint64 id);

protected:
    std::optional<qint64> build(state::Ref& ref) override;

private:
    std::shared_ptr<core::LocalStore> m_store;
};

extern const state::NotifierProvider<MySubjectsNotifier> mySubjectsProvider;
// The current list without hidden subjects; empty while the list is loading or failed and
// carries no earlier list.
extern const state::Provider<QList<models::Subject>> visibleSubjectsProvider;
extern const state::NotifierProvider<ActiveSubjectIdNotifier> activeSubjectIdProvider;
// The visible subject of the active id, else the first visible one (which then becomes the
// stored choice, unless nothing was stored and it is the default subject).
extern const state::Provider<std::optional<models::Subject>> activeSubjectProvider;

} // namespace orva::providers
