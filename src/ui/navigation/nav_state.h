#pragma once
// The navigation state shared with the shell: the visible tab and the screens that hide the
// bottom bar.

#include "state/notifier_provider.h"
#include "state/provider.h"

#include <QList>

namespace orva::ui {

// The visible tab's index (home first). The shell and goTab write it.
inline const state::StateProvider<int> tabIndexProvider(0);

// The screens that want the bottom bar hidden. Any number of holds and releases within one
// turn of the event loop publish at most one change.
class NavBarHolds : public state::Notifier<QList<const void*>> {
public:
    void hold(const void* holder);
    void release(const void* holder);

protected:
    QList<const void*> build(state::Ref& ref) override;

private:
    void schedulePublication();
    void publishHolders(quint64 generation);

    QList<const void*> m_holders; // in the order they came
    bool m_scheduled = false;
    quint64 m_generation = 0;
    bool m_alive = false;
};

inline const state::NotifierProvider<NavBarHolds> navBarHoldsProvider;

inline const state::Provider<bool> navBarHiddenProvider([](state::Ref& ref) {
    return !ref.watch(navBarHoldsProvider).isEmpty();
});

} // namespace orva::ui
