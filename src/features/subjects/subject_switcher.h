#pragma once
// The sheet in which the pupil picks the active subject. Opening it reloads the subjects;
// the sheet shows whatever list is loaded and follows the new one when it comes.

#include "core/async/lifetime.h"
#include "models/subject.h"

#include <QAbstractButton>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace orva::ui {
class KitText;
class ModalRoute;
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::subjects {

namespace detail {

// One subject: its tile, name and coefficient, and a check when it is the active one.
class SubjectOption : public QAbstractButton {
    Q_OBJECT
public:
    SubjectOption(const models::Subject& subject, bool selected, std::function<void()> onTap,
                  QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    // The coefficient line; null without a coefficient.
    ui::KitText* coefficient() const { return m_coefficient; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    bool m_selected;
    ui::KitText* m_coefficient = nullptr;
};

} // namespace detail

class SubjectSwitcherSheet : public QWidget {
    Q_OBJECT
public:
    explicit SubjectSwitcherSheet(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~SubjectSwitcherSheet() override;
    QString titleText() const;
    QString noteText() const;
    QList<detail::SubjectOption*> options() const;

private:
    void render();
    void choose(qint64 id);

    ui::ScreenContext& m_context;
    ui::KitText* m_title;
    QWidget* m_list;
    ui::KitText* m_note;
    QList<models::Subject> m_subjects;
    std::optional<qint64> m_activeId;
    std::optional<QString> m_sheetTitle, m_sheetNote;
    QString m_shownKey; // what the rows show, to rebuild them only on a change
    core::Lifetime m_lifetime;
};

// Reloads the subjects and opens the sheet over the window of `anchor`.
ui::ModalRoute* openSubjectSwitcher(QWidget* anchor, ui::ScreenContext& context);
// The same, completing when the sheet has closed.
QCoro::Task<void> showSubjectSwitcher(QWidget* anchor, ui::ScreenContext& context);

} // namespace orva::features::subjects
