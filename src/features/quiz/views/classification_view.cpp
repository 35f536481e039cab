/*
 * Builds a classification question, a pool of unplaced chips over a two-column grid of category
 * bins, and turns taps, drops, key presses and accessibility actions into a map from item key to
 * category key. The view stores no answer of its own: place() edits a copy of the current map and
 * hands it to args().change(), and rebuild() reads args() to make the chips and bins afresh. The
 * picked chip lives in the tap controller, whose changed signal also runs rebuild(). Chips and
 * bins don't know the view; they call the callbacks they were given, which capture keys and not
 * widgets, so these stay valid from one build to the next.
 */
#include "features/quiz/views/classification_view.h"

#include "features/quiz/widgets/drag_token.h"
#include "features/quiz/widgets/tap_place_controller.h"
#include "l10n/tr.h"
#include "ui/kit/icon_view.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QAccessibleActionInterface>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {
constexpr int kClassChipGap = ui::AppSpacing::sm, kClassBinGap = 12, kClassAfterPool = 16,
              kClassTarget = 48, kClassBodyMin = 64, kClassPad = ui::AppSpacing::sm;
constexpr qreal kClassRadius = ui::AppRadius::md, kClassIcon = 16, kClassDot = 10,
                kClassThick = 1.6, kClassHoverAlpha = 0.4, kClassBelongsSize = 12,
                kClassFeedbackSize = 13, kClassHeaderInk = 0.25;

// An item or category without text yields an empty string, so callers need no check of their own
// before joining it into a sentence or a spoken label.
QString classPlain(const std::optional<QString>& text) {
    return ui::RichMathText::plainText(text.value_or(QString()));
}

// A served text set into an Arabic sentence, in its own direction: after the Arabic words a
// bare "2%" would read "%2".
QString classIsolated(const QString& text) {
    // U+2068 opens an isolate whose direction comes from its first strong character, and U+2069
    // closes it. Both are needed: without the closing one the isolate would run on to the end of
    // the paragraph.
    return QChar(0x2068) + text + QChar(0x2069);
}

// Makes labels that let the mouse through, so that a click on the words reaches the chip or bin
// under them, where the release is handled.
QuizText* classText(const QString& text, QuizStyleOf style, QWidget* parent) {
    auto* t = new QuizText(text, std::move(style), Qt::AlignLeading, parent);
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    return t;
}

// The bin's header: its hue's wash, a dot and the category's text.
class ClassBinHeader : public QWidget {
public:
    // The hue is an index into AppHues::named() and must be in its range, as neither the style
    // function nor paintEvent() checks it; addBins() ensures this with a modulo. The index is kept
    // instead of a colour so that the colour can be worked out from the theme in use.
    ClassBinHeader(const QString& text, int hue, QWidget* parent)
        : QWidget(parent)
        , m_hue(hue) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setLayoutDirection(Qt::RightToLeft);
        auto* row = new QHBoxLayout(this);
        // Layout margins are not mirrored: the dot's room goes on the start (right) side.
        row->setContentsMargins(kClassPad, kClassPad,
                                kClassPad + int(kClassDot) + ui::AppSpacing::sm, kClassPad);
        row->addWidget(classText(
            text,
            [hue](const ui::AppTheme& t) {
                const QColor mark = ui::AppHues::named()[hue].mark(t.brightness);
                const QColor on = t.scheme.onSurface;
                // Moves each channel a quarter of the way from the normal text colour to the hue's
                // mark: 0.2 in the text and 0.6 in the mark give 0.2 + 0.4 * 0.25 = 0.3. The
                // header is tinted but stays close to the text colour.
                const QColor ink =
                    QColor::fromRgbF(on.redF() + (mark.redF() - on.redF()) * kClassHeaderInk,
                                     on.greenF() + (mark.greenF() - on.greenF()) * kClassHeaderInk,
                                     on.blueF() + (mark.blueF() - on.blueF()) * kClassHeaderInk);
                return t.text.labelLarge.withWeight(800).withColor(ink);
            },
            this));
    }

