/*
 * Shows a sentence with gaps and lets the user fill them, either from a word bank or through one
 * input per gap. The answer lives in the record as a map from gap id to text: values reads it, set
 * writes it, and the widgets are brought in line with it by showArgs. The first showArgs parses
 * the payload and builds the containers, so the other methods count on it having run. After that
 * the stem, bank and corrections are rebuilt each time, while the inputs are kept and refreshed in
 * place. m_active, the gap the next word goes to, is view state and is not part of the answer.
 */
#include "features/quiz/views/fill_blank_view.h"

#include "features/quiz/widgets/drag_token.h"
#include "features/quiz/widgets/numeric_answer_field.h"
#include "features/quiz/widgets/tap_place_controller.h"
#include "l10n/tr.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/popup_list.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {
constexpr int kFillAfterStem = 16, kFillBankGap = ui::AppSpacing::sm, kFillRowGap = 12,
              kFillLabelGap = 4, kFillLineGap = 4, kFillBlockGap = 8, kFillFieldHeight = 48;
constexpr qreal kChoiceArrow = 20, kChoiceArrowGap = 8;
constexpr qreal kFillStemSize = 18, kFillStemLine = 2.0;

// A choice list that draws its text in the text's own direction. QPainter lays text out in
// the application's direction, left to right in French, although the views read right to
// left: "اختر…" drew its ellipsis on the wrong side.
// The list of a choice gap, drawn as the kit's input box; its text reads in its own
// direction, the hint while nothing is chosen.
class FillChoiceBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Its entries open as a list drawn inside the window, not as a window of their own.
    void showPopup() override {
        // A second call while the list is open does nothing. The pointer is cleared on closing,
        // and QPointer also clears it if the list is destroyed some other way.
        if (m_list)
            return;
        QList<ui::PopupListEntry> entries;
        for (int i = 0; i < count(); ++i)
            entries << ui::PopupListEntry{ui::LiveText::literal(itemText(i)), {}, {}};
        ui::PopupListOptions options;
        options.role = ui::PopupListOptions::Role::list;
        options.anchorWidth = true;
        options.current = currentIndex();
        m_list = ui::PopupList::open(this, entries, options);
        connect(m_list, &ui::PopupList::closed, this, [this] { m_list = nullptr; });
        // setCurrentIndex alone does not emit the activated signals, which stand for a choice by
        // the user. They are sent by hand because the view stores the answer on textActivated.
        connect(m_list, &ui::PopupList::chosen, this, [this](int index) {
            setCurrentIndex(index);
            Q_EMIT activated(index);
            Q_EMIT textActivated(itemText(index));
        });
    }
    void hidePopup() override {
        if (m_list)
            m_list->dismiss();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::AppTheme& t = ui::themeOf(this);
        ui::paintInputBox(p, QRectF(rect()), t, hasFocus());
        const qreal pad = ui::AppTextField::inset;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The arrow sits at the end of the reading direction: at the left inset when right to
        // left, at the right one otherwise. The text box below gives up inset + 20 + 8 on that
        // same side and just the inset on the other.
        const QRectF arrow(rtl ? pad : width() - pad - kChoiceArrow, (height() - kChoiceArrow) / 2,
                           kChoiceArrow, kChoiceArrow);
        const QColor ink = isEnabled() ? t.controls.input.iconColor : t.tokens->textMuted;
        ui::paintMaterialIcon(p, arrow, ui::MaterialIcon{QStringLiteral("expand_more")}, ink,
                              kChoiceArrow);
        // Index -1 means nothing is chosen; the hint is then drawn in the muted colour.
        const bool chosen = currentIndex() >= 0;
        const QString text = chosen ? currentText() : placeholderText();
        const qreal gap = pad + kChoiceArrow + kChoiceArrowGap;
        const QRectF box = QRectF(rect()).adjusted(rtl ? gap : pad, 0, rtl ? -pad : -gap, 0);
        p.setFont(t.text.bodyLarge.toFont());
        p.setPen(chosen && isEnabled() ? t.colors.text : t.tokens->textMuted);
        // The side is worked out from the text itself, so AlignAbsolute is needed: without it a
        // right-to-left painter would mirror AlignRight to the left edge.
        const Qt::Alignment side = text.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
        p.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        p.drawText(box, Qt::AlignVCenter | Qt::AlignAbsolute | side,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, qRound(box.width())));
    }
    void focusInEvent(QFocusEvent* event) override {
        QComboBox::focusInEvent(event);
        update(); // the outline follows the focus
    }
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        update();
    }

