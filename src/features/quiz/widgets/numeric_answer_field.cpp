/*
 * Holds a number as a NumericEntry and edits it key by key: typed characters and keypad keys both
 * end in press(), which applies the key, refreshes the view and reports the wire text to the
 * owner. A paste replaces the whole entry, and setValue() takes the owner's value without
 * reporting it back. refresh() brings the error line, the keypad, the layout and the screen
 * reader's text in line with the state, so it must follow each change of that state. The box draws
 * from the field's entry, and one routine both measures and paints its pieces.
 */
#include "features/quiz/widgets/numeric_answer_field.h"

#include "features/quiz/widgets/chip_frame.h"

#include "features/quiz/widgets/physics_keypad.h"
#include "grading/physics_number.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_text.h"
#include "ui/math/math_layout_cache.h"
#include "ui/mathtext/math_markup.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>

#include <algorithm>

namespace orva::features::quiz {

namespace {
constexpr int kNfFieldHeight = 56, kNfFieldCompactHeight = 48, kNfFieldPad = ui::AppSpacing::lg;
constexpr int kNfErrorGap = ui::AppSpacing::xs, kNfKeypadTopGap = ui::AppSpacing::sm;
constexpr qreal kNfNumberSize = 22, kNfNumberCompactSize = 18, kNfPlaceholderSize = 16,
                kNfErrorSize = 12, kNfUnitSize = 14;
constexpr qreal kNfFieldRadius = ui::AppRadius::numericField, kNfOpenStroke = 1.6,
                kNfCaretWidth = 2, kNfCaretHeight = 24;
constexpr qreal kNfPieceGap = 2, kNfUnitPad = 8, kNfUnitGap = 8, kNfUnitRadius = ui::AppRadius::sm;

ui::TextStyle numberStyleOf(const ui::AppTheme& theme, bool compact) {
    return ui::AppTypography::tabular(theme.baseStyle()
                                          .withSize(compact ? kNfNumberCompactSize : kNfNumberSize)
                                          .withWeight(700)
                                          .withColor(theme.colors.text));
}

// The key a typed character stands for.
std::optional<KeypadKey> keyOfCharacter(char32_t c, const QString& text) {
    if (c >= U'0' && c <= U'9')
        return DigitKey{text.left(1)};
    // Arabic-Indic digits become ASCII by a fixed shift: U+0663 is 1635, and 1635 - 1584 = 51, the
    // code of '3'.
    if (c >= 0x0660 && c <= 0x0669)
        return DigitKey{QString(QChar(char16_t(c - 1584)))};
    // The extended Arabic-Indic digits, used in Persian and Urdu, sit elsewhere and need their own
    // shift: U+06F5 is 1781, and 1781 - 1728 = 53, the code of '5'.
    if (c >= 0x06F0 && c <= 0x06F9)
        return DigitKey{QString(QChar(char16_t(c - 1728)))};
    // Comma, full stop, Arabic comma and Arabic decimal separator all type the decimal point,
    // whatever mark the language displays. A comma is therefore never a thousands separator here.
    if (c == U',' || c == U'.' || c == 0x060C || c == 0x066B)
        return PointKey{};
    if (c == U'-' || c == 0x2212)
        return SignKey{};
    // Returned even where powers of ten are not allowed; press() hands that option to apply()
    // along with the key.
    if (c == U'e' || c == U'E')
        return ExponentKey{};
    return std::nullopt;
}

// The box as screen readers see it: one editable text field that reads the number typed, its
// wire text as its value, a tap that opens the keypad. Keys reach it only from the keyboard and
// the keypad, so its text cannot be set through the reader.
class NumericBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit NumericBoxAccessible(NumericFieldBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}
    NumericFieldBox* box() const { return static_cast<NumericFieldBox*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return box()->field()->semanticLabel();
        if (t == QAccessible::Value)
            return box()->field()->entry().wire();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = widget()->isEnabled();
        s.readOnly = !widget()->isEnabled();
        return s;
    }
    // Qt reaches the text methods below only through this cast; without it a reader would get the
    // name and value but no text to walk through.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // The box is a leaf to readers: the digits, power and unit it paints are not separate
    // elements.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override {
        if (!widget()->isEnabled())
            return {};
        return {pressAction(), setFocusAction()};
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            box()->field()->openKeypad();
        else
            QAccessibleWidget::doAction(name);
    }