protected:
    // The clip path is the parent's frame, so the header must be a direct child of the card. The
    // path is in the parent's coordinates and is shifted by -pos() into the header's own: for a
    // header at (1, 1) the card's corner lands at (-1, -1).
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& theme = ui::themeOf(this);
        const ui::AppHue& hue = ui::AppHues::named()[m_hue];
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inside the card's rounded corners.
        p.setClipPath(chipFramePath(QRectF(parentWidget()->rect()), kClassThick, kClassRadius)
                          .translated(-QPointF(pos())));
        p.fillRect(rect(), hue.wash(theme.brightness));
        p.setPen(Qt::NoPen);
        p.setBrush(hue.mark(theme.brightness));
        // Painted by hand, so the layout direction does not move it: the x is counted from the
        // right edge to fall in the room the row's margin leaves. In a header 40 high the dot's
        // top is at (40 - 10) / 2 = 15.
        p.drawEllipse(QRectF(width() - kClassPad - kClassDot, (height() - kClassDot) / 2, kClassDot,
                             kClassDot));
    }

private:
    int m_hue;
};
} // namespace

// --- the view -----------------------------------------------------------------------------

ClassificationView::ClassificationView(ui::ScreenContext& context, QWidget* parent)
    : QuestionView(context, parent)
    , m_tap(new TapPlaceController(this)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    // Picking or dropping a pick changes no answer, so showArgs() can't be relied on to redraw the
    // selection; this connection does it.
    connect(m_tap, &TapPlaceController::changed, this, &ClassificationView::rebuild);
}

// Returns a copy that the caller may edit freely. No answer, or one of another type, counts as
// nothing placed.
models::TextMap ClassificationView::placed() const {
    const auto* answer = args().answerAs<models::MapAnswer>();
    return answer ? answer->map : models::TextMap{};
}

// Gives an empty string both for a key that no category has and for a category without text;
// callers can't tell the two apart.
QString ClassificationView::categoryText(const QString& key) const {
    for (const models::QuizItem& c : args().question.itemsOf(QStringLiteral("category")))
        if (c.key == key)
            return c.text.value_or(QString());
    return {};
}

// The one way in which the answer changes: taps, drops and accessibility actions all end here, so
// the locked check covers them all. No category means back to the pool. As the map holds one
// category per item, moving from bin to bin is a single insert that overwrites the old entry.
void ClassificationView::place(const QString& itemKey, const std::optional<QString>& categoryKey) {
    if (args().locked)
        return;
    models::TextMap map = placed();
    if (categoryKey)
        map.insert(itemKey, *categoryKey);
    else
        map.remove(itemKey);
    // An emptied map is reported as no answer, not as an answer with nothing in it: taking the
    // only item out of {a: x} sends nullopt.
    if (map.isEmpty())
        args().change(std::nullopt);
    else
        args().change(models::MapAnswer{map});
}

// Gives an item one action per category, so that it can be placed without dragging or picking
// first. The category it already sits in is listed too; choosing that one writes the same entry
// again.
QList<TileAction> ClassificationView::actionsFor(const QString& itemKey) const {
    QList<TileAction> actions;
    for (const models::QuizItem& c : args().question.itemsOf(QStringLiteral("category"))) {
        const QString key = c.key;
        // The method is const, so the captured this is too, while place() is not; the cast bridges
        // that. Both keys are captured by value because the action outlives the loop.
        actions << TileAction{
            l10n::Tr::tr(u"quiz.input.place_in",
                         {{QStringLiteral("category"), classPlain(c.text)}}),
            [this, itemKey, key] { const_cast<ClassificationView*>(this)->place(itemKey, key); }};
    }
    return actions;
}

void ClassificationView::showArgs() {
    rebuild();
}

