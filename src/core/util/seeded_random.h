#pragma once
// Seeded, repeatable randomness: XorShift32(crc32(seedText)) gives one sequence per text.

#include <QList>
#include <QString>

#include <utility>

namespace orva::core {

class XorShift32 {
public:
    static constexpr quint32 zeroSeedReplacement = 0x6D2B79F5U;
    explicit XorShift32(quint32 seed)
        : m_state(seed == 0 ? zeroSeedReplacement : seed) {}
    static XorShift32 fromText(const QString& seedText);

    quint32 next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    quint32 state() const { return m_state; }

private:
    quint32 m_state;
};

// Fisher–Yates from the back; the input is left unchanged; 0 or 1 items draw nothing.
template <class T> QList<T> seededShuffle(QList<T> items, XorShift32& random) {
    for (qsizetype i = items.size() - 1; i >= 1; --i) {
        const auto j = static_cast<qsizetype>(random.next() % static_cast<quint32>(i + 1));
        std::swap(items[i], items[j]);
    }
    return items;
}

} // namespace orva::core