    // The text: the number, the caret at its end, nothing selected.
    QString text(int start, int end) const override {
        // Out-of-range positions are clamped, and a negative end means the end of the text. For
        // "12.5", (1, -1) gives "2.5", while (3, 1) raises the end to 3 and gives an empty string.
        const QString all = box()->spokenText();
        start = std::clamp(start, 0, int(all.size()));
        end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(box()->spokenText().size()); }
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

QAccessibleInterface* numericBoxFactory(const QString& className, QObject* object) {
    // Qt offers each factory the class name from the meta-object, so this string must change with
    // the class or its namespace. Null for other names lets Qt try further, and the match is what
    // makes the cast below valid.
    if (className != QLatin1String("orva::features::quiz::NumericFieldBox"))
        return nullptr;
    return new NumericBoxAccessible(static_cast<NumericFieldBox*>(object));
}
} // namespace

NumericAnswerField::NumericAnswerField(QString value, NumericFieldOptions options,
                                       std::function<void(const QString&)> onChanged,
                                       QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_onChanged(std::move(onChanged))
    , m_entry(NumericEntry::fromWire(value)) {
    // Runs once per process, when the first field is built and before its box exists, so no box
    // can be asked for its accessible interface too early.
    static const bool installed = [] {
        QAccessible::installFactory(numericBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Numbers read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Read once, at construction: a field that starts disabled stays closed even with autoOpen
    // set.
    m_open = m_options.autoOpen && isEnabled();
    m_box = new NumericFieldBox(this);
    m_error = new ui::KitText(
        ui::LiveText("quiz.feedback.parse_error"),
        [](const ui::AppTheme& t) {
            return t.text.bodySmall.withSize(kNfErrorSize).withColor(t.tokens->negativeInk);
        },
        this);
    // Set explicitly, since the error line would otherwise inherit the field's left-to-right
    // direction.
    m_error->setLayoutDirection(Qt::RightToLeft);
    m_keypad = new PhysicsKeypad([this](const KeypadKey& key) { press(key); },
                                 m_options.allowScientific, this);
    // Has to wait until the box, the error line and the keypad all exist, because it touches each
    // of them.
    refresh();
}

void NumericAnswerField::setValue(const QString& value) {
    // An owner often hands back the text it was just given. Rebuilding the entry from it would
    // lose what the text alone does not tell, such as whether keys now go to the exponent.
    if (value != m_entry.wire())
        m_entry = NumericEntry::fromWire(value);
    refresh();
}

void NumericAnswerField::setOnChanged(std::function<void(const QString&)> onChanged) {
    // report() calls through its own copy, so the callback may replace itself from here while it
    // runs.
    m_onChanged = std::move(onChanged);
}

QString NumericAnswerField::placeholderText() const {
    return m_options.placeholder ? *m_options.placeholder : l10n::Tr::tr(u"quiz.input.value");
}

QString NumericAnswerField::semanticLabel() const {
    return m_options.semanticLabel ? m_options.semanticLabel->resolve()
                                   : l10n::Tr::tr(u"quiz.input.value");
}

void NumericAnswerField::openKeypad() {
    if (!isEnabled())
        return;
    // The state is set and shown before the focus moves, so the box already counts as open when it
    // gains focus. A screen reader's press action takes this same path.
    m_open = true;
    refresh();
    m_box->setFocus(Qt::MouseFocusReason);
}

void NumericAnswerField::press(const KeypadKey& key) {
    if (!isEnabled())
        return;
    // Done closes the keypad and gives up the focus. The entry is unchanged, so nothing is
    // reported.
    if (std::holds_alternative<DoneKey>(key)) {
        m_open = false;
        refresh();
        m_box->clearFocus();
        return;
    }
    m_entry = m_entry.apply(key, m_options.allowScientific);
    // The next key of any other kind takes away the message left by a failed paste.
    m_pasteError = false;
    refresh();
    // Reporting comes last: the callback may rebuild the field, and neither press() nor
    // handleKey() reads a member after it.
    report();
}

// Returns true only for keys it used up; with false the box passes the event on, so that keys such
// as Escape still reach the widgets around the field.
bool NumericAnswerField::handleKey(QKeyEvent* event) {
    if (!isEnabled())
        return false;
    if (event->type() != QEvent::KeyPress)
        return false;
    // Both modifiers count because on macOS Qt reports Command as Control and the Control key as
    // Meta.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
        event->key() == Qt::Key_V) {
        paste();
        return true;
    }
    if (event->key() == Qt::Key_Backspace) {
        press(BackspaceKey{});
        return true;
    }
    // Works with the keypad closed too: Enter then just drops the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        press(DoneKey{});
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Read as whole code points, of which the first decides. Text that begins with an unknown
    // character is left to the caller.
    const QList<uint> points = text.toUcs4();
    const auto key = keyOfCharacter(points.isEmpty() ? 0 : points.first(), text);
    if (!key)
        return false;
    press(*key);
    return true;
}

void NumericAnswerField::paste() {
    // Qt reads the clipboard at once, so the field is still here when the text arrives.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    const auto number = grading::PhysicsNumber::parse(text);
    // Text that is no number leaves the entry as it was and the owner uninformed; only the error
    // line appears.
    if (!number) {
        m_pasteError = true;
        refresh();
        return;
    }
    QString canonical = number->canonical;
    // A zero exponent would show up as a power of ten nobody typed, so "12.5e0" becomes "12.5".
    // "3e10" does not end in "e0" and stays whole.
    if (canonical.endsWith(QLatin1String("e0")))
        canonical.chop(2);
    m_entry = NumericEntry::fromWire(canonical);
    m_pasteError = false;
    refresh();
    report();
}

void NumericAnswerField::report() {
    // The owner may rebuild around the field: keep the call alive on a copy.
    const auto onChanged = m_onChanged;
    if (onChanged)
        onChanged(m_entry.wire());
}

void NumericAnswerField::refresh() {
    m_error->setVisible(m_pasteError);
    m_keypad->setVisible(isOpen());
    arrange(width(), true);
    m_box->update();
    updateGeometry();
    const QString spoken = m_box->spokenText();
    if (spoken != m_spoken && QAccessible::isActive()) {
        // The whole text is announced as replaced from position 0, with no search for the part
        // that changed.
        QAccessibleTextUpdateEvent event(m_box, 0, m_spoken, spoken);
        QAccessible::updateAccessibility(&event);
    }
    // Kept up to date even with no reader running, so that one started later is told the right old
    // text.
    m_spoken = spoken;
}

// Measures and places in one walk, so the height promised to the layout is the height used. With
// neither error nor keypad the result is the box's height, 56 or 48 when compact; each further
// part adds its gap and its own height. It tests the state and not isVisible(), which is false for
// the children until the window is shown.
int NumericAnswerField::arrange(int width, bool apply) const {
    width = std::max(1, width);
    int y = m_box->sizeHint().height();
    if (apply)
        m_box->setGeometry(0, 0, width, y);
    if (m_pasteError) {
        const int h = m_error->heightForWidth(width);
        if (apply)
            m_error->setGeometry(0, y + kNfErrorGap, width, h);
        y += kNfErrorGap + h;
    }
    if (isOpen()) {
        const int h = m_keypad->sizeHint().height();
        if (apply)
            m_keypad->setGeometry(0, y + kNfKeypadTopGap, width, h);
        y += kNfKeypadTopGap + h;
    }
    return y;
}

int NumericAnswerField::heightForWidth(int width) const {
    return arrange(width, false);
}

void NumericAnswerField::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

QSize NumericAnswerField::sizeHint() const {
    // The keypad's width counts even while it is closed, so opening it changes only the preferred
    // height.
    return {m_keypad->sizeHint().width(), heightForWidth(m_keypad->sizeHint().width())};
}

void NumericAnswerField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Disabling closes the keypad, and enabling the field again does not reopen it; that takes
        // a new press on the box.
        if (!isEnabled()) {
            m_open = false;
            if (m_box->hasFocus())
                m_box->clearFocus();
        }
        refresh();
    }
    if (event->type() == QEvent::LanguageChange)
        m_box->update(); // the decimal mark is the language's
    QWidget::changeEvent(event);
}

