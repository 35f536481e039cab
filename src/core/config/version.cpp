/*
 * Turns each version text into a list of whole numbers and compares the lists from the left, where
 * the first differing part decides.
 */
#include "core/config/version.h"

#include "core/json/json_coercion.h"

#include <QList>

namespace orva::core {
namespace {

QList<qint64> versionParts(const QString& version) {
    QString text = version.trimmed();
    // "v1.4.0-beta+7" is cut to "v1.4.0-beta", then to "v1.4.0", and loses its "v" last, which
    // leaves the parts 1, 4 and 0.
    if (const qsizetype plus = text.indexOf(QLatin1Char('+')); plus >= 0)
        text.truncate(plus);
    if (const qsizetype dash = text.indexOf(QLatin1Char('-')); dash >= 0)
        text.truncate(dash);
    if (text.startsWith(QLatin1Char('v')) || text.startsWith(QLatin1Char('V')))
        text.remove(0, 1);
    if (text.isEmpty())
        return {0};
    QList<qint64> parts;
    for (const QString& piece : text.split(QLatin1Char('.')))
        parts.append(readWholeNumber(piece.trimmed()).value_or(0));
    return parts;
}

} // namespace

int compareVersions(const QString& a, const QString& b) {
    const QList<qint64> pa = versionParts(a);
    const QList<qint64> pb = versionParts(b);
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Parts compare as numbers, so 1.10 is above 1.9; the shorter list is padded with zeros,
        // so 1.2 equals 1.2.0.
        const qint64 x = i < pa.size() ? pa[i] : 0;
        const qint64 y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace orva::core
