#pragma once
// The chip a pupil has picked up to place with a second tap (matching and classification).

#include <QObject>
#include <QString>

#include <optional>

namespace orva::features {

class TapPlaceController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString>& picked() const { return m_picked; }
    // Picks `key`, or drops it when it is the picked one; true when a key is picked after.
    bool toggle(const QString& key);
    // The picked key, now dropped; none (and no signal) when nothing was picked.
    std::optional<QString> take();
    void clear();

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_picked;
};

} // namespace orva::features