NumericFieldBox::NumericFieldBox(NumericAnswerField* field)
    : QWidget(field)
    , m_field(field) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    // Without an input method, characters arrive as plain key events, the form handleKey() reads.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString NumericFieldBox::powerTex() const {
    const NumericEntry& e = m_field->entry();
    if (!e.exponent())
        return {};
    // A power that was begun but has no digits yet shows an empty square in their place. Digits
    // "3" with the negative flag give \times 10^{-3}.
    const QString digits = e.exponent()->isEmpty() ? QStringLiteral("\\square") : *e.exponent();
    return QStringLiteral("\\times 10^{") +
           (e.exponentNegative() ? QStringLiteral("-") : QString()) + digits + u'}';
}

bool NumericFieldBox::showsPlaceholder() const {
    const NumericEntry& e = m_field->entry();
    // The wire text can be empty while an exponent has been started; the exponent must then be
    // shown, so both are checked.
    return e.wire().isEmpty() && !e.exponent();
}

QString NumericFieldBox::shownText() const {
    if (showsPlaceholder())
        return m_field->placeholderText();
    const NumericEntry& e = m_field->entry();
    // Display only: the entry keeps '.' and the language's mark goes into a copy. A negative "1.5"
    // reads "−1,5" where the mark is a comma.
    return (e.negative() ? QStringLiteral("\u2212") : QString()) +
           QString(e.mantissa()).replace(u'.', decimalMark());
}

