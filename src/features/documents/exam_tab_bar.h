#pragma once
// The exam screen's paper and solution tabs: the tab bar and the solution tab's label.

#include "ui/cards/segmented_tabs.h"
#include "ui/text/text_layout.h"
#include "ui/widgets/choice_access.h"
#include "ui/widgets/live_change.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace orva::ui {
struct AppTheme;
class TabController;
} // namespace orva::ui

namespace orva::features::documents {

// The solution tab's label inside its segment: the text on one line, cut with an ellipsis;
// without a solution a small padlock and a 4 px space before it, both in the muted colour.
struct SolutionTabLabel {
    static constexpr qreal padlockSize = 16, gap = 4;
    std::optional<QRectF> padlock;
    QColor padlockColor;
    ui::TextBox text;
    QPointF textAt;

    // `segment`: the segment as the kit laid it out, its label without the padlock.
    static SolutionTabLabel layout(const ui::SegmentState& segment, qreal inset,
                                   const QString& text, bool hasSolution,
                                   Qt::LayoutDirection direction, const ui::AppTheme& theme);
    void paint(QPainter& painter) const;
    // What assistive technology reads for the whole label.
    static ui::LiveText spoken(bool hasSolution);
};

// The paper and solution tabs in the kit's soft segmented look. A press or the arrow keys
// select; a screen reader meets a tab list of two page tabs.
class ExamTabBar : public QWidget, public ui::ChoiceRowAccess {
    Q_OBJECT
public:
    explicit ExamTabBar(ui::TabController* controller, QWidget* parent = nullptr);
    void setController(ui::TabController* controller);
    void setHasSolution(bool hasSolution);
    bool hasSolution() const { return m_hasSolution; }
    ui::SegmentedTabsState state() const;
    SolutionTabLabel solutionLabel(const ui::SegmentedTabsState& state) const;

    int choiceCount() const override { return 2; }
    QString choiceLabel(int index) const override;
    bool choiceChosen(int index) const override;
    void pressChoice(int index) override;
    QRect choiceRect(int index) const override;
    bool choicesArePageTabs() const override { return true; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow();

    QPointer<ui::TabController> m_controller;
    bool m_hasSolution = true;
    int m_shown = 0;
};

} // namespace orva::features::documents
