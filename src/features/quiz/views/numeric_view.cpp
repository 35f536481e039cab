/*
 * Shows a numeric question as four stacked parts in fixed order: the number field, a reading of
 * the typed number, the unit part and the reveal box. The first showArgs() builds them; later
 * calls keep the field and the free unit editor, so typing isn't interrupted, and replace the
 * other parts through swapSection() by their position. Edits go through emitAnswer(), which merges
 * the changed half, value or unit, with the stored answer and passes the result to
 * args().change().
 */
#include "features/quiz/views/numeric_view.h"

#include "features/quiz/question_payloads.h"
#include "features/quiz/widgets/numeric_answer_field.h"
#include "features/quiz/widgets/quiz_answer_kit.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "grading/physics_number.h"
#include "l10n/tr.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/wrap_layout.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {
constexpr int kNvReadingGap = ui::AppSpacing::xs, kNvUnitGap = ui::AppSpacing::md,
              kNvSuggestionGap = ui::AppSpacing::sm, kNvChipSpacing = ui::AppSpacing::sm;
constexpr int kNvFreeUnitMaxLength = 20, kNvUnitEditHeight = 48;
constexpr qreal kNvReadingSize = 13, kNvParseErrorSize = 12;

const models::NumericAnswer* numericAnswerOf(const QuestionViewArgs& args) {
    return args.answerAs<models::NumericAnswer>();
}

// A column of its own, `top` pixels under the section above.
QWidget* numericSection(QWidget* parent, int top, QVBoxLayout** column = nullptr) {
    // The gap above is part of the section's own margins, so hiding the section removes its gap
    // too. Spacing in the outer column couldn't do that as simply.
    auto* w = new QWidget(parent);
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, top, 0, 0);
    c->setSpacing(0);
    if (column)
        *column = c;
    return w;
}

ui::KitText* problemLine(QWidget* parent, ui::LiveText text) {
    auto* line = new ui::KitText(
        std::move(text),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->negativeInk); },
        parent);
    return line;
}
} // namespace

NumericView::NumericView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

// A missing or unknown mode falls through to none, which shows no unit part.
NumericUnitMode NumericView::mode() const {
    const auto mode = payloadString(args().question, "unit_mode");
    if (mode == QLatin1String("fixed"))
        return NumericUnitMode::fixed;
    if (mode == QLatin1String("choose"))
        return NumericUnitMode::choose;
    if (mode == QLatin1String("free"))
        return NumericUnitMode::free;
    return NumericUnitMode::none;
}

// Runs once, on the first showArgs(), because it needs the question. The order of the addWidget()
// calls sets the positions 1, 2 and 3 that the show methods later pass to swapSection().
void NumericView::build() {
    const models::QuizQuestion& question = args().question;
    const models::NumericAnswer* answer = numericAnswerOf(args());
    const QString value = answer ? answer->value : QString();
    NumericFieldOptions options;
    options.allowScientific = !payloadIsFalse(question, "allow_scientific");
    options.placeholder = payloadString(question, "placeholder");
    // A fixed unit is shown by the number field itself and is never written to the answer from
    // here.
    if (mode() == NumericUnitMode::fixed)
        options.unit = payloadString(question, "unit");
    // The field opens by itself only when there is no value yet.
    options.autoOpen = value.isEmpty();
    m_field = new NumericAnswerField(
        value, options,
        [this](const QString& wire) {
            // Only the value is given, so emitAnswer() keeps the stored unit.
            emitAnswer({wire, std::nullopt, false});
        },
        this);
    m_field->setEnabled(!args().locked);
    m_column->addWidget(m_field);

    // An empty section holds position 1 until showReading() swaps in the real one.
    m_reading = numericSection(this, kNvReadingGap);
    m_column->addWidget(m_reading);

    if (mode() == NumericUnitMode::free) {
        QVBoxLayout* unitColumn = nullptr;
        m_units = numericSection(this, kNvUnitGap, &unitColumn);
        auto* unitEdit = new ui::NamingHintEdit;
        m_unitEdit = unitEdit;
        // Unit symbols are written left to right even in a right-to-left layout.
        m_unitEdit->setLayoutDirection(Qt::LeftToRight);
        m_unitEdit->setMaxLength(kNvFreeUnitMaxLength);
        // The stored unit is written to the editor only here; showArgs() doesn't set it again,
        // which leaves the cursor and half-typed text alone.
        m_unitEdit->setText(answer && answer->unit ? *answer->unit : QString());
        ui::onLanguageChange(m_unitEdit, [edit = unitEdit] {
            edit->setNamingHint(l10n::Tr::tr(u"quiz.input.unit"));
        });
        // textEdited fires for the user's typing but not for setText(), so filling the editor from
        // code doesn't come back as an answer.
        connect(m_unitEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (args().locked)
                return;
            showSuggestions();
            // Blank text sets the clear flag, which outranks the text beside it: typing only
            // spaces removes the stored unit and keeps the value.
            emitAnswer({std::nullopt, text, text.trimmed().isEmpty()});
        });
        auto* unitBox = new ui::InputBox(m_unitEdit, m_units);
        unitBox->setMinimumHeight(kNvUnitEditHeight);
        unitColumn->addWidget(unitBox);
        m_suggestions = new QWidget(m_units);
        unitColumn->addWidget(m_suggestions);
    } else {
        // Keeps position 2 taken in the other modes, so the reveal slot stays at 3. In choose mode
        // showChoices() replaces it.
        m_units = new QWidget(this);
    }
    m_column->addWidget(m_units);
    m_revealSlot = new QWidget(this);
    m_column->addWidget(m_revealSlot);
    m_built = true;
}

