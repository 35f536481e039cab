/*
 * Lets the pupil pick a number by track, keys or step buttons and shows where it falls against the
 * solution. The slider counts whole divisions, and this code converts them to values and back. A
 * pick from any of these goes through emitValue, which snaps it and reports it; the view changes
 * when the host sends the record back to showArgs. The pill and the band hold no values: they call
 * functions given by the view while measuring and painting, so those must be set before either is
 * laid out.
 */
#include "features/quiz/views/slider_view.h"

#include "core/feedback/haptics.h"
#include "features/quiz/widgets/quiz_answer_kit.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "l10n/tr.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orva::features::quiz {

namespace {
// The slider is 48 pixels high while the drawn line is 6 thick, so a press somewhat above or below
// the line still lands on it.
constexpr int kSlTrackHeight = 48, kSlStripHeight = 20, kSlTickRow = 20, kSlTickBox = 40;
constexpr qreal kSlTrackThickness = 6, kSlThumbSide = 20, kSlTickSize = 11, kSlPillPadX = 16,
                kSlPillPadY = 6;
constexpr int kSlGap = ui::AppSpacing::sm;

// The value pill: painted, centred, announcing its changes.
class SliderPill : public QWidget {
public:
    // Both functions are called from sizeHint and paintEvent, and calling an empty std::function
    // throws, so they are set right after construction.
    std::function<QString()> text;
    std::function<bool()> touched;
    explicit SliderPill(QWidget* parent)
        : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    ui::TextBox box() const {
        const ui::AppTheme& t = ui::themeOf(this);
        const bool on = touched();
        ui::TextRequest r{text(), ui::AppTypography::tabular(t.text.titleMedium.withWeight(700))
                                      .withColor(on ? t.tokens->brandInk : t.tokens->textTertiary)};
        // A value with its unit reads left to right, while the note shown before a value is picked
        // reads right to left.
        r.direction = on ? Qt::LeftToRight : Qt::RightToLeft;
        r.maxLines = 1;
        // A widget not yet laid out may be narrower than its padding; the text width then stays at
        // one pixel.
        r.maxWidth = std::max<qreal>(1, width() - 2 * kSlPillPadX);
        return ui::layoutText(r);
    }
    QSize sizeHint() const override {
        return {200, int(std::ceil(box().size.height() + 2 * kSlPillPadY))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& t = ui::themeOf(this);
        const ui::TextBox b = box();
        // The pill hugs its text and is centred. In a widget 360 wide, a text of 48 gives a pill
        // of 48 + 32 = 80, starting at (360 - 80) / 2 = 140.
        const qreal w = b.size.width() + 2 * kSlPillPadX, h = height();
        const QRectF pill((width() - w) / 2, 0, w, h);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(pill, h / 2, h / 2);
        p.fillPath(path, touched() ? t.tokens->brandSoft : t.tokens->softFill);
        ui::paintText(p, b, pill.topLeft() + QPointF(kSlPillPadX, kSlPillPadY));
    }
    void changeEvent(QEvent* e) override {
        // Both the font and the wording can change the measured height.
        if (e->type() == QEvent::StyleChange || e->type() == QEvent::LanguageChange)
            updateGeometry();
        QWidget::changeEvent(e);
    }
};

// The ticks and the revealed strip under the track.
class SliderBand : public QWidget {
public:
    std::function<SliderScale()> scale;
    std::function<QList<double>()> ticks;
    std::function<std::optional<RevealStripPainter>(qreal width)> strip;
    explicit SliderBand(QWidget* parent)
        : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        int h = 0;
        // The width is arbitrary, since the question here is whether a strip exists. The height
        // comes to 0, 20 or 40 pixels for none, one or both of strip and ticks.
        if (strip(200))
            h += kSlStripHeight;
        if (!ticks().isEmpty())
            h += kSlTickRow;
        return {200, h};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        qreal y = 0;
        if (const auto s = strip(width())) {
            s->paint(p, QSizeF(width(), kSlStripHeight));
            // With a strip present the tick labels move down below it; without one they start at
            // the top.
            y += kSlStripHeight;
        }
        const ui::AppTheme& t = ui::themeOf(this);
        const SliderScale sc = scale();
        for (double tick : ticks()) {
            ui::TextRequest r{
                sc.format(tick),
                t.baseStyle().withSize(kSlTickSize).withColor(t.tokens->textTertiary)};
            r.maxLines = 1;
            r.maxWidth = kSlTickBox;
            r.alignment = Qt::AlignHCenter;
            const ui::TextBox b = ui::layoutText(r);
            const qreal x = sc.xOf(tick, width());
            // The label is centred in a box 40 pixels wide, and the box starts 20 left of the
            // tick, so the middle of the text stands under its value.
            ui::paintText(p, b,
                          QPointF(x - kSlTickBox / 2.0, y + (kSlTickRow - b.size.height()) / 2));
        }
    }
};

// Where the thumb sits between the ends, from 0 to 1.
qreal positionFraction(int position, int minimum, int maximum) {
    // An empty range puts the thumb at the start instead of dividing by zero. The cast forces a
    // fractional result: 25 in 0 to 100 gives 0.25.
    return maximum > minimum ? qreal(position - minimum) / (maximum - minimum) : 0;
}

// The track, its part before the thumb, and the thumb's centre.
struct SliderTrackLayout {
    QPainterPath track, done;
    QPointF thumb;
};

SliderTrackLayout layoutSliderTrack(QSizeF size, int inset, qreal fraction) {
    const qreal mid = size.height() / 2.0, span = size.width() - 2.0 * inset;
    // The inset leaves room for the thumb at both ends. With a width of 220 and an inset of 10 the
    // span is 200, and a fraction of 0.25 puts the thumb at 10 + 50 = 60.
    const qreal x = inset + fraction * span;
    SliderTrackLayout l;
    l.track.addRoundedRect(QRectF(inset, mid - kSlTrackThickness / 2, span, kSlTrackThickness),
                           kSlTrackThickness / 2, kSlTrackThickness / 2);
    l.done.addRoundedRect(QRectF(inset, mid - kSlTrackThickness / 2, x - inset, kSlTrackThickness),
                          kSlTrackThickness / 2, kSlTrackThickness / 2);
    l.thumb = QPointF(x, mid);
    return l;
}
} // namespace

