#pragma once
// What a pupil can do with an exam paper besides reading the list: open the paper or its
// solution, save the paper for offline use from its action sheet, and the sheet itself.

#include "models/exam.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
struct ScreenContext;
class SnackBarHost;
} // namespace orva::ui

namespace orva::features::exams {

enum class ExamAction { open, download, solution };

// The key the paper's saved copy is kept under: kind, id and update time.
QString examDownloadKey(const models::Exam& exam);
// The same for the solution.
QString examSolutionDownloadKey(const models::Exam& exam);

// Opens the paper (or its solution tab) in the paper viewer; done when that page closes.
QCoro::Task<QVariant> openExam(const QWidget& from, const models::Exam& exam,
                               bool solution = false);
// Saves the paper (never the solution) with its messages; a failure is told only while `from`
// is still shown.
QCoro::Task<void> downloadExam(ui::ScreenContext& context, QPointer<QWidget> from,
                               models::Exam exam);
// Shows the paper's action sheet and runs the action chosen while `from` is still shown.
QCoro::Task<void> showExamActions(ui::ScreenContext& context, QPointer<QWidget> from,
                                  models::Exam exam);

// Hides the bar on display and shows the failure's text.
void reportExamFailure(ui::SnackBarHost* messenger, const std::exception_ptr& error);

// A row of the sheet: the icon, the label; pressable only with an action, which closes the
// sheet with it.
class ExamActionTile : public QAbstractButton {
    Q_OBJECT
public:
    using ColorOf = std::function<QColor(const ui::AppTheme&)>;
    static constexpr int minHeight = 56;

    ExamActionTile(ui::MaterialIcon icon, ui::LiveText label, std::optional<ExamAction> action,
                   ColorOf iconColor = {}, QWidget* parent = nullptr);
    std::optional<ExamAction> action() const { return m_action; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    ui::MaterialIcon m_icon;
    ui::LiveText m_label;
    std::optional<ExamAction> m_action;
    ColorOf m_iconColor;
};

// The exam's title, then open; save (or the saved mark) when the paper may be saved; and the
// solution when there is one. It closes its route with the ExamAction chosen (as an int).
class ExamActionsSheet : public QWidget {
    Q_OBJECT
public:
    ExamActionsSheet(const models::Exam& exam, bool canDownload, bool downloaded,
                     QWidget* parent = nullptr);
    QList<ExamActionTile*> tiles() const;
};

} // namespace orva::features::exams
