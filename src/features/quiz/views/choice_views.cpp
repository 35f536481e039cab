/*
 * Shows the choice questions and turns taps into answers: a list of option tiles for single and
 * multiple choice, and two tiles side by side for true or false. The views keep no answer of their
 * own; a tap builds a new one from the current args and hands it to change or commit, and showArgs
 * reads the args and gives each tile its text, lock and state. Each view has one arrange for both
 * measuring and placing, so the height it reports is the height it uses. A true/false tile first
 * works out a plain look from its input and the theme, then paints it.
 */
#include "features/quiz/views/choice_views.h"

#include "features/quiz/question_payloads.h"
#include "features/quiz/widgets/dashed_border_painter.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orva::features::quiz {

namespace {
constexpr int kChoiceGap = ui::AppSpacing::md, kBoolFeedbackGap = ui::AppSpacing::sm;
constexpr int kBoolMinHeight = 96, kBoolPad = ui::AppSpacing::lg, kBoolIconGap = ui::AppSpacing::xs;
constexpr qreal kBoolIconSize = 28, kBoolRadius = ui::AppRadius::lg, kBoolStroke = 1.6,
                kChoiceFeedbackSize = 13;

// No answer, or an answer of another kind, counts as nothing chosen.
QStringList choiceKeysOf(const QuestionViewArgs& args) {
    if (const auto* choice = args.answerAs<models::ChoiceAnswer>())
        return choice->selected;
    return {};
}

// Serves both the measuring and the painting of a tile, so both break lines alike. The state
// matters for size as well as looks: a checked text is heavier and can wrap sooner.
ui::TextRequest boolTextRequest(const QString& text, QuizOptionState state, qreal width,
                                const ui::TextStyle& base, const QColor& color) {
    ui::TextRequest r;
    r.text = text;
    r.style = base.withColor(color).withWeight(isChecked(state) ? 800 : 700);
    // A tile narrower than its padding would give a width of zero or less; one is the floor.
    r.maxWidth = std::max<qreal>(1, width);
    r.direction = Qt::RightToLeft;
    r.alignment = Qt::AlignHCenter;
    return r;
}

// Holds plain values and no widget, so the layout depends on nothing but these and the theme.
struct BoolTileInput {
    QSizeF size;
    QString text;
    QuizOptionState state = QuizOptionState::idle;
    bool locked = false, ringed = false;
    OptionPalette palette; // the colours of the moment (they ease between states)
    ui::MaterialIcon icon;
};

// What a true/false tile paints, worked out from its input and the theme alone.
struct BoolTileLook {
    QRectF box;
    qreal radius = 0;
    ui::RingedBox ring;
    bool ringed = false, dashed = false;
    QColor background, border;
    QRectF iconBox;
    ui::MaterialIcon icon;
    QColor iconInk;
    ui::TextBox text;
    QPointF textAt;
};

BoolTileLook layoutBoolTile(const BoolTileInput& in, const ui::AppTheme& theme) {
    BoolTileLook look;
    const QRectF tile(QPointF(0, 0), in.size);
    // Under keyboard focus the ring takes the edge and the tile steps in, so that it shows
    // beside a border of its own colour.
    look.ringed = in.ringed;
    // Worked out whether or not the tile has focus; box and radius take it up only when ringed.
    look.ring = ui::ringAround(tile, kBoolRadius, theme.controls.focusRing);
    look.box = in.ringed ? look.ring.box : tile;
    look.radius = in.ringed ? look.ring.radius : kBoolRadius;
    look.dashed = in.state == QuizOptionState::missed;
    look.background = in.palette.background;
    look.border = in.palette.border;
    // The text takes the colour of the state being moved to at once, while background and border
    // use the eased palette passed in.
    const OptionPalette target = OptionPalette::of(theme, in.state, in.locked);
    look.text = ui::layoutText(boolTextRequest(in.text, in.state, in.size.width() - 2 * kBoolPad,
                                               theme.text.titleMedium, target.foreground));
    // Icon, gap and text are centred as one block, so a text of more lines moves the icon up.
    const qreal content = kBoolIconSize + kBoolIconGap + look.text.size.height();
    const qreal top = (int(in.size.height()) - content) / 2;
    look.iconBox = QRectF(0, top, int(in.size.width()), kBoolIconSize);
    look.icon = in.icon;
    // Outside idle the icon shares the border's colour and eases along with it; an idle one has
    // the theme's primary colour instead.
    look.iconInk = in.state == QuizOptionState::idle ? theme.scheme.primary : in.palette.border;
    look.textAt = QPointF(kBoolPad, top + kBoolIconSize + kBoolIconGap);
    return look;
}

void paintBoolFrame(QPainter& painter, const BoolTileLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath fill;
    fill.addRoundedRect(look.box, look.radius, look.radius);
    painter.fillPath(fill, look.background);
    if (look.dashed) {
        painter.save();
        // The dashed painter is given a size and no position, so the origin is moved to the box,
        // which is set in from the tile's corner while the ring shows.
        painter.translate(look.box.topLeft());
        DashedBorderPainter{look.border, look.radius, kBoolStroke, 6, 4}.paint(painter,
                                                                               look.box.size());
        painter.restore();
    } else {
        // A pen paints half its width on either side of the line. Moving the line in by 0.8 keeps
        // the whole 1.6 stroke inside the box, and taking the same off the radius keeps the outer
        // corners in step with the fill.
        const qreal in = kBoolStroke / 2;
        painter.setPen(QPen(look.border, kBoolStroke));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(look.box.adjusted(in, in, -in, -in), look.radius - in,
                                look.radius - in);
    }
}

void paintBoolContent(QPainter& painter, const BoolTileLook& look, const ui::AppTheme& theme) {
    ui::paintMaterialIcon(painter, look.iconBox, look.icon, look.iconInk, kBoolIconSize);
    ui::paintText(painter, look.text, look.textAt);
    if (look.ringed)
        ui::paintFocusRing(painter, look.ring.ring, look.ring.ringRadius, theme.controls.focusRing);
}
} // namespace

