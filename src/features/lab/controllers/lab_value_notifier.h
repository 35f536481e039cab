#pragma once
// The controller's small observable values: each tells its listeners through one Qt signal.

#include <QObject>

#include <utility>

namespace orva::features::lab {

class LabNotifierBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

template <class T> class LabValueNotifier : public LabNotifierBase {
public:
    explicit LabValueNotifier(T initial = {})
        : m_value(std::move(initial)) {}
    const T& value() const { return m_value; }
    // Listeners hear of a value that differs; `always` tells them of an equal one too.
    void set(T next, bool always = false) {
        if (!always && m_value == next)
            return;
        m_value = std::move(next);
        Q_EMIT changed();
    }

private:
    T m_value;
};

// A counter that listeners follow: each bump is a change.
class LabTickNotifier : public LabNotifierBase {
public:
    int value() const { return m_value; }
    void bump() {
        ++m_value;
        Q_EMIT changed();
    }

private:
    int m_value = 0;
};

} // namespace orva::features::lab
