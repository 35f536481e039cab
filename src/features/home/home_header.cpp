/*
 * Draws and wires the bar above the home list. HomeHeader::setInput is the one entry for new data:
 * it passes the unread count to the bell, chooses between subject switch and title, and shows or
 * hides search with its balancing blank. Clicks run the callbacks held in m_actions. The switch
 * keeps no geometry: each paint works out a SubjectSwitchState from the current size, focus,
 * direction and theme, then draws it. The bell paints its dot over the base button's icon, in the
 * ground colour it shares with the bar.
 */
#include "features/home/home_header.h"

#include "features/home/home_hero.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace orva::features::home {

using l10n::Tr;

namespace {

constexpr int kHeaderSwitchHeight = 44;
constexpr int kHeaderArrow = 20;
constexpr qreal kBellDot = 8, kBellDotRing = 2;
constexpr qreal kHeaderLeastScale = 0.7;

// A function of the theme, not a fixed colour, so the ink belongs to whichever theme it is called
// with.
ui::ColorOf headerInk() {
    return [](const ui::AppTheme& t) { return HomeHeroStyle::ink(t); };
}

ui::TextStyle switchHintStyle(const ui::AppTheme& t) {
    return t.text.labelSmall.withColor(HomeHeroStyle::muted(t));
}

ui::TextStyle switchNameStyle(const ui::AppTheme& t) {
    return t.text.titleSmall.withWeight(800).withColor(HomeHeroStyle::wordmark(t));
}

// One line, its size scaled down (to at most kHeaderLeastScale) until it fits `width`.
ui::TextBox fitHeaderLine(const QString& text, ui::TextStyle style, qreal width,
                          Qt::LayoutDirection direction) {
    // Measured without a width limit first, to learn the natural width that the scale is worked
    // out from.
    ui::TextBox box = ui::layoutText(
        {text, style, std::numeric_limits<qreal>::infinity(), direction, Qt::AlignLeading, 1});
    if (box.size.width() > width && box.size.width() > 0) {
        style.size *= std::max(kHeaderLeastScale, width / box.size.width());
        box = ui::layoutText({text, style, width, direction, Qt::AlignLeading, 1});
    }
    return box;
}

// The stadium in the middle of the taller tap target: the hint over the subject's name at the
// start, the arrow at the end.
struct SubjectSwitchState {
    // Set only while the switch has keyboard focus; its presence is what makes the painter draw a
    // ring.
    std::optional<ui::RingedBox> ring;
    ui::BorderSide ringSide;
    QRectF body;
    QColor fill, arrowInk;
    ui::TextBox hint, name;
    QPointF hintAt, nameAt;
    QRectF arrow;
};

// Pure geometry: it reads no widget, so whatever changes size, subject, focus, direction or theme
// has to trigger a repaint for the result to show.
SubjectSwitchState layoutSubjectSwitch(const QSizeF& size, const QString& subject, bool focused,
                                       Qt::LayoutDirection direction, const ui::AppTheme& t) {
    SubjectSwitchState s;
    // Centres the 44 high body in the button; at a height of 48 it starts at y = 2.
    s.body =
        QRectF(0, (size.height() - kHeaderSwitchHeight) / 2.0, size.width(), kHeaderSwitchHeight);
    s.ringSide = t.controls.focusRing;
    if (focused) {
        s.ring = ui::ringAround(s.body, s.body.height() / 2, t.controls.focusRing);
        // From here on everything is placed against the box that goes with the ring, so texts and
        // arrow stay inside the body when focus changes it.
        s.body = s.ring->box;
    }
    s.fill = t.tokens->brandSoft;
    const QRectF body = s.body;
    const bool rtl = direction == Qt::RightToLeft;
    // Must take off the same paddings and arrow that sizeHint adds, or text would be scaled down
    // even at the preferred width. Clamped at 0 for a button narrower than those.
    const qreal textW = std::max<qreal>(0, body.width() - 2 * ui::AppSpacing::lg - kHeaderArrow -
                                               ui::AppSpacing::xs);
    s.hint =
        fitHeaderLine(Tr::tr(u"home.header.subject_hint"), switchHintStyle(t), textW, direction);
    s.name = fitHeaderLine(subject, switchNameStyle(t), textW, direction);
    const qreal textsH = s.hint.size.height() + s.name.size.height();
    // The two lines are centred as one block: heights of 14 and 20 in a 44 high body leave 5 above
    // the hint.
    const qreal top = body.top() + (body.height() - textsH) / 2;
    const qreal startX = rtl ? body.right() - ui::AppSpacing::lg : body.left() + ui::AppSpacing::lg;
    // Positions are left edges, so in right-to-left the box's own width is taken off to make its
    // right edge meet the start padding.
    const auto at = [&](const ui::TextBox& box, qreal y) {
        return QPointF(rtl ? startX - box.size.width() : startX, y);
    };
    s.hintAt = at(s.hint, top);
    s.nameAt = at(s.name, top + s.hint.size.height());
    // The arrow is inset by md while the text width reserves lg at this end, so the gap between
    // them is xs plus lg minus md.
    const qreal arrowX =
        rtl ? body.left() + ui::AppSpacing::md : body.right() - ui::AppSpacing::md - kHeaderArrow;
    s.arrow = QRectF(arrowX, body.center().y() - kHeaderArrow / 2.0, kHeaderArrow, kHeaderArrow);
    s.arrowInk = HomeHeroStyle::wordmark(t);
    return s;
}

void paintSubjectSwitch(QPainter& p, const SubjectSwitchState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    // The ring goes first, so the body and texts are drawn over it.
    if (s.ring)
        ui::paintFocusRing(p, s.ring->ring, s.ring->ringRadius, s.ringSide);
    p.setPen(Qt::NoPen);
    p.setBrush(s.fill);
    p.drawRoundedRect(s.body, s.body.height() / 2, s.body.height() / 2);
    ui::paintText(p, s.hint, s.hintAt);
    ui::paintText(p, s.name, s.nameAt);
    ui::paintMaterialIcon(p, s.arrow, ui::MaterialIcon{QStringLiteral("expand_more")}, s.arrowInk,
                          kHeaderArrow);
}
} // namespace

