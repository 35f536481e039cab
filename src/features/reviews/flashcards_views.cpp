/*
 * Builds the widgets of a flashcard run: the two faces of a card, the session in progress, its end
 * page and a loading placeholder. SessionView::present compares a session state with the card it
 * last showed: another card id builds a new FlipCard, while a changed side turns the one in place.
 * Taps and grades leave through the callbacks in SessionViewInput, so a new state has to come back
 * through present before the actions change. The pointers to the grade bar, banner and reveal
 * button follow the action view built last. SessionEnd keeps a copy of the state and refills its
 * column from it when the language changes.
 */
#include "features/reviews/flashcards_views.h"

#include "features/reviews/widgets/flip_card.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "ui/cards/list_card.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/progress_track.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/kit/two_line_title.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/pictures/stat_tile.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/fade_through.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace orva::features::reviews {

using l10n::Tr;

namespace {

// The lookup's result is dereferenced without a test, so the name has to be one that AppHues
// knows. The callers here pass the literals teal, blue and amber.
const ui::AppHue& reviewHue(const char16_t* name) {
    return *ui::AppHues::byName(name);
}

// The pill's ink and wash and the answer face's border and fill take their colour from here, so a
// change of hue stays in step across them.
const ui::AppHue& faceHue(bool answer) {
    return reviewHue(answer ? u"teal" : u"blue");
}

// Halfway between the text colour and the face's hue.
QColor pillInk(const ui::AppTheme& t, bool answer) {
    return ui::lerpColor(t.scheme.onSurface, faceHue(answer).mark(t.brightness), 0.5);
}

// The face's name on a washed pill.
class FacePill : public QWidget {
public:
    // The flag is captured by value, so the style callback does not depend on the constructor's
    // argument still being there.
    FacePill(bool answer, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_answer(answer) {
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::xs, ui::AppSpacing::md,
                                ui::AppSpacing::xs);
        auto* text = new ui::KitText(
            ui::LiveText(answer ? "reviews.flashcards.answer" : "reviews.flashcards.question"),
            [answer](const ui::AppTheme& t) {
                return t.text.labelLarge.withWeight(700).withColor(pillInk(t, answer));
            });
        text->setMaxLines(1);
        box->addWidget(text);
        // Fixed in both directions, the pill keeps to its size hint and a layout cannot stretch it
        // across the card.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::AppTheme& t = ui::themeOf(this);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::AppHueInk::tint(faceHue(m_answer), t, 0.14, 0.24));
        // Half the height as radius makes the ends full semicircles at any text size: a pill 28
        // high gets a radius of 14.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    bool m_answer;
};

// The hint of an answer: a light bulb, "Hint" and the text.
class CardHintBox : public QWidget {
public:
    explicit CardHintBox(const QString& hint, QWidget* parent = nullptr)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::md));
        row->setSpacing(ui::AppSpacing::sm);
        // Aligned to the top, the bulb stays beside the label when the hint wraps over several
        // lines.
        row->addWidget(new ui::IconView(ui::MaterialIcon{QStringLiteral("lightbulb")}, 20,
                                        [](const ui::AppTheme& t) {
                                            return reviewHue(u"amber").mark(t.brightness);
                                        }),
                       0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(ui::AppSpacing::tight);
        auto* label =
            new ui::KitText(ui::LiveText("reviews.flashcards.hint"), [](const ui::AppTheme& t) {
                return t.text.labelLarge.withWeight(700).withColor(t.tokens->cautionInk);
            });
        column->addWidget(label);
        // The hint is the card's own content, so it goes in as it stands, while the label above it
        // is looked up by key.
        column->addWidget(new ui::ThemedContentText(hint, [](const ui::AppTheme& t) {
            return t.text.bodyMedium.withColor(t.scheme.onSurface);
        }));
        row->addLayout(column, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::AppTheme& t = ui::themeOf(this);
        p.setPen(Qt::NoPen);
        p.setBrush(t.tokens->warningWash);
        p.drawRoundedRect(QRectF(rect()), ui::AppRadius::flashcardHint,
                          ui::AppRadius::flashcardHint);
    }
};

// A hint of white space alone counts as none, so neither the box nor the spoken label comes out
// empty. Callers dereference card.hint only after this has returned true.
bool cardHasHint(const Flashcard& card) {
    return card.hint && !card.hint->trimmed().isEmpty();
}

} // namespace

