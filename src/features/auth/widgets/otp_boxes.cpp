/*
 * Shows the text of one line edit as a row of boxes. Each change of that text, typed or set by
 * code, passes through onEdited, which filters it, puts the caret at the end and reports it if it
 * differs from the last accepted text in m_last. The looks, focus and enabled state are gathered
 * by state(), and layoutOtpBoxes turns them into geometry and colours. Painting and the placing of
 * the edit both use that result, so the edit lies over the boxes.
 */
#include "features/auth/widgets/otp_boxes.h"

#include "core/format/input_formatters.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/text_layout.h"
#include "ui/text/text_style.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace orva::features::auth {

namespace {
constexpr int kOtpLength = 6;
constexpr qreal kOtpGap = ui::AppSpacing::sm, kOtpHeight = 56, kOtpUnbounded = 312;
constexpr qreal kOtpRingRadius = ui::AppRadius::otpRing;
} // namespace

OtpBoxesState layoutOtpBoxes(qreal width, const OtpBoxesInput& input, const ui::AppTheme& theme) {
    OtpBoxesState s;
    const qreal w = width < 0 ? kOtpUnbounded : width;
    // At width 312 a box is (312 - 40) / 6, about 45.3. Width 200 would give 26.7 and is raised to
    // 36, for a row of 256; width 500 would give 76.7 and is cut to 52, for a row of 352.
    s.boxSize = std::clamp((w - 40) / kOtpLength, 36.0, 52.0);
    const qreal rowWidth = s.boxSize * kOtpLength + 40;
    // The row is centred in spare width: 500 leaves 74 on the left. When the width is smaller than
    // the row, the row starts at 0 and not at a negative position.
    s.row = QRectF((std::max(w, rowWidth) - rowWidth) / 2, 0, rowWidth, kOtpHeight);
    s.ink = theme.scheme.onSurface;
    // The active box is the one the next digit goes to: after three digits it is index 3. A full
    // code keeps the last box active, and -1 matches no box.
    const int active = (input.enabled && input.focused)
                           ? std::min<int>(static_cast<int>(input.text.size()), kOtpLength - 1)
                           : -1;
    const ui::AppTokens& tokens = *theme.tokens;
    for (int i = 0; i < kOtpLength; ++i) {
        OtpBoxState& box = s.boxes[i];
        // Always left to right, also in an Arabic interface.
        box.rect = QRectF(s.row.left() + i * (s.boxSize + kOtpGap), (kOtpHeight - s.boxSize) / 2,
                          s.boxSize, s.boxSize);
        box.digit = i < input.text.size() ? input.text.mid(i, 1) : QString();
        // The order sets the priority: error hides success, and both hide the active box and the
        // disabled fill.
        if (input.errorLook) {
            box.fill = tokens.dangerWash;
            box.border = ui::dangerRed();
            box.borderWidth = 1.6;
        } else if (input.successLook) {
            box.fill = tokens.successWash;
            box.border = tokens.success;
            box.borderWidth = 1.6;
        } else if (i == active) {
            box.fill = theme.scheme.surface;
            box.border = theme.scheme.primary;
            box.borderWidth = 1.6;
        } else {
            box.fill = input.enabled ? theme.scheme.surface : tokens.softFill;
            box.border = theme.colors.line;
            box.borderWidth = 1;
        }
    }
    return s;
}

void paintOtpBoxes(QPainter& p, const OtpBoxesState& s, const ui::AppTheme& theme) {
    p.setRenderHint(QPainter::Antialiasing);
    ui::TextStyle style = ui::AppTypography::tabular(theme.text.headlineMedium);
    style.weight = 700;
    style.lineHeight = 1.2;
    style.color = s.ink;
    for (const OtpBoxState& box : s.boxes) {
        // A pen draws half its width on each side of the outline, so the inset keeps borders of 1
        // and 1.6 inside the same square and boxes do not seem to grow when active.
        const qreal half = box.borderWidth / 2;
        p.setPen(QPen(box.border, box.borderWidth));
        p.setBrush(box.fill);
        p.drawRoundedRect(box.rect.adjusted(half, half, -half, -half), ui::AppRadius::md,
                          ui::AppRadius::md);
        if (box.digit.isEmpty())
            continue;
        ui::TextRequest r;
        r.text = box.digit;
        r.style = style;
        const auto text = ui::layoutText(r);
        ui::paintText(p, text,
                      box.rect.center() - QPointF(text.size.width(), text.size.height()) / 2);
    }
}