private:
    QPointer<ui::PopupList> m_list;
};
} // namespace

// --- the view -----------------------------------------------------------------------------

FillBlankView::FillBlankView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent) {
    // Just the empty column is made here; the question is not read until the first showArgs.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

// Gives an empty map when there is no answer yet or it is of another kind, so callers need no null
// check.
models::TextMap FillBlankView::values() const {
    const auto* answer = args().answerAs<models::GapsAnswer>();
    return answer ? answer->gaps : models::TextMap{};
}

// Writes one gap and leaves the others as they are. Empty text removes the entry, so a cleared gap
// and one that was never filled look the same in the record.
void FillBlankView::set(const QString& gapId, const std::optional<QString>& text) {
    models::TextMap map = values();
    if (text && !text->isEmpty())
        map.insert(gapId, *text);
    else
        map.remove(gapId);
    // With its last gap cleared the question counts as unanswered: from {a: "x"}, setting a to ""
    // leaves an empty map, and no answer is sent rather than an empty one.
    if (map.isEmpty())
        args().change(std::nullopt);
    else
        args().change(models::GapsAnswer{map});
}

// Works out which bank position each filled gap uses. The record keeps the text and not the
// position, so equal words are told apart by counting: each gap, in order, takes the first copy
// not yet taken. With a bank of "la", "le", "la" and two gaps holding "la", the first gap gets 0
// and the second 2. A text that is not in the bank gets no entry.
QMap<QString, int> FillBlankView::bankUse() const {
    QMap<QString, int> use;
    QSet<int> taken;
    const models::TextMap map = values();
    for (const FillGap& gap : m_gaps) {
        const std::optional<QString> text = map.value(gap.id);
        if (!text)
            continue;
        for (int i = 0; i < m_bank.size(); ++i)
            if (!taken.contains(i) && m_bank[i] == *text) {
                taken.insert(i);
                use.insert(gap.id, i);
                break;
            }
    }
    return use;
}

// Three outcomes: right, wrong, or none when the reveal holds no mark for this gap. Callers must
// keep none apart from wrong.
std::optional<bool> FillBlankView::gapOk(const QString& gapId) const {
    const QMap<QString, bool> marks = args().reveal<FillBlankReveal>().marks;
    if (marks.contains(gapId))
        return marks.value(gapId);
    return std::nullopt;
}

// Puts a bank word into a gap and moves the active gap on. A drop names its gap; a tap does not,
// and then the active gap is used, or else the first empty one. If no gap is active and none is
// empty, nothing happens. A filled target is overwritten.
void FillBlankView::placeWord(int index, const std::optional<QString>& gapId) {
    if (args().locked || index < 0 || index >= m_bank.size())
        return;
    const models::TextMap before = values();
    const auto empty = [&before](const FillGap& g) {
        const std::optional<QString> v = before.value(g.id);
        return !v || v->isEmpty();
    };
    std::optional<QString> target = gapId ? gapId : m_active;
    if (!target)
        for (const FillGap& g : m_gaps)
            if (empty(g)) {
                target = g.id;
                break;
            }
    if (!target)
        return;
    // The next gap is the first empty one from the start of the sentence, not the one after the
    // target. With gaps a, b and c empty and b active, a tap fills b and makes a active. The
    // target still counts as empty in the old map, so it is left out by id.
    std::optional<QString> next;
    for (const FillGap& g : m_gaps)
        if (g.id != *target && empty(g)) {
            next = g.id;
            break;
        }
    // Set before the answer changes, so that a redraw caused by the change already shows the new
    // active gap. Once no empty gap is left this becomes none.
    m_active = next;
    set(*target, m_bank[index]);
}

void FillBlankView::onGapTap(const QString& gapId) {
    if (args().locked)
        return;
    // In bank mode a tap on a filled gap clears it, which frees its word in the bank, and leaves
    // it active for the next word. A tap on an empty gap changes no answer, so showArgs is called
    // directly to move the selection.
    if (bankMode()) {
        const std::optional<QString> v = values().value(gapId);
        m_active = gapId;
        if (v && !v->isEmpty())
            set(gapId, std::nullopt);
        else
            showArgs();
        return;
    }
    // Set before the focus moves: the FocusIn event then finds the gap already active, and
    // eventFilter skips its own rebuild of the stem.
    m_active = gapId;
    if (QLineEdit* edit = m_texts.value(gapId))
        edit->setFocus(Qt::OtherFocusReason);
    // Walks up to the nearest enclosing scroll area and brings the row into view. This covers
    // choice and number gaps too, which get no focus here.
    if (QWidget* row = m_rows.value(gapId))
        for (QWidget* p = row->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                scroll->ensureWidgetVisible(row);
                break;
            }
    showArgs();
}

void FillBlankView::showArgs() {
    // Runs once. m_parsed stays set, so later calls keep these gaps, this bank and these
    // containers and renew just what is inside them.
    if (!m_parsed) {
        m_gaps = parseFillGaps(args().question.payload);
        m_bank = parseWordBank(args().question.payload);
        m_parsed = true;
        m_stem = new QWidget(this);
        auto* stemColumn = new QVBoxLayout(m_stem);
        stemColumn->setContentsMargins(0, 0, 0, 0);
        m_column->addWidget(m_stem);
        m_column->addSpacing(kFillAfterStem);
        if (bankMode()) {
            m_bankBox = new QWidget(this);
            auto* bankColumn = new QVBoxLayout(m_bankBox);
            bankColumn->setContentsMargins(0, 0, 0, 0);
            m_column->addWidget(m_bankBox);
        } else {
            buildInputs();
        }
        m_correctionBox = new QWidget(this);
        auto* correctionColumn = new QVBoxLayout(m_correctionBox);
        correctionColumn->setContentsMargins(0, 0, 0, 0);
        correctionColumn->setSpacing(0);
        m_column->addWidget(m_correctionBox);
    }
    rebuildStem();
    // The bank is rebuilt from scratch, but the inputs are refreshed in place, because replacing a
    // field while the user types would lose its focus and cursor.
    if (bankMode())
        rebuildBank();
    else
        refreshInputs();
    rebuildCorrections();
    // Corrections and wrapped chips change the height, so the parent layout has to ask for it
    // again.
    updateGeometry();
}

bool FillBlankView::eventFilter(QObject* watched, QEvent* event) {
    // A click into a text field makes its gap the active one.
    if (event->type() == QEvent::FocusIn)
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
            if (it.value() == watched && m_active != it.key()) {
                m_active = it.key();
                rebuildStem();
            }
    return QuestionView::eventFilter(watched, event);
}

void FillBlankView::changeEvent(QEvent* event) {
    // Before the first showArgs there is no stem or correction box to rebuild, so earlier events
    // are passed straight on.
    if (m_parsed &&
        (event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange)) {
        // The stem takes its text style from the theme as it is built, and the correction lines
        // hold translated strings, so both have to be made anew.
        rebuildStem();
        rebuildCorrections();
        // Placeholders are stored as plain strings and do not follow a change of language by
        // themselves.
        for (QComboBox* combo : std::as_const(m_combos))
            combo->setPlaceholderText(l10n::Tr::tr(u"quiz.input.choose"));
        for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it)
            for (const FillGap& g : m_gaps)
                if (g.id == it.key())
                    it.value()->setAccessibleName(
                        l10n::Tr::tr(u"quiz.input.gap", {{QStringLiteral("n"), g.n}}));
        for (QLineEdit* edit : std::as_const(m_texts))
            edit->setPlaceholderText(l10n::Tr::tr(u"quiz.input.answer_placeholder"));
    }
    QuestionView::changeEvent(event);
}

