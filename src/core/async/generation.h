#pragma once
// A generation counter that lets late answers fall away: take a token before waiting, and
// after the wait act only when the token is still current. Raising the generation (sign-out,
// cache clear, rebuild) makes every earlier token stale.

#include <QtGlobal>

namespace orva::core {

class Generation {
public:
    using Token = quint64;

    Token current() const { return m_value; }
    // Makes every earlier token stale and returns the new one.
    Token advance() { return ++m_value; }
    bool isCurrent(Token token) const { return token == m_value; }

private:
    Token m_value = 0;
};

} // namespace orva::core