QuizSlider::QuizSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent) {
    // Takes focus by Tab and by click; a plain QSlider leaves this to the platform style.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The view around it runs right to left, but divisionAt and the painting both count from the
    // left edge.
    setLayoutDirection(Qt::LeftToRight);
}

void QuizSlider::setShowsThumb(bool shows) {
    if (shows == m_thumb)
        return;
    m_thumb = shows;
    update();
}

QSize QuizSlider::sizeHint() const {
    return {200, kSlTrackHeight};
}

QSize QuizSlider::minimumSizeHint() const {
    return {2 * inset + 8, kSlTrackHeight};
}

int QuizSlider::divisionAt(qreal x) const {
    // The same inset and span as in layoutSliderTrack, so a press picks the division drawn under
    // it. The floor of 1 keeps a very narrow slider from dividing by zero.
    const qreal span = std::max<qreal>(1, width() - 2 * inset);
    // A drag past either end stays at that end. On a span of 200 with 10 divisions, a press 73
    // pixels into the track gives 0.365 * 10 = 3.65, rounded to division 4.
    const qreal t = std::clamp<qreal>((x - inset) / span, 0, 1);
    return minimum() + int(std::lround(t * (maximum() - minimum())));
}

void QuizSlider::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const SliderTrackLayout l =
        layoutSliderTrack(size(), inset, positionFraction(sliderPosition(), minimum(), maximum()));
    p.fillPath(l.track, theme.tokens->softFill);
    // Without a value there is no thumb and no filled part, so the bare track does not suggest an
    // answer.
    if (!m_thumb)
        return;
    const QColor active = isEnabled() ? theme.scheme.primary : theme.tokens->textMuted;
    p.fillPath(l.done, active);
    // The ring marks keyboard focus, since this painting replaces the style's own focus mark.
    p.setPen(hasFocus() ? QPen(theme.colors.text, 2) : Qt::NoPen);
    p.setBrush(active);
    p.drawEllipse(l.thumb, kSlThumbSide / 2, kSlThumbSide / 2);
}

