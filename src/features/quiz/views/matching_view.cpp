/*
 * Builds a pairing question as a pool of right items, a title line and a row for each left item,
 * all made anew by rebuild() from args() and the picked chip. The view keeps no copy of the pairs:
 * pairs() reads them from the stored answer, and taps, drops, sheet choices and screen-reader
 * actions end in assign(), which passes a new map to args().change(). The picked chip lives in the
 * TapPlaceController, whose changed signal also runs rebuild(). The picker sheet answers later,
 * through a callback that tells a dismissal from a cleared choice.
 */
#include "features/quiz/views/matching_view.h"

#include "features/quiz/question_payloads.h"
#include "features/quiz/views/matching_parts.h"
#include "features/quiz/widgets/tap_place_controller.h"
#include "l10n/tr.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/icon_view.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {
constexpr int kMatchPoolAfter = ui::AppSpacing::lg, kMatchPoolGap = ui::AppSpacing::sm,
              kMatchRowGap = ui::AppSpacing::sm, kMatchSheetTile = 56;
constexpr qreal kMatchTitleSize = 13;

// One line of the picker sheet: a right item (or the clear line), closing the sheet with its
// value when tapped.
class MatchSheetTile : public QWidget, public TileAccess {
public:
    // The clear line's text is interface text and is spoken as it stands. An item's text goes
    // through matchPlain() first, so that the label is plain while the visible text keeps its rich
    // form.
    MatchSheetTile(const QString& text, const std::optional<QString>& usedWith, bool current,
                   bool clear, QString value, QWidget* parent)
        : QWidget(parent)
        , m_label(clear ? text : matchPlain(text))
        , m_value(std::move(value)) {
        installTileAccessibility();
        setLayoutDirection(Qt::RightToLeft);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(kMatchSheetTile);
        setObjectName(QStringLiteral("matchSheetTile"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg,
                                ui::AppSpacing::sm);
        row->setSpacing(ui::AppSpacing::md);
        if (clear)
            row->addWidget(new ui::IconView(
                ui::MaterialIcon{QStringLiteral("remove_circle")}, 24,
                [](const ui::AppTheme&) { return quizWrong(); }, this));
        auto* column = new QVBoxLayout;
        column->setSpacing(ui::AppSpacing::tight);
        column->addWidget(matchText(
            text,
            [clear](const ui::AppTheme& t) {
                return clear ? t.text.bodyLarge.withColor(quizWrong()) : t.text.bodyLarge;
            },
            this));
        // The note about the other left item joins the spoken label as well as the second line:
        // text "A" used with "B" is read as "A، B".
        if (usedWith) {
            m_label += QStringLiteral("، ") + *usedWith;
            column->addWidget(matchText(
                *usedWith,
                [](const ui::AppTheme& t) {
                    return t.text.bodySmall.withColor(t.tokens->textTertiary);
                },
                this));
        }
        row->addLayout(column, 1);
        if (current)
            row->addWidget(new ui::IconView(
                ui::MaterialIcon{QStringLiteral("check")}, 24,
                [](const ui::AppTheme& t) { return t.scheme.primary; }, this));
        m_current = current;
    }
    const QString& value() const { return m_value; }
    bool current() const { return m_current; }
    // The value given to close() reaches the callback in pick(). An empty string there means
    // "clear", so a right item needs a key that isn't empty. Without an enclosing route a tap does
    // nothing.
    void choose() {
        if (ui::ModalRoute* route = ui::routeOf(this))
            route->close(m_value);
    }

    QString tileLabel() const override { return m_label; }
    // Tiles that aren't the current choice report no check state at all, rather than an unchecked
    // one.
    std::optional<bool> tileChecked() const override {
        return m_current ? std::optional<bool>(true) : std::nullopt;
    }
    // The cast is needed because this getter is const and choose() isn't; choose() changes no
    // member, it only closes the route.
    QList<TileAction> tileActions() const override {
        return {{QAccessibleActionInterface::pressAction(),
                 [this] { const_cast<MatchSheetTile*>(this)->choose(); }}};
    }

protected:
    // Only a release inside the tile chooses it, so pressing and then sliding off cancels.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            choose();
    }

private:
    QString m_label;
    QString m_value;
    bool m_current = false;
};

} // namespace

QString matchPlain(const std::optional<QString>& text) {
    return ui::RichMathText::plainText(text.value_or(QString()));
}