// --- CardFace ---------------------------------------------------------------------------------

CardFace::CardFace(const Flashcard& card, bool answer, QWidget* parent)
    : QWidget(parent)
    , m_answer(answer) {
    // SessionView puts both faces into one FlipCard, so the names differ to tell them apart in the
    // widget tree.
    setObjectName(answer ? QStringLiteral("flashcard-answer")
                         : QStringLiteral("flashcard-question"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::xl));
    column->setSpacing(ui::AppSpacing::md);
    column->addWidget(new FacePill(answer), 0, Qt::AlignHCenter);

    auto* text = new ui::ThemedContentText(
        answer ? card.back : card.front,
        [answer](const ui::AppTheme& t) {
            if (!answer)
                return t.text.headlineSmall.withColor(t.scheme.onSurface);
            // Works on a copy, so the line height of 1.7 stays with this text and the theme's
            // bodyLarge is untouched.
            ui::TextStyle s = t.text.bodyLarge.withColor(t.scheme.onSurface);
            s.lineHeight = 1.7;
            return s;
        },
        0, Qt::AlignHCenter);
    // The stretches above and below share the spare height equally, so a short text sits in the
    // middle. When the text needs more height than there is, they shrink to nothing and the area
    // scrolls.
    auto* holder = new QWidget;
    auto* centre = new QVBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    centre->addWidget(text);
    // The hint belongs to the answer side, so the question gives nothing away. cardHasHint has to
    // pass before the dereference below.
    if (answer && cardHasHint(card))
        centre->addWidget(new CardHintBox(*card.hint));
    centre->addStretch(1);
    auto* scroll = ui::kitScrollArea(holder);
    // The scroll area takes no focus, so it is no extra tab stop inside the card.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The stretch gives the text all the height that the pill and the foot leave, which keeps the
    // foot at the bottom even under a short text.
    column->addWidget(scroll, 1);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(ui::AppSpacing::snug);
    // This stretch and the one after the text keep the icon and its line centred as a pair.
    foot->addStretch(1);
    const auto muted = [](const ui::AppTheme& t) { return t.tokens->textMuted; };
    foot->addWidget(new ui::IconView(ui::MaterialIcon{QStringLiteral("touch_app")}, 18, muted));
    auto* tap = new ui::KitText(
        ui::LiveText(answer ? "reviews.flashcards.tap_to_return"
                            : "reviews.flashcards.tap_to_reveal"),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); });
    tap->setMaxLines(1);
    foot->addWidget(tap);
    foot->addStretch(1);
    column->addLayout(foot);
}

namespace {

// The answer's face in its hue's wash and a stronger border; the question's on the surface.
struct CardFaceLook {
    QPen border;
    QColor fill;
};

// Picks pen and fill without painting, so paintEvent has one drawing path for both sides.
CardFaceLook cardFaceLook(bool answer, const ui::AppTheme& t) {
    if (!answer)
        return {QPen(t.tokens->hairline, 1), t.scheme.surface};
    QColor border = faceHue(true).mark(t.brightness);
    // Changes the local colour only, so the fill below, taken from the hue again, is not affected
    // by the 0.55.
    border.setAlphaF(0.55f);
    return {QPen(border, 1.5), faceHue(true).wash(t.brightness)};
}

} // namespace