// The chips and bins of the last build, by key: the new ones ease from the looks they showed.
struct ClassificationView::Looks {
    // Pool and placed chips are kept apart on purpose of lookup: a chip going from one bin to
    // another finds its old look in placed and eases from it, while one that goes between pool and
    // bin finds none and starts in its new look.
    QHash<QString, ChipLook> pool, placed, bins;
};

// Works in a fixed order: save looks and focus from the old widgets, forget those widgets, get a
// fresh body, fill it, then restore the focus. Saving must come first, since it reads the lists
// that are cleared next.
void ClassificationView::rebuild() {
    Looks looks;
    // A build replaces every chip and bin: the focus goes on with the chip that had it, wherever
    // it now sits, or stays on the bin that had it.
    QString focusedChip, focusedBin;
    for (const ClassItemChip* chip : std::as_const(m_pool)) {
        looks.pool.insert(chip->input().item.key, chip->shownLook());
        if (chip->hasFocus())
            focusedChip = chip->input().item.key;
    }
    for (const ClassBin* bin : std::as_const(m_bins)) {
        looks.bins.insert(bin->categoryKey(), bin->shownLook());
        if (bin->hasFocus())
            focusedBin = bin->categoryKey();
        for (const ClassItemChip* chip : bin->chips()) {
            looks.placed.insert(chip->input().item.key, chip->shownLook());
            if (chip->hasFocus())
                focusedChip = chip->input().item.key;
        }
    }
    // Cleared before the body is replaced, so that no list still refers to widgets of the old
    // build. The heading must be reset here because addPool() sets it only when something is
    // unplaced.
    m_poolHeading = nullptr;
    m_pool.clear();
    m_bins.clear();
    m_unplaced.clear();
    // The widgets added below take m_body as their parent, so the new body has to be in place
    // before any of them is made.
    QVBoxLayout* column = freshBody(m_column, m_body);
    const models::TextMap map = placed();
    QList<models::QuizItem> unplaced;
    for (const models::QuizItem& item : args().question.itemsOf(QStringLiteral("item")))
        if (!map.contains(item.key))
            unplaced << item;
    if (!unplaced.isEmpty())
        addPool(column, unplaced, looks);
    addBins(column, map, looks);
    // After the reveal an unplaced item has no bin chip that could name its right bin, so these
    // lines under the grid do it.
    if (args().revealed() && !unplaced.isEmpty())
        addUnplacedLines(column, unplaced);
    updateGeometry();
    refocus(focusedChip, focusedBin);
}

// At most one key is non-empty, since only one widget can have the focus. The empty checks keep
// "nothing had focus" from matching an item or category whose key is itself empty.
void ClassificationView::refocus(const QString& chipKey, const QString& binKey) {
    QWidget* target = nullptr;
    for (ClassItemChip* chip : std::as_const(m_pool))
        if (!chipKey.isEmpty() && chip->input().item.key == chipKey)
            target = chip;
    for (ClassBin* bin : std::as_const(m_bins)) {
        if (!binKey.isEmpty() && bin->categoryKey() == binKey)
            target = bin;
        for (ClassItemChip* chip : bin->chips())
            if (!chipKey.isEmpty() && chip->input().item.key == chipKey)
                target = chip;
    }
    // Locked chips and bins never get a focus policy, so when a build locks the question the focus
    // is not put back.
    if (target && target->focusPolicy() != Qt::NoFocus)
        target->setFocus(Qt::OtherFocusReason);
}