// Replaces the whole stem, since the chips sit inside the text widget. The old looks must be read
// before the old chips are retired; m_chips is then filled again by the gap builder.
void FillBlankView::rebuildStem() {
    // The new chips ease from the looks the old ones showed.
    QHash<QString, ChipLook> looks;
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it)
        looks.insert(it.key(), it.value()->shownLook());
    retireWidgets(m_stem->layout());
    m_chips.clear();
    const QuestionViewArgs& a = args();
    const models::TextMap map = values();
    ui::MathTextOptions options;
    options.style = ui::themeOf(this).text.titleMedium.withSize(kFillStemSize).withWeight(700);
    options.style->color.reset();
    options.style->lineHeight = kFillStemLine;
    // Called with the id of a gap marker in the stem. Map, looks and lock are captured by value,
    // so the builder does not depend on the locals of this function.
    options.gapBuilder = [this, map, looks, locked = a.locked](const QString& id) -> QWidget* {
        for (const FillGap& gap : m_gaps) {
            if (gap.id != id)
                continue;
            std::function<void(int)> onDrop;
            // Without a handler the chip refuses drops, so words can be dropped only in bank mode
            // and while the answer is open. The drop names its own gap, which takes precedence
            // over the active one.
            if (bankMode() && !locked)
                onDrop = [this, id](int index) { placeWord(index, id); };
            auto* chip = new FillGapChip(
                gap, map.value(id), m_active == id, gapOk(id), locked, [this, id] { onGapTap(id); },
                std::move(onDrop));
            // A gap that had a chip before eases from that look; on the first build there is none,
            // and the chip starts in its final look.
            if (const auto look = looks.constFind(id); look != looks.cend())
                chip->easeFrom(*look);
            m_chips.insert(id, chip);
            return chip;
        }
        // A marker naming no gap shows nothing.
        auto* none = new QWidget;
        none->setFixedSize(0, 0);
        return none;
    };
    auto* text =
        new ui::RichMathText(ui::themeOf(this), a.question.stem, std::move(options), m_stem);
    // A screen reader gets the sentence as plain text, with a spoken word standing for the gaps.
    text->setAccessibleName(
        ui::RichMathText::plainText(a.question.stem, l10n::Tr::tr(u"quiz.input.gap_word")));
    m_stem->layout()->addWidget(text);
    // A child added to a parent that is already visible starts out hidden.
    text->show();
}