ChoiceListView::ChoiceListView(ui::ScreenContext& context, bool multiple, QWidget* parent)
    : QuestionView(context, parent)
    , m_multiple(multiple) {}

QStringList ChoiceListView::chosenKeys() const {
    return choiceKeysOf(args());
}

void ChoiceListView::showArgs() {
    const QList<models::QuizItem> options = args().question.itemsOf(QStringLiteral("option"));
    QStringList keys;
    for (const auto& o : options)
        keys << o.key;
    const QStringList chosenList = chosenKeys();
    // A set, because it is looked up once per option.
    const QSet<QString> chosen(chosenList.begin(), chosenList.end());
    const auto correct = revealedCorrect(args());
    const QMap<QString, QString> feedback = args().itemFeedback();
    // Tiles are rebuilt only when the keys or their order change. Otherwise they are kept, so that
    // a change of answer or verdict reaches the same tile and its colours can ease from the old
    // state.
    if (keys != m_keys) {
        // A tap may be delivering this very record: old tiles go once it returns.
        for (QuizOptionTile* tile : std::as_const(m_tiles)) {
            tile->hide();
            tile->deleteLater();
        }
        m_tiles.clear();
        m_keys = keys;
        for (int i = 0; i < options.size(); ++i) {
            // Each tile's callback keeps its own copy of the key, since options is gone when this
            // call returns.
            const QString key = options[i].key;
            auto* tile = new QuizOptionTile(
                options[i].text.value_or(QString()), choiceState(key, correct, chosen), i,
                m_multiple, args().locked, std::nullopt, [this, key] { optionTapped(key); }, this);
            // A child added to a parent already on screen stays hidden until it is shown.
            tile->show();
            m_tiles << tile;
        }
    }
    // Tile i belongs to option i, which the key comparison above guarantees. New tiles pass
    // through here too, to receive their feedback.
    for (int i = 0; i < options.size(); ++i) {
        QuizOptionTile* tile = m_tiles[i];
        const QString& key = options[i].key;
        const QuizOptionState state = choiceState(key, correct, chosen);
        tile->setText(options[i].text.value_or(QString()));
        tile->setLocked(args().locked);
        tile->setState(state);
        // Feedback appears only under a wrong pick; a missed or correct option shows none even if
        // the service sent some.
        tile->setFeedback(state == QuizOptionState::incorrect && feedback.contains(key)
                              ? std::optional<QString>(feedback.value(key))
                              : std::nullopt);
    }
    // A change of text or feedback alters heights without altering the view's width, so no resize
    // event would place the tiles anew.
    arrange(width(), true);
    updateGeometry();
}