// Adds the heading and a chip for each unplaced item, in question order. The caller skips it for
// an empty list, which would leave a heading over nothing.
void ClassificationView::addPool(QVBoxLayout* column, const QList<models::QuizItem>& unplaced,
                                 const Looks& looks) {
    const bool locked = args().locked;
    m_poolHeading = classText(
        l10n::Tr::tr(u"quiz.input.items_pool"),
        [](const ui::AppTheme& t) { return t.text.labelMedium.withWeight(700); }, m_body);
    column->addWidget(m_poolHeading);
    column->addSpacing(ui::AppSpacing::sm);
    auto* pool = new ChipPool(kClassChipGap, m_body);
    for (const models::QuizItem& item : unplaced) {
        ClassChipInput input;
        input.item = item;
        input.locked = locked;
        if (!locked)
            input.actions = actionsFor(item.key);
        const QString key = item.key;
        // A tap only picks the chip or unpicks it; the answer changes later, when a bin is tapped.
        // The selected look is read back from the controller, so it survives the rebuild that the
        // pick itself sets off.
        input.onTap = [this, key] { m_tap->toggleWithHint(key, this, u"quiz.input.pick_place"); };
        input.selected = m_tap->picked() == key;
        auto* chip = new ClassItemChip(std::move(input), pool);
        if (const auto look = looks.pool.constFind(key); look != looks.pool.cend())
            chip->easeFrom(*look);
        m_pool << chip;
        pool->add(key, chip, !locked);
    }
    column->addWidget(pool);
    column->addSpacing(kClassAfterPool);
}

// Bins fill the grid row by row, two to a row. Chips follow the question's item order, not the
// order of placing, so a bin looks the same however it was filled.
void ClassificationView::addBins(QVBoxLayout* column, const models::TextMap& map,
                                 const Looks& looks) {
    const QList<models::QuizItem> categories = args().question.itemsOf(QStringLiteral("category"));
    auto* grid = new QGridLayout;
    grid->setSpacing(kClassBinGap);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Hues repeat when there are more categories than colours: with 5 hues, the sixth bin (i = 5)
    // gets hue 0 again.
    const int hues = int(ui::AppHues::named().size());
    for (int i = 0; i < categories.size(); ++i) {
        const QString categoryKey = categories[i].key;
        auto* bin = new ClassBin(
            categories[i], i % hues, args().locked,
            [this, categoryKey] {
                // A tap on a bin while no chip is picked does nothing.
                if (const auto picked = m_tap->take())
                    place(*picked, categoryKey);
            },
            [this, categoryKey](const QString& itemKey) {
                // A drop goes ahead of a pending pick: without this, another chip picked earlier
                // would stay selected and land in the next bin tapped.
                m_tap->clear();
                place(itemKey, categoryKey);
            },
            m_body);
        for (const models::QuizItem& item : args().question.itemsOf(QStringLiteral("item"))) {
            if (map.value(item.key) != categoryKey)
                continue;
            auto* chip = new ClassItemChip(placedChipInput(item), bin);
            if (const auto look = looks.placed.constFind(item.key); look != looks.placed.cend())
                chip->easeFrom(*look);
            bin->addChip(chip);
        }
        if (const auto look = looks.bins.constFind(categoryKey); look != looks.bins.cend())
            bin->easeFrom(*look);
        m_bins << bin;
        // Bin 3 goes to row 1, column 1. Top alignment lets each bin keep its own height instead
        // of stretching to that of a taller neighbour.
        grid->addWidget(bin, i / 2, i % 2, Qt::AlignTop);
    }
    column->addLayout(grid);
}

// A chip in a bin: a tap sends it back; after the reveal it is marked, and a wrong one names
// the bin it belongs in.
ClassChipInput ClassificationView::placedChipInput(const models::QuizItem& item) {
    const QuestionViewArgs& a = args();
    ClassChipInput input;
    input.item = item;
    input.locked = a.locked;
    if (!a.locked)
        input.actions = actionsFor(item.key);
    const QString key = item.key;
    input.onTap = [this, key] { place(key, std::nullopt); };
    input.placed = true;
    // An item without a mark leaves correct unset, which is a third state beside right and wrong.
    // The comparison with false below does not hold for an unset optional, so an unmarked chip
    // names no other bin.
    const QMap<QString, bool> marks = a.reveal<ClassificationReveal>().marks;
    if (marks.contains(key))
        input.correct = marks.value(key);
    if (input.correct == false)
        input.belongsTo = belongsTo(key);
    const QMap<QString, QString> feedback = a.itemFeedback();
    if (feedback.contains(key))
        input.feedback = feedback.value(key);
    return input;
}

