#pragma once
// The cards the lab screens share: the titled section card, the amber note beside a step, the
// disabled state, a guided step's card and the static list of steps.

#include "features/lab/experiment_guide.h"
#include "lab3d/experiments/kit/lab_event.h"
#include "ui/widgets/live_change.h"

#include <QList>
#include <QString>

#include <QStringList>
#include <QWidget>
#include <functional>

#include <optional>

namespace orva::ui {
class SoftCard;
}

namespace orva::features::lab {

// A soft card with a header title over `child`.
ui::SoftCard* labSectionCard(ui::LiveText title, QWidget* child);
// The caution callout in the amber hue; one container for screen readers.
QWidget* labNoteCallout(ui::LiveText title, std::function<QString()> body);
// The lab is switched off for this app.
QWidget* labDisabledState();

struct GuidedStepInput {
    int index = 0;
    int count = 0;
    QString text;
    GuideStepStatus status = GuideStepStatus::upcoming;
    QString slug;
    std::optional<QString> objective; // the first step only
    QList<experiments::LabEvent> observations;
    std::optional<experiments::LabEvent> warning;
};

class GuidedStepCard : public QWidget {
    Q_OBJECT
public:
    explicit GuidedStepCard(GuidedStepInput input, QWidget* parent = nullptr);
    const GuidedStepInput& input() const { return m_input; }
    // None for an upcoming step.
    std::optional<QString> statusText() const;
    QString headerLabel() const;
    QWidget* header() const { return m_header; }
    QWidget* objectiveBox() const { return m_objective; }
    QWidget* observations() const { return m_observations; }
    QWidget* note() const { return m_note; }

private:
    void buildHeader();

    GuidedStepInput m_input;
    QWidget* m_header = nullptr;
    QWidget* m_objective = nullptr;
    QWidget* m_observations = nullptr;
    QWidget* m_note = nullptr;
};

// Every step numbered, as an unsupported experiment lists them; none: no space.
class StepsCard : public QWidget {
    Q_OBJECT
public:
    explicit StepsCard(QStringList steps, QWidget* parent = nullptr);
    QList<QWidget*> rows() const { return m_rows; }

private:
    QList<QWidget*> m_rows;
};

} // namespace orva::features::lab
