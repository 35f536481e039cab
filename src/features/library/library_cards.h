#pragma once
// The cards of the continue tab: the progress summary, a lesson to resume, the units'
// progress and the recent activity list.

#include "features/library/library_rules.h"
#include "models/curriculum.h"
#include "models/home.h"
#include "models/library.h"
#include "ui/kit/scroll_page.h"

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class KitText;
class ListCard;
class ListCardRow;
class SoftCard;
class ThinProgress;
} // namespace orva::ui

namespace orva::features::library {

// One of the four figures: a value over its label, a single node for screen readers.
class StatFigure : public QWidget {
    Q_OBJECT
public:
    StatFigure(QString value, const char* label, QString spoken, QWidget* parent = nullptr);
    QString value() const;
    QString spoken() const { return accessibleName(); }
};

struct ProgressBounds {
    qint64 done = 0, total = 0;
};
// A negative total counts as 0; completed lessons within 0..total.
ProgressBounds progressBounds(const models::LibraryStats& stats);

// The year's heading, stream, lessons bar and four figures. Texts are read at build time: the
// tab builds it again on a language change.
class ProgressSummaryCard : public QWidget {
    Q_OBJECT
public:
    ProgressSummaryCard(const models::LibraryStats& stats, std::optional<QString> yearName,
                        std::optional<QString> streamName, QWidget* parent = nullptr);
    QString heading() const { return m_heading; }
    // Null without a stream.
    ui::KitText* subHeading() const { return m_stream; }
    // Null when the year has no lessons.
    ui::ThinProgress* bar() const { return m_bar; }
    QString barSpoken() const;
    // Null when there is a bar.
    ui::KitText* noLessons() const { return m_none; }
    const QList<StatFigure*>& figures() const { return m_figures; }

private:
    void addHeading(QVBoxLayout* column, const QString& year, const QString& stream);
    void addLessonsBar(QVBoxLayout* column, const ProgressBounds& bounds);
    QHBoxLayout* figuresRow(const models::LibraryStats& stats);

    QString m_heading;
    ui::KitText* m_stream = nullptr;
    ui::ThinProgress* m_bar = nullptr;
    ui::KitText* m_none = nullptr;
    QList<StatFigure*> m_figures;
};

// A started lesson: thumbnail, title, unit and progress; a tap resumes it.
class ResumeCard : public QWidget {
    Q_OBJECT
public:
    ResumeCard(ui::ScreenContext& context, const models::ContinueLearning& lesson,
               std::function<void()> onTap, QWidget* parent = nullptr);
    ui::SoftCard* card() const { return m_card; }
    // Null without a unit title.
    ui::KitText* unitLine() const { return m_unit; }
    ui::KitText* percent() const { return m_percent; }
    double barValue() const { return m_barValue; }
    QWidget* thumb() const { return m_thumb; }

private:
    ui::SoftCard* m_card;
    ui::KitText* m_unit = nullptr;
    ui::KitText* m_percent;
    QWidget* m_thumb;
    double m_barValue = 0;
};

// One row per unit; a unit without lessons is coming soon and opens nothing.
ui::ListCardRow* makeUnitProgressRow(const models::UnitSummary& unit,
                                     std::function<void(const models::UnitSummary&)> onOpen);
ui::ListCard* makeUnitsProgressCard(const QList<models::UnitSummary>& units,
                                    std::function<void(const models::UnitSummary&)> onOpen);

// The texts of an activity row's meta line, before joining.
QStringList activityMeta(const ContinueActivity& activity);
// Whether opening the activity leads anywhere: every quiz attempt, a run with a slug.
bool activityOpens(const ContinueActivity& activity);
ui::ListCard* makeActivityList(const QList<ContinueActivity>& activities,
                               std::function<void(const ContinueActivity&)> onOpen);

// The page each tab scrolls, filling the tab: `content` over a stretch, in the tabs' margins.
ui::ScrollPage* libraryTabPage(QWidget* tab, QWidget* content, ui::ScrollPageOptions options);

} // namespace orva::features::library
