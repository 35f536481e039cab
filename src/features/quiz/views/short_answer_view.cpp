/*
 * Takes a typed answer in one of two editors and, once the record carries a reveal, puts a
 * solution box in the form's place. The first showArgs builds the form, because the payload
 * decides between line edit and multi-line editor; later calls adjust limit, lock and texts but
 * leave the typed text alone. Typing runs through edited, which refreshes the counter and reports
 * the answer unless the view is locked. The reveal box is thrown away and built anew for each
 * record. Language and style changes come in through changeEvent, which showArgs also calls to
 * fill the texts.
 */
#include "features/quiz/views/short_answer_view.h"

#include "features/quiz/question_payloads.h"
#include "features/quiz/widgets/quiz_answer_kit.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "l10n/tr.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <cmath>

namespace orva::features::quiz {

namespace {
// The first is the highest max_len a payload may ask for; the other two bound the height of the
// multi-line box in text lines.
constexpr int kSaMaxLimit = 1000, kSaMinLines = 3, kSaMaxLines = 6;
constexpr int kSaLabelGap = ui::AppSpacing::xs, kSaLineGap = ui::AppSpacing::md,
              kSaChipSpacing = ui::AppSpacing::sm;
constexpr qreal kKwIconSize = 16, kKwPadX = 10, kKwPadY = 6, kKwIconGap = 6, kKwStroke = 1;

// A keyword's pill and its mark at the start side.
struct KeywordChipLayout {
    QPainterPath pill;
    QRectF icon;
};

KeywordChipLayout layoutKeywordChip(QSizeF size, Qt::LayoutDirection direction) {
    KeywordChipLayout l;
    // The outline is one pixel wide and centred on its path, so half a pixel of inset keeps it
    // whole inside the widget.
    const QRectF pill = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    l.pill.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const qreal iconX =
        direction == Qt::RightToLeft ? size.width() - kKwPadX - kKwIconSize : kKwPadX;
    l.icon = QRectF(iconX, (size.height() - kKwIconSize) / 2, kKwIconSize, kKwIconSize);
    return l;
}

// An answer of another kind gives an empty text, the same as no answer.
QString shortAnswerText(const QuestionViewArgs& args) {
    const auto* answer = args.answerAs<models::TextAnswer>();
    return answer ? answer->text : QString();
}

// A label line over a text that may hold math.
void addRevealLine(QVBoxLayout* column, QWidget* parent, const char* label,
                   std::optional<QColor (*)(const ui::AppTheme&)> colour, const QString& text) {
    // Heading and text take their style as a function of the theme, so no colour is fixed at the
    // time the box is built.
    auto* heading = new ui::KitText(
        ui::LiveText(label),
        [colour](const ui::AppTheme& t) {
            return colour ? t.text.labelLarge.withColor((*colour)(t)) : t.text.labelLarge;
        },
        parent);
    column->addWidget(heading);
    column->addSpacing(kSaLabelGap);
    column->addWidget(new QuizText(
        text, [](const ui::AppTheme& t) { return t.text.bodyLarge; }, Qt::AlignLeading, parent));
}

QColor positiveInkOf(const ui::AppTheme& t) {
    return t.tokens->positiveInk;
}

// The answer reads right to left whatever its first letter or the interface's language: an
// Arabic answer starts at the right edge, and a formula typed in it stays one run inside it.
// Both editors otherwise follow the first letter of their text: the line edit takes its
// direction back from each key typed (so it is given again on every change) and its side from
// an absolute alignment; each paragraph of the editor carries it in its block format.
void readRightToLeft(QLineEdit* edit) {
    edit->setLayoutDirection(Qt::RightToLeft);
    edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
}
void readRightToLeft(QPlainTextEdit* edit) {
    edit->setLayoutDirection(Qt::RightToLeft);
    // Works on a copy of the current option, so settings other than direction and alignment, such
    // as the wrap mode, stay as they were.
    QTextOption option = edit->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    edit->document()->setDefaultTextOption(option);
    QTextCursor all(edit->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLayoutDirection(Qt::RightToLeft);
    // Merging changes the direction and keeps the other properties of the paragraphs. It reaches
    // the paragraphs present now, so it has to be repeated after setPlainText replaces them.
    all.mergeBlockFormat(format);
}

// The editor of several lines, whose hint reads right to left as its text does (the plain
// editor's own hint always starts at the left).
class AnswerTextEdit : public QPlainTextEdit {
public:
    void setHint(const QString& hint) {
        m_hint = hint;
        // The editor paints on its viewport, so that is the widget to repaint.
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPlainTextEdit::paintEvent(event);
        // A single typed space already hides the hint, though edited still counts such a text as
        // no answer.
        if (m_hint.isEmpty() || !document()->isEmpty())
            return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.setLayoutDirection(Qt::RightToLeft);
        // The document's own margin puts the hint where the first typed line will stand.
        const qreal margin = document()->documentMargin();
        // Without AlignAbsolute the right-to-left painter would mirror AlignRight and draw the
        // hint at the left.
        p.drawText(QRectF(viewport()->rect()).adjusted(margin, margin, -margin, -margin),
                   Qt::AlignTop | Qt::AlignAbsolute | Qt::TextWordWrap | Qt::AlignRight, m_hint);
    }

private:
    QString m_hint;
};
} // namespace

KeywordChip::KeywordChip(QString keyword, bool hit, QWidget* parent)
    : QWidget(parent)
    , m_hit(hit) {
    setLayoutDirection(Qt::RightToLeft);
    m_text = new QuizText(
        std::move(keyword), [](const ui::AppTheme& t) { return t.text.labelLarge; },
        Qt::AlignLeading, this);
}

// The text child holds the keyword; the chip keeps no copy.
const QString& KeywordChip::keyword() const {
    return m_text->text();
}

// Padding, icon and gap take 2 * 10 + 16 + 6 = 42 pixels beside the text, and the padding 12 in
// height. A text of 60 by 20 thus gives a chip of 102 by 32. resizeEvent takes the same 42 off
// again, so the two must change together.
QSize KeywordChip::sizeHint() const {
    const QSize text = m_text->sizeHint();
    return {int(std::ceil(2 * kKwPadX + kKwIconSize + kKwIconGap)) + text.width(),
            int(std::ceil(std::max<qreal>(kKwIconSize, text.height()) + 2 * kKwPadY))};
}

void KeywordChip::resizeEvent(QResizeEvent*) {
    const int textWidth = int(width() - 2 * kKwPadX - kKwIconSize - kKwIconGap);
    const int textHeight = m_text->sizeHint().height();
    // The text takes the side away from the icon: from x = 10 when right to left, where
    // layoutKeywordChip puts the icon at the right edge.
    const int x =
        layoutDirection() == Qt::RightToLeft ? int(kKwPadX) : int(width() - kKwPadX - textWidth);
    // A chip squeezed below its fixed parts would give a negative width, hence the floor of one
    // pixel.
    m_text->setGeometry(x, (height() - textHeight) / 2, std::max(1, textWidth), textHeight);
}

void KeywordChip::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    const QColor ink = m_hit ? quizRight(theme) : quizWrong();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KeywordChipLayout l = layoutKeywordChip(size(), layoutDirection());
    // The wash goes down before the outline, so the stroke stays clear on top. A missed keyword
    // gets the outline alone.
    if (m_hit)
        p.fillPath(l.pill, theme.tokens->successWash);
    p.setPen(QPen(ink, kKwStroke));
    p.drawPath(l.pill);
    ui::paintMaterialIcon(
        p, l.icon, ui::MaterialIcon{m_hit ? QStringLiteral("check") : QStringLiteral("close")}, ink,
        kKwIconSize);
}

// Sets up the empty column alone: the form depends on the question, and args() holds none until
// the first setArgs.
ShortAnswerView::ShortAnswerView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

// build reads this once, so the kind of editor is settled by the first record.
bool ShortAnswerView::multiline() const {
    return payloadIsTrue(args().question, "multiline");
}

int ShortAnswerView::maxLength() const {
    const std::optional<double> n = payloadNumber(args().question, "max_len");
    // Takes whole numbers from 1 to 1000. 250 is used as it is, while 0, 12.5, 1001 and an absent
    // value fall back to 300.
    if (n && std::floor(*n) == *n && *n >= 1 && *n <= kSaMaxLimit)
        return int(*n);
    return defaultMaxLength;
}

QString ShortAnswerView::placeholder() const {
    if (const auto text = payloadText(args().question, "placeholder"))
        return *text;
    return l10n::Tr::tr(u"quiz.input.answer_placeholder");
}

// Runs once, from the first showArgs. It makes one of the two editors and leaves the other pointer
// null, which the remaining methods use to tell the modes apart.
void ShortAnswerView::build() {
    m_form = new QWidget(this);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(kSaLabelGap);
    if (multiline()) {
        form->addWidget(new ui::KitText(
            ui::LiveText("quiz.feedback.your_answer"),
            [](const ui::AppTheme& t) { return t.text.labelLarge; }, m_form));
        m_text = new AnswerTextEdit;
        // The stored answer goes in before textChanged is connected, so filling the editor is not
        // reported as typing.
        m_text->setPlainText(shortAnswerText(args()));
        // Tab would otherwise be typed into the text and keyboard users could not leave the field
        // with it.
        m_text->setTabChangesFocus(true);
        // Before the text is heard: the box and the text's options change the document too.
        m_textBox = new ui::InputBox(m_text, m_form);
        readRightToLeft(m_text);
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
            QString text = m_text->toPlainText();
            // The plain editor has no length limit of its own.
            if (text.size() > maxLength()) {
                // Setting the text would fire textChanged and enter this handler again. Pasting up
                // to 320 characters with a limit of 300 cuts the text once, and edited below then
                // reports the 300 that are left.
                const QSignalBlocker block(m_text);
                text.truncate(maxLength());
                m_text->setPlainText(text);
                // setPlainText makes new paragraphs without the block direction and puts the
                // cursor at the start, so both are restored.
                readRightToLeft(m_text);
                m_text->moveCursor(QTextCursor::End);
            }
            edited(text);
        });
        form->addWidget(m_textBox);
    } else {
        // Label and hint are given again in each language (changeEvent).
        ui::TextFieldOptions options;
        options.onChanged = [this](const QString& t) { edited(t); };
        m_field = new ui::AppTextField(std::move(options), nullptr, m_form);
        m_field->setLayoutDirection(Qt::RightToLeft);
        m_field->edit()->setText(shortAnswerText(args()));
        readRightToLeft(m_field->edit());
        connect(m_field->edit(), &QLineEdit::textChanged, this,
                [this] { readRightToLeft(m_field->edit()); });
        form->addWidget(m_field);
    }
    // Starts empty; showCounter fills it when showArgs asks for the texts.
    m_counter = new ui::KitText(QString(), ui::TextStyle{}, m_form);
    m_counter->setStyle(
        [](const ui::AppTheme& t) { return t.text.labelSmall.withColor(t.tokens->textTertiary); });
    // The absolute flag holds the count at the left edge although the form runs right to left.
    m_counter->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    form->addWidget(m_counter);
    m_column->addWidget(m_form);
    m_built = true;
}