void QuizSlider::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !isEnabled())
        return;
    // Marks the start of a drag, which mouseMoveEvent checks for. The base class is not called, so
    // the press itself does not move the slider: onPick reports the division and showArgs sets the
    // position.
    setSliderDown(true);
    if (onPick)
        onPick(divisionAt(e->position().x()));
    e->accept();
}

void QuizSlider::mouseMoveEvent(QMouseEvent* e) {
    if (!isSliderDown())
        return;
    if (onPick)
        onPick(divisionAt(e->position().x()));
    e->accept();
}

void QuizSlider::mouseReleaseEvent(QMouseEvent* e) {
    setSliderDown(false);
    e->accept();
}

SliderView::SliderView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent) {}

bool SliderView::touched() const {
    // Having a slider answer is what counts, not its value: an answer equal to the initial value
    // is still a picked one.
    return args().answerAs<models::SliderAnswer>() != nullptr;
}

bool SliderView::noValue() const {
    return args().revealed() && !touched();
}

// The value to show: the minimum when a reveal finds no answer, else the answer, else the initial
// value. The clamp keeps an answer outside the scale on the track, so 12 on a scale of 0 to 10
// shows as 10.
double SliderView::position() const {
    const SliderScale s = scale();
    if (noValue())
        return s.min;
    const auto* answer = args().answerAs<models::SliderAnswer>();
    return std::clamp(answer ? answer->number() : s.initial, s.min, s.max);
}

void SliderView::emitValue(double v) {
    if (args().locked)
        return;
    const SliderScale s = scale();
    const double snapped = s.snap(v);
    // Dragging within one division repeats the same value, and this drops the repeats along with
    // their haptic tick. An untouched slider is let through even at its initial value, so the
    // pupil can choose exactly that value.
    if (touched() && snapped == position())
        return;
    core::Haptics::selection(args().settings);
    models::SliderAnswer answer;
    // A scale without decimals reports a whole number, rounded so that a result like 2.9999999
    // becomes 3 and not 2.
    if (s.decimals == 0)
        answer.value = qint64(std::llround(snapped));
    else
        answer.value = snapped;
    answer.touched = true;
    args().change(answer);
}

QString SliderView::pillText() const {
    if (touched())
        return scale().withUnit(position());
    return l10n::Tr::tr(noValue() ? u"quiz.input.slider_no_value" : u"quiz.input.slider_untouched");
}

// Runs once, from the first showArgs, which then fills the caption, the slider and the lines.
void SliderView::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSlGap);
    m_caption = new QuizText(
        QString(), [](const ui::AppTheme& t) { return t.text.labelLarge; }, Qt::AlignLeading, this);
    column->addWidget(m_caption);
    auto* pill = new SliderPill(this);
    // The functions read the view's current state at each call, so showArgs has no text to hand
    // over and just asks for a new layout and repaint.
    pill->text = [this] { return pillText(); };
    pill->touched = [this] { return touched(); };
    m_pill = pill;
    m_region = new ui::LiveRegion(pill);
    column->addWidget(pill);
    column->addWidget(buildSliderRow());
    column->addWidget(buildBandRow());
    m_answerLine = new ui::KitText(QString(), ui::TextStyle{}, this);
    m_answerLine->setStyle([](const ui::AppTheme& t) {
        return t.text.bodyMedium.withWeight(700).withColor(t.tokens->positiveInk);
    });
    // The line is put together from translated pieces, so it has to be composed again in the new
    // language.
    ui::onLanguageChange(m_answerLine, [this] { showAnswerLine(); });
    column->addWidget(m_answerLine);
    m_built = true;
}

