/*
 * Wraps a borderless line edit in a painted pill and keeps three things in step with it: the clear
 * button, the geometry and the focus outline. Edits reach syncClear() through the field's signals,
 * and it calls place() again when the button appears or goes, because that changes the room left
 * for text. The field's focus changes come in through an event filter and only trigger a repaint.
 * Searching and emptying the field are left to the callbacks in the options.
 */
#include "ui/kit/search_pill.h"

#include "ui/kit/form_parts.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/navigation/page_navigator.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace orva::ui {

namespace {
constexpr int kPillMagnifier = 22;
} // namespace

SearchPill::SearchPill(SearchPillOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_edit(new QLineEdit(this))
    , m_clear(new IconButton(MaterialIcon{QStringLiteral("close")}, 20, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setProperty("inputAction", QStringLiteral("search"));
    setFocusProxy(m_edit);
    m_clear->setLabel(LiveText("common.clear"));
    m_clear->hide();
    // textEdited fires for user edits only, so text put in by setText() never reaches onChanged.
    // The button is synced first, so the callback finds it already matching the text.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        syncClear();
        if (m_options.onChanged)
            m_options.onChanged(text);
    });
    connect(m_edit, &QLineEdit::textChanged, this, [this] { syncClear(); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_options.onSubmitted)
            m_options.onSubmitted(m_edit->text());
    });
    // A click does not empty the field by itself: the button stays until onClear, or something
    // else, removes the text.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_options.onClear)
            m_options.onClear();
    });
    onLanguageChange(this, [this] {
        const QString hint = m_options.hint.resolve();
        m_edit->setPlaceholderText(hint);
        m_edit->setAccessibleName(hint);
        m_edit->setAccessibleDescription(m_options.description.resolve());
    });
    m_edit->installEventFilter(this);
    if (!AppMotion::reducedOf())
        setHeroTag(this, QStringLiteral("search"));
    applyLook();
}

void SearchPill::setText(const QString& text) {
    m_edit->setText(text);
    m_edit->setCursorPosition(static_cast<int>(text.size()));
    syncClear();
}

// Wider than a phone's title room: the app bar gives it the room between its sides.
QSize SearchPill::sizeHint() const {
    return {600, height};
}

// Uses isVisibleTo() because isVisible() is false for as long as the page itself is hidden. One
// edit can arrive here through both signals; the comparison keeps the second from laying out
// again.
void SearchPill::syncClear() {
    const bool show = !m_edit->text().isEmpty();
    if (m_clear->isVisibleTo(this) != show) {
        m_clear->setVisible(show);
        place();
    }
}

void SearchPill::applyLook() {
    applyInputEditLook(m_edit, themeOf(this));
}

void SearchPill::place() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int h = height;
    const int start = AppSpacing::md + kPillMagnifier + AppSpacing::sm;
    const int end = m_clear->isVisibleTo(this) ? IconButton::target : AppSpacing::lg;
    // On a pill narrower than both insets the field shrinks to zero width instead of going
    // negative.
    const int w = std::max(0, width() - start - end);
    const int editH = m_edit->sizeHint().height();
    const int editTop = (h - editH) / 2;
    m_edit->setGeometry(rtl ? end : start, editTop, w, editH);
    m_clear->setGeometry(rtl ? 0 : width() - IconButton::target, (h - IconButton::target) / 2,
                         IconButton::target, IconButton::target);
}

void SearchPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& t = themeOf(this);
    // Inset by half a pixel so that the outline has room inside the widget: at the 48 px height
    // the box is 47 high and its ends have a radius of 23.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_edit->hasFocus() ? QPen(t.tokens->brandInk, 1.5) : Qt::NoPen);
    p.setBrush(t.tokens->softFill);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal x = rtl ? width() - AppSpacing::md - kPillMagnifier : AppSpacing::md;
    paintMaterialIcon(p, QRectF(x, (height - kPillMagnifier) / 2.0, kPillMagnifier, kPillMagnifier),
                      MaterialIcon{QStringLiteral("search")}, t.tokens->textMuted, kPillMagnifier);
}

void SearchPill::resizeEvent(QResizeEvent*) {
    place();
}

void SearchPill::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    place();
    // Runs on every show, so coming back to a hidden page puts the caret in the field again.
    m_edit->setFocus(Qt::OtherFocusReason);
}

bool SearchPill::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
        applyLook();
        update();
        break;
    case QEvent::LayoutDirectionChange:
        place();
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool SearchPill::eventFilter(QObject* watched, QEvent* event) {
    // The outline follows the field's focus.
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

} // namespace orva::ui