// The text of the bin the key puts `itemKey` in; empty when the key names none.
QString ClassificationView::belongsTo(const QString& itemKey) const {
    const QMap<QString, QString> bins = args().reveal<ClassificationReveal>().bins;
    return bins.contains(itemKey) ? categoryText(bins.value(itemKey)) : QString();
}

// Sets a gap between lines but not before the first: three lines get two gaps. Item and category
// are each isolated, so neither changes the order of the words around it.
void ClassificationView::addUnplacedLines(QVBoxLayout* column,
                                          const QList<models::QuizItem>& unplaced) {
    column->addSpacing(kClassBinGap);
    for (const models::QuizItem& item : unplaced) {
        auto* line = classText(
            classIsolated(classPlain(item.text)) + QStringLiteral(" — ") +
                l10n::Tr::tr(
                    u"quiz.feedback.belongs_to",
                    {{QStringLiteral("category"), classIsolated(classPlain(belongsTo(item.key)))}}),
            [](const ui::AppTheme& t) { return t.text.bodySmall; }, m_body);
        if (!m_unplaced.isEmpty())
            column->addSpacing(ui::AppSpacing::xs);
        m_unplaced << line;
        column->addWidget(line);
    }
}

// Before the first build there is no body to measure, hence the 0.
int ClassificationView::heightForWidth(int width) const {
    return m_body ? m_body->heightForWidth(width) : 0;
}

void ClassificationView::resizeEvent(QResizeEvent* event) {
    QuestionView::resizeEvent(event);
}

// --- item chip ----------------------------------------------------------------------------

ClassItemChip::ClassItemChip(ClassChipInput input, QWidget* parent)
    : EasedChip(kChipColourChange, parent)
    , m_input(std::move(input)) {
    installTileAccessibility();
    setLayoutDirection(Qt::RightToLeft);
    if (!m_input.locked) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // As tall as its text at the width it gets: a fixed height would hold it to one line.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kClassPad + 4, kClassPad, kClassPad + 4, kClassPad);
    column->setSpacing(ui::AppSpacing::xs);
    auto* row = new QHBoxLayout;
    row->setSpacing(ui::AppSpacing::xs + 2);
    if (m_input.correct) {
        const bool right = *m_input.correct;
        row->addWidget(new ui::IconView(
            ui::MaterialIcon{right ? QStringLiteral("check") : QStringLiteral("close")}, kClassIcon,
            [right](const ui::AppTheme& t) { return right ? quizRight(t) : quizWrong(); }, this));
    }
    // The stretch gives the text all the spare width, keeping the icons at the row's ends.
    row->addWidget(classText(
                       m_input.item.text.value_or(QString()),
                       [](const ui::AppTheme& t) { return t.text.bodyMedium.withWeight(600); },
                       this),
                   1);
    // Only a cue that a tap sends the chip back: the tap belongs to the whole chip, not to this
    // icon.
    if (m_input.placed && !m_input.locked)
        row->addWidget(new ui::IconView(
            ui::MaterialIcon{QStringLiteral("close")}, kClassIcon,
            [](const ui::AppTheme& t) { return t.tokens->textTertiary; }, this));
    column->addLayout(row);
    // The value can be set yet empty, when the key names no bin for the item; a sentence with a
    // gap in it would show without this check.
    if (m_input.belongsTo && !m_input.belongsTo->isEmpty())
        column->addWidget(classText(
            l10n::Tr::tr(
                u"quiz.feedback.belongs_to",
                {{QStringLiteral("category"), classIsolated(classPlain(m_input.belongsTo))}}),
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withSize(kClassBelongsSize)
                    .withColor(t.tokens->positiveInk);
            },
            this));
    // Feedback is stored for any item that has some, but shown only on a wrong chip.
    if (m_input.correct == false && isNonBlank(m_input.feedback))
        column->addWidget(classText(
            *m_input.feedback,
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withSize(kClassFeedbackSize)
                    .withColor(t.tokens->negativeInk);
            },
            this));
}

