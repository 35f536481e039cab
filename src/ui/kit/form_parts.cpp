/*
 * Lays out and paints the parts a form is built from: a labelled text field with error and
 * caption, a box round any editor, an error banner, two bottom bars and a line edit that paints
 * its own hint. The field measures its parts, passes the sizes to one layout function and uses the
 * result for its height, its children and its painting. Field and box hold a Qt editor made
 * transparent and watch its focus through an event filter, because the border is painted by the
 * parent. New error texts are announced as well as shown.
 */
#include "ui/kit/form_parts.h"

#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>

#include <cmath>

namespace orva::ui {

namespace {
// The inset and the error gap are AppTextField's own constants, so changing them there moves the
// field and the box padding together.
constexpr qreal kFieldPad = AppTextField::inset, kFieldIcon = 20, kFieldIconGap = 12, kLabelGap = 8;
constexpr qreal kErrorGap = AppTextField::errorGap, kCaptionGap = 4, kBannerPad = 12;
constexpr qreal kBannerIcon = 20;

// Rectangles are computed as if left to right and flipped here across the width: in a width of
// 300, a box at 16 that is 20 wide moves to 300 - 36 = 264.
QRectF formMirrored(const QRectF& r, qreal width, Qt::LayoutDirection dir) {
    return dir == Qt::RightToLeft ? QRectF(width - r.right(), r.top(), r.width(), r.height()) : r;
}
} // namespace

// The error is looked at first and the focus second, so a focused field with an error keeps an
// error border.
BorderSide inputBorder(const AppTheme& theme, bool focused, bool hasError) {
    const InputLook& look = theme.controls.input;
    return hasError ? (focused ? look.focusedErrorBorder : look.errorBorder)
                    : (focused ? look.focusedBorder : look.enabledBorder);
}

void paintInputBox(QPainter& painter, const QRectF& box, const AppTheme& theme, bool focused,
                   bool hasError) {
    const BorderSide border = inputBorder(theme, focused, hasError);
    // The pen is centred on the outline, so the box shrinks by half the border to keep the whole
    // line inside: a border of 2 takes 1 from each side.
    const qreal inset = border.width / 2, radius = theme.controls.input.radius;
    painter.setPen(QPen(border.color, border.width));
    painter.setBrush(theme.controls.input.fill);
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
}

// Takes measured sizes and returns rectangles, touching no widget. Label, box, error and caption
// stack downwards with a gap before each; an error or caption of zero height stays unset and takes
// no gap. A label 16 high puts the box at 24.
TextFieldState layoutTextField(qreal width, qreal labelHeight, qreal editHeight, qreal suffixWidth,
                               qreal errorHeight, qreal captionHeight, bool focused, bool hasError,
                               Qt::LayoutDirection direction, const AppTheme& theme) {
    const InputLook& look = theme.controls.input;
    TextFieldState s;
    s.fill = look.fill;
    s.iconColor = look.iconColor;
    s.radius = look.radius;
    s.border = inputBorder(theme, focused, hasError);
    s.label = QRectF(0, 0, width, labelHeight);
    qreal y = labelHeight + kLabelGap;
    const qreal fieldH = editHeight + 2 * kFieldPad;
    s.field = QRectF(0, y, width, fieldH);
    // Laid out from the start edge, then mirrored for right to left.
    const qreal iconX = kFieldPad;
    // Room for the icon is kept even when the field has none, so the texts of fields placed under
    // each other line up.
    const qreal editX = iconX + kFieldIcon + kFieldIconGap;
    const qreal suffixX = width - kFieldPad - suffixWidth;
    // Without a suffix the text runs up to the inset; with one it stops a gap before it.
    const qreal editEnd = suffixWidth > 0 ? suffixX - kFieldIconGap : width - kFieldPad;
    s.prefixIcon = formMirrored(
        QRectF(iconX, y + (fieldH - kFieldIcon) / 2, kFieldIcon, kFieldIcon), width, direction);
    // Clamped at zero, because a wide suffix in a narrow field would otherwise give the editor a
    // negative width.
    s.edit = formMirrored(QRectF(editX, y + kFieldPad, std::max(0.0, editEnd - editX), editHeight),
                          width, direction);
    s.suffix = formMirrored(QRectF(suffixX, y, suffixWidth, fieldH), width, direction);
    y += fieldH;
    if (errorHeight > 0) {
        y += kErrorGap;
        // The same inset on both sides makes this rectangle its own mirror image, so it is not
        // flipped; the caption below spans the full width and needs no flip either.
        s.error = QRectF(kFieldPad, y, std::max(0.0, width - 2 * kFieldPad), errorHeight);
        y += errorHeight;
    }
    if (captionHeight > 0) {
        y += kCaptionGap;
        s.caption = QRectF(0, y, width, captionHeight);
        y += captionHeight;
    }
    s.height = y;
    return s;
}

AppTextField::AppTextField(TextFieldOptions options, QWidget* suffix, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_label(new KitText(this))
    , m_edit(new QLineEdit(this))
    , m_suffix(suffix)
    , m_error(new KitText(this)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The error can wrap to several lines, so the height depends on the width and a layout has to
    // ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_label->setText(m_options.label);
    m_label->setStyle([](const AppTheme& t) { return t.text.labelSmall.withWeight(700); });
    m_label->setRole(TextRole::hidden); // the field carries the label
    m_edit->setFrame(false);
    applyEditLook();
    m_edit->setPlaceholderText(m_options.hint);
    m_edit->setAccessibleName(m_options.label);
    m_edit->setEchoMode(m_options.obscure ? QLineEdit::Password : QLineEdit::Normal);
    m_edit->setEnabled(m_options.enabled);
    // Zero or less leaves QLineEdit's own limit in place.
    if (m_options.maxLength > 0)
        m_edit->setMaxLength(m_options.maxLength);
    // Sets the direction on the editor itself, so it no longer follows the interface and the text
    // stays at the left even in a right to left language.
    if (m_options.ltr) {
        m_edit->setLayoutDirection(Qt::LeftToRight);
        m_edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_edit->setProperty("autofillHints", m_options.autofillHints);
    m_edit->installEventFilter(this);
    // textEdited is sent only for the user's edits, so the setText below does not come back into
    // this handler. The formatter gets the previous value and the new text with the caret as a
    // collapsed selection, and onChanged sees the formatted result.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& edited) {
        QString text = edited;
        if (m_options.inputFormatter) {
            const qsizetype caret = m_edit->cursorPosition();
            const core::TextEditValue value =
                m_options.inputFormatter(m_lastValue, {edited, caret, caret});
            // setText clears the undo history and moves the caret, so the text is written back
            // only when the formatter changed it.
            if (value.text != edited) {
                m_edit->setText(value.text);
                // The length is extent minus base, negative for a backward selection: base 5 and
                // extent 3 give -2. A collapsed selection has length 0, so its caret is set
                // separately below.
                m_edit->setSelection(static_cast<int>(value.selectionBase),
                                     static_cast<int>(value.selectionExtent - value.selectionBase));
                if (value.selectionBase == value.selectionExtent)
                    m_edit->setCursorPosition(static_cast<int>(value.selectionExtent));
            }
            m_lastValue = value;
            text = value.text;
        }
        if (m_options.onChanged)
            m_options.onChanged(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_options.onSubmitted)
            m_options.onSubmitted(m_edit->text());
    });
    // The suffix may be null. Once it is given this parent, the field owns it.
    if (m_suffix)
        m_suffix->setParent(this);
    m_error->setStyle([](const AppTheme& t) { return t.text.bodySmall.withColor(t.colors.error); });
    // stateAt measures with the same limit of three lines; change both together, or the height
    // reserved will not match the text shown.
    m_error->setMaxLines(3);
    m_error->hide();
    // The caption widget exists only when a caption was given at construction. setCaption changes
    // an existing one and otherwise just stores the text.
    if (!m_options.caption.isEmpty()) {
        m_caption = new KitText(
            LiveText::literal(m_options.caption),
            [](const AppTheme& t) { return t.text.labelSmall.withColor(t.tokens->textTertiary); },
            this);
    }
    if (m_options.autofocus)
        m_edit->setFocus(Qt::OtherFocusReason);
}

void applyInputEditLook(QLineEdit* edit, const AppTheme& theme) {
    edit->setFont(theme.text.bodyLarge.toFont());
    // Works on a copy of the editor's palette, so roles not named here keep their colours. The
    // transparent base lets the fill painted by the surrounding widget show through.
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, theme.colors.text);
    pal.setColor(QPalette::PlaceholderText, theme.tokens->textMuted);
    edit->setPalette(pal);
}