void NumericView::showArgs() {
    if (!m_built)
        build();
    const models::NumericAnswer* answer = numericAnswerOf(args());
    m_field->setValue(answer ? answer->value : QString());
    m_field->setEnabled(!args().locked);
    showReading();
    if (mode() == NumericUnitMode::choose)
        showChoices();
    // The editor exists only in free mode, and showSuggestions() depends on it.
    if (m_unitEdit) {
        m_unitEdit->setEnabled(!args().locked);
        showSuggestions();
    }
    showReveal();
    updateGeometry();
}

// The slot is a reference to the member, so the member follows the swap. The index must be the
// section's own position in the column. The new widget is shown at the end whatever its earlier
// state, so a caller that wants it hidden has to hide it after this call.
void NumericView::swapSection(QWidget*& slot, QWidget* next, int index) {
    // A chip's click may be delivering this very record: the old section goes once it returns.
    ui::retireFromLayout(m_column, slot);
    slot = next;
    m_column->insertWidget(index, next);
    next->show();
}

// Repeats the typed value as the parser understood it, or says that it can't be read. Nothing is
// shown for an empty value, nor after the reveal, where the reveal box reports a parse failure
// itself.
void NumericView::showReading() {
    const models::NumericAnswer* answer = numericAnswerOf(args());
    const QString value = answer ? answer->value : QString();
    QVBoxLayout* column = nullptr;
    QWidget* next = numericSection(this, kNvReadingGap, &column);
    if (!value.isEmpty() && !args().revealed()) {
        if (const auto number = grading::PhysicsNumber::parse(value)) {
            auto* line = new QuizText(
                QStringLiteral("= ") + grading::formatPhysicsNumber(number->value),
                [](const ui::AppTheme& t) { return t.text.bodySmall.withSize(kNvReadingSize); },
                Qt::AlignLeft, next);
            // Keeps the equals sign to the left of the number although the section runs right to
            // left.
            line->setTextDirection(Qt::LeftToRight);
            column->addWidget(line);
        } else {
            column->addWidget(new ui::KitText(
                ui::LiveText("quiz.feedback.parse_error"),
                [](const ui::AppTheme& t) {
                    return t.text.bodySmall.withSize(kNvParseErrorSize)
                        .withColor(t.tokens->negativeInk);
                },
                next));
        }
    } else {
        next->setVisible(false);
    }
    next->setLayoutDirection(Qt::RightToLeft);
    swapSection(m_reading, next, 1);
    // swapSection() has just shown the section, so an empty one is hidden again here, and its gap
    // goes with it.
    m_reading->setVisible(column->count() > 0);
}

// showReading() adds at most one line, a QuizText for a number it could read or a KitText for the
// error, so a search by type is enough for both getters.
QuizText* NumericView::readingLine() const {
    return m_reading ? m_reading->findChild<QuizText*>() : nullptr;
}