// Gathers in one spoken label what the eye gets from several labels and an icon. The return hint
// is added only where pressing does return the chip: placed and unlocked.
QString ClassItemChip::tileLabel() const {
    QStringList parts{classPlain(m_input.item.text)};
    if (m_input.belongsTo)
        parts << *m_input.belongsTo;
    if (m_input.correct == false && m_input.feedback)
        parts << *m_input.feedback;
    if (m_input.placed && !m_input.locked)
        parts << l10n::Tr::tr(u"quiz.input.return_to_pool");
    return joinSpoken(parts);
}

// Only a pool chip can be picked, so only it reports checked or unchecked; a placed one has no
// such state.
std::optional<bool> ClassItemChip::tileChecked() const {
    return m_input.placed ? std::nullopt : std::optional<bool>(m_input.selected);
}

int ClassItemChip::tileRole() const {
    return m_input.locked ? QAccessible::StaticText : TileAccess::tileRole();
}

// Press comes first and does what a click does; the "place in" actions follow. A locked chip
// offers none, in line with its static text role.
QList<TileAction> ClassItemChip::tileActions() const {
    if (m_input.locked)
        return {};
    return QList<TileAction>{{QAccessibleActionInterface::pressAction(), m_input.onTap}} +
           m_input.actions;
}

int ClassItemChip::heightForWidth(int width) const {
    // Content 30 high still gives 48, content 70 gives 70. sizeHint() keeps the same floor, so the
    // chip stays big enough to tap.
    return std::max(kClassTarget, layout()->heightForWidth(width));
}

QSize ClassItemChip::sizeHint() const {
    const QSize s = layout()->sizeHint();
    return {std::max(kClassTarget, s.width()), std::max(kClassTarget, s.height())};
}

// A mark wins over a selection. Focus is left out here and added in paintEvent(), so the look that
// rebuild() saves and eases from does not carry the focus frame to a chip without focus.
ChipLook ClassItemChip::stateLook() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    if (m_input.correct)
        return {*m_input.correct ? theme.tokens->successWash : theme.tokens->dangerWash,
                *m_input.correct ? quizRight(theme) : quizWrong(), kClassThick};
    if (m_input.selected)
        return {theme.tokens->brandSoft, theme.scheme.primary, kClassThick};
    return {theme.colors.surface, theme.controls.divider.color, 1};
}

void ClassItemChip::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ChipLook look = shownLook();
    paintChipFrame(p, QRectF(rect()), hasFocus() ? focusedLook(look, theme) : look, kClassRadius);
}

// The release must fall inside the chip, so dragging off before letting go cancels the tap. The
// base class is not called and the event stays accepted, so a tap on a placed chip does not reach
// the bin around it as well.
void ClassItemChip::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_input.locked && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_input.onTap)
        m_input.onTap();
}

void ClassItemChip::keyPressEvent(QKeyEvent* event) {
    if (!m_input.locked && m_input.onTap && ui::isPressKey(event)) {
        // The callback can set off a rebuild that replaces this chip, so nothing here uses the
        // chip after it.
        m_input.onTap();
        return;
    }
    EasedChip::keyPressEvent(event);
}

// --- bin ----------------------------------------------------------------------------------