void AppTextField::applyEditLook() {
    applyInputEditLook(m_edit, themeOf(this));
}

// The label is kept in the options, the visible text and the editor's accessible name, and all
// three have to change together. The layout follows, as the new text may need another height.
void AppTextField::setLabel(const QString& label) {
    m_options.label = label;
    m_label->setText(label);
    m_edit->setAccessibleName(label);
    relayout();
}

void AppTextField::setHint(const QString& hint) {
    m_options.hint = hint;
    m_edit->setPlaceholderText(hint);
}

void AppTextField::setCaption(const QString& caption) {
    m_options.caption = caption;
    if (m_caption) {
        m_caption->setText(LiveText::literal(caption));
        relayout();
    }
}

// Kept apart from the validator's message and shown in preference to it. validate() does not clear
// it, so it stays until this is called with an empty text.
void AppTextField::setFieldError(const QString& error) {
    m_fieldError = error;
    relayout();
}

// The answer covers the validator alone: a message set through setFieldError does not make it
// false, and a field without a validator passes.
bool AppTextField::validate() {
    m_validatorError.clear();
    if (m_options.validator) {
        if (auto e = m_options.validator(m_edit->text()))
            m_validatorError = *e;
    }
    relayout();
    return m_validatorError.isEmpty();
}

// Measures the parts for a width that need not be the current one, which lets heightForWidth ask
// about sizes the field has not been given.
TextFieldState AppTextField::stateAt(qreal width) const {
    const QString shownError = m_fieldError.isEmpty() ? m_validatorError : m_fieldError;
    const qreal labelH = m_label->heightForWidth(static_cast<int>(width));
    // At least as tall as the icon: a font 16 high still gives a row of 20.
    const qreal editH = std::max<qreal>(QFontMetricsF(m_edit->font()).height(), kFieldIcon);
    const qreal suffixW = m_suffix ? m_suffix->sizeHint().width() : 0;
    qreal errorH = 0;
    if (!shownError.isEmpty()) {
        // A temporary text does the measuring, so that this const method leaves the visible error
        // widget alone.
        KitText probe;
        probe.setStyle(m_error->style());
        probe.setMaxLines(3);
        probe.setText(shownError);
        errorH = probe.heightForWidth(static_cast<int>(std::max(1.0, width - 2 * kFieldPad)));
    }
    // The error takes the caption's place while it shows.
    const qreal captionH =
        m_caption && shownError.isEmpty() ? m_caption->heightForWidth(static_cast<int>(width)) : 0;
    return layoutTextField(width, labelH, editH, suffixW, errorH, captionH, m_edit->hasFocus(),
                           !shownError.isEmpty(), layoutDirection(), themeOf(this));
}