void ShortAnswerView::showArgs() {
    if (!m_built)
        build();
    const bool revealed = args().revealed();
    // The form is hidden, not deleted, so the typed text is still there if a later record comes
    // without a reveal. The editor's text is not set again here either: a record that echoes the
    // answer after a key press leaves the cursor where it is.
    m_form->setVisible(!revealed);
    if (m_field) {
        // The line edit enforces the limit itself; the multi-line editor relies on the check in
        // its textChanged handler.
        m_field->edit()->setMaxLength(maxLength());
        m_field->setEnabled(!args().locked);
    }
    if (m_text) {
        m_text->setEnabled(!args().locked);
        sizeTextBox();
    }
    // A null event means "fill in the texts now" and is not passed on to the base class.
    changeEvent(nullptr);
    showReveal();
    updateGeometry();
}

void ShortAnswerView::sizeTextBox() {
    // The box's own text style, which it gives its editor: known before the editor has it.
    const int line = QFontMetrics(ui::themeOf(this).text.bodyLarge.toFont()).lineSpacing();
    const QMargins box = ui::InputBox::padding();
    const int pad = box.top() + box.bottom();
    // Between three and six text lines plus the box's padding. With a line of 24 and padding of 20
    // in all, that is 3 * 24 + 20 = 92 up to 6 * 24 + 20 = 164 pixels.
    m_textBox->setMinimumHeight(kSaMinLines * line + pad);
    m_textBox->setMaximumHeight(kSaMaxLines * line + pad);
}