// The text lets mouse events through, so a tap on the words reaches the tile or row that handles
// it.
QuizText* matchText(const QString& text, QuizStyleOf style, QWidget* parent) {
    auto* t = new QuizText(text, std::move(style), Qt::AlignLeading, parent);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

// --- the view -----------------------------------------------------------------------------

MatchingView::MatchingView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent)
    , m_tap(new TapPlaceController(this)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    // Rows get their whole-row tap handler only while a chip is picked, so picking or dropping one
    // has to rebuild the rows along with the pool.
    connect(m_tap, &TapPlaceController::changed, this, &MatchingView::rebuild);
}

// Sharing a right item needs an explicit false in the payload; otherwise pairs are one to one.
bool MatchingView::oneToOne() const {
    return !payloadIsFalse(args().question, "one_to_one");
}

namespace {
// The question's own title wins; the fallback is a translation key, looked up only when the
// payload has no text for the field.
QString matchTitle(const models::QuizQuestion& question, const char* field,
                   const char16_t* fallback) {
    if (const auto text = payloadText(question, field))
        return *text;
    return l10n::Tr::tr(fallback);
}
} // namespace

QString MatchingView::leftTitle() const {
    return matchTitle(args().question, "left_title", u"quiz.input.left_title_default");
}

QString MatchingView::rightTitle() const {
    return matchTitle(args().question, "right_title", u"quiz.input.right_title_default");
}

// Returns a map by value, which assign() relies on: it edits its own map and the stored answer
// changes only through args().change(). No answer, or one of another kind, gives an empty map.
models::TextMap MatchingView::pairs() const {
    const auto* answer = args().answerAs<models::PairsAnswer>();
    return answer ? answer->pairs : models::TextMap{};
}

// The first item with the key wins, and an unknown key gives an empty text.
QString MatchingView::rightText(const QString& key) const {
    for (const models::QuizItem& item : args().question.itemsOf(QStringLiteral("right")))
        if (item.key == key)
            return item.text.value_or(QString());
    return {};
}

// Keeps the question's order. With right items x, y, z and the pair a-y, a one-to-one question
// leaves x and z; when pairs may share, all three stay.
QList<models::QuizItem> MatchingView::pool() const {
    QList<models::QuizItem> out;
    const models::TextMap map = pairs();
    QSet<QString> used;
    for (const auto& [left, right] : map.entries())
        used.insert(right);
    for (const models::QuizItem& item : args().question.itemsOf(QStringLiteral("right")))
        if (!oneToOne() || !used.contains(item.key))
            out << item;
    return out;
}

// In a one-to-one question a right item moves to its new partner. With a-x and b-y stored,
// assigning y to a drops b's pair and then pairs a with y, which leaves b open and returns x to
// the pool. When pairs may share, b keeps y.
void MatchingView::assign(const QString& leftKey, const std::optional<QString>& rightKey) {
    if (args().locked)
        return;
    models::TextMap map = pairs();
    if (!rightKey) {
        map.remove(leftKey);
    } else {
        if (oneToOne()) {
            // The keys to drop are gathered first, so the map isn't changed while its entries are
            // being walked.
            QStringList others;
            for (const auto& [left, right] : map.entries())
                if (right == *rightKey && left != leftKey)
                    others << left;
            for (const QString& left : others)
                map.remove(left);
        }
        map.insert(leftKey, *rightKey);
    }
    // Clearing the last pair reports no answer instead of an empty one, so the question counts as
    // unanswered again.
    if (map.isEmpty())
        args().change(std::nullopt);
    else
        args().change(models::PairsAnswer{map});
}