ui::KitText* NumericView::readingError() const {
    return m_reading ? m_reading->findChild<ui::KitText*>() : nullptr;
}

// The chips are made anew on each showArgs(), so their checked state comes from the stored answer
// and not from earlier clicks.
void NumericView::showChoices() {
    QVBoxLayout* column = nullptr;
    QWidget* next = numericSection(this, kNvUnitGap, &column);
    next->setLayoutDirection(Qt::RightToLeft);
    column->addWidget(new ui::KitText(
        ui::LiveText("quiz.input.unit"),
        [](const ui::AppTheme& t) { return t.text.labelSmall.withWeight(700); }, next));
    auto* chips = new QWidget(next);
    auto* wrap = new ui::WrapLayout(chips, kNvChipSpacing);
    wrap->setLineSpacing(kNvChipSpacing);
    wrap->setContentsMargins(0, 0, 0, 0);
    const models::NumericAnswer* answer = numericAnswerOf(args());
    for (const QString& choice : payloadTexts(args().question, "unit_choices")) {
        QString spoken = choice;
        // The chip shows the symbol but is spoken by the unit's name. A choice that isn't found,
        // or has no name, is spoken as written.
        if (const auto id = args().units.unitId(choice))
            if (const auto unit = args().units.bySymbol(*id); unit && !unit->name.isEmpty())
                spoken = unit->name;
        auto* chip = new QuizChip(choice, spoken, true, chips);
        // The stored unit must equal the choice's text exactly; with no answer or no unit, no chip
        // is checked.
        chip->setChecked(answer && answer->unit == choice);
        chip->setEnabled(!args().locked);
        const QString unit = choice;
        connect(chip, &QAbstractButton::clicked, this, [this, unit](bool checked) {
            if (args().locked)
                return;
            // Clicking the checked chip again unchecks it and removes the unit, while the value
            // stays.
            if (checked)
                emitAnswer({std::nullopt, unit, false});
            else
                emitAnswer({std::nullopt, std::nullopt, true});
        });
        wrap->addWidget(chip);
    }
    column->addWidget(chips);
    swapSection(m_units, next, 2);
}

// Suggestion chips in free mode are of the same type and also sit under m_units, so the mode is
// tested before the search.
QList<QuizChip*> NumericView::unitChoices() const {
    if (mode() != NumericUnitMode::choose || !m_units)
        return {};
    return m_units->findChildren<QuizChip*>();
}

// Call this in free mode only: it uses the unit editor and the column that build() makes just for
// that mode.
void NumericView::showSuggestions() {
    const QString typed = m_unitEdit->text();
    QList<grading::UnitDefinition> found;
    // Blank text or a locked question looks nothing up, but the swap below still runs and removes
    // the old chips.
    if (!typed.trimmed().isEmpty() && !args().locked)
        found = args().units.suggestions(typed);
    auto* next = new QWidget(m_units);
    auto* wrap = new ui::WrapLayout(next, kNvChipSpacing);
    wrap->setLineSpacing(kNvChipSpacing);
    wrap->setContentsMargins(0, found.isEmpty() ? 0 : kNvSuggestionGap, 0, 0);
    for (const grading::UnitDefinition& unit : found) {
        auto* chip =
            new QuizChip(unit.symbol, unit.name.isEmpty() ? unit.symbol : unit.name, false, next);
        const QString symbol = unit.symbol;
        connect(chip, &QAbstractButton::clicked, this, [this, symbol] {
            if (args().locked)
                return;
            // setText() doesn't fire textEdited, so the suggestions and the answer have to be
            // updated by hand.
            m_unitEdit->setText(symbol);
            showSuggestions();
            emitAnswer({std::nullopt, symbol, false});
        });
        wrap->addWidget(chip);
    }
    // The cast holds because numericSection() gave this widget a QVBoxLayout. The suggestions are
    // the last entry there, so adding at the end puts the new ones back in the same place.
    auto* column = static_cast<QVBoxLayout*>(m_units->layout());
    ui::retireFromLayout(column, m_suggestions);
    m_suggestions = next;
    column->addWidget(next);
    next->setVisible(!found.isEmpty());
}

