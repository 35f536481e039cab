#pragma once
// Events an experiment raises during a run, and its action buttons.

#include <QMap>
#include <QString>

namespace orva::experiments {

// Placeholder values of a text key, numbers already formatted; a value that begins with "lab."
// is itself a text key.
using LabArgs = QMap<QString, QString>;

// Info events are only logged; success and warning events are also announced.
enum class LabEventLevel { info, success, warning };

struct LabEvent {
    QString id{}; // "finished" is reserved for the end of a run
    LabArgs args{};
    LabEventLevel level = LabEventLevel::info;

    bool operator==(const LabEvent&) const = default;
};

struct LabAction {
    QString id{};
    QString icon{}; // "playlist_add" and "water_drop" are known; others show a generic icon
    bool enabled = true;

    bool operator==(const LabAction&) const = default;
};

} // namespace orva::experiments
