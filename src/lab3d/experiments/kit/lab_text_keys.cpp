/*
 * Joins the dotted text keys of an experiment; full keys and the common finished event bypass the
 * slug pattern.
 */
#include "lab3d/experiments/kit/lab_text_keys.h"

namespace orva::experiments {

QString labKey(const QString& slug, QStringView section, const QString& name) {
    QString key;
    // The 6 counts the four characters of "lab." and the two separating dots.
    key.reserve(6 + slug.size() + section.size() + name.size());
    key.append(QLatin1String("lab.")).append(slug).append(QLatin1Char('.'));
    key.append(section).append(QLatin1Char('.')).append(name);
    return key;
}

QString labTextKey(const QString& slug, QStringView section, const QString& text) {
    if (text.startsWith(QLatin1String("lab.")))
        return text;
    return labKey(slug, section, text);
}

QString labEventKey(const QString& slug, const QString& eventId) {
    if (eventId == QLatin1String("finished"))
        return QStringLiteral("lab.common.event.finished");
    return labKey(slug, u"event", eventId);
}

} // namespace orva::experiments
