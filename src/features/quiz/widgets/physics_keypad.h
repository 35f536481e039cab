#pragma once
// The on-screen keypad under a numeric answer: a fixed 4 × 4 grid, left to right in every
// language, that reports each completed click as one key. It holds no number of its own.

#include "features/quiz/widgets/numeric_entry.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace orva::features::quiz {

// The decimal mark of the interface language, as the lessons write numbers: "1,5" in Arabic
// and French, "1.5" in English. The typed number keeps its point; only its look follows.
QString decimalMark();

// One key of the grid: a text or an icon, its label for tooltips and screen readers.
class KeypadKeyButton : public QAbstractButton {
    Q_OBJECT
public:
    KeypadKeyButton(std::optional<QString> text, std::optional<ui::MaterialIcon> icon,
                    ui::LiveText label, bool primary, QWidget* parent = nullptr);
    bool isPrimary() const { return m_primary; }
    // The text shown: the literal one, else the label (the done key).
    QString shownText() const;
    void setShownText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_text;
    std::optional<ui::MaterialIcon> m_icon;
    ui::LiveText m_label;
    bool m_primary;
};

class PhysicsKeypad : public QWidget {
    Q_OBJECT
public:
    static constexpr int keyHeight = 56;

    PhysicsKeypad(std::function<void(const KeypadKey&)> onKey, bool allowScientific,
                  QWidget* parent = nullptr);
    bool allowScientific() const { return m_allowScientific; }
    // Row by row from the top, left to right; null for an empty cell.
    KeypadKeyButton* keyAt(int row, int column) const { return m_cells[row * 4 + column]; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void(const KeypadKey&)> m_onKey;
    bool m_allowScientific;
    KeypadKeyButton* m_cells[16] = {};
};

} // namespace orva::features::quiz
