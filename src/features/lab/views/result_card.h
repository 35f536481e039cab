#pragma once
// The card at the end of a run: summary readouts, the first chart, the save line, self test and
// replay, with its entrance and the confetti.

#include "core/async/lifetime.h"
#include "features/lab/controllers/experiment_controller.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace orva::ui {
class ConfettiBurst;
class KitButton;
class KitText;
} // namespace orva::ui

namespace orva::features::lab {

// The end of a run: summary readouts, the first chart, the save line, self test and replay.
class ResultCard : public QWidget {
    Q_OBJECT
public:
    ResultCard(std::shared_ptr<ExperimentController> controller, QWidget* parent = nullptr);
    ~ResultCard() override;
    QStringList summaryKeysShown() const;
    QString saveText() const;
    ui::KitButton* selfTestButton() const { return m_selfTest; }
    ui::KitButton* replayButton() const { return m_replay; }
    bool confettiStarted() const { return m_confetti; }
    ui::ConfettiBurst* confetti() const;
    QVariantAnimation* entrance() const { return m_entrance; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncSave(LabSaveState state);
    std::shared_ptr<ExperimentController> m_controller;
    QStringList m_keys;
    ui::KitText* m_save = nullptr;
    QWidget* m_saveRow = nullptr;
    ui::KitButton* m_selfTest = nullptr;
    ui::KitButton* m_replay = nullptr;
    bool m_confetti = false;
    bool m_shown = false;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QVariantAnimation* m_entrance = nullptr;
    QPointer<QWidget> m_burst; // the burst, over the page
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