QString NumericFieldBox::spokenText() const {
    // The placeholder is a hint and not content; read as text it would pass for a number already
    // entered.
    if (showsPlaceholder())
        return {};
    const QString power = powerTex();
    // With a power the number and its TeX are joined first, so the reader gets one spoken formula
    // and no raw markup.
    return power.isEmpty() ? shownText() : ui::markup::spokenFormula(shownText() + power);
}

bool NumericFieldBox::showsCaret() const {
    // placeEntry() draws a caret under the same conditions: it runs only without a placeholder and
    // tests for an open field itself.
    return m_field->isOpen() && !showsPlaceholder();
}

QSize NumericFieldBox::sizeHint() const {
    return {200, m_field->options().compact ? kNfFieldCompactHeight : kNfFieldHeight};
}

QSize NumericFieldBox::minimumSizeHint() const {
    return {48, sizeHint().height()};
}

void NumericFieldBox::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    const bool open = m_field->isOpen();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = open ? kNfOpenStroke : 1;
    const RingedFrame l = ringedFrame(QRectF(rect()), kNfFieldRadius, stroke,
                                      ui::hasKeyboardFocus(this), theme.controls.focusRing);
    p.fillPath(l.path, isEnabled() ? theme.colors.surface : theme.tokens->softFill);
    p.setPen(QPen(open ? theme.scheme.primary : theme.colors.line, stroke));
    p.drawPath(l.path);
    if (l.ring)
        ui::paintFocusRing(p, l.ring->ring, l.ring->ringRadius, theme.controls.focusRing);
    // Painted with the same walk that measures, so the pieces it returns match what is on the
    // screen.
    place(&p);
}

// With a null painter it only measures. The unit is laid out first, because the placeholder must
// give way to it: a unit 20 wide takes 20 + 2 * 8 + 8 = 44 from the line. It is placed last,
// because it follows the end of the text.
NumericFieldBox::Pieces NumericFieldBox::place(QPainter* painter) const {
    const ui::AppTheme& theme = ui::themeOf(this);
    const NumericFieldOptions& options = m_field->options();
    Pieces pieces;
    std::optional<ui::TextBox> unit;
    qreal unitRoom = 0;
    if (options.unit && !options.unit->isEmpty()) {
        unit = ui::layoutText(ui::TextRequest{
            *options.unit, theme.baseStyle().withSize(kNfUnitSize).withColor(theme.colors.text)});
        unitRoom = unit->size.width() + 2 * kNfUnitPad + kNfUnitGap;
    }
    const qreal end = showsPlaceholder() ? placePlaceholder(painter, unitRoom, pieces)
                                         : placeEntry(painter, pieces);
    if (unit)
        pieces.unit = placeUnit(painter, *unit, end);
    return pieces;
}

qreal NumericFieldBox::placePlaceholder(QPainter* painter, qreal unitRoom, Pieces& pieces) const {
    const ui::AppTheme& theme = ui::themeOf(this);
    const qreal x = kNfFieldPad;
    ui::TextRequest r{shownText(), theme.baseStyle()
                                       .withSize(kNfPlaceholderSize)
                                       .withWeight(500)
                                       .withColor(theme.tokens->textMuted)};
    // The question's own hint may be Arabic: it reads in its own direction, from the field's
    // start, and leaves the unit chip its room.
    r.direction = shownText().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // AlignAbsolute stops Qt from mirroring left to right for a right-to-left hint, which would
    // move it away from the field's start.
    r.alignment = Qt::AlignLeft | Qt::AlignAbsolute;
    r.maxLines = 1;
    r.maxWidth = std::max<qreal>(1, width() - 2 * kNfFieldPad - unitRoom);
    const ui::TextBox t = ui::layoutText(r);
    // The line's natural width, capped by the box's, tells where the hint really ends, so the unit
    // chip follows the words. A layout without lines counts as 0.
    const qreal shown =
        t.lines > 0 ? std::min(t.size.width(), t.layout->lineAt(0).naturalTextWidth()) : 0;
    pieces.text = QRectF(x, height() / 2.0 - t.size.height() / 2, shown, t.size.height());
    pieces.textElided = t.elided;
    if (painter)
        ui::paintText(*painter, t, QPointF(x, pieces.text.top()));
    return x + shown + kNfPieceGap;
}