// The minus button, the slider and the plus button, left to right in every language.
QWidget* SliderView::buildSliderRow() {
    auto* row = new QWidget(this);
    row->setLayoutDirection(Qt::LeftToRight);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    m_minus = new ui::IconButton(ui::MaterialIcon{QStringLiteral("remove")}, 24, row);
    m_minus->setLabel(ui::LiveText("quiz.input.decrease"));
    m_slider = new QuizSlider(row);
    m_plus = new ui::IconButton(ui::MaterialIcon{QStringLiteral("add")}, 24, row);
    m_plus->setLabel(ui::LiveText("quiz.input.increase"));
    rowLayout->addWidget(m_minus);
    rowLayout->addWidget(m_slider, 1);
    rowLayout->addWidget(m_plus);
    // The buttons step from the shown position, so the first press on an untouched slider starts
    // from the initial value.
    connect(m_minus, &QAbstractButton::clicked, this,
            [this] { emitValue(position() - scale().step); });
    connect(m_plus, &QAbstractButton::clicked, this,
            [this] { emitValue(position() + scale().step); });
    const auto valueAt = [this](int division) {
        const SliderScale s = scale();
        // Division to value: on a scale of 10 to 20 with 5 divisions, division 3 is 10 + 3 * 10 /
        // 5 = 16. showArgs does the reverse.
        return s.min + division * (s.max - s.min) / s.divisions();
    };
    m_slider->onPick = [this, valueAt](int division) { emitValue(valueAt(division)); };
    // Qt sends this signal for keyboard steps after the slider position has moved but before the
    // value follows, so the position is what to read.
    connect(m_slider, &QAbstractSlider::actionTriggered, this,
            [this, valueAt](int) { emitValue(valueAt(m_slider->sliderPosition())); });
    return row;
}

// The ticks under the track and, after the reveal, the strip of the accepted band.
QWidget* SliderView::buildBandRow() {
    // The band lines up with the slider's track: the buttons' width on either side.
    auto* bandRow = new QWidget(this);
    auto* bandLayout = new QHBoxLayout(bandRow);
    bandLayout->setContentsMargins(ui::IconButton::target, 0, ui::IconButton::target, 0);
    bandRow->setLayoutDirection(Qt::LeftToRight);
    auto* band = new SliderBand(bandRow);
    band->scale = [this] { return scale(); };
    band->ticks = [this] { return shownTicks(); };
    band->strip = [this](qreal width) -> std::optional<RevealStripPainter> {
        if (!args().revealed())
            return std::nullopt;
        const SliderScale s = scale();
        const SliderReveal reveal = args().reveal<SliderReveal>();
        // A bound that the reveal leaves out stays empty, so the painter gets no position for it.
        const auto at = [&](const std::optional<double>& v) -> std::optional<qreal> {
            if (v)
                return s.xOf(*v, width);
            return std::nullopt;
        };
        RevealStripPainter strip;
        strip.target = at(reveal.target);
        strip.bandStart = at(reveal.minOk);
        strip.bandEnd = at(reveal.maxOk);
        // The snapped value from the reveal takes precedence over the pupil's own answer. An
        // untouched slider without one gets no pupil mark.
        if (const auto snapped = reveal.snapped)
            strip.pupil = s.xOf(*snapped, width);
        else if (touched())
            strip.pupil = s.xOf(position(), width);
        const bool right = args().verdict && args().verdict->correct;
        strip.dotColor = right ? quizRight(ui::themeOf(this)) : quizWrong();
        return strip;
    };
    bandLayout->addWidget(band);
    m_band = band;
    return bandRow;
}