QList<QuizChip*> NumericView::suggestionChips() const {
    return m_suggestions ? m_suggestions->findChildren<QuizChip*>() : QList<QuizChip*>{};
}

// The pointer to the old box is cleared first, since that box is retired below and revealLines()
// reads through the pointer.
void NumericView::showReveal() {
    QWidget* next = nullptr;
    m_reveal = nullptr;
    if (args().revealed()) {
        next = numericSection(this, kNvUnitGap);
        auto* box = new QuizRevealBox(next);
        next->layout()->addWidget(box);
        QVBoxLayout* c = box->column();
        c->addWidget(new ui::KitText(
            ui::LiveText("quiz.feedback.correct_answer"),
            [](const ui::AppTheme& t) {
                return t.text.labelLarge.withColor(t.tokens->positiveInk);
            },
            box));
        c->addSpacing(ui::AppSpacing::xs);
        const NumericReveal reveal = args().reveal<NumericReveal>();
        if (const auto display = reveal.display; display && !display->isEmpty()) {
            auto* shown = new QuizText(
                *display, [](const ui::AppTheme& t) { return t.text.bodyLarge; }, Qt::AlignLeft,
                box);
            shown->setTextDirection(Qt::LeftToRight);
            c->addWidget(shown);
        }
        // The two characters around the tolerance are Unicode isolates that keep it left to right
        // inside a right-to-left sentence.
        if (const auto tol = reveal.tolerance; tol && !tol->isEmpty())
            c->addWidget(new ui::KitText(
                ui::LiveText("quiz.feedback.tolerance",
                             {{QStringLiteral("tol"),
                               QStringLiteral("\u2066") + *tol + QStringLiteral("\u2069")}}),
                [](const ui::AppTheme& t) { return t.text.bodySmall; }, box));
        const auto problem = [&](const char* text) {
            c->addSpacing(ui::AppSpacing::xs);
            c->addWidget(problemLine(box, ui::LiveText(text)));
        };
        // These results are optional, and comparing with false matches only a result that is
        // present, so an unjudged part prints no problem.
        if (reveal.parseOk == false)
            problem("quiz.feedback.parse_error");
        // Unit and significant-figure problems appear only beside a correct value. A right value
        // with both wrong prints both lines; a wrong value prints neither.
        if (reveal.valueOk == true && reveal.unitOk == false)
            problem("quiz.feedback.unit_wrong");
        if (reveal.valueOk == true && reveal.sigFigsOk == false)
            problem("quiz.feedback.sig_figs");
        m_reveal = box;
    } else {
        // Before the reveal an empty widget keeps position 3 filled.
        next = new QWidget(this);
        next->setVisible(false);
    }
    swapSection(m_revealSlot, next, 3);
    // Hides the empty widget again, because swapSection() shows whatever it inserts.
    m_revealSlot->setVisible(m_reveal != nullptr);
}

QStringList NumericView::revealLines() const {
    return m_reveal ? m_reveal->lines() : QStringList();
}

// Parts left unset in the change come from the stored answer. With "5" and "kg" stored, a new
// value "7" gives "7" and "kg", and a clear gives "5" without a unit. The clear flag is tested
// first, so it wins over a unit in the same change.
void NumericView::emitAnswer(const Emit& change) {
    const models::NumericAnswer* answer = numericAnswerOf(args());
    const QString value = change.value ? *change.value : (answer ? answer->value : QString());
    std::optional<QString> unit;
    if (!change.clearUnit)
        unit = change.unit ? change.unit : (answer ? answer->unit : std::nullopt);
    // A unit of spaces counts as none, but any other is stored as typed, outer spaces included.
    const bool unitGiven = unit && !unit->trimmed().isEmpty();
    // A unit alone still makes an answer, with an empty value. Only when both are missing is the
    // answer removed.
    if (!value.isEmpty() || unitGiven)
        args().change(models::NumericAnswer{value, unitGiven ? unit : std::nullopt});
    else
        args().change(std::nullopt);
}

int NumericView::heightForWidth(int width) const {
    return columnHeightFor(this, width);
}

// The height depends on the width, so the hint works it out for a nominal width of 360.
QSize NumericView::sizeHint() const {
    return {360, heightForWidth(360)};
}

} // namespace orva::features::quiz
