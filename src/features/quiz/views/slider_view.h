#pragma once
// A value set on a scale: a pill with the value, minus and plus beside a slider that snaps to
// the scale's step, ticks under it; once revealed, the accepted band, the target and the
// pupil's value on a strip, and the correct answer with its tolerance.

#include "features/quiz/question_payloads.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/quiz_answer_kit.h"
#include "features/quiz/widgets/reveal_strip_painter.h"

#include <QSlider>

#include <functional>

namespace orva::ui {
class IconButton;
class KitText;
class LiveRegion;
} // namespace orva::ui

namespace orva::features::quiz {

class QuizText;

// The slider itself: a track, and a thumb only when there is a value.
class QuizSlider : public QSlider {
    Q_OBJECT
public:
    static constexpr int inset = SliderScale::trackInset;
    explicit QuizSlider(QWidget* parent = nullptr);
    void setShowsThumb(bool shows);
    bool showsThumb() const { return m_thumb; }
    // Called with the division under the pointer, on a press and on each move.
    std::function<void(int)> onPick;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int divisionAt(qreal x) const;
    bool m_thumb = true;
};

class SliderView : public QuestionView {
    Q_OBJECT
public:
    explicit SliderView(ui::ScreenContext& context, QWidget* parent = nullptr);

    SliderScale scale() const { return SliderScale::of(args().question.payload); }
    bool touched() const;
    // Revealed without a touch.
    bool noValue() const;
    double position() const;
    // Snaps and sends, unless a touched slider stays where it is.
    void emitValue(double v);

    QString pillText() const;
    ui::IconButton* decreaseButton() const { return m_minus; }
    ui::IconButton* increaseButton() const { return m_plus; }
    QuizSlider* slider() const { return m_slider; }
    ui::LiveRegion* pillRegion() const { return m_region; }
    // The strip drawn under the track once revealed; none before.
    std::optional<RevealStripPainter> strip() const;
    // The tick values shown, in order.
    QList<double> shownTicks() const;
    // The line with the correct answer; null when not shown.
    ui::KitText* answerLine() const;

    bool hasHeightForWidth() const override { return columnHasHeightForWidth(this); }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void showArgs() override;

private:
    void build();
    QWidget* buildSliderRow();
    QWidget* buildBandRow();
    void showAnswerLine();

    QuizText* m_caption = nullptr;
    QWidget* m_pill = nullptr;
    ui::LiveRegion* m_region = nullptr;
    ui::IconButton* m_minus = nullptr;
    ui::IconButton* m_plus = nullptr;
    QuizSlider* m_slider = nullptr;
    QWidget* m_band = nullptr;
    ui::KitText* m_answerLine = nullptr;
    QString m_spokenPill;
    bool m_built = false;
};

} // namespace orva::features::quiz