// Made for one or two columns: only two halves the width, and the row loop needs at least one to
// advance. Five tiles in two columns make rows of 2, 2 and 1, the last tile keeping its half
// width. With apply false nothing is moved.
int ChoiceListView::arrange(int width, bool apply) const {
    const int cols = columns();
    const int cell = cols == 2 ? std::max(1, (width - kChoiceGap) / 2) : width;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    for (int i = 0; i < m_tiles.size(); i += cols) {
        int rowHeight = 0;
        // The tallest tile sets the height of its row; a shorter neighbour keeps its own height
        // and leaves space beneath.
        for (int c = 0; c < cols && i + c < m_tiles.size(); ++c)
            rowHeight = std::max(rowHeight, m_tiles[i + c]->heightForWidth(cell));
        if (apply)
            for (int c = 0; c < cols && i + c < m_tiles.size(); ++c) {
                QuizOptionTile* tile = m_tiles[i + c];
                const int start = c * (cell + kChoiceGap);
                // Mirrored for right-to-left, so the first option lies against the right edge.
                const int x = rtl ? width - start - cell : start;
                tile->setGeometry(x, y, cell, tile->heightForWidth(cell));
            }
        y += rowHeight + kChoiceGap;
    }
    // Each row added a gap after itself, so the last one is taken off; without tiles there is none
    // to take and the height is 0.
    return m_tiles.isEmpty() ? 0 : y - kChoiceGap;
}

int ChoiceListView::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize ChoiceListView::sizeHint() const {
    return {360, heightForWidth(360)};
}

void ChoiceListView::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

SingleChoiceView::SingleChoiceView(ui::ScreenContext& context, QWidget* parent)
    : ChoiceListView(context, false, parent) {}

int SingleChoiceView::columns() const {
    return singleChoiceColumns(args().question);
}

// Picking an option replaces the former one and goes through commit; tapping the chosen option
// clears the answer through change. With A chosen, a tap on B commits B alone, and a second tap on
// B leaves no answer.
void SingleChoiceView::optionTapped(const QString& key) {
    if (args().locked)
        return;
    if (chosenKeys().contains(key))
        args().change(std::nullopt);
    else
        args().commit(models::ChoiceAnswer{{key}});
}

MultipleChoiceView::MultipleChoiceView(ui::ScreenContext& context, QWidget* parent)
    : ChoiceListView(context, true, parent) {}

// Each tap adds or removes one key and goes through change, never commit, since further picks may
// follow. Keys stay in the order they were tapped: A, then C, then A again leaves C.
void MultipleChoiceView::optionTapped(const QString& key) {
    if (args().locked)
        return;
    QStringList next = chosenKeys();
    if (next.contains(key))
        next.removeAll(key);
    else
        next << key;
    // An emptied selection is passed on as no answer, so that "nothing chosen" has one form and
    // not also an empty list.
    if (next.isEmpty())
        args().change(std::nullopt);
    else
        args().change(models::ChoiceAnswer{next});
}

BoolTile::BoolTile(bool value, QWidget* parent)
    : QuizTileBase(parent)
    , m_value(value) {
    finishChange();
}

void BoolTile::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

// An icon that belongs to the state takes precedence; without one the tile shows the check or
// cross of its own value.
ui::MaterialIcon BoolTile::shownIcon() const {
    if (const auto icon = OptionPalette::of(ui::themeOf(this), state(), locked()).icon)
        return *icon;
    return ui::MaterialIcon{QString::fromLatin1(m_value ? "check" : "close")};
}

// Colour and icon can't be heard, so a state that has a verdict word adds it to the spoken label.
QString BoolTile::tileLabel() const {
    const auto word = verdictWordKey(state());
    return word ? joinSpoken({m_text, l10n::Tr::tr(*word)}) : m_text;
}

int BoolTile::tileRole() const {
    return QAccessible::RadioButton;
}

// Rounds the text up to whole pixels so that its last line isn't cut: 23.4 counts as 24. The
// result is never below 96, however short the text.
int BoolTile::heightForWidth(int width) const {
    const ui::AppTheme& theme = ui::themeOf(this);
    const ui::TextBox text = ui::layoutText(boolTextRequest(
        m_text, state(), width - 2 * kBoolPad, theme.text.titleMedium, optionText(theme)));
    const int content = int(kBoolIconSize) + kBoolIconGap + int(std::ceil(text.size.height()));
    return std::max(kBoolMinHeight, content + 2 * kBoolPad);
}

QSize BoolTile::sizeHint() const {
    return {160, heightForWidth(160)};
}

QSize BoolTile::minimumSizeHint() const {
    return {2 * kBoolPad, kBoolMinHeight};
}

// A checked text is heavier and may wrap differently, so the height has to be asked for again.
void BoolTile::stateChanged() {
    updateGeometry();
}

void BoolTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        updateGeometry();
    QuizTileBase::changeEvent(event);
}

void BoolTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ui::AppTheme& theme = ui::themeOf(this);
    const BoolTileLook look = layoutBoolTile({QSizeF(size()), m_text, state(), locked(),
                                              ui::hasKeyboardFocus(this), palette(), shownIcon()},
                                             theme);
    // The ripple lies between frame and content, so it tints the background without covering the
    // text or the focus ring.
    paintBoolFrame(painter, look);
    paintRipple(painter);
    paintBoolContent(painter, look, theme);
}