// The old looks are matched to the new chips by position, which works because the bank keeps its
// order after parsing. On the first build the list is empty and no chip eases.
void FillBlankView::rebuildBank() {
    QList<ChipLook> looks;
    for (const FillBankChip* chip : std::as_const(m_bankChips))
        looks << chip->shownLook();
    retireWidgets(m_bankBox->layout());
    m_bankChips.clear();
    auto* pool = new ChipPool(kFillBankGap, m_bankBox);
    QSet<int> used;
    // The gap ids do not matter here, just the set of positions in use. Of two equal words, a
    // single use strikes out one and leaves the other available.
    const QMap<QString, int> use = bankUse();
    for (int i : use)
        used.insert(i);
    const bool locked = args().locked;
    for (int i = 0; i < m_bank.size(); ++i) {
        auto* chip =
            new FillBankChip(m_bank[i], used.contains(i), locked, i, [this, i] { placeWord(i); });
        if (i < looks.size())
            chip->easeFrom(looks[i]);
        m_bankChips << chip;
        // A used or locked word goes into the pool as inactive.
        pool->add(i, chip, chip->active());
    }
    m_bankBox->layout()->addWidget(pool);
    pool->show();
}

// Builds one labelled row per gap, once, with the input its kind asks for; a kind other than
// "choice" or "number" gets a text field. Each input writes through set under its gap id and is
// kept in the map for its type, so a gap is found in one of the three maps.
void FillBlankView::buildInputs() {
    m_inputs = new QWidget(this);
    auto* column = new QVBoxLayout(m_inputs);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const models::TextMap map = values();
    for (const FillGap& gap : m_gaps) {
        auto* row = new QWidget(m_inputs);
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(kFillLabelGap);
        const ui::LiveText label("quiz.input.gap", {{QStringLiteral("n"), gap.n}});
        rowColumn->addWidget(new ui::KitText(
            label, [](const ui::AppTheme& t) { return t.text.labelSmall.withWeight(700); }, row));
        // The callbacks outlive this loop, so they capture their own copy of the id.
        const QString id = gap.id;
        if (gap.input == u"choice") {
            auto* combo = new FillChoiceBox(row);
            combo->setObjectName(QStringLiteral("choice-") + id);
            combo->addItems(gap.choices);
            // A combo box selects its first entry when it is filled. Going back to -1 shows the
            // hint, so that no choice appears to have been made; refreshInputs then selects the
            // stored choice, if there is one.
            combo->setCurrentIndex(-1);
            combo->setFocusPolicy(Qt::TabFocus);
            combo->setMinimumHeight(kFillFieldHeight);
            combo->setLayoutDirection(Qt::RightToLeft);
            combo->setPlaceholderText(l10n::Tr::tr(u"quiz.input.choose"));
            combo->setAccessibleName(label.resolve());
            // textActivated reports a choice made by the user, so the selection that refreshInputs
            // sets is not written back as a new answer.
            connect(combo, &QComboBox::textActivated, this,
                    [this, id](const QString& text) { set(id, text); });
            m_combos.insert(id, combo);
            rowColumn->addWidget(combo);
        } else if (gap.input == u"number") {
            NumericFieldOptions options;
            options.unit = gap.unitSuffix;
            options.compact = true;
            options.semanticLabel = label;
            auto* field = new NumericAnswerField(
                map.value(id).value_or(QString()), options,
                [this, id](const QString& text) { set(id, text); }, row);
            m_numbers.insert(id, field);
            rowColumn->addWidget(field);
        } else {
            auto* edit = new QLineEdit;
            edit->setText(map.value(id).value_or(QString()));
            edit->setLayoutDirection(Qt::RightToLeft);
            edit->setPlaceholderText(l10n::Tr::tr(u"quiz.input.answer_placeholder"));
            edit->setAccessibleName(label.resolve());
            // textEdited fires for typing and not for setText, so filling the field from the
            // record does not count as an edit.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, id](const QString& text) { set(id, text); });
            // Enter moves on to the next gap; on the last one it is done.
            connect(edit, &QLineEdit::returnPressed, this, [this, id] { focusAfter(id); });
            // This is what lets eventFilter see the focus arrive; choice and number inputs are not
            // watched.
            edit->installEventFilter(this);
            m_texts.insert(id, edit);
            auto* box = new ui::InputBox(edit, row);
            box->setMinimumHeight(kFillFieldHeight);
            rowColumn->addWidget(box);
        }
        m_rows.insert(id, row);
        column->addWidget(row);
        column->addSpacing(kFillRowGap);
    }
    m_column->addWidget(m_inputs);
}

