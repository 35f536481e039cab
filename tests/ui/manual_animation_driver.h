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
    qint64 elapsed() const override { return m_now; }
    // Animations started since the last call join the clock through two queued calls (the
    // animation timer's, then the unified timer's): deliver both first.
    void advanceBy(qint64 ms) {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        m_now += ms;
        advance();
    }

private:
    qint64 m_now = 0;
};

} // namespace orva::ui