namespace detail {

// --- SubjectSwitch ------------------------------------------------------------------------

SubjectSwitch::SubjectSwitch(QString subject, QWidget* parent)
    : QAbstractButton(parent)
    , m_subject(std::move(subject)) {
    setObjectName(QStringLiteral("home.subject_switch"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::useFocusKeys(this);
    // The width from sizeHint is an upper bound: a long subject can be squeezed by the layout, and
    // fitHeaderLine then shrinks the texts.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    refreshName();
}

void SubjectSwitch::setSubject(QString subject) {
    if (subject == m_subject)
        return;
    m_subject = std::move(subject);
    refreshName();
    // The preferred width depends on the subject, so the layout has to ask for it again; a repaint
    // alone would keep the old width.
    updateGeometry();
    update();
}

void SubjectSwitch::refreshName() {
    setAccessibleName(
        Tr::tr(u"subjects.switcher.semantics", {{QStringLiteral("subject"), m_subject}}));
}

QSize SubjectSwitch::sizeHint() const {
    const ui::AppTheme& t = ui::themeOf(this);
    const qreal hint =
        ui::layoutText({Tr::tr(u"home.header.subject_hint"), switchHintStyle(t)}).size.width();
    const qreal name = ui::layoutText({m_subject, switchNameStyle(t)}).size.width();
    // The wider of the two lines decides. Rounding up matters: 83.2 becomes 84, whereas 83 would
    // make the line too wide for its space and scale it.
    const int w = int(std::ceil(std::max(hint, name))) + 2 * ui::AppSpacing::lg + kHeaderArrow +
                  ui::AppSpacing::xs;
    return {w, ui::AppSpacing::tapTarget};
}

void SubjectSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintSubjectSwitch(p, layoutSubjectSwitch(QSizeF(size()), m_subject, ui::hasKeyboardFocus(this),
                                              layoutDirection(), ui::themeOf(this)));
}

void SubjectSwitch::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The accessible name is a stored string, unlike the hint, which is translated at each
        // layout, so it has to be rebuilt here.
        refreshName();
        updateGeometry();
    }
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    update();
    QAbstractButton::changeEvent(event);
}

void SubjectSwitch::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // The ring is part of the painted state, so gaining or losing focus needs a repaint.
    update();
}

void SubjectSwitch::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

// --- Bell ---------------------------------------------------------------------------------

Bell::Bell(QWidget* parent)
    : ui::IconButton(ui::MaterialIcon{QStringLiteral("notifications"), ui::IconStyle::outlined}, 24,
                     parent) {
    setObjectName(QStringLiteral("home.bell"));
    setColor(headerInk());
    // The count is already 0; this call is for the label that goes with it.
    setCount(0);
}

void Bell::setCount(qint64 count) {
    // A negative count is treated as 0, so hasDot and the label agree.
    m_count = std::max<qint64>(0, count);
    if (m_count < 1)
        setLabel(ui::LiveText("home.bell.tooltip"));
    else
        setLabel(ui::LiveText::ofKey(
            QStringLiteral("home.bell.unread"),
            {{QStringLiteral("count"), Tr::trCount(u"notifications", m_count)}}));
    update();
}

QRectF Bell::dotRect() const {
    const qreal icon = 24;
    const QPointF centre = QRectF(rect()).center();
    const qreal top = centre.y() - icon / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Lines the dot up with the icon's edge, not the button's. With the centre at x = 24 the icon
    // spans 12 to 36, so the dot starts at 12, or at 28 in right-to-left.
    const qreal x = rtl ? centre.x() + icon / 2 - kBellDot : centre.x() - icon / 2;
    return {x, top, kBellDot, kBellDot};
}

