#pragma once
// Qt's animation clock under the test's hand: while installed, every QAbstractAnimation of
// this thread advances only when the test says so.

#include <QAnimationDriver>
#include <QCoreApplication>

namespace orva::ui {

class ManualAnimationDriver : public QAnimationDriver {
public:
    ManualAnimationDriver() { install(); }
    ~ManualAnimationDriver() override { uninstall(); }
    // Since this clock last started: Qt stops it whenever nothing runs and counts afresh from
    // zero when it starts again.
    qint64 elapsed() const override { return m_now - m_startedAt; }
    // Animations started since the last call join the clock through two queued calls (the
    // animation timer's, then the unified timer's): deliver both first. Before that, one
    // tick without time passing takes up whatever wall time Qt counted while this clock was
    // not yet running, so that it reaches no animation of the test.
    void advanceBy(qint64 ms) {
        advance();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        m_now += ms;
        advance();
    }

protected:
    void start() override {
        m_startedAt = m_now;
        QAnimationDriver::start();
    }

private:
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
};

} // namespace orva::ui