// The lock is tested before take(), so a tap on a locked row doesn't use up a picked chip.
void MatchingView::pick(const models::QuizItem& left) {
    if (args().locked)
        return;
    if (const std::optional<QString> picked = m_tap->take()) {
        assign(left.key, *picked);
        return;
    }
    // Right key to the left item using it; the last pair wins when several share one.
    const models::TextMap map = pairs();
    QHash<QString, QString> usedBy;
    for (const auto& [l, r] : map.entries())
        usedBy.insert(r, l);
    // For a repeated left key the first text is kept, the same choice rightText() makes for right
    // items.
    QHash<QString, QString> leftTexts;
    for (const models::QuizItem& item : args().question.itemsOf(QStringLiteral("left")))
        if (!leftTexts.contains(item.key))
            leftTexts.insert(item.key, item.text.value_or(QString()));
    const std::optional<QString> current = map.value(left.key);
    const QList<models::QuizItem> rights = args().question.itemsOf(QStringLiteral("right"));
    // Captures by value, which copies the left item behind the reference too, so the builder needs
    // nothing from this call's stack. The sheet shows the pairs as they were at the tap.
    const auto build = [=]() -> QWidget* {
        auto* list = new QWidget;
        list->setLayoutDirection(Qt::RightToLeft);
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, ui::AppSpacing::lg);
        column->setSpacing(0);
        auto* title = matchText(
            l10n::Tr::tr(u"quiz.input.choose_for",
                         {{QStringLiteral("item"), matchPlain(left.text)}}),
            [](const ui::AppTheme& t) { return t.text.titleMedium; }, list);
        // The text draws over its whole box: the sheet's inset goes around it, as around the
        // tiles' texts.
        auto* head = new QVBoxLayout;
        head->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                                 ui::AppSpacing::md);
        head->addWidget(title);
        column->addLayout(head);
        // Used items stay in the list even when pairs are one to one; choosing one takes it from
        // its partner through assign(). The note is left out when the recorded user is this row
        // itself. If a and then b share x, usedBy holds b: the sheet for a shows x with both the
        // check mark and b's note, the sheet for b only with the check mark.
        for (const models::QuizItem& right : rights) {
            std::optional<QString> usedWith;
            const auto user = usedBy.find(right.key);
            if (user != usedBy.end() && *user != left.key)
                usedWith =
                    l10n::Tr::tr(u"quiz.input.used_with",
                                 {{QStringLiteral("item"), matchPlain(leftTexts.value(*user))}});
            column->addWidget(new MatchSheetTile(right.text.value_or(QString()), usedWith,
                                                 current == right.key, false, right.key, list));
        }
        // The clear line is offered only when this row has a pair to clear.
        if (current)
            column->addWidget(new MatchSheetTile(l10n::Tr::tr(u"quiz.input.clear_choice"),
                                                 std::nullopt, false, true, QString(), list));
        return list;
    };
    // The key is copied because the item behind the reference may be gone when the sheet closes.
    const QString leftKey = left.key;
    m_lifetime.track([&] { return ui::showAppSheet(this, build, false); },
                     [this, leftKey](QVariant value) {
                         // An invalid value means the sheet closed without a choice, and the pair
                         // stays. The clear line's empty string is still a valid QVariant, so it
                         // gets past this test and removes the pair.
                         if (!value.isValid())
                             return;
                         const QString key = value.toString();
                         assign(leftKey,
                                key.isEmpty() ? std::nullopt : std::optional<QString>(key));
                     });
}

void MatchingView::showArgs() {
    rebuild();
}

// The row, chip and line pointers lead into the old body, so they are dropped before freshBody()
// puts a new one in place. Pointers got from rows() or poolChips() mustn't be kept across this
// call.
void MatchingView::rebuild() {
    m_rows.clear();
    m_chips.clear();
    m_notChosen = nullptr;
    QVBoxLayout* column = freshBody(m_column, m_body);
    const QuestionViewArgs& a = args();
    const QList<models::QuizItem> poolItems = pool();
    // In a one-to-one question the pool disappears once each right item is used.
    if (!a.locked && !poolItems.isEmpty())
        addPool(column, poolItems);
    addTitles(column);
    const QList<models::QuizItem> lefts = a.question.itemsOf(QStringLiteral("left"));
    for (int i = 0; i < lefts.size(); ++i) {
        if (i > 0)
            column->addSpacing(kMatchRowGap);
        auto* row = new MatchRow(rowInput(lefts[i], i), m_body);
        m_rows << row;
        column->addWidget(row);
    }
    // Before the reveal, a locked question without pairs would show nothing but open slots, so
    // this line says why.
    if (a.locked && pairs().isEmpty() && !a.revealed()) {
        column->addSpacing(kMatchRowGap);
        m_notChosen = matchText(
            l10n::Tr::tr(u"quiz.input.not_chosen"),
            [](const ui::AppTheme& t) { return t.text.bodySmall; }, m_body);
        column->addWidget(m_notChosen);
    }
    // The new body can need another height, so the parent layout has to ask again.
    updateGeometry();
}