OtpBoxes::OtpBoxes(ui::LiveText semanticsLabel, std::function<void(const QString&)> onChanged,
                   QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_onChanged(std::move(onChanged)) {
    // The child edit inherits this direction, so its text runs the same way as the boxes.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(kOtpHeight));
    m_edit->setFrame(false);
    // Named, with no hint: the edit shows nothing, and a reader would give a hint as the
    // description, repeating the name.
    ui::onLanguageChange(m_edit, [edit = m_edit, label = std::move(semanticsLabel)] {
        edit->setAccessibleName(label.resolve());
    });
    m_edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    m_edit->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The boxes show the code; the edit itself draws nothing.
    m_edit->setStyleSheet(QStringLiteral(
        "QLineEdit { background: transparent; color: transparent; border: none; padding: 0; "
        "selection-background-color: transparent; selection-color: transparent; }"));
    // The active box depends on the edit's focus, and the filter is how this widget learns that it
    // changed.
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &OtpBoxes::onEdited);
    connect(m_edit, &QLineEdit::cursorPositionChanged, this, [this] { keepCaretAtEnd(); });
    m_edit->setFocus();
}

QString OtpBoxes::code() const {
    return m_edit->text();
}

void OtpBoxes::setCode(const QString& code) {
    // Goes through textChanged like typing, so the code is filtered and a new one reaches the
    // callback.
    m_edit->setText(code);
}

void OtpBoxes::setLooks(bool errorLook, bool successLook) {
    m_errorLook = errorLook;
    m_successLook = successLook;
    update();
}

void OtpBoxes::setInputEnabled(bool enabled) {
    // The enabled state lives in the edit alone; state() reads it from there.
    m_edit->setEnabled(enabled);
    update();
}

void OtpBoxes::onEdited(const QString& text) {
    // The earlier value is given with its caret at the end, where this class keeps it.
    const core::TextEditValue next = core::AsciiDigitsFormatter::formatEditUpdate(
        {m_last, m_last.size(), m_last.size()},
        {text, m_edit->cursorPosition(), m_edit->cursorPosition()});
    if (next.text != text) {
        // Writing the filtered text back would emit textChanged and enter this method again. The
        // blocker also silences the cursor signal, so the caret is set by hand below.
        const QSignalBlocker block(m_edit);
        m_edit->setText(next.text);
    }
    m_edit->setCursorPosition(static_cast<int>(next.text.size()));
    update();
    // When filtering brings the text back to the last accepted one, the callback does not run.
    if (next.text == m_last)
        return;
    // Stored before the callback, so that a setCode made from inside it is compared with the new
    // code.
    m_last = next.text;
    if (m_onChanged)
        m_onChanged(m_last);
}

void OtpBoxes::keepCaretAtEnd() {
    // Moving the caret would drop the selection, and select-all could then not be used to copy or
    // replace the code.
    if (m_edit->hasSelectedText())
        return;
    const int end = static_cast<int>(m_edit->text().size());
    // Setting the position emits the signal that leads here again; the comparison ends that loop.
    if (m_edit->cursorPosition() != end)
        m_edit->setCursorPosition(end);
}

OtpBoxesState OtpBoxes::state() const {
    return layoutOtpBoxes(
        width(),
        {m_edit->text(), m_edit->isEnabled(), m_edit->hasFocus(), m_errorLook, m_successLook},
        ui::themeOf(this));
}

QSize OtpBoxes::sizeHint() const {
    return {static_cast<int>(kOtpUnbounded), static_cast<int>(kOtpHeight)};
}

void OtpBoxes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ui::AppTheme& theme = ui::themeOf(this);
    const OtpBoxesState s = state();
    paintOtpBoxes(p, s, theme);
    // The active box alone says little under an error or success look: the keyboard's ring
    // goes round the row.
    if (ui::hasKeyboardFocus(m_edit))
        ui::paintFocusRing(p, s.row, kOtpRingRadius, theme.controls.focusRing);
}

void OtpBoxes::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The edit covers the whole row, so a click on any box reaches it. Its rectangle is rounded
    // outwards to whole pixels.
    m_edit->setGeometry(state().row.toAlignedRect());
}

// Focus events are only watched: the base result is returned, so the edit still handles them
// itself.
bool OtpBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

} // namespace orva::features::auth
