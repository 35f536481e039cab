#pragma once
// The decorated sheet of a summary: a title plate between two sparkles above the content
// blocks in the summary style. The screen shows it; the PDF export draws it off screen.

#include "models/summary.h"
#include "ui/theme/app_radius.h"

#include <QPainterPath>
#include <QWidget>

namespace orva::ui {
struct ScreenContext;
class BlockList;
class KitText;
} // namespace orva::ui

namespace orva::features::summary {

// The eight-pointed star of a 16 by 16 sparkle: point 0 straight up, then clockwise.
QPainterPath sparklePath(const QRectF& box);

class Sparkle : public QWidget {
public:
    static constexpr int side = 16;
    Sparkle(bool gold, QWidget* parent = nullptr);
    bool gold() const { return m_gold; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_gold;
};

class SummaryTitlePlate : public QWidget {
public:
    explicit SummaryTitlePlate(const QString& title, QWidget* parent = nullptr);
    Sparkle* goldSparkle() const { return m_gold; }
    Sparkle* plainSparkle() const { return m_plain; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Sparkle* m_gold;
    Sparkle* m_plain;
};

class SummarySheet : public QWidget {
public:
    static constexpr int radius = ui::AppRadius::lg, padding = 16, gap = 16;
    static constexpr qreal border = 1.5;

    // `forExport`: no outer margin, no pointer input, and always the light look handed in by
    // the exporter through its theme.
    SummarySheet(ui::ScreenContext& context, const models::SummaryDetail& summary, bool forExport,
                 QWidget* parent = nullptr);
    SummaryTitlePlate* titlePlate() const { return m_plate; }
    ui::BlockList* blocks() const { return m_blocks; }
    QRect sheetRect() const; // the decorated box inside the outer margin

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_export;
    SummaryTitlePlate* m_plate;
    ui::BlockList* m_blocks;
};

// The shimmering stand-in of the sheet while the summary loads.
QWidget* makeSummarySheetSkeleton(QWidget* parent = nullptr);

} // namespace orva::features::summary
