/*
 * Builds a rounded card of rows parted by hairlines, together with the texts, values and number
 * squares the rows hold. ListCard stacks the rows in a SoftCard without insets; a ListCardRow lays
 * out its parts and draws ripple, chevron and focus ring itself, over the whole row. Mouse,
 * keyboard and accessibility activation all end in tap(), which runs the row's action. A row
 * without an action takes no press or focus and has no chevron. Colours are looked up from the
 * theme when painting, except in ThemedContentText, which rebuilds its inner view when style or
 * reading direction changes.
 */
#include "ui/cards/list_card.h"

#include "core/feedback/haptics.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/focus_ring.h"
#include "ui/mathtext/content_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/ink_ripple.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace orva::ui {

namespace {

// Asks for the wrapped height where the widget can give one for a width; otherwise its size hint
// has to do.
int listCardHeightAt(const QWidget* w, int width) {
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

TextStyle listRowTitleStyle(const AppTheme& t) {
    TextStyle s = t.text.titleMedium.withSize(15).withWeight(700);
    s.lineHeight = 1.4;
    return s;
}

TextStyle listRowMetaStyle(const AppTheme& t) {
    return t.text.bodySmall.withColor(t.tokens->textTertiary);
}

// A hairline from the rows' text column to the card's end edge.
class ListRowDivider : public QWidget {
public:
    explicit ListRowDivider(QWidget* parent = nullptr)
        : QWidget(parent) {
        setFixedHeight(1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // In a right-to-left row the text column starts from the right, so the gap moves there: with
    // an indent of 60 and a width of 300 the line covers 60 to 300, or 0 to 240 mirrored. A
    // divider narrower than the indent gets an empty line rather than a negative width.
    QRect line() const {
        const int indent = ListCardRow::dividerIndent;
        const int w = std::max(0, width() - indent);
        return layoutDirection() == Qt::RightToLeft ? QRect(0, 0, w, 1) : QRect(indent, 0, w, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(line(), themeOf(this).tokens->hairline);
    }
};

} // namespace

// --- ThemedContentText ----------------------------------------------------------------------

ThemedContentText::ThemedContentText(QString text, StyleOf style, int maxLines,
                                     Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_style(std::move(style))
    , m_maxLines(maxLines)
    , m_alignment(alignment) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // This widget has no layout of its own, so the policy flag is what makes a parent layout ask
    // for heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    build();
}

// Replaces the inner view as a whole, because theme, style, alignment and heading are given to it
// at construction. Call it again whenever one of them changes.
void ThemedContentText::build() {
    delete m_view;
    const AppTheme& theme = themeOf(this);
    // An alignment without a horizontal part follows the reading direction, which is why a
    // direction change has to rebuild the view.
    const Qt::Alignment align = (m_alignment & Qt::AlignHorizontal_Mask)
                                    ? m_alignment
                                    : readingAlignment(layoutDirection());
    m_view = new ContentText(theme, m_text, {m_style(theme), m_maxLines, align, m_heading}, this);
    // No layout places the view, so it gets its rectangle here and in resizeEvent. A child added
    // to a widget already on screen stays hidden until shown, and updateGeometry makes the parent
    // layout ask for the new height.
    m_view->setGeometry(rect());
    m_view->show();
    updateGeometry();
}

void ThemedContentText::setHeading(bool heading) {
    if (heading == m_heading)
        return;
    m_heading = heading;
    build();
}

int ThemedContentText::heightForWidth(int width) const {
    return listCardHeightAt(m_view, width);
}

QSize ThemedContentText::sizeHint() const {
    return m_view->sizeHint();
}

QSize ThemedContentText::minimumSizeHint() const {
    // Zero width lets the text be squeezed and wrap, while the height is what the current width
    // needs. The lower bound of 1 covers a widget that has no width yet.
    return {0, listCardHeightAt(m_view, std::max(1, width()))};
}

void ThemedContentText::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Without a view there is nothing to refresh; build() reads theme and direction itself when it
    // first runs.
    if (m_view &&
        (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange))
        build();
}

void ThemedContentText::resizeEvent(QResizeEvent*) {
    m_view->setGeometry(rect());
}

// --- ListCardValue ----------------------------------------------------------------------------

ListCardValue::ListCardValue(bool muted, LiveText text, ColorOf color, QWidget* parent)
    : KitText(
          std::move(text),
          [muted, color](const AppTheme& t) {
              if (muted)
                  return t.text.bodySmall.withSize(12.5).withWeight(600).withColor(
                      t.tokens->textTertiary);
              // Tabular figures share one width, so numbers line up from row to row. Without a
              // colour function the value takes the surface's text colour.
              TextStyle s =
                  AppTypography::tabular(t.text.bodyMedium.withSize(14).withWeight(800).withColor(
                      color ? color(t) : t.scheme.onSurface));
              return s;
          },
          parent)
    , m_muted(muted) {
    setMaxLines(1);
    // Figures and "%" keep their order in a right-to-left row.
    if (!muted)
        setTextDirection(Qt::LeftToRight);
    // Fixed to its own width, the value is not squeezed; the title column beside it gives way
    // instead.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

// --- UnitNumberSquare -------------------------------------------------------------------------

UnitNumberSquare::UnitNumberSquare(qint64 number, bool open, QWidget* parent)
    : QWidget(parent)
    , m_number(number)
    , m_open(open) {
    setFixedSize(side, side);
    // Lets a press on the square reach the row behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor UnitNumberSquare::fill() const {
    const AppTokens& t = *themeOf(this).tokens;
    return m_open ? t.brandSoft : t.softFill;
}

QColor UnitNumberSquare::ink() const {
    const AppTokens& t = *themeOf(this).tokens;
    return m_open ? t.brandInk : t.textTertiary;
}

void UnitNumberSquare::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    const AppTheme& theme = themeOf(this);
    TextRequest r;
    r.text = QString::number(m_number);
    r.style = AppTypography::tabular(theme.text.titleMedium.withWeight(800).withColor(ink()));
    r.direction = Qt::LeftToRight;
    r.maxLines = 1;
    // The number is measured first and then centred by its box: a box 18 wide in a square of 40
    // would start at x = 11. Left-to-right keeps the digits in order whatever the row's direction.
    const TextBox box = layoutText(r);
    paintText(p, box,
              QPointF((width() - box.size.width()) / 2, (height() - box.size.height()) / 2));
}

// --- ListCardRow ------------------------------------------------------------------------------

ListCardRow::ListCardRow(ListCardRowInput in, QWidget* parent)
    : QWidget(parent)
    , m_onTap(std::move(in.onTap))
    , m_label(std::move(in.semanticLabel)) {
    setMinimumHeight(minHeight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpacing::lg, AppSpacing::md, AppSpacing::lg, AppSpacing::md);
    row->setSpacing(AppSpacing::md);

    // The slot is added even without a leading widget, so titles start at the same x in rows with
    // and without one.
    auto* slot = new QWidget;
    slot->setFixedSize(leadingSlot, leadingSlot);
    if (in.leading) {
        m_leading = in.leading;
        auto* centre = new QVBoxLayout(slot);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(m_leading, 0, Qt::AlignCenter);
    }
    row->addWidget(slot, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    if (in.mathTitle) {
        m_title = new ThemedContentText(in.title.resolve(), listRowTitleStyle);
    } else {
        auto* title = new KitText(in.title, listRowTitleStyle);
        m_title = title;
    }
    column->addWidget(m_title);
    // Created even when there is no meta text, so that setMeta can fill or hide it later without
    // touching the layout.
    m_meta = new KitText(LiveText(), listRowMetaStyle);
    m_meta->setMaxLines(2);
    column->addWidget(m_meta);
    setMeta(std::move(in.meta));
    if (in.progress)
        column->addWidget(in.progress);
    row->addLayout(column, 1);

    if (in.value) {
        m_value = in.value;
        row->addWidget(m_value, 0, Qt::AlignVCenter);
    }
    // Made for rows without an action too, since paintEvent and rippleVisible read it
    // unconditionally.
    m_ink = new InkRipple(this);
    if (m_onTap) {
        // This widget stays blank and just reserves 24 x 24 in the layout; paintEvent draws the
        // icon into its geometry, facing the reading direction of that moment.
        auto* chevron = new QWidget;
        chevron->setFixedSize(24, 24);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        chevron->setObjectName(QStringLiteral("list-card-chevron"));
        m_chevron = chevron;
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // Goes through tap(), so activation from outside the mouse and key handlers gives the same
        // haptic and runs the same action.
        makeTappable(this, {[this] { tap(); }});
    } else {
        makeTappable(this, {});
    }
    applyLabel();
}

void ListCardRow::setMeta(std::optional<LiveText> meta) {
    // An empty meta line leaves no gap.
    const bool shown = meta && !meta->resolve().isEmpty();
    m_meta->setText(shown ? *meta : LiveText());
    m_meta->setVisible(shown);
}

void ListCardRow::setSemanticLabel(LiveText label) {
    m_label = std::move(label);
    applyLabel();
}

void ListCardRow::applyLabel() {
    // The accessible name is a plain string resolved now, so a language change has to call this
    // again; event() does so.
    setAccessibleName(m_label.resolve());
}

bool ListCardRow::rippleVisible() const {
    return m_ink->radiusIn(QRectF(rect())) > 0;
}

void ListCardRow::tap() {
    if (!m_onTap)
        return;
    core::Haptics::selection();
    // The action may rebuild the card that holds this row.
    const auto action = m_onTap;
    // The local copy keeps the callable alive even if the action destroys this row, and no member
    // may be used after this call.
    action();
}

void ListCardRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = themeOf(this);
    // The press spreads within the card's rounded outline, not the row's square one.
    QPainterPath clip;
    clip.addRect(QRectF(rect()));
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* card = qobject_cast<SoftCard*>(w)) {
            QPainterPath shape;
            // The card's origin in this row's coordinates: for a row 70 px below the card's top
            // the box starts at y = -70. The intersection therefore rounds the corners of the
            // first and last rows and leaves a middle row square.
            const QRectF box(mapFrom(card, QPoint(0, 0)), QSizeF(card->size()));
            shape.addRoundedRect(box, ListCard::radius, ListCard::radius);
            clip = clip.intersected(shape);
            break;
        }
    }
    const qreal r = m_ink->radiusIn(QRectF(rect()));
    // Painting order matters: the ripple lies under the chevron, and the focus ring goes on top of
    // both.
    if (r > 0)
        paintInkRipple(p, clip, m_ink->center(), r, InkRipple::colorOf(theme));
    if (m_chevron) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF box(m_chevron->geometry());
        paintMaterialIcon(
            p, box,
            MaterialIcon{rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right")},
            theme.tokens->textMuted, 24);
    }
    if (hasKeyboardFocus(this))
        paintFocusRing(p, QRectF(rect()).adjusted(2, 2, -2, -2), 12, theme.controls.focusRing);
}

void ListCardRow::mousePressEvent(QMouseEvent* event) {
    // Other buttons, and presses on a row without an action, go to the base class, which passes
    // them on to the parent.
    if (!m_onTap || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_down = true;
    m_ink->press(event->position());
    update();
}

void ListCardRow::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_down || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The press ends before the tap, because the action may destroy the row. Releasing outside the
    // row still fades the ink but runs nothing, so a press can be cancelled by sliding off.
    endPress();
    if (rect().contains(event->position().toPoint()))
        tap();
}

void ListCardRow::endPress() {
    m_down = false;
    m_ink->release();
    update();
}

void ListCardRow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Auto-repeat is ignored, so holding the key down runs the action once. Keys not handled here
    // go on to the base class.
    if (m_onTap && !event->isAutoRepeat() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ListCardRow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::TouchCancel:
        // When the grab or touch is taken away no release may follow. Ending the press here lets
        // the ink go and clears m_down, so a later stray release cannot tap.
        if (m_down)
            endPress();
        break;
    case QEvent::LanguageChange:
        applyLabel();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void ListCardRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus ring is drawn in paintEvent, so gaining or losing focus has to ask for a repaint.
    update();
}

void ListCardRow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// --- ListCard ---------------------------------------------------------------------------------

ListCard::ListCard(QList<QWidget*> rows, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::move(rows)) {
    SoftCardInput in;
    // Without insets, ripples and dividers reach the card's edge. The radius is the constant that
    // the rows use for their clip, so the two outlines agree.
    in.inset = QMargins(0, 0, 0, 0);
    in.radius = radius;
    m_card = new SoftCard(in, this);
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // A divider goes before each row but the first: three rows get two, and a single row or an
        // empty list gets none.
        if (i > 0) {
            auto* divider = new ListRowDivider;
            m_dividers << divider;
            v->addWidget(divider);
        }
        v->addWidget(m_rows[i]);
    }
    m_card->setChild(column);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
}

QList<QRect> ListCard::dividers() const {
    QList<QRect> out;
    for (QWidget* d : m_dividers) {
        // The cast holds because the constructor fills m_dividers with ListRowDivider objects. The
        // result is the visible line in this card's coordinates, without the indent, and it is
        // meaningful once the layout has placed the rows.
        const QRect line = static_cast<ListRowDivider*>(d)->line();
        out << QRect(d->mapTo(this, line.topLeft()), line.size());
    }
    return out;
}

} // namespace orva::ui
