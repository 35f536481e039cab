#pragma once
// One control per visible parameter of the running experiment, in its own order: a slider, a
// switch or choice chips. Every change goes through the controller; a parameter that is not
// live is held still while the run plays, and a drag of its slider is sent once, at release.

#include "core/async/lifetime.h"
#include "lab3d/experiments/kit/lab_param.h"

#include <QHash>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orva::ui {
class KitButton;
class KitSwitch;
class KitText;
} // namespace orva::ui

namespace orva::features::lab {

class ExperimentController;

// Position 0..1 of a value on the slider, and back (the value coerced as the parameter does).
double labParamPositionOf(const experiments::LabParam& param, double value);
double labParamValueOf(const experiments::LabParam& param, double position);
// 0: continuous.
int labParamDivisionsOf(const experiments::LabParam& param);
bool labParamVisible(const experiments::LabParam& param, const experiments::LabValues& values);

// A horizontal slider over positions 0..1, left to right in every language, in the kit's
// colours. Continuous sliders use 1000 steps.
// What a slider's positions stand for: the parameter's value at a position and back, and the
// value's text. A screen reader reads and sets values, and a key step moves to the next value.
struct LabSliderScale {
    std::function<double(double position)> valueOf;
    std::function<double(double value)> positionOf;
    std::function<QString(double value)> textOf;
    double min = 0, max = 1, step = 0;
};

class LabSlider : public QSlider {
    Q_OBJECT
public:
    static constexpr int continuousSteps = 1000;
    explicit LabSlider(int divisions, QWidget* parent = nullptr);
    int divisions() const { return m_divisions; }
    double position() const;
    void setPosition(double position);
    void setScale(LabSliderScale scale) { m_scale = std::move(scale); }
    const LabSliderScale& scale() const { return m_scale; }
    // The value at the current position, and its text (what a reader says).
    double shownValue() const;
    QString valueText() const;
    // Moves to the position of a value, as a key step does.
    void setShownValue(double value);

protected:
    void paintEvent(QPaintEvent*) override;
    // The thumb goes where the pointer is, as it is painted; a press starts a drag.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int valueAt(qreal x) const;
    // After a key step: on past positions that give the same value.
    void stepPastSameValue(int action);
    int m_divisions;
    LabSliderScale m_scale;
};

class ParamsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ParamsPanel(ExperimentController& controller, QWidget* parent = nullptr);
    ~ParamsPanel() override;

    // The visible parameters' keys, in order.
    QStringList shownKeys() const { return m_keys; }
    LabSlider* sliderOf(const QString& key) const;
    ui::KitSwitch* switchOf(const QString& key) const;
    QList<ui::KitButton*> chipsOf(const QString& key) const;
    // The value pill's text of a slider.
    QString valueTextOf(const QString& key) const;
    bool showsNote() const;

private:
    struct Row {
        experiments::LabParam param;
        LabSlider* slider = nullptr;
        ui::KitText* value = nullptr;
        ui::KitSwitch* toggle = nullptr;
        QList<ui::KitButton*> chips;
    };
    void sync();
    void rebuild(const QList<experiments::LabParam>& visible);
    QWidget* sliderRow(Row& row);
    QWidget* toggleRow(Row& row);
    QWidget* choiceRow(Row& row);
    void refreshRow(Row& row);
    double currentOf(const experiments::LabParam& param) const;
    void slid(const QString& key);
    void released(const QString& key);

    ExperimentController& m_controller;
    QVBoxLayout* m_column;
    QStringList m_keys;
    QList<Row> m_rows;
    QHash<QString, double> m_pending;
    ui::KitText* m_note = nullptr;
    bool m_syncing = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