TextFieldState AppTextField::state() const {
    return stateAt(width());
}

// Rounded up, so that a fraction of a pixel is not cut from the lowest part.
int AppTextField::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(stateAt(width).height));
}

QSize AppTextField::sizeHint() const {
    return {280, heightForWidth(280)};
}

void AppTextField::relayout() {
    const QString shownError = m_fieldError.isEmpty() ? m_validatorError : m_fieldError;
    // The error is read with the field, and said once when it appears or changes.
    if (shownError != m_edit->accessibleDescription()) {
        // The accessible description doubles as the record of the last error handled, so further
        // layouts, on a resize for example, do not announce it again. A field that is not visible
        // stores the error without speaking.
        m_edit->setAccessibleDescription(shownError);
        if (!shownError.isEmpty() && isVisible())
            announce(this, shownError, layoutDirection());
    }
    m_error->setText(shownError);
    m_error->setVisible(!shownError.isEmpty());
    const TextFieldState s = state();
    m_label->setGeometry(s.label.toAlignedRect());
    m_edit->setGeometry(s.edit.toAlignedRect());
    if (m_suffix)
        m_suffix->setGeometry(s.suffix.toAlignedRect());
    if (s.error)
        m_error->setGeometry(s.error->toAlignedRect());
    if (m_caption) {
        // The layout leaves the caption unset while an error shows, which hides it here and brings
        // it back once the error is gone.
        m_caption->setVisible(s.caption.has_value());
        if (s.caption)
            m_caption->setGeometry(s.caption->toAlignedRect());
    }
    // An error that comes or goes changes the height, so the parent's layout has to ask for it
    // again.
    updateGeometry();
    update();
}