void SliderView::showArgs() {
    if (!m_built)
        build();
    const SliderScale s = scale();
    const auto caption = payloadText(args().question, "label");
    m_caption->setText(caption.value_or(QString()));
    m_caption->setVisible(caption.has_value());

    const int divisions = s.divisions();
    {
        // Writing the record into the slider is not an act of the pupil, so its signals are held
        // back until the block ends.
        const QSignalBlocker block(m_slider);
        m_slider->setRange(0, divisions);
        m_slider->setSingleStep(1);
        // A page step is a tenth of the scale but at least one division: 50 divisions give 5, and
        // 4 give 1.
        m_slider->setPageStep(std::max(1, divisions / 10));
        // Value to division, counting on a maximum above the minimum: 16 on a scale of 10 to 20
        // with 5 divisions is 0.6 * 5 = 3. Rounding matters because the quotient can fall just
        // short of a whole number.
        const int at = int(std::lround((position() - s.min) / (s.max - s.min) * divisions));
        m_slider->setValue(at);
        m_slider->setSliderPosition(at);
    }
    m_slider->setShowsThumb(!noValue());
    m_slider->setEnabled(!args().locked);
    // The slider itself holds a division number, which would mean nothing when read aloud, so the
    // value with its unit is given as the description.
    const QString spoken =
        noValue() ? l10n::Tr::tr(u"quiz.input.slider_no_value") : s.withUnit(s.snap(position()));
    m_slider->setAccessibleDescription(spoken);
    m_slider->setAccessibleName(caption.value_or(l10n::Tr::tr(u"quiz.input.value")));
    // At an end of the scale the button that would lead past it is off.
    m_minus->setEnabled(!args().locked && position() > s.min);
    m_plus->setEnabled(!args().locked && position() < s.max);

    const QString pill = pillText();
    // The first showing is silent, because m_spokenPill is still null then. Later a record is
    // announced when the pill's text differs from the last one.
    if (!m_spokenPill.isNull() && pill != m_spokenPill)
        m_region->say(pill, touched() ? Qt::LeftToRight : Qt::RightToLeft);
    m_spokenPill = pill;
    m_pill->updateGeometry();
    m_pill->update();
    m_band->updateGeometry();
    // Visibility follows the hint, so a band with neither strip nor ticks is hidden. Its row goes
    // too, otherwise the column would still spend a gap on it.
    m_band->setVisible(m_band->sizeHint().height() > 0);
    m_band->parentWidget()->setVisible(m_band->sizeHint().height() > 0);
    m_band->update();
    showAnswerLine();
    updateGeometry();
}

void SliderView::showAnswerLine() {
    if (!m_answerLine)
        return;
    const SliderReveal reveal = args().reveal<SliderReveal>();
    // The line needs a tolerance text as well as a reveal; without either it is hidden and its old
    // text is left in place.
    if (!args().revealed() || !reveal.tolerance) {
        m_answerLine->setVisible(false);
        return;
    }
    const SliderScale s = scale();
    const auto target = reveal.target;
    // U+2066 and U+2069 isolate the number as a left-to-right run, so its sign, digits and unit
    // keep their order inside a right-to-left sentence.
    const QString tol = QStringLiteral("\u2066") + *reveal.tolerance + QStringLiteral("\u2069");
    m_answerLine->setText(l10n::Tr::tr(u"quiz.feedback.correct_answer") +
                          QStringLiteral(": \u2066") + (target ? s.withUnit(*target) : QString()) +
                          QStringLiteral("\u2069 · ") +
                          l10n::Tr::tr(u"quiz.feedback.tolerance", {{QStringLiteral("tol"), tol}}));
    m_answerLine->setVisible(true);
}

std::optional<RevealStripPainter> SliderView::strip() const {
    // The band is created in buildBandRow, so this needs a showArgs to have run before. It uses
    // the band's present width, hence the same positions as on screen.
    return static_cast<SliderBand*>(m_band)->strip(m_band->width());
}

QList<double> SliderView::shownTicks() const {
    const SliderScale s = scale();
    QList<double> out;
    for (double t : s.ticks)
        if (t >= s.min && t <= s.max)
            out << t;
    return out;
}

ui::KitText* SliderView::answerLine() const {
    // isHidden asks whether the line itself was hidden, so the answer is right even while the
    // whole view is not on screen yet.
    return m_answerLine && !m_answerLine->isHidden() ? m_answerLine : nullptr;
}

int SliderView::heightForWidth(int width) const {
    return columnHeightFor(this, width);
}

QSize SliderView::sizeHint() const {
    return {360, heightForWidth(360)};
}

} // namespace orva::features::quiz
