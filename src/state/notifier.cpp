/*
 * Gives a notifier its element and the current build's reference, throwing ProviderDisposedError
 * when either one is absent.
 */
#include "state/notifier.h"

namespace orva::state {

NotifierBase::~NotifierBase() = default;

detail::Element* NotifierBase::element() const {
    if (!m_element)
        throw ProviderDisposedError();
    return m_element;
}

Ref& NotifierBase::ref() const {
    const auto& scope = element()->scope;
    if (!scope)
        throw ProviderDisposedError();
    return *scope;
}

} // namespace orva::state