TrueFalseView::TrueFalseView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent)
    , m_true(new BoolTile(true, this))
    , m_false(new BoolTile(false, this))
    , m_feedback(new QuizText(
          QString(),
          [](const ui::AppTheme& t) {
              return t.text.bodySmall.withSize(kChoiceFeedbackSize)
                  .withColor(t.tokens->negativeInk);
          },
          Qt::AlignLeading, this)) {
    m_true->setOnTap([this] { tapped(true); });
    m_false->setOnTap([this] { tapped(false); });
    m_feedback->hide();
}

// Labels from the question come first; the translated defaults fill in for each one that is
// missing.
QString TrueFalseView::label(bool value) const {
    if (auto text = payloadText(args().question, "labels", value ? "true" : "false"))
        return *text;
    return l10n::Tr::tr(value ? u"quiz.input.true_default" : u"quiz.input.false_default");
}

std::optional<bool> TrueFalseView::chosen() const {
    if (const auto* answer = args().answerAs<models::BoolAnswer>())
        return answer->value;
    return std::nullopt;
}

std::optional<bool> TrueFalseView::correctValue() const {
    if (!args().revealed())
        return std::nullopt;
    return args().reveal<TrueFalseReveal>().value;
}

// Before the reveal a tile is only selected or idle. Afterwards, with true correct and false
// picked, the false tile is incorrect and the true tile missed; with nothing picked, true is
// missed and false idle.
QuizOptionState TrueFalseView::stateOf(bool value) const {
    const auto picked = chosen();
    if (const auto correct = correctValue()) {
        if (picked && *picked == value)
            return value == *correct ? QuizOptionState::correct : QuizOptionState::incorrect;
        return value == *correct ? QuizOptionState::missed : QuizOptionState::idle;
    }
    return picked && *picked == value ? QuizOptionState::selected : QuizOptionState::idle;
}

void TrueFalseView::tapped(bool value) {
    if (args().locked)
        return;
    // An empty optional equals neither true nor false, so a first tap on false counts as a pick
    // and not as clearing.
    if (chosen() == value)
        args().change(std::nullopt);
    else
        args().commit(models::BoolAnswer{value});
}

QuizText* TrueFalseView::feedbackView() const {
    return m_feedbackShown ? m_feedback : nullptr;
}

void TrueFalseView::showArgs() {
    for (BoolTile* tile : {m_true, m_false}) {
        tile->setText(label(tile->value()));
        tile->setLocked(args().locked);
        tile->setState(stateOf(tile->value()));
    }
    std::optional<QString> feedback;
    // Feedback is looked up for the picked value, right or wrong, and only after the reveal. A key
    // that isn't there gives an empty string, which the blank check below drops.
    if (const auto picked = chosen(); picked && args().revealed()) {
        const QString key = QString::fromLatin1(*picked ? "true" : "false");
        feedback = args().itemFeedback().value(key);
    }
    // arrange reads this flag and not the label's visibility, which Qt reports as false while the
    // view itself is hidden. It must be set before arrange runs.
    m_feedbackShown = isNonBlank(feedback);
    m_feedback->setText(m_feedbackShown ? *feedback : QString());
    m_feedback->setVisible(m_feedbackShown);
    arrange(width(), true);
    updateGeometry();
}

int TrueFalseView::arrange(int width, bool apply) const {
    // The second tile is placed from the far edge, so an odd pixel goes to the gap: 201 left for
    // the tiles gives 100 each. Both take the taller one's height.
    const int each = std::max(1, (width - kChoiceGap) / 2);
    const int row = std::max(m_true->heightForWidth(each), m_false->heightForWidth(each));
    int h = row;
    if (apply) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        m_true->setGeometry(rtl ? width - each : 0, 0, each, row);
        m_false->setGeometry(rtl ? 0 : width - each, 0, each, row);
    }
    if (m_feedbackShown) {
        const int fh = m_feedback->heightForWidth(width);
        if (apply)
            m_feedback->setGeometry(0, row + kBoolFeedbackGap, width, fh);
        h += kBoolFeedbackGap + fh;
    }
    return h;
}

int TrueFalseView::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize TrueFalseView::sizeHint() const {
    return {360, heightForWidth(360)};
}

void TrueFalseView::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

void TrueFalseView::changeEvent(QEvent* event) {
    // Default labels sit in the tiles as plain translated strings, so a new language needs them
    // fetched again; a new style only changes measurements.
    if (event->type() == QEvent::LanguageChange)
        showArgs();
    else if (event->type() == QEvent::StyleChange)
        arrange(width(), true);
    QuestionView::changeEvent(event);
}

} // namespace orva::features::quiz
