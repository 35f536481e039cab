// Built by CTest, never by the test program: with ORVA_DROP_LISTEN it drops the subscription
// that container.listen returns, which the project's flags must refuse; without it, the same
// source must build (so the refusal is for that reason alone).
#include "state/provider.h"

namespace {

const orva::state::Provider<int> answerProvider([](orva::state::Ref&) { return 42; });

} // namespace

void listenOnce(orva::state::ProviderContainer& container) {
#ifdef ORVA_DROP_LISTEN
    container.listen(answerProvider, [](int) {});
#else
    auto kept = container.listen(answerProvider, [](int) {});
#endif
}
