#pragma once
// Pieces the typed-answer views share: a chip a pupil taps (a unit to choose, a suggestion)
// and the soft box that shows the solution once it is revealed.

#include "ui/widgets/live_change.h"

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orva::features::quiz {

// A pill inside a 48 px target; checkable for a choice, plain for an action.
class QuizChip : public QAbstractButton {
    Q_OBJECT
public:
    // `spoken`: the name screen readers hear; empty: the label.
    QuizChip(QString label, QString spoken, bool checkable, QWidget* parent = nullptr);
    const QString& label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_label;
};

// Rounded, on the soft fill, with a column inside.
class QuizRevealBox : public QWidget {
    Q_OBJECT
public:
    explicit QuizRevealBox(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }
    // The texts it shows, top to bottom.
    QStringList lines() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
};

// A column layout's height at a width, whether or not an item wraps.
int columnHeightFor(const QWidget* widget, int width);
// Whether that height follows the width: only while an item of the column wraps. A host's
// layout asks a laid-out widget's column, not the widget, for its height at a width, so a
// widget that claims more than its column has is given no height at all.
bool columnHasHeightForWidth(const QWidget* widget);

} // namespace orva::features::quiz
