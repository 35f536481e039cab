#pragma once
// The school subjects a learner follows, with their exam coefficient per stream.

#include "core/json/json_fwd.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

struct SubjectStream {
    qint64 streamId = 0;
    std::optional<qint64> coefficient;

    static SubjectStream fromJson(const Json& json);
};

struct Subject {
    qint64 id = 0;
    QString slug;
    QString name;
    QString shortName;
    std::optional<QString> icon;
    QString palette = QStringLiteral("blue"); // the name of the colour brand it brings
    bool hasLab = false;
    qint64 sortOrder = 0;
    std::optional<qint64> coefficient;
    bool isHidden = false;
    QList<SubjectStream> streams;

    static Subject fromJson(const Json& json);
    // The streams are not written.
    Json toJson() const;

    bool isDefault() const { return slug == u"physics"; }

    // Identity is the id and the hidden flag only.
    friend bool operator==(const Subject& a, const Subject& b) {
        return a.id == b.id && a.isHidden == b.isHidden;
    }
};

inline size_t qHash(const Subject& subject, size_t seed = 0) {
    return qHashMulti(seed, subject.id, subject.isHidden);
}

} // namespace orva::models