// The digits, the caret where the keys go, and the power of ten typeset as math.
qreal NumericFieldBox::placeEntry(QPainter* painter, Pieces& pieces) const {
    const ui::AppTheme& theme = ui::themeOf(this);
    // One style serves both parts: its size and font also go to the math layout, so the power
    // matches the digits.
    const ui::TextStyle style = numberStyleOf(theme, m_field->options().compact);
    const NumericEntry& e = m_field->entry();
    const bool open = m_field->isOpen();
    const qreal midY = height() / 2.0;
    qreal x = kNfFieldPad;
    const auto caret = [&] {
        if (painter)
            painter->fillRect(QRectF(x, midY - kNfCaretHeight / 2, kNfCaretWidth, kNfCaretHeight),
                              theme.scheme.primary);
        // Moves on even when nothing is painted, or measured and painted positions would differ by
        // the caret's width.
        x += kNfCaretWidth + kNfPieceGap;
    };
    const qreal start = x;
    const QString text = shownText();
    if (!text.isEmpty()) {
        const ui::TextBox t = ui::layoutText(ui::TextRequest{text, style});
        if (painter)
            ui::paintText(*painter, t, QPointF(x, midY - t.size.height() / 2));
        x += t.size.width() + kNfPieceGap;
    }
    // Exactly one of the two caret calls runs in an open field: here after the digits, or below
    // after the power while the exponent is edited.
    if (open && !e.editingExponent())
        caret();
    const QString tex = powerTex();
    if (!tex.isEmpty()) {
        math::MathLayoutOptions mo;
        mo.fontSize = style.size;
        mo.textFont = style.toFont();
        const math::MathResult result = math::MathLayoutCache::shared().layout(tex, mo);
        // A failed layout holds no box; the power is then left out and x stays where it was.
        if (const auto* box = std::get_if<math::MathBox>(&result)) {
            // Centres the formula on the field's middle. With 18 above the baseline, 4 below and a
            // middle of 28, the baseline is 35 and the formula spans 17 to 39.
            const qreal baseline = midY + (box->height() - box->depth()) / 2;
            if (painter)
                box->paint(*painter, QPointF(x, baseline), theme.colors.text);
            x += box->width() + kNfPieceGap;
        }
    }
    if (open && e.editingExponent())
        caret();
    pieces.text = QRectF(start, 0, x - start, height());
    return x;
}

// The unit chip after the text, kept inside the field.
QRectF NumericFieldBox::placeUnit(QPainter* painter, const ui::TextBox& unit, qreal after) const {
    // The padding is whole at the sides but half above and below: text 20 high gives a chip of 28,
    // with the text 4 from its top.
    const qreal chipW = unit.size.width() + 2 * kNfUnitPad, chipH = unit.size.height() + kNfUnitPad;
    // The chip follows the text until it would cross the right padding, then stays at that edge
    // however long the text grows.
    const qreal chipX = std::min(after + kNfUnitGap, width() - kNfFieldPad - chipW);
    const QRectF chip(chipX, height() / 2.0 - chipH / 2, chipW, chipH);
    if (painter) {
        QPainterPath pill;
        pill.addRoundedRect(chip, kNfUnitRadius, kNfUnitRadius);
        painter->fillPath(pill, ui::themeOf(this).tokens->softFill);
        ui::paintText(*painter, unit, chip.topLeft() + QPointF(kNfUnitPad, kNfUnitPad / 2));
    }
    return chip;
}

void NumericFieldBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_field->openKeypad();
    // Other buttons are accepted as well, so no press on the box reaches the widget behind it.
    event->accept();
}

void NumericFieldBox::keyPressEvent(QKeyEvent* event) {
    if (m_field->handleKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void NumericFieldBox::focusInEvent(QFocusEvent* event) {
    // Focus only repaints, for the ring. It neither opens nor closes the keypad, so a field
    // reached with Tab takes typed digits while the keypad stays closed.
    update();
    QWidget::focusInEvent(event);
}

void NumericFieldBox::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace orva::features::quiz
