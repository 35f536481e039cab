#pragma once
// The four grade buttons under a turned card, again to easy, each with the interval the grade
// would give the card. Disabled, none reacts and all are drawn faded.

#include "models/flashcard.h"

#include <QAbstractButton>
#include <QMap>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::reviews {

using models::FlashcardGrade;

inline constexpr std::array<FlashcardGrade, 4> kGrades{FlashcardGrade::again, FlashcardGrade::hard,
                                                       FlashcardGrade::good, FlashcardGrade::easy};

// A counted interval ("10 minutes", "3 days"), written in the language of the moment.
struct GradeInterval {
    QString noun; // a counted noun: "minutes", "days"
    qint64 count = 0;
    QString text() const;
};

// "reviews.grade.good" and the like.
QString gradeLabelKey(FlashcardGrade grade);

struct GradeLook {
    QColor fill, border, ink;
};
GradeLook gradeLookOf(FlashcardGrade grade, const ui::AppTheme& theme);

class GradeButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int minHeight = 60;
    static constexpr qreal disabledOpacity = 0.55;

    GradeButton(FlashcardGrade grade, std::optional<GradeInterval> interval,
                QWidget* parent = nullptr);
    FlashcardGrade grade() const { return m_grade; }
    QString label() const;
    std::optional<QString> intervalText() const;
    // What a screen reader hears: the label, with the interval when there is one.
    QString spokenLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FlashcardGrade m_grade;
    std::optional<GradeInterval> m_interval;
};

class GradeBar : public QWidget {
    Q_OBJECT
public:
    GradeBar(std::function<void(FlashcardGrade)> onGrade,
             QMap<FlashcardGrade, GradeInterval> intervals, bool enabled,
             QWidget* parent = nullptr);
    GradeButton* button(FlashcardGrade grade) const;
    bool gradesEnabled() const { return m_enabled; }
    void setGradesEnabled(bool enabled);

private:
    std::function<void(FlashcardGrade)> m_onGrade;
    bool m_enabled;
    QList<GradeButton*> m_buttons;
};

} // namespace orva::features::reviews
