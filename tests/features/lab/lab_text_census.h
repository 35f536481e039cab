#pragma once
// Every text key an experiment shows, found by running it: parameter, option, readout, chart,
// table and action labels, the texts of text readouts and table cells, its events and their
// key arguments, its summaries and its scene labels, over every choice of every option.

#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_text_keys.h"
#include "lab3d/experiments/kit/registry.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace orva::test::lab {

// Key to the placeholder names it was used with.
using LabKeyCensus = QMap<QString, QSet<QString>>;

// A text value that names a text ("pink", "before_eq") rather than showing a value.
inline bool labNamesAText(const QString& text) {
    static const QRegularExpression name(QStringLiteral("^[a-z][a-z0-9_]*$"));
    return name.match(text).hasMatch();
}

inline void labCensusOf(experiments::LabExperiment& e, const QString& slug, LabKeyCensus& keys) {
    using namespace orva::experiments;
    const auto note = [&](const QString& key, const LabArgs& args = {}) {
        auto& names = keys[key];
        for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
            names.insert(it.key());
            if (it.value().startsWith(QLatin1String("lab.")))
                keys[it.value()];
        }
    };
    const LabTranslate translate = [&](const QString& key, const LabArgs& args) {
        note(key, args);
        return key;
    };
    const auto look = [&](lab3d::Scene3D& scene) {
        for (const auto& r : e.readouts()) {
            note(r.labelKey(slug));
            if (r.format == LabValueFormat::text && r.text && labNamesAText(*r.text))
                note(labTextKey(slug, u"text", *r.text));
        }
        for (const auto& c : e.charts()) {
            note(c.titleKey(slug));
            if (c.summary)
                c.summary(translate);
            for (const auto& m : c.markers)
                if (m.label && m.label->startsWith(QLatin1String("lab.")))
                    note(*m.label);
        }
        if (const auto* t = e.table()) {
            for (const auto& col : t->columns)
                note(labTextKey(slug, u"table", col));
            for (const auto& row : t->rows)
                for (const auto& cell : row)
                    if (cell.startsWith(QLatin1String("lab.")))
                        note(cell);
        }
        for (const auto& a : e.actions())
            note(labKey(slug, u"action", a.id));
        e.stateSummary(translate);
        for (const auto& label : scene.labels)
            if (label->text.startsWith(QLatin1String("lab.")))
                note(label->text);
        for (const auto& ev : e.drainEvents())
            note(labEventKey(slug, ev.id), ev.args);
    };

    for (const auto& p : e.params()) {
        note(p.labelKey(slug));
        for (const auto& o : p.options.value_or(QStringList()))
            note(p.optionKey(slug, o));
    }
    // Each option of each choice (and each toggle) in turn, the rest at their defaults.
    QList<orva::Json> settings{orva::Json::object()};
    for (const auto& p : e.params()) {
        orva::Json one = orva::Json::object();
        if (p.kind == LabParamKind::choice)
            for (const auto& o : p.options.value_or(QStringList())) {
                one[p.key.toStdString()] = o.toStdString();
                settings.append(one);
            }
        if (p.kind == LabParamKind::toggle) {
            one[p.key.toStdString()] = true;
            settings.append(one);
        }
    }
    for (const auto& setting : settings) {
        orva::Json defaults = orva::Json::object();
        for (const auto& p : e.params())
            defaults[p.key.toStdString()] = labValueToJson(p.defaultValue);
        e.applyParams(defaults);
        e.applyParams(setting);
        e.reset();
        lab3d::Scene3D scene;
        e.buildScene(scene);
        for (int i = 0; i < 6000 && !e.isRunComplete(); ++i) {
            e.step(e.timeScale() / 120);
            if (i % 10 == 0)
                e.updateScene(0.1);
            if (i % 400 == 200)
                for (const auto& a : e.actions())
                    e.performAction(a.id);
            look(scene);
        }
        e.updateScene(0.1);
        look(scene);
    }
}

inline LabKeyCensus labCensus() {
    LabKeyCensus keys;
    for (const auto& entry : experiments::ExperimentRegistry::entries()) {
        auto e = entry.create();
        labCensusOf(*e, e->slug(), keys);
    }
    return keys;
}

} // namespace orva::test::lab