// Goes by the order of the gaps in the question. With three gaps, Enter in the second moves to the
// third; in the third there is no next index, and the field gives up the focus. The next gap may
// be of a different kind, so the three maps are tried in turn. A number field takes the focus
// through its inner box.
void FillBlankView::focusAfter(const QString& gapId) {
    for (int i = 0; i < m_gaps.size(); ++i) {
        if (m_gaps[i].id != gapId)
            continue;
        if (i + 1 >= m_gaps.size()) {
            if (QLineEdit* edit = m_texts.value(gapId))
                edit->clearFocus();
            return;
        }
        const QString next = m_gaps[i + 1].id;
        m_active = next;
        if (QWidget* w = m_texts.value(next))
            w->setFocus(Qt::TabFocusReason);
        else if (QWidget* c = m_combos.value(next))
            c->setFocus(Qt::TabFocusReason);
        else if (NumericAnswerField* f = m_numbers.value(next))
            f->box()->setFocus(Qt::TabFocusReason);
        return;
    }
}

// Brings the inputs in line with the record and the lock. Choices and numbers are set again from
// the stored values.
void FillBlankView::refreshInputs() {
    const bool locked = args().locked;
    const models::TextMap map = values();
    for (auto it = m_combos.cbegin(); it != m_combos.cend(); ++it) {
        const QSignalBlocker block(it.value());
        // findText gives -1 when no entry matches, which brings back the hint. The signals are
        // blocked so that this update does not pass for a change.
        it.value()->setCurrentIndex(it.value()->findText(map.value(it.key()).value_or(QString())));
        it.value()->setEnabled(!locked);
    }
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it) {
        it.value()->setValue(map.value(it.key()).value_or(QString()));
        it.value()->setEnabled(!locked);
    }
    // The fields keep their own text; only the lock follows the record.
    for (QLineEdit* edit : std::as_const(m_texts))
        edit->setEnabled(!locked);
}