void AppTextField::resizeEvent(QResizeEvent*) {
    relayout();
}

void AppTextField::changeEvent(QEvent* event) {
    // The font is renewed before the relayout below, which measures the editor with it.
    if (event->type() == QEvent::StyleChange)
        applyEditLook();
    // A message of the checks is re-read in the new language.
    if (event->type() == QEvent::LanguageChange && !m_validatorError.isEmpty())
        validate();
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange)
        relayout();
    QWidget::changeEvent(event);
}

// The focus belongs to the inner editor while the border is painted by this widget, so the field
// listens in and lets the event pass on.
bool AppTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update(); // the border follows the focus
    return QWidget::eventFilter(watched, event);
}

// Paints only the box and the icon, as the rest are child widgets. Focus and error are read afresh
// through state(), so an update() is enough after the focus changes.
void AppTextField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextFieldState s = state();
    const qreal inset = s.border.width / 2;
    const QRectF box = s.field.adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(s.border.color, s.border.width));
    p.setBrush(s.fill);
    p.drawRoundedRect(box, s.radius, s.radius);
    if (!m_options.prefixIcon.ligature.isEmpty())
        paintMaterialIcon(p, s.prefixIcon, m_options.prefixIcon, s.iconColor, kFieldIcon);
}

// Takes over any editor widget as its child. The casts only remove the frame that known kinds of
// editor would draw inside the box; another kind is used as it is.
InputBox::InputBox(QWidget* editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor) {
    m_editor->setParent(this);
    if (auto* frame = qobject_cast<QFrame*>(m_editor))
        frame->setFrameShape(QFrame::NoFrame);
    if (auto* line = qobject_cast<QLineEdit*>(m_editor))
        line->setFrame(false);
    if (auto* text = qobject_cast<QPlainTextEdit*>(m_editor)) {
        // The box's padding is the only margin.
        text->document()->setDocumentMargin(0);
        text->viewport()->setAutoFillBackground(false);
    }
    // Tab and clicks on the box go to the editor.
    setFocusProxy(m_editor);
    m_editor->installEventFilter(this);
    // Copied once, so the box stretches as the editor would; a policy set on the editor later is
    // not followed.
    setSizePolicy(m_editor->sizePolicy());
    applyEditorLook();
}

// The padding above and below is three quarters of that at the sides: an inset of 16 would give
// 12.
QMargins InputBox::padding() {
    const int side = qRound(kFieldPad), top = qRound(kFieldPad * 3 / 4);
    return {side, top, side, top};
}

QSize InputBox::sizeHint() const {
    const QMargins m = padding();
    return m_editor->sizeHint().grownBy(m);
}

