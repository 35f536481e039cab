#pragma once
// Text keys of an experiment, built from its slug: "lab.<slug>.<section>.<name>".

#include <QString>
#include <QStringView>

namespace orva::experiments {

QString labKey(const QString& slug, QStringView section, const QString& name);

// A text that already begins with "lab." is a full key and stays as it is; any other text is
// a name under the slug's section (text readouts, table columns, event args).
QString labTextKey(const QString& slug, QStringView section, const QString& text);

// The key of an event's text; the end of a run has one common text for every experiment.
QString labEventKey(const QString& slug, const QString& eventId);

} // namespace orva::experiments