void CardFace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CardFaceLook look = cardFaceLook(m_answer, ui::themeOf(this));
    p.setPen(look.border);
    p.setBrush(look.fill);
    // A stroke is centred on its path, so the path is moved in by half of the answer's 1.5 wide
    // pen; otherwise the outer half would be cut off at the widget's edge. On a face 300 wide it
    // runs from 0.75 to 299.25. The radius is FlipCard's, which the skeleton uses too.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), FlipCard::radius,
                      FlipCard::radius);
}

// Math markup is flattened first, as the label is one plain string. If the keys read "Answer" and
// "Hint", a back of "4" with the hint "even" gives "Answer: 4. Hint: even".
QString cardSpokenLabel(const Flashcard& card, bool answer) {
    if (!answer)
        return Tr::tr(u"reviews.flashcards.question") + QStringLiteral(": ") +
               ui::RichMathText::plainText(card.front);
    QString label = Tr::tr(u"reviews.flashcards.answer") + QStringLiteral(": ") +
                    ui::RichMathText::plainText(card.back);
    if (cardHasHint(card))
        label += QStringLiteral(". ") + Tr::tr(u"reviews.flashcards.hint") + QStringLiteral(": ") +
                 ui::RichMathText::plainText(*card.hint);
    return label;
}

// Works out what the grade buttons promise. Again has a fixed delay in minutes, while the other
// grades are asked of the schedule in days, all from the same now so that they can be compared.
QMap<FlashcardGrade, GradeInterval> intervalsFor(const Flashcard& card, const QDateTime& now) {
    QMap<FlashcardGrade, GradeInterval> out;
    out.insert(FlashcardGrade::again,
               {QStringLiteral("minutes"), FlashcardSchedule::againDelayMinutes});
    // A trial for each grade: only intervalDays is kept from the result, and the card itself is
    // const here.
    for (FlashcardGrade g : {FlashcardGrade::hard, FlashcardGrade::good, FlashcardGrade::easy})
        out.insert(g, {QStringLiteral("days"),
                       FlashcardSchedule::next(card.review, g, now, card.id).intervalDays});
    return out;
}

// --- CardCounter ------------------------------------------------------------------------------

namespace {

// Tabular digits share one width, so the counter does not shift when 3 turns to 4. cardCounterBox
// measures with this same style, and the two have to agree for the reserved width to fit.
ui::TextStyle cardCounterStyle(const ui::AppTheme& t) {
    return ui::AppTypography::tabular(
        t.text.titleMedium.withColor(t.controls.appBar.foreground).withWeight(700));
}

// Both setCount and cardCounterBox take the text from here, so what is measured is what is shown.
QString cardCounterText(int current, int total) {
    return QString::number(current) + QStringLiteral(" / ") + QString::number(total);
}

} // namespace

CardCounter::CardCounter(QWidget* parent)
    : ui::KitText(ui::LiveText(), cardCounterStyle, parent) {
    setObjectName(QStringLiteral("flashcards-counter"));
    setMaxLines(1);
    // Fixed, so that in a right-to-left language 3 / 12 does not turn into 12 / 3.
    setTextDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignCenter);
    // The digits need no translation, but the accessible name does, so that alone is written
    // again.
    ui::onLanguageChange(this, [this] { applyName(); });
}

void CardCounter::setCount(int current, int total) {
    if (current == m_current && total == m_total)
        return;
    // The fields go first, since applyName and sizeHint read them.
    m_current = current;
    m_total = total;
    setText(ui::LiveText::literal(cardCounterText(current, total)));
    applyName();
    // The size hint depends on the counts: going from 9 / 12 to 10 / 12 adds a digit, so the
    // layout has to ask for it again.
    updateGeometry();
}

// Built from the stored numbers and not from the visible text, so a language change can write it
// again without a new count.
void CardCounter::applyName() {
    setAccessibleName(
        Tr::tr(u"reviews.flashcards.counter", {{QStringLiteral("current"), qint64(m_current)},
                                               {QStringLiteral("total"), qint64(m_total)}}));
}