void Bell::paintEvent(QPaintEvent* event) {
    // The base class draws the icon first; the dot has to land on top of it.
    ui::IconButton::paintEvent(event);
    if (!hasDot())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& t = ui::themeOf(this);
    const QRectF dot = dotRect();
    p.setPen(Qt::NoPen);
    // A disc in the bar's own background, 12 across under the 8 wide dot, looks like a gap cut out
    // of the icon. It works only while this colour equals what HomeHeader fills itself with.
    p.setBrush(HomeHeader::groundOf(t));
    p.drawEllipse(dot.adjusted(-kBellDotRing, -kBellDotRing, kBellDotRing, kBellDotRing));
    p.setBrush(t.tokens->danger);
    p.drawEllipse(dot);
}

} // namespace detail

// --- HomeHeader ---------------------------------------------------------------------------

QColor HomeHeader::groundOf(const ui::AppTheme& theme) {
    return theme.scheme.surface;
}

HomeHeader::HomeHeader(HomeHeaderActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("home.header"));
    setFixedHeight(barHeight);
    m_settings = new ui::IconButton(
        ui::MaterialIcon{QStringLiteral("settings"), ui::IconStyle::outlined}, 24, this);
    m_settings->setObjectName(QStringLiteral("home.settings"));
    m_settings->setLabel(ui::LiveText("home.header.settings"));
    m_settings->setColor(headerInk());
    m_blank = new QWidget(this);
    // As wide as an icon button, so settings plus blank balance search plus bell.
    m_blank->setFixedSize(ui::IconButton::target, ui::IconButton::target);
    m_switch = new detail::SubjectSwitch(QString(), this);
    m_switch->hide();
    m_title = new ui::KitText(
        ui::LiveText("home.header.title"),
        [](const ui::AppTheme& t) {
            return t.text.titleMedium.withWeight(800).withColor(HomeHeroStyle::wordmark(t));
        },
        this);
    m_title->setObjectName(QStringLiteral("home.title"));
    m_title->setMaxLines(1);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setRole(ui::TextRole::header);
    m_search = new ui::IconButton(ui::MaterialIcon{QStringLiteral("search")}, 24, this);
    m_search->setObjectName(QStringLiteral("home.search"));
    m_search->setLabel(ui::LiveText("common.search"));
    m_search->setColor(headerInk());
    m_bell = new detail::Bell(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::xs, 0, ui::AppSpacing::xs, 0);
    row->setSpacing(0);
    row->addWidget(m_settings);
    row->addWidget(m_blank);
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(ui::AppSpacing::xs, 0, ui::AppSpacing::xs, 0);
    centre->addStretch(1);
    centre->addWidget(m_switch);
    // Only one of switch and title is visible at a time, and a hidden widget takes no room. The
    // title gets 100 of 102 shares, nearly the whole centre; the switch has no stretch, so the
    // spacers at both sides centre it.
    centre->addWidget(m_title, 100);
    centre->addStretch(1);
    row->addLayout(centre, 1);
    row->addWidget(m_search);
    row->addWidget(m_bell);

    // The returned slot keeps a reference, so it must be given a member of m_actions, which lives
    // as long as the header, and not a temporary. An empty callback makes the click do nothing.
    const auto run = [](const std::function<void()>& f) {
        return [&f] {
            if (f)
                f();
        };
    };
    connect(m_settings, &QAbstractButton::clicked, this, run(m_actions.onSettings));
    connect(m_switch, &QAbstractButton::clicked, this, run(m_actions.onSubject));
    connect(m_search, &QAbstractButton::clicked, this, run(m_actions.onSearch));
    connect(m_bell, &QAbstractButton::clicked, this, run(m_actions.onNotifications));
    // Brings the widgets in line with the default input: no unread, title instead of switch,
    // search and blank shown.
    setInput({});
}

void HomeHeader::setInput(const HomeHeaderInput& input) {
    m_input = input;
    m_bell->setCount(input.unread);
    const bool subject = input.subjectName.has_value();
    m_switch->setVisible(subject);
    m_title->setVisible(!subject);
    // Without a subject the hidden switch keeps its last one; the optional must not be read then.
    if (subject)
        m_switch->setSubject(*input.subjectName);
    m_search->setVisible(input.search);
    m_blank->setVisible(input.search);
}

void HomeHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ui::AppTheme& t = ui::themeOf(this);
    p.fillRect(rect(), groundOf(t));
    // The hairline takes the bottom pixel row inside the fixed height, y = 55 of 56, so it adds
    // nothing to the bar's size.
    p.fillRect(QRectF(0, height() - 1, width(), 1), t.tokens->hairline);
}

} // namespace orva::features::home