ClassBin::ClassBin(models::QuizItem category, int hue, bool locked, std::function<void()> onTap,
                   std::function<void(const QString&)> onDrop, QWidget* parent)
    : EasedChip(kChipColourChange, parent)
    , m_category(std::move(category))
    , m_hue(hue)
    , m_locked(locked)
    , m_onTap(std::move(onTap))
    , m_onDrop(std::move(onDrop)) {
    installTileAccessibility();
    setLayoutDirection(Qt::RightToLeft);
    // A locked bin refuses drags from the start and gets neither hand cursor nor focus.
    setAcceptDrops(!m_locked);
    if (!m_locked) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    auto* column = new QVBoxLayout(this);
    // Children paint over their parent, so the margin leaves a strip along the edge where the
    // border from paintEvent() can show.
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::hairline));
    column->setSpacing(0);
    m_header = new ClassBinHeader(m_category.text.value_or(QString()), m_hue, this);
    column->addWidget(m_header);
    // A plain widget ignores the mouse, so a click on the empty part of the body goes up to the
    // bin. The minimum height keeps a bin without chips large enough to aim at.
    m_body = new QWidget(this);
    m_body->setMinimumHeight(kClassBodyMin);
    auto* wrap = new ui::WrapLayout(m_body, kClassChipGap);
    wrap->setContentsMargins(kClassPad, kClassPad, kClassPad, kClassPad);
    column->addWidget(m_body);
}

// The chip is made with the bin as its parent and moves into the body here, whose wrap layout
// places it. The list is what rebuild() and refocus() walk to find placed chips.
void ClassBin::addChip(ClassItemChip* chip) {
    m_chips << chip;
    chip->setParent(m_body);
    m_body->layout()->addWidget(chip);
}

QString ClassBin::tileLabel() const {
    return classPlain(m_category.text);
}

int ClassBin::tileRole() const {
    return m_locked ? QAccessible::Grouping : QAccessible::Button;
}

QList<TileAction> ClassBin::tileActions() const {
    if (m_locked)
        return {};
    return {{QAccessibleActionInterface::pressAction(), m_onTap}};
}

int ClassBin::heightForWidth(int width) const {
    return layout()->heightForWidth(width);
}

// A bin has just two looks, at rest and with a drag over it; marks after the reveal are shown on
// its chips.
ChipLook ClassBin::stateLook() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    if (m_hovered)
        return dropHighlightLook(theme);
    return {theme.colors.surface, theme.controls.divider.color, 1};
}

bool ClassBin::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop: {
        if (m_locked)
            break;
        // The look is taken before the handler can change m_hovered, so the tween starts from what
        // is on screen, even halfway through an earlier one. Comparing with the old value keeps
        // the stream of move events from restarting it.
        const bool was = m_hovered;
        const ChipLook before = shownLook();
        handleKeyDrop(this, event, m_hovered, m_onDrop);
        if (m_hovered != was)
            tween()->start(before, stateLook());
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void ClassBin::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ChipLook look = shownLook();
    // The card, the body's fill clipped to it, then the border over both.
    const QPainterPath card = chipFramePath(QRectF(rect()), look.stroke, kClassRadius);
    p.fillPath(card, theme.colors.surface);
    p.save();
    p.setClipPath(card);
    // Only the body takes the look's fill, so a drop highlight leaves the header's own wash as it
    // is.
    p.fillRect(m_body->geometry(), look.fill);
    p.restore();
    // The fill is transparent because the frame is painted last: a solid one would cover the card
    // and body just drawn.
    const ChipLook edge{Qt::transparent, look.border, look.stroke};
    paintChipFrame(p, QRectF(rect()), hasFocus() ? focusedLook(edge, theme) : edge, kClassRadius);
}

void ClassBin::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_locked && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void ClassBin::keyPressEvent(QKeyEvent* event) {
    if (!m_locked && m_onTap && ui::isPressKey(event)) {
        m_onTap();
        return;
    }
    // Keys that don't press the bin go on to the base class, so the usual handling of them is
    // kept.
    EasedChip::keyPressEvent(event);
}

} // namespace orva::features::quiz
