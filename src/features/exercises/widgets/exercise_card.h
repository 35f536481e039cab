#pragma once
// One exercise of a list: its number on a tile in the difficulty's hue (with a check when
// solved), the title, the difficulty pill and the solved chip, and a chevron; a tap opens it.

#include "models/curriculum.h"
#include "ui/text/text_layout.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
class SoftCard;
} // namespace orva::ui

namespace orva::features::exercises {

struct NumberTileState {
    QRectF tile;
    qreal radius = 0;
    QColor fill, ink;
    ui::TextBox digits;
    QPointF digitsAt;
    std::optional<QRectF> disc; // solved: over the tile's top end corner
    QColor discFill, check;
};

// Easy blue, hard pink, anything else violet.
QStringView exerciseHueName(models::Difficulty difficulty);

NumberTileState layoutNumberTile(qint64 number, models::Difficulty difficulty, bool solved,
                                 qreal side, Qt::LayoutDirection direction,
                                 const ui::AppTheme& theme);
void paintNumberTile(QPainter& painter, const NumberTileState& state);

// The painted tile; silent for screen readers (the card speaks the number).
class NumberTile : public QWidget {
public:
    static constexpr int side = 48;
    NumberTile(qint64 number, models::Difficulty difficulty, bool solved,
               QWidget* parent = nullptr);
    NumberTileState state() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qint64 m_number;
    models::Difficulty m_difficulty;
    bool m_solved;
};

struct ExerciseCardInput {
    qint64 number = 1;
    QString title;
    models::Difficulty difficulty = models::Difficulty::medium;
    bool solved = false;
    std::function<void()> onTap;
};

// The texts are read when the card is built: a page rebuilds its cards after a change of
// language.
ui::SoftCard* makeExerciseCard(const ExerciseCardInput& input, QWidget* parent = nullptr);

} // namespace orva::features::exercises