namespace {

// Lays the text out without painting it, so a width can be found for numbers that no counter shows
// yet.
ui::TextBox cardCounterBox(const QWidget* context, int current, int total) {
    ui::TextRequest r;
    r.text = cardCounterText(current, total);
    const ui::TextStyle style = cardCounterStyle(ui::themeOf(context));
    // The text scale is applied by hand, as the request carries a finished style: a size of 16 at
    // a scale of 1.5 is measured at 24.
    r.style = style.withSize(style.size * ui::textScaleOf(context));
    r.direction = Qt::LeftToRight;
    r.maxLines = 1;
    return ui::layoutText(r);
}

} // namespace

qreal CardCounter::widthOf(const QWidget* context, int current, int total) {
    return cardCounterBox(context, current, total).size.width() + 16;
}

QSize CardCounter::sizeHint() const {
    // As tall as its line: the bar centres it on the title's middle. A taller box would leave
    // the text at its top, above the title.
    const ui::TextBox box = cardCounterBox(this, m_current, m_total);
    // Rounded up, since cutting 57.3 down to 57 would leave the text short of room; this gives 58.
    // The 16 is the same as in widthOf, so the two have to change together.
    return {int(std::ceil(box.size.width() + 16)), int(std::ceil(box.size.height()))};
}

// --- SessionView ------------------------------------------------------------------------------

