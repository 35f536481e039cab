#pragma once
// The period of an oscillation, measured between successive upward zero crossings: the first
// crossing only starts the measurement, every later one completes a period.

#include <optional>
#include <utility>

namespace orva::experiments {

class PeriodMeter {
public:
    void reset() { *this = PeriodMeter(); }

    // Records a crossing at the given time; returns the period it completes, none for the
    // first crossing.
    std::optional<double> cross(double time) {
        const std::optional<double> previous = std::exchange(m_lastCrossing, time);
        if (!previous)
            return std::nullopt;
        const double period = time - *previous;
        m_sum += period;
        ++m_count;
        return period;
    }

    int count() const { return m_count; }
    double sum() const { return m_sum; }
    std::optional<double> mean() const {
        return m_count > 0 ? std::optional(m_sum / m_count) : std::nullopt;
    }

private:
    std::optional<double> m_lastCrossing{};
    double m_sum = 0;
    int m_count = 0;
};

} // namespace orva::experiments
