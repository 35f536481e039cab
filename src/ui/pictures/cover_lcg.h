#pragma once
// The small linear congruential generator behind generated covers: the same seed gives the
// same drawing on every paint and on every machine.

#include <QtGlobal>

namespace orva::ui {

class CoverLcg {
public:
    explicit CoverLcg(qint64 seed)
        : m_state((static_cast<quint32>(seed) & 0x7FFFFFFFu) ^ 0x05DEECE6u) {}

    // 0 to 2^27 - 1.
    quint32 next() {
        m_state = (m_state * 1103515245u + 12345u) & 0x7FFFFFFFu;
        ++m_drawn;
        return m_state >> 4;
    }

    quint32 state() const { return m_state; }
    // How many numbers were drawn since seeding.
    int drawn() const { return m_drawn; }

private:
    quint32 m_state;
    int m_drawn = 0;
};

} // namespace orva::ui
