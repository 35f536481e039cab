#pragma once
// The cards of the exam lists: a paper with its type, duration and badges; the PDF badge; the
// folder of a series; and an interactive quiz with its best score. Their texts are read when
// they are built: the lists build them again after a change of language.

#include "models/exam.h"
#include "ui/cards/soft_kit.h"
#include "ui/text/text_layout.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
} // namespace orva::ui

namespace orva::features::exams {

// An unknown type shows as an exam.
models::ExamType shownExamType(models::ExamType type);
// "test" orange; "prep" and "exercise_series" blue; every other type red.
QStringView examTypeHueName(models::ExamType type);

struct PdfBadgeState {
    QSizeF size;
    QRectF pill;
    QColor fill;
    QRectF pdfIcon;
    QColor ink;
    ui::TextBox text;
    QPointF textAt;
    std::optional<QRectF> doneIcon; // only when downloaded
    QColor doneInk;
};

// Always laid out left to right.
PdfBadgeState layoutPdfBadge(bool downloaded, const ui::AppTheme& theme);
void paintPdfBadge(QPainter& painter, const PdfBadgeState& state);

// The "PDF" pill, with the saved mark after it once the paper is saved; silent for screen
// readers (the card says it).
class PdfBadge : public QWidget {
    Q_OBJECT
public:
    explicit PdfBadge(bool downloaded, QWidget* parent = nullptr);
    void setDownloaded(bool downloaded);
    bool downloaded() const { return m_downloaded; }
    PdfBadgeState state() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_downloaded;
};

struct ExamCardInput {
    QString title;
    models::ExamType type = models::ExamType::exam;
    std::optional<QString> meta;
    bool hasSolution = false;
    bool downloaded = false;
    std::function<void()> onTap, onLongPress;
};

// A long press, the context-menu key or the right button runs onLongPress.
class ExamCard : public ui::SoftCard {
    Q_OBJECT
public:
    explicit ExamCard(ExamCardInput input, QWidget* parent = nullptr);
    void setDownloaded(bool downloaded);
    bool downloaded() const { return m_input.downloaded; }
    PdfBadge* badge() const { return m_badge; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString semantics() const;
    ExamCardInput m_input;
    PdfBadge* m_badge = nullptr;
};

struct SeriesFolderCardInput {
    QString title;
    QString countLabel;
    QString subtitle;
    // The service's text (may hold math), not the local fallback.
    bool subtitleIsContent = false;
    std::function<void()> onTap;
};

// An amber folder: the title, the subtitle when not blank, the count chip, the chevron.
class SeriesFolderCard : public ui::SoftCard {
    Q_OBJECT
public:
    explicit SeriesFolderCard(const SeriesFolderCardInput& input, QWidget* parent = nullptr);
    // Null when the subtitle is blank.
    QWidget* subtitleView() const { return m_subtitle; }

private:
    QWidget* m_subtitle = nullptr;
};

struct QuizItemCardInput {
    QString title;
    QString subtitle;
    bool examMode = false;
    std::optional<double> bestPercent; // none: no bar
    bool bestPassed = false;
    std::function<void()> onTap;
};

// The mode's tile, the title, the meta line and the mode chip; the best score's bar below
// once the quiz has been tried.
class QuizItemCard : public ui::SoftCard {
    Q_OBJECT
public:
    explicit QuizItemCard(const QuizItemCardInput& input, QWidget* parent = nullptr);
    // Null without a best score.
    QWidget* bestBar() const { return m_bar; }

private:
    QWidget* m_bar = nullptr;
};

} // namespace orva::features::exams
