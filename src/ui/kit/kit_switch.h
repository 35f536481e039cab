#pragma once
// The on/off switch of a row, in the theme's switch colours; Space and Enter flip it.

#include <QWidget>

#include <functional>

namespace orva::ui {

class KitSwitch : public QWidget {
public:
    explicit KitSwitch(QWidget* parent = nullptr);
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // Runs with the value the switch moves to; the owner decides what it shows.
    void setOnToggled(std::function<void(bool)> onToggled) { m_onToggled = std::move(onToggled); }
    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_checked = false;
    std::function<void(bool)> m_onToggled;
};

} // namespace orva::ui