void MatchingView::addPool(QVBoxLayout* column, const QList<models::QuizItem>& items) {
    auto* pool = new ChipPool(kMatchPoolGap, m_body);
    for (const models::QuizItem& item : items) {
        const QString key = item.key;
        // With nothing picked the comparison is false for each chip, so none is drawn as picked.
        // The chip's state is fixed here and changes only through a rebuild.
        auto* chip = new MatchPoolChip(
            item.text.value_or(QString()), m_tap->picked() == key, key,
            [this, key] { m_tap->toggleWithHint(key, this, u"quiz.input.pick_target"); });
        m_chips << chip;
        pool->add(key, chip, true);
    }
    column->addWidget(pool);
    column->addSpacing(kMatchPoolAfter);
}

// The titles stand over the rows' texts and over their slots (at the least slot width).
void MatchingView::addTitles(QVBoxLayout* column) {
    auto* titles = new QHBoxLayout;
    titles->setSpacing(ui::AppSpacing::sm);
    // The side insets match the rows' own padding, which keeps the titles in line with the content
    // below.
    titles->setContentsMargins(kMatchRowPad, 0, kMatchRowPad, 0);
    const QuizStyleOf titleStyle = [](const ui::AppTheme& t) {
        return t.text.labelMedium.withSize(kMatchTitleSize).withWeight(700);
    };
    titles->addWidget(matchText(leftTitle(), titleStyle, m_body), 1);
    // Made directly because matchText() fixes the alignment to leading and this title is centred;
    // it therefore has to let mouse events through by itself.
    auto* right = new QuizText(rightTitle(), titleStyle, Qt::AlignHCenter, m_body);
    right->setAttribute(Qt::WA_TransparentForMouseEvents);
    right->setFixedWidth(kMatchSlotMin);
    titles->addWidget(right);
    column->addLayout(titles);
    column->addSpacing(kMatchRowGap);
}

// Collects what a row shows and does. The lock, marks and picked chip are read now, not at tap
// time, so the input is valid only until the next rebuild.
MatchRowInput MatchingView::rowInput(const models::QuizItem& left, int index) {
    const QuestionViewArgs& a = args();
    const bool locked = a.locked;
    MatchRowInput input;
    input.item = left;
    // An open row leaves the choice unset, while a pair whose right key is unknown sets it to an
    // empty text.
    if (const auto chosen = pairs().value(left.key))
        input.choice = rightText(*chosen);
    // Hues repeat when there are more rows than hues: with 5 hues, row index 6 would take hue 1.
    // The list of named hues must not be empty.
    input.hue = index % int(ui::AppHues::named().size());
    input.locked = locked;
    const MatchingReveal reveal = a.reveal<MatchingReveal>();
    // A left key missing from the marks leaves the mark unset, which is neither right nor wrong.
    if (reveal.marks.contains(left.key))
        input.mark = reveal.marks.value(left.key);
    if (reveal.pairs.contains(left.key))
        input.correctText = rightText(reveal.pairs.value(left.key));
    const QMap<QString, QString> feedback = a.itemFeedback();
    if (feedback.contains(left.key))
        input.feedback = feedback.value(left.key);
    // Set on locked rows too; pick() does the refusing, as assign() does for the drop handler
    // below.
    input.onTap = [this, left] { pick(left); };
    const QString leftKey = left.key;
    // With a chip picked the whole row takes it, as its slot does.
    if (!locked && m_tap->picked())
        input.onRowTap = [this, leftKey] {
            // The chip may have been dropped since the row was built; take() then gives nothing
            // and the pairs stay as they are.
            if (const std::optional<QString> picked = m_tap->take())
                assign(leftKey, *picked);
        };
    input.onAccept = [this, leftKey](const QString& key) { assign(leftKey, key); };
    // One action for each right item, used ones included, lets a screen reader make a pair without
    // the pool or the sheet.
    if (!locked)
        for (const models::QuizItem& r : a.question.itemsOf(QStringLiteral("right"))) {
            const QString rightKey = r.key;
            input.actions << TileAction{
                l10n::Tr::tr(u"quiz.input.link_to", {{QStringLiteral("item"), matchPlain(r.text)}}),
                [this, leftKey, rightKey] { assign(leftKey, rightKey); }};
        }
    return input;
}

// The outer column has no margins and holds just the body, so the body's height is the whole
// height. It is 0 until the first rebuild.
int MatchingView::heightForWidth(int width) const {
    return m_body ? m_body->heightForWidth(width) : 0;
}

} // namespace orva::features::quiz