// Lists the accepted answers for the gaps marked wrong. The box is emptied before the check for
// the reveal, so it also ends up empty when the answer is not revealed.
void FillBlankView::rebuildCorrections() {
    retireWidgets(m_correctionBox->layout());
    m_corrections.clear();
    const QuestionViewArgs& a = args();
    const QMap<QString, QStringList> accepted = a.reveal<FillBlankReveal>().accepted;
    if (!a.revealed())
        return;
    QList<QuizText*> lines;
    for (const FillGap& gap : m_gaps) {
        // The comparison is with an optional: none differs from false just as true does, so
        // unmarked and right gaps are both skipped.
        if (gapOk(gap.id) != false)
            continue;
        // Each accepted text isolated in its own direction: after the Arabic words a bare
        // "2%" or "-5" would take the Arabic number's order and show "%2" or "5-".
        QStringList texts;
        for (const QString& t : accepted.value(gap.id))
            texts << QChar(0x2068) + t + QChar(0x2069);
        // A wrong gap for which no accepted text is given gets no line.
        if (texts.isEmpty())
            continue;
        QString line = l10n::Tr::tr(u"quiz.input.gap", {{QStringLiteral("n"), gap.n}}) +
                       QStringLiteral(": ") + texts.first();
        // The first accepted text is the main answer and the rest follow it: from "2%", "0.02" and
        // "2/100" the line shows "2%" after the gap name, then "0.02، 2/100" after the words for
        // also accepted.
        if (texts.size() > 1)
            line += QStringLiteral(" — ") + l10n::Tr::tr(u"quiz.feedback.also_accepted") +
                    QStringLiteral(": ") + texts.mid(1).join(QStringLiteral("، "));
        auto* text = new QuizText(
            line, [](const ui::AppTheme& t) { return t.text.bodyMedium; }, Qt::AlignLeading,
            m_correctionBox);
        lines << text;
    }
    // The heading is added just when there is a line to go under it.
    if (lines.isEmpty())
        return;
    // The cast relies on showArgs having given this box a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(m_correctionBox->layout());
    auto* head = new QuizText(
        l10n::Tr::tr(u"quiz.feedback.correct_answers"),
        [](const ui::AppTheme& t) { return t.text.labelLarge.withColor(t.tokens->positiveInk); },
        Qt::AlignLeading, m_correctionBox);
    auto* spacer = new QWidget(m_correctionBox);
    spacer->setFixedHeight(kFillBlockGap);
    column->addWidget(spacer);
    column->addWidget(head);
    for (QuizText* line : lines) {
        auto* gapSpace = new QWidget(m_correctionBox);
        gapSpace->setFixedHeight(kFillLineGap);
        column->addWidget(gapSpace);
        column->addWidget(line);
    }
    m_corrections = lines;
    // New children of a visible parent are hidden, and a layout leaves hidden widgets out of its
    // height. Showing them here lets the updateGeometry call in showArgs count them.
    for (QWidget* w : m_correctionBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->show();
}

// The column gives the height, because the stem and the rows of chips wrap differently at each
// width.
int FillBlankView::heightForWidth(int width) const {
    return m_column->heightForWidth(width);
}

} // namespace orva::features::quiz
