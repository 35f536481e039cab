#pragma once
// The measurement table of a run: its title, the column headings and the last rows.

#include "lab3d/experiments/kit/lab_table.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace orva::features::lab {

class LabTableView : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownRows = 12;
    LabTableView(const experiments::LabTable& table, QString slug, QWidget* parent = nullptr);
    // The rows shown: the last twelve.
    QList<QStringList> shownRowsOf() const;
    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const experiments::LabTable& m_table;
    QString m_slug;
};

} // namespace orva::features::lab