// Qt may call this before build has run, so each widget is tested before use.
void ShortAnswerView::changeEvent(QEvent* event) {
    // Texts in the language of the moment.
    if (!event || event->type() == QEvent::LanguageChange) {
        const QString hint = placeholder();
        const QString name = l10n::Tr::tr(u"quiz.feedback.your_answer");
        if (m_field) {
            m_field->setLabel(name);
            m_field->setHint(hint);
        }
        if (m_text) {
            static_cast<AnswerTextEdit*>(m_text)->setHint(hint);
            m_text->setAccessibleName(name);
        }
        if (m_counter)
            showCounter();
    }
    // A new style can bring another font height, and the limits from sizeTextBox are fixed pixel
    // counts.
    if (m_textBox && event && event->type() == QEvent::StyleChange)
        sizeTextBox();
    if (event)
        QuestionView::changeEvent(event);
}

void ShortAnswerView::showCounter() {
    // Counts UTF-16 units, as the limit does, so a character outside the basic plane, such as most
    // emoji, adds two.
    const qsizetype used = m_field ? m_field->edit()->text().size() : m_text->toPlainText().size();
    m_counter->setText(QStringLiteral("%1/%2").arg(used).arg(maxLength()));
}

// The counter follows the editor even when locked; the lock stops just the report to the host.
void ShortAnswerView::edited(QString text) {
    showCounter();
    if (args().locked)
        return;
    // Blank text clears the answer instead of storing spaces. Otherwise the text goes out
    // untrimmed, so "  a " is reported with its spaces.
    if (text.trimmed().isEmpty())
        args().change(std::nullopt);
    else
        args().change(models::TextAnswer{std::move(text)});
}

