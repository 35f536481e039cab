#pragma once
// The period of an oscillation, measured between successive upward zero crossings: the first
// crossing only starts the measurement, every later one completes a period. The pendulum, the
// spring and the RLC circuit measure theirs this way.

#include <optional>
#include <utility>

namespace orva::experiments {

class PeriodMeter {
public:
    // When x crossed zero upward during the step of length h from t (x went from a below 0 to b
    // at or above it), by linear interpolation; none when it did not.
    static std::optional<double> upwardCrossing(double t, double h, double a, double b) {
        if (!(a < 0 && b >= 0))
            return std::nullopt;
        return t + (-a) * h / (b - a);
    }

    void reset() { *this = PeriodMeter(); }

    // Records a crossing at the given time; returns the period it completes, none for the
    // first crossing.
    std::optional<double> cross(double time) {
        if (!m_firstCrossing)
            m_firstCrossing = time;
        const std::optional<double> previous = std::exchange(m_lastCrossing, time);
        if (!previous)
            return std::nullopt;
        const double period = time - *previous;
        m_sum += period;
        ++m_count;
        return period;
    }

    // Completed periods.
    int count() const { return m_count; }
    double sum() const { return m_sum; }
    std::optional<double> mean() const {
        return m_count > 0 ? std::optional(m_sum / m_count) : std::nullopt;
    }
    // From the first crossing to the last, over the periods between them.
    std::optional<double> spanMean() const {
        if (m_count <= 0)
            return std::nullopt;
        return (*m_lastCrossing - *m_firstCrossing) / m_count;
    }

private:
    std::optional<double> m_firstCrossing{};
    std::optional<double> m_lastCrossing{};
    double m_sum = 0;
    int m_count = 0;
};

} // namespace orva::experiments