SessionView::SessionView(SessionViewInput input, QWidget* parent)
    : QWidget(parent)
    , m_in(std::move(input)) {
    setObjectName(QStringLiteral("flashcards-session"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                               ui::AppSpacing::xl);
    column->setSpacing(ui::AppSpacing::lg);
    m_track = new ui::SegmentedTrack;
    m_track->setAccessibleName(QString());
    m_track->setFixedHeight(6);
    // The track is handed its colours and does not look them up, so a settings change has to set
    // them again.
    ui::onSettingsChange(m_track, [this] {
        const ui::AppTheme& t = ui::themeOf(m_track);
        m_track->setColors(t.scheme.primary, t.tokens->softFill);
    });
    column->addWidget(m_track);
    // A lasting place for the card: present swaps the FlipCard inside it, and the order of track,
    // card and actions in the column stays as it is.
    m_cardSlot = new QWidget;
    auto* slot = new QVBoxLayout(m_cardSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_cardSlot, 1);
    m_actions = new ui::FadeThroughSwitcher;
    column->addWidget(m_actions);
    // The banner holds the failure's text in the language it was shown in.
    ui::onLanguageChange(this, [this] { showFailure(m_failure); });
}

// Brings the view in line with a state. The track comes first, then the card or its turn, and last
// the grade buttons and banner, which belong to the actions just built. The same state given twice
// rebuilds neither the card nor the actions.
void SessionView::present(const FlashcardSessionState& state, std::exception_ptr failure) {
    // Without a current card nothing changes, so the last card stays up until the owner shows
    // something else.
    const Flashcard* card = state.current();
    if (!card)
        return;
    QList<double> values;
    // Segments before the current index are full: index 2 of 5 gives 1, 1, 0, 0, 0, so the card on
    // show does not count as done.
    for (int i = 0; i < state.total(); ++i)
        values << (i < state.index ? 1.0 : 0.0);
    m_track->setValues(values);

    QWidget* focused = QApplication::focusWidget();
    // Taken before the swap, which can destroy the focused widget; afterwards nothing would tell
    // that the keyboard was in this view.
    const bool hadFocus = focused && isAncestorOf(focused);
    // Compared by id, so a new state for the card on show keeps its FlipCard.
    if (!m_shown || m_shown->id != card->id) {
        // A copy, because applySpoken reads it on a later language change, when the state passed
        // in may be gone.
        m_shown = *card;
        m_flipped = state.flipped;
        FlipCard* old = m_card;
        // A new card starts on its side without a turn.
        m_card = new FlipCard(new CardFace(*card, false), new CardFace(*card, true), m_flipped,
                              m_in.onFlip);
        m_card->setObjectName(QStringLiteral("flashcard-%1").arg(card->id));
        m_cardSlot->layout()->addWidget(m_card);
        // The keyboard moves onto the new card before the old one goes: a focused widget that
        // goes passes the focus on along the window's chain, out to the page's header.
        if (hadFocus) {
            m_card->show();
            m_card->setFocus(Qt::OtherFocusReason);
        }
        delete old;
        // applySpoken reads m_shown, m_card and m_flipped, so the callback is registered once all
        // three describe the new card.
        ui::onLanguageChange(m_card, [this] { applySpoken(); });
        // Building the actions also resets m_grades, m_banner and m_reveal, so the code that uses
        // them has to come after this.
        m_actions->setView(m_flipped ? answerActions(*card) : questionActions(), false);
    } else if (state.flipped != m_flipped) {
        // Set before applySpoken, which picks the label and the tap hint by it.
        m_flipped = state.flipped;
        m_card->setFlipped(m_flipped);
        applySpoken();
        m_actions->setView(m_flipped ? answerActions(*card) : questionActions(), true);
    }
    // Null on the question side. While state.saving is set the buttons are off, which keeps the
    // same card from being graded twice.
    if (m_grades)
        m_grades->setGradesEnabled(!state.saving);
    // After the swap, so that the message lands in the banner just built.
    showFailure(failure);
    focused = QApplication::focusWidget();
    // A grade button that goes with its view can take the focus along. If the keyboard was in this
    // view and has left it, the card gets it; a focus still inside is left alone.
    if (hadFocus && !(focused && isAncestorOf(focused)))
        m_card->setFocus(Qt::OtherFocusReason);
}

void SessionView::applySpoken() {
    if (!m_card || !m_shown)
        return;
    m_card->setSpoken(cardSpokenLabel(*m_shown, m_flipped),
                      ui::LiveText(m_flipped ? "reviews.flashcards.tap_to_return"
                                             : "reviews.flashcards.tap_to_reveal"));
}

// On the question side there is no banner, and the failure is only stored. A null failure clears
// the text and hides the banner.
void SessionView::showFailure(std::exception_ptr failure) {
    m_failure = failure;
    if (!m_banner)
        return;
    m_banner->setMessage(failure ? l10n::errorText(failure) : QString());
    m_banner->setVisible(bool(failure));
}

// Clears the answer side's pointers first: those widgets go with their view, and present and
// showFailure test for null.
QWidget* SessionView::questionActions() {
    m_grades = nullptr;
    m_banner = nullptr;
    auto* button = new ui::PrimaryButton(
        ui::LiveText("reviews.flashcards.show_answer"),
        [this] {
            // The button goes with the turn; the keyboard stays on the card.
            if (m_reveal && m_reveal->hasFocus() && m_card)
                m_card->setFocus(Qt::OtherFocusReason);
            // A copy is called and not the member: a flip can lead back into present or end the
            // view, and the running function has to outlive both. An unset callback is passed
            // over.
            if (const auto flip = m_in.onFlip)
                flip();
        },
        ui::MaterialIcon{QStringLiteral("flip")});
    button->setObjectName(QStringLiteral("flashcards-show-answer"));
    m_reveal = button;
    return button;
}

QWidget* SessionView::answerActions(const Flashcard& card) {
    m_reveal = nullptr;
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    m_banner = new ui::FormErrorBanner;
    // Hidden until showFailure has something to say; present calls it right after these actions
    // are built.
    m_banner->hide();
    column->addWidget(m_banner);
    auto* prompt =
        new ui::KitText(ui::LiveText("reviews.flashcards.grade_prompt"), [](const ui::AppTheme& t) {
            return t.text.titleSmall.withColor(t.tokens->textMuted);
        });
    prompt->setAlignment(Qt::AlignHCenter);
    column->addWidget(prompt);
    // Made anew for each turn to the answer, so the intervals count from the moment that side
    // shows. m_in.now is called without a test, so it has to be set.
    m_grades = new GradeBar(m_in.onGrade, intervalsFor(card, m_in.now()), true);
    column->addWidget(m_grades);
    return area;
}

// --- SessionEnd -------------------------------------------------------------------------------

namespace {

struct GradeStat {
    FlashcardGrade grade;
    const char* icon;
};
// The order here is the order of the tiles. The icon names have to be plain ASCII or Latin-1, as
// fill reads them with fromLatin1.
constexpr GradeStat kGradeStats[] = {
    {FlashcardGrade::again, "replay"},
    {FlashcardGrade::hard, "hourglass_empty"},
    {FlashcardGrade::good, "thumb_up"},
    {FlashcardGrade::easy, "bolt"},
};

// The grade's own colour in both brightnesses: red, amber, the brand's blue, green.
ui::AppHue gradeHue(FlashcardGrade grade) {
    // The dark inks are used whatever theme is on, since a hue holds a colour for each brightness
    // and is asked for one when painted.
    const ui::AppTokens& dark = ui::AppTokens::dark();
    switch (grade) {
    case FlashcardGrade::again:
        return {QStringLiteral("again"), ui::dangerRed(), dark.negativeInk, std::nullopt};
    case FlashcardGrade::hard:
        return {QStringLiteral("hard"), ui::warningAmber(), dark.cautionInk, std::nullopt};
    case FlashcardGrade::good:
        return reviewHue(u"blue");
    case FlashcardGrade::easy:
        // Easy leaves the switch for the return below, so the function ends in a value on each
        // path, and without a default a compiler can warn about a grade not handled.
        break;
    }
    return {QStringLiteral("easy"), ui::successGreen(), dark.positiveInk, std::nullopt};
}

} // namespace

SessionEnd::SessionEnd(const FlashcardSessionState& state, bool coveredAll,
                       std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_coveredAll(coveredAll)
    , m_onBack(std::move(onBack)) {
    setObjectName(QStringLiteral("flashcards-end"));
    // Has to exist with its layout before fill runs: fill empties and refills this column, while
    // the scrolling container round it stays.
    m_column = new QWidget;
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::lg);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ui::CenteredScrollable(m_column));
    fill();
    // The tiles write their labels when made: made again in a new language.
    ui::onLanguageChange(this, [this] {
        if (m_title)
            fill();
    });
}

