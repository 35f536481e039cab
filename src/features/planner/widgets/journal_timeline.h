#pragma once
// What the pupil did on one day as a vertical timeline, newest first: the wall-clock time on
// one side, a card per activity on the other. Runs of the same activity in a row are drawn
// once with a repeat badge.

#include "data/journal_event.h"
#include "providers/planner/planner_calendar.h"

#include <QList>
#include <QPair>
#include <QWidget>

namespace orva::features::planner {

// (count, the newest event of the run), in the order of `events`.
QList<QPair<int, data::JournalEvent>> groupJournal(const QList<data::JournalEvent>& events);
// The card's title: the generic one for daily and mistakes, else the event's own when it has one.
QString journalTitle(const data::JournalEvent& event, const providers::PlannerText& text);
// The small line of details, item by item.
QStringList journalDetails(const data::JournalEvent& event, const providers::PlannerText& text);

class JournalTimeline : public QWidget {
    Q_OBJECT
public:
    explicit JournalTimeline(QList<data::JournalEvent> events, QWidget* parent = nullptr);
    const QList<data::JournalEvent>& events() const { return m_events; }
    // The rows' cards, top to bottom.
    QList<QWidget*> cards() const;

private:
    void rebuild();

    QList<data::JournalEvent> m_events;
};

} // namespace orva::features::planner
