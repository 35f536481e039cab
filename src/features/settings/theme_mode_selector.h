#pragma once
// One single-choice segmented button across the width: system, light and dark theme mode.
// Under keyboard focus the arrows move a ring over the segments and Space or Enter chooses.

#include "core/async/lifetime.h"
#include "providers/settings_providers.h"
#include "ui/widgets/choice_access.h"

#include <QWidget>

namespace orva::state {
class ProviderContainer;
}

namespace orva::features::settings {

class ThemeModeSelector : public QWidget, public ui::ChoiceRowAccess {
public:
    explicit ThemeModeSelector(state::ProviderContainer& container, QWidget* parent = nullptr);
    ~ThemeModeSelector() override;

    providers::ThemeMode mode() const { return m_mode; }
    // The segment of a mode, in widget coordinates (mirrored right to left).
    QRectF segmentRect(providers::ThemeMode mode) const;
    QSize sizeHint() const override;

    int choiceCount() const override;
    QString choiceLabel(int index) const override;
    bool choiceChosen(int index) const override;
    void pressChoice(int index) override;
    QRect choiceRect(int index) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    state::ProviderContainer& m_container;
    providers::ThemeMode m_mode = providers::ThemeMode::system;
    int m_focused = 0; // the segment the ring is on under keyboard focus
    core::Lifetime m_lifetime;
};

} // namespace orva::features::settings
