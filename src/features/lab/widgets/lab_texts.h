#pragma once
// The display texts of what experiments produce: text values, readouts, events and speeds,
// looked up in the interface language when they read them.

#include "lab3d/experiments/kit/lab_chart.h"
#include "lab3d/experiments/kit/lab_event.h"
#include "lab3d/experiments/kit/lab_readout.h"

#include <QColor>
#include <QString>

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::lab {

// A translator in the current language, for state summaries and chart summaries.
experiments::LabTranslate labTrOf();
// A "lab." key's text; otherwise the slug's ".text." key when the Arabic table has it, else
// the text as it stands (a number, a formula).
QString labText(const QString& slug, const QString& text);
// The readout's value without its unit (unless its format writes one); the common dash when
// there is nothing finite to show.
QString labReadoutValue(const QString& slug, const experiments::LabReadout& readout);
bool labReadoutShowsUnit(const experiments::LabReadout& readout);
// The event's text, with arguments that are "lab." keys replaced by their texts.
QString labEventText(const QString& slug, const experiments::LabEvent& event);
QColor labEventColor(const ui::AppTheme& theme, experiments::LabEventLevel level);
// "1", "2", "0.25".
QString labSpeedText(double speed);

} // namespace orva::features::lab