// A minimum size set on the editor counts as well as its hint, otherwise the box could shrink
// until the editor no longer fits inside the padding.
QSize InputBox::minimumSizeHint() const {
    const QMargins m = padding();
    return m_editor->minimumSizeHint().expandedTo(m_editor->minimumSize()).grownBy(m);
}

void InputBox::applyEditorLook() {
    const AppTheme& t = themeOf(this);
    m_editor->setFont(t.text.bodyLarge.toFont());
    QPalette pal = m_editor->palette();
    // Editors differ in the role they fill their background with, so all three are cleared to let
    // the box's fill through.
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        pal.setColor(role, Qt::transparent);
    pal.setColor(QPalette::Text, t.colors.text);
    pal.setColor(QPalette::WindowText, t.colors.text);
    pal.setColor(QPalette::ButtonText, t.colors.text);
    pal.setColor(QPalette::PlaceholderText, t.tokens->textMuted);
    m_editor->setPalette(pal);
}

void InputBox::resizeEvent(QResizeEvent*) {
    m_editor->setGeometry(rect().marginsRemoved(padding()));
}

void InputBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        applyEditorLook();
    QWidget::changeEvent(event);
}

// The box has no layout of its own, so a LayoutRequest from the editor, sent when its size needs
// change, is passed up by hand through updateGeometry.
bool InputBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
            event->type() == QEvent::EnabledChange)
            update(); // the outline follows the focus
        else if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

void InputBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintInputBox(p, QRectF(rect()), themeOf(this), m_editor->hasFocus());
}

FormErrorBanner::FormErrorBanner(const QString& message, QWidget* parent)
    : QWidget(parent)
    , m_message(message) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(message);
}

// An unchanged message returns early and is not spoken twice. A hidden banner stays quiet here,
// because showEvent speaks when it appears.
void FormErrorBanner::setMessage(const QString& message) {
    if (message == m_message)
        return;
    m_message = message;
    setAccessibleName(message);
    updateGeometry();
    update();
    if (isVisible())
        announce(this, message, layoutDirection());
}

void FormErrorBanner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    announce(this, m_message, layoutDirection());
}

// Height and painting both wrap the text through this method, so they agree on the lines. A banner
// 320 wide leaves 320 - 24 - 20 - 8 = 268 for the text.
TextBox FormErrorBanner::textAt(qreal width) const {
    TextRequest r;
    r.text = m_message;
    r.style = themeOf(this).text.bodySmall.withColor(themeOf(this).colors.error);
    r.maxWidth = std::max(1.0, width - 2 * kBannerPad - kBannerIcon - 8);
    r.direction = layoutDirection();
    return layoutText(r);
}

// The icon sets the lower limit: a text less than 20 high still gives 20 + 24 = 44.
int FormErrorBanner::heightForWidth(int width) const {
    return static_cast<int>(
        std::ceil(std::max(kBannerIcon, textAt(width).size.height()) + 2 * kBannerPad));
}

QSize FormErrorBanner::sizeHint() const {
    return {320, heightForWidth(320)};
}

void FormErrorBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red = themeOf(this).colors.error;
    // Fill and outline are both tints of the theme's error colour, so they follow a change of
    // theme without values of their own.
    QColor fill = red, line = red;
    fill.setAlphaF(0.10);
    line.setAlphaF(0.28);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const qreal w = width();
    const QRectF icon = formMirrored(QRectF(kBannerPad, kBannerPad, kBannerIcon, kBannerIcon), w,
                                     layoutDirection());
    paintMaterialIcon(p, icon, {QStringLiteral("error")}, red, kBannerIcon);
    const TextBox text = textAt(w);
    // Mirrored with the measured width of the text: a text 100 wide in a banner of 320 starts at
    // 40 left to right and at 180 right to left.
    const QRectF textRect = formMirrored(
        QRectF(kBannerPad + kBannerIcon + 8, kBannerPad, text.size.width(), text.size.height()), w,
        layoutDirection());
    paintText(p, text, textRect.topLeft());
}

