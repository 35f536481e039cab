/*
 * Declares widgets that read from an ExperimentController or are handed readouts by their owner.
 * The panel owns a grid, which owns its chips, and new values travel down that chain through
 * setReadouts and setReadout. The live card stands apart and paints its own rows. The card and the
 * panel keep the controller by reference, so it must outlive them.
 */
#pragma once
// What the running experiment measures: readout chips and their grid, the live card over the
// stage, and the readouts panel with actions, charts, the measurement table and the event log.

#include "core/async/lifetime.h"
#include "features/lab/views/lab_table_view.h"
#include "lab3d/experiments/kit/lab_readout.h"
#include "lab3d/experiments/kit/lab_table.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace orva::ui {
class KitText;
class TabController;
} // namespace orva::ui

namespace orva::features::lab {

class ExperimentController;
class LabChartView;
class LabSymbolText;

// Label over value, one node for screen readers.
class LabReadoutChip : public QWidget {
    Q_OBJECT
public:
    LabReadoutChip(experiments::LabReadout readout, QString slug, bool compact,
                   QWidget* parent = nullptr);
    void setReadout(const experiments::LabReadout& readout);
    QString spokenText() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    experiments::LabReadout m_readout;
    QString m_slug;
    bool m_compact;
    LabSymbolText* m_label;
    ui::KitText* m_value;
};

// Two columns from 340 px, else one; rows 8 px apart.
class LabReadoutGrid : public QWidget {
    Q_OBJECT
public:
    LabReadoutGrid(QList<experiments::LabReadout> readouts, QString slug,
                   QWidget* parent = nullptr);
    void setReadouts(const QList<experiments::LabReadout>& readouts);
    // The count from the last placement, 2 before the first one; rows() works from the current
    // width instead.
    int columns() const { return m_columns; }
    int rows() const;
    static int columnsFor(int width) { return width >= 340 ? 2 : 1; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void place(int width);
    // In readout order, which setReadouts relies on; owned by the grid as Qt children.
    QList<LabReadoutChip*> m_chips;
    int m_columns = 2;
};

// The simulated time and up to three headline readouts over the stage's top corner.
class LiveReadoutCard : public QWidget {
    Q_OBJECT
public:
    LiveReadoutCard(ExperimentController& controller, qreal maxHeight, QWidget* parent = nullptr);
    ~LiveReadoutCard() override;
    static QList<experiments::LabReadout> readoutsOf(const ExperimentController& controller);
    // What the height allows: whether the caption is kept, and how many readouts follow it.
    struct Fit {
        bool caption = true;
        int rows = 0;
    };
    static Fit fit(int candidates, qreal maxHeight, qreal textScale = 1);
    void setMaxHeight(qreal maxHeight);
    Fit shown() const { return m_fit; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();
    ExperimentController& m_controller;
    qreal m_maxHeight;
    Fit m_fit;
    // The readouts chosen by the last sync(), already cut to m_fit.rows.
    QList<experiments::LabReadout> m_rows;
    core::Lifetime m_lifetime;
};

// Builds its sections once from what the experiment offers. An accessor returns null when its
// section was not needed.
class ReadoutsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReadoutsPanel(ExperimentController& controller, QWidget* parent = nullptr);
    ~ReadoutsPanel() override;
    LabReadoutGrid* grid() const { return m_grid; }
    LabChartView* chart() const { return m_chart; }
    QWidget* chartTabs() const { return m_tabsView; }
    LabTableView* table() const { return m_table; }
    QWidget* eventLog() const { return m_log; }

private:
    void build();
    void showChart();
    void sync();
    ExperimentController& m_controller;
    QVBoxLayout* m_column;
    LabReadoutGrid* m_grid = nullptr;
    QWidget* m_chartBox = nullptr;
    // Replaced whenever another tab is chosen, so a pointer from chart() should not be kept.
    LabChartView* m_chart = nullptr;
    ui::TabController* m_tabs = nullptr;
    QWidget* m_tabsView = nullptr;
    LabTableView* m_table = nullptr;
    QWidget* m_log = nullptr;
    QVBoxLayout* m_logRows = nullptr;
    bool m_logOpen = false;
    // Event rows now built; -1 means unknown and forces the next sync() to rebuild them.
    int m_logShown = -1;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
