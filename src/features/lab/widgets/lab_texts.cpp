/*
 * Turns what an experiment reports into strings and colours for display: a readout becomes a
 * formatted number, a looked-up text or the common dash, an event becomes a translated sentence,
 * and a speed a short number. Texts are looked up at the time of the call, so a string already
 * returned does not follow a later language change. In Arabic, values placed into a sentence are
 * wrapped in isolates first, while a readout's own value is returned without that wrapping.
 */
#include "features/lab/widgets/lab_texts.h"

#include "l10n/tr.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_text_keys.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <cmath>

namespace orva::features::lab {

namespace {

using experiments::LabFormat;
using experiments::LabValueFormat;

// In Arabic a value keeps its own order: "57.76 s", "-3.2" and "63.2 %" would otherwise show
// their unit or sign on the wrong side of the number. A first-strong isolate, as a duration's
// unit may be Arabic ("2.50 يوم").
QString labIsolatedValue(const QString& value) {
    return QChar(0x2068) + value + QChar(0x2069);
}

// With resolveKeys, an argument that starts with "lab." is replaced by its translation and gets no
// isolate; without it, the same string goes in as an ordinary value.
l10n::TrArgs labTrArgsOf(const experiments::LabArgs& args, bool resolveKeys) {
    const bool arabic = l10n::Tr::isArabicUi();
    l10n::TrArgs out;
    for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
        const bool key = resolveKeys && it.value().startsWith(QLatin1String("lab."));
        out.append({it.key(), key      ? l10n::Tr::tr(it.value())
                              : arabic ? labIsolatedValue(it.value())
                                       : it.value()});
    }
    return out;
}

QString labDash() {
    return l10n::Tr::tr(u"lab.common.text.dash");
}

} // namespace

experiments::LabTranslate labTrOf() {
    // Captures nothing and asks for the language on each call, so one translator can be kept
    // across a language change.
    return [](const QString& key, const experiments::LabArgs& args) {
        return l10n::Tr::tr(key, labTrArgsOf(args, false));
    };
}

QString labText(const QString& slug, const QString& text) {
    if (text.startsWith(QLatin1String("lab.")))
        return l10n::Tr::tr(text);
    const QString key = QStringLiteral("lab.%1.text.%2").arg(slug, text);
    // The Arabic table only answers whether the key exists; tr() supplies the text. "charging" in
    // "rc-circuit" is tried as "lab.rc-circuit.text.charging".
    if (l10n::AppStrings::lookup(u"ar", key))
        return l10n::Tr::tr(key);
    return text;
}

QString labReadoutValue(const QString& slug, const experiments::LabReadout& r) {
    if (r.format == LabValueFormat::text)
        return r.text && !r.text->isEmpty() ? labText(slug, *r.text) : labDash();
    if (!r.value || !std::isfinite(*r.value))
        return labDash();
    const double v = *r.value;
    switch (r.format) {
    case LabValueFormat::fixed:
        return LabFormat::fixed(r.decimals, v);
    case LabValueFormat::scientific: {
        const double m = std::abs(v);
        // 0.001 and 999,999 stay in fixed notation, 0.0005 and 1,000,000 go to sci(). Zero needs
        // its own test, being below the lower bound.
        if (v == 0 || (m >= 0.001 && m < 1'000'000))
            return LabFormat::fixed(r.decimals, v);
        return LabFormat::sci(r.decimals + 1, v);
    }
    case LabValueFormat::duration:
        return LabFormat::duration(v);
    case LabValueFormat::percent:
        return LabFormat::percent(v, r.decimals);
    case LabValueFormat::angle:
        return LabFormat::angle(v, r.decimals);
    case LabValueFormat::integer:
        return LabFormat::integer(v);
    case LabValueFormat::text:
        break;
    }
    return labDash();
}

bool labReadoutShowsUnit(const experiments::LabReadout& r) {
    return !r.unit.isEmpty() &&
           (r.format == LabValueFormat::fixed || r.format == LabValueFormat::scientific ||
            r.format == LabValueFormat::integer);
}

QString labEventText(const QString& slug, const experiments::LabEvent& event) {
    // One text serves every experiment here, so neither the slug nor the arguments matter.
    if (event.id == QLatin1String("finished"))
        return l10n::Tr::tr(u"lab.common.event.finished");
    return l10n::Tr::tr(experiments::labEventKey(slug, event.id), labTrArgsOf(event.args, true));
}

QColor labEventColor(const ui::AppTheme& theme, experiments::LabEventLevel level) {
    switch (level) {
    case experiments::LabEventLevel::success:
        return theme.tokens->positiveInk;
    case experiments::LabEventLevel::warning:
        return theme.tokens->cautionInk;
    case experiments::LabEventLevel::info:
        break;
    }
    return theme.tokens->brandInk;
}

QString labSpeedText(double speed) {
    // The bound keeps the cast inside qint64's range and sends infinity to the general form; NaN
    // fails the first test. 2.0 gives "2".
    if (speed == std::floor(speed) && std::abs(speed) < 1e15)
        return QString::number(qint64(speed));
    return QString::number(speed, 'g', QLocale::FloatingPointShortest);
}

} // namespace orva::features::lab
