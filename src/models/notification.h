#pragma once
// A notification of the pupil's inbox, with the place it points to.

#include "core/json/json.h"
#include "models/app_link.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orva::models {

struct AppNotification {
    qint64 id = 0;
    QString type = QStringLiteral("system");
    QString title;
    std::optional<QString> body;
    std::optional<Json> target; // always a JSON object when present
    std::optional<QDateTime> publishedAt;
    bool isRead = false;

    static AppNotification fromJson(const Json& json);
    // NoLink without a target.
    AppLink link() const;
};

} // namespace orva::models