void ShortAnswerView::showReveal() {
    // The old box leaves the layout first and its pointer is cleared, so a record without a reveal
    // ends with no box at all.
    if (m_reveal) {
        ui::retireFromLayout(m_column, m_reveal);
        m_reveal = nullptr;
    }
    if (!args().revealed())
        return;
    m_reveal = new QuizRevealBox(this);
    QVBoxLayout* c = m_reveal->column();
    const ShortAnswerReveal reveal = args().reveal<ShortAnswerReveal>();
    const QString text = shortAnswerText(args());
    // The same test as in edited: a text of spaces alone is shown as unanswered.
    if (text.trimmed().isEmpty()) {
        c->addWidget(new ui::KitText(
            ui::LiveText("quiz.feedback.your_answer"),
            [](const ui::AppTheme& t) { return t.text.labelLarge; }, m_reveal));
        c->addSpacing(kSaLabelGap);
        c->addWidget(new ui::KitText(
            ui::LiveText("quiz.feedback.unanswered"),
            [](const ui::AppTheme& t) { return t.text.bodyLarge; }, m_reveal));
    } else {
        addRevealLine(c, m_reveal, "quiz.feedback.your_answer", std::nullopt, text);
    }
    if (const auto model = reveal.modelAnswer) {
        c->addSpacing(kSaLineGap);
        addRevealLine(c, m_reveal, "quiz.feedback.model_answer", &positiveInkOf, *model);
    }
    if (reveal.keywordMode) {
        const auto group = [&](const char* heading, const QStringList& words, bool hit) {
            // An empty list adds no heading and no gap.
            if (words.isEmpty())
                return;
            c->addSpacing(kSaLineGap);
            c->addWidget(new ui::KitText(
                ui::LiveText(heading), [](const ui::AppTheme& t) { return t.text.labelLarge; },
                m_reveal));
            c->addSpacing(kSaLabelGap);
            // The chips get a widget of their own because they wrap over several lines inside the
            // one-column box.
            auto* chips = new QWidget(m_reveal);
            auto* wrap = new ui::WrapLayout(chips, kSaChipSpacing);
            wrap->setLineSpacing(kSaChipSpacing);
            wrap->setContentsMargins(0, 0, 0, 0);
            for (const QString& w : words)
                wrap->addWidget(new KeywordChip(w, hit, chips));
            c->addWidget(chips);
        };
        group("quiz.feedback.keywords_hit", reveal.hit, true);
        group("quiz.feedback.keywords_missed", reveal.missed, false);
    }
    m_column->addWidget(m_reveal);
    // A child made under a view already on screen starts hidden, and layouts leave hidden widgets
    // out when they measure.
    m_reveal->show();
}

QLineEdit* ShortAnswerView::lineEdit() const {
    return m_field ? m_field->edit() : nullptr;
}

QStringList ShortAnswerView::revealLines() const {
    return m_reveal ? m_reveal->lines() : QStringList();
}

QList<KeywordChip*> ShortAnswerView::keywordChips() const {
    // The chips sit two levels down, in a row widget inside the box, so this relies on
    // findChildren searching the whole tree.
    return m_reveal ? m_reveal->findChildren<KeywordChip*>() : QList<KeywordChip*>{};
}

int ShortAnswerView::heightForWidth(int width) const {
    return columnHeightFor(this, width);
}

QSize ShortAnswerView::sizeHint() const {
    // The 360 is a nominal width; the real height comes from heightForWidth once the parent knows
    // the width.
    return {360, heightForWidth(360)};
}

} // namespace orva::features::quiz