// Can run again at any time, but the title, tiles, notes and back button are new widgets after
// each run, so a caller must not hold on to the old pointers.
void SessionEnd::fill() {
    auto* column = static_cast<QVBoxLayout*>(m_column->layout());
    // takeAt gives up the item, hence the delete below, but the widget stays a child of m_column
    // and has to be removed on its own.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater waits for the event loop; without hiding, old and new content would show
            // together until then.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // These entries point at widgets now waiting for deletion, and notes would read them. m_tiles
    // stays null when nothing was reviewed.
    m_notes.clear();
    m_tiles = nullptr;

    auto* mark = new ui::IconView(
        ui::MaterialIcon{QStringLiteral("task_alt")}, 72,
        [](const ui::AppTheme& t) { return reviewHue(u"teal").mark(t.brightness); });
    column->addWidget(mark, 0, Qt::AlignHCenter);
    m_title = new ui::KitText(ui::LiveText(m_coveredAll ? "reviews.flashcards.done_all_title"
                                                        : "reviews.flashcards.done_title"),
                              [](const ui::AppTheme& t) {
                                  return t.text.headlineSmall.withWeight(800).withColor(
                                      t.scheme.onSurface);
                              });
    m_title->setObjectName(QStringLiteral("flashcards-end-title"));
    m_title->setRole(ui::TextRole::header);
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);

    const int reviewed = m_state.reviewed();
    // At 0 the summary and the tiles are left out. Above 0 each grade in the table gets a tile,
    // even one with a count of 0.
    if (reviewed > 0) {
        auto* summary = new ui::KitText(
            ui::LiveText("reviews.flashcards.done_summary",
                         {{QStringLiteral("cards"), Tr::trCount(u"cards", reviewed)}}),
            [](const ui::AppTheme& t) { return t.text.bodyLarge.withColor(t.tokens->textMuted); });
        summary->setAlignment(Qt::AlignHCenter);
        column->addWidget(summary);
        m_tiles = new QWidget;
        auto* row = new QHBoxLayout(m_tiles);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::AppSpacing::sm);
        for (const GradeStat& stat : kGradeStats) {
            ui::StatTileInput in;
            in.icon = ui::MaterialIcon{QString::fromLatin1(stat.icon)};
            in.value = QString::number(m_state.countOf(stat.grade));
            in.label = Tr::tr(gradeLabelKey(stat.grade));
            in.hue = gradeHue(stat.grade);
            auto* tile = new ui::StatTile(in, nullptr);
            tile->setObjectName(QStringLiteral("flashcards-stat-") + models::wire(stat.grade));
            // Equal stretch gives the tiles the same share of the width, and top alignment keeps
            // their tops level when one label wraps.
            row->addWidget(tile, 1, Qt::AlignTop);
        }
        column->addWidget(m_tiles);
    }
    // Captures by reference, so it may only be called within fill.
    const auto note = [&](ui::LiveText text) {
        auto* t = new ui::KitText(std::move(text), [](const ui::AppTheme& th) {
            return th.text.bodySmall.withColor(th.tokens->textMuted);
        });
        t->setAlignment(Qt::AlignHCenter);
        m_notes << t;
        column->addWidget(t);
    };
    // The delay is the constant that intervalsFor gives the again button, so both name the same
    // wait. Each note has its own condition, so none, some or all can show.
    if (m_state.countOf(FlashcardGrade::again) > 0)
        note(ui::LiveText("reviews.flashcards.done_again_note",
                          {{QStringLiteral("delay"),
                            Tr::trCount(u"minutes", FlashcardSchedule::againDelayMinutes)}}));
    if (m_state.queued > 0)
        note(ui::LiveText("reviews.flashcards.done_queued"));
    if (m_state.skipped > 0)
        note(ui::LiveText("reviews.flashcards.done_skipped"));
    auto* back = new ui::PrimaryButton(ui::LiveText("reviews.flashcards.back"), [this] {
        // Copied before the call, since leaving can destroy this widget, and m_onBack with it,
        // while the function still runs.
        if (const auto leave = m_onBack)
            leave();
    });
    back->setObjectName(QStringLiteral("flashcards-back"));
    m_back = back;
    column->addWidget(back);
}