// The button is made without a parent; adding it to the layout makes this widget its owner.
StickyCta::StickyCta(const QString& label, std::function<void()> onPressed,
                     std::optional<MaterialIcon> icon, QWidget* parent)
    : QWidget(parent)
    , m_button(new PrimaryButton(label, std::move(onPressed), std::move(icon))) {
    m_button->setFixedHeight(56);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_button);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyInsets();
}

// The safe area is added to the bar's own margins, not used in their place: a bottom inset of 34
// gives 46.
void StickyCta::applyInsets() {
    const QMargins safe = safeAreaInsets(this);
    layout()->setContentsMargins(16 + safe.left(), 8, 16 + safe.right(), 12 + safe.bottom());
}

// The constructor read the insets for the parent of that moment, so a move to another parent reads
// them again, as does a change of the safe area itself.
bool StickyCta::event(QEvent* event) {
    if (event->type() == safeAreaChanged() || event->type() == QEvent::ParentChange)
        applyInsets();
    return QWidget::event(event);
}

BottomActionBar::BottomActionBar(QWidget* child, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(child, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyInsets();
}

// Kept in step with the safe area in the same way as StickyCta, with 12 instead of 8 above the
// child.
void BottomActionBar::applyInsets() {
    const QMargins safe = safeAreaInsets(this);
    layout()->setContentsMargins(16 + safe.left(), 12, 16 + safe.right(), 12 + safe.bottom());
}

bool BottomActionBar::event(QEvent* event) {
    if (event->type() == safeAreaChanged() || event->type() == QEvent::ParentChange)
        applyInsets();
    return QWidget::event(event);
}

void BottomActionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& t = themeOf(this);
    // Half a pixel inwards keeps the line of width 1 sharp and inside the widget at the top and
    // sides. The bottom is not moved in, because the path runs past it.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    const qreal r = 24;
    QPainterPath path;
    // The path starts and ends a pixel below the bar and is left open, so the sides and the
    // rounded top get a line and the bottom gets none. Filling closes it implicitly.
    path.moveTo(box.left(), box.bottom() + 1);
    path.lineTo(box.left(), box.top() + r);
    // Angles count counter-clockwise from the right: starting at 180, the left side, a sweep of
    // -90 ends at the top, where the next line begins.
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(box.right() - r, box.top());
    path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(box.right(), box.bottom() + 1);
    p.setPen(QPen(t.controls.divider.color, 1));
    p.setBrush(t.scheme.surface);
    p.drawPath(path);
}

NamingHintEdit::NamingHintEdit(QWidget* parent)
    : QLineEdit(parent) {}

// The hint is also the accessible name, so the field still has a name once typing has hidden the
// hint.
void NamingHintEdit::setNamingHint(const QString& hint) {
    m_hint = hint;
    setAccessibleName(hint);
    update();
}

void NamingHintEdit::paintEvent(QPaintEvent* event) {
    // The base class paints the edit first, and the hint then goes over the empty text area.
    QLineEdit::paintEvent(event);
    // When Qt would show a placeholder: while the text is empty.
    if (m_hint.isEmpty() || !text().isEmpty())
        return;
    // Qt's own margins round the text inside the contents.
    constexpr int sideMargin = 2;
    constexpr int lineMargin = 1;
    QStyleOptionFrame option;
    initStyleOption(&option);
    // Starts from the style's content rectangle and takes off any text margins, so that the hint
    // sits where typed text will appear.
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                           .marginsRemoved(textMargins())
                           .adjusted(sideMargin, lineMargin, -sideMargin, -lineMargin);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Turns the alignment into a real side for the current direction: a plain left alignment
    // becomes right in a right to left layout.
    const Qt::Alignment align =
        QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
    // A hint too long for the area ends in an ellipsis instead of being cut in the middle of a
    // letter.
    painter.drawText(area, int(align | Qt::AlignVCenter),
                     fontMetrics().elidedText(m_hint, Qt::ElideRight, area.width()));
}

} // namespace orva::ui