void SessionEnd::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The end of the run is said once, as it comes.
    if (!m_announced && m_title) {
        // A widget gets a show event each time it is shown again; the flag keeps the announcement
        // to the first, and a refill in another language does not repeat it.
        m_announced = true;
        ui::announce(this, m_title->text(), m_title->textDirection());
    }
}

// In the order fill added them: again, queued, skipped. Empty when none applied.
QStringList SessionEnd::notes() const {
    QStringList out;
    for (const ui::KitText* t : m_notes)
        out << t->text();
    return out;
}

// --- skeleton ---------------------------------------------------------------------------------

QWidget* makeSessionSkeleton() {
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    // The same margins, spacing and track height as in SessionView, so the blocks sit where the
    // real parts will; change both together.
    column->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                               ui::AppSpacing::xl);
    column->setSpacing(ui::AppSpacing::lg);
    constexpr qreal barHeight = 6; // the progress bar, a pill
    column->addWidget(new ui::SkeletonBox(barHeight, std::nullopt, barHeight / 2));
    auto* card = new ui::SkeletonBox(360, std::nullopt, FlipCard::radius);
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The least height the card's block may shrink to in a low window.
    card->setMinimumHeight(200);
    column->addWidget(card, 1);
    column->addWidget(new ui::SkeletonBox(56, std::nullopt, ui::AppRadius::lg));
    return new ui::Skeleton(boxes);
}

} // namespace orva::features::reviews
