/*
 * Shows notifications as a modal sheet that follows notificationsProvider and turns each value
 * into one of four bodies: skeleton, error, empty or list. Every value passes through render, then
 * present, and, when there are items, renderList, which reuses the tiles already listed.
 * Scrolling, range changes and a callback after the frame all lead to maybeLoadMore, and its
 * results return through the followed provider. A tap marks an unread notification read, closes
 * the route, and then opens the link under the app's lifetime, because the sheet's own lifetime
 * ends with it.
 */
#include "features/notifications/notifications_sheet.h"

#include "core/async/post_frame.h"
#include "core/feedback/haptics.h"
#include "l10n/error_text.h"
#include "l10n/relative_time.h"
#include "l10n/tr.h"
#include "providers/core_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/mathtext/content_text.h"
#include "ui/mathtext/math_markup.h"
#include "ui/navigation/open_app_link.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::notifications {

using l10n::Tr;
using models::AppNotification;
using providers::NotificationsState;

namespace {

// The disc and dot sizes serve twice: the tile's row layout reserves their widths and
// layoutNoticeTile paints into that room, so both must use the same constants.
constexpr int kNoticeDisc = 40, kNoticeIcon = 20, kNoticeDot = 8, kNoticeSpinner = 24;
constexpr qreal kNoticeSheetShare = 0.85;

// The lookup is dereferenced directly, so the name must be one AppHues knows. Here it comes from
// lookOf, which yields orange, amber, violet or blue.
ui::AppHue noticeHue(const QString& name) {
    return *ui::AppHues::byName(name);
}

// A tile's tone disc at the start side with its icon centred in it, and the unread dot at the
// end side.
struct NoticeTileLayout {
    QRectF disc, icon, dot;
    QColor wash, mark;
    ui::MaterialIcon glyph;
};

// Computes positions by hand because the disc, icon and dot are painted, not child widgets, so no
// layout mirrors them. From right to left the disc moves to the right edge and the dot to the
// left. Vertically both are centred: in a tile 72 high the disc spans 16 to 56 and the dot 32 to
// 40.
NoticeTileLayout layoutNoticeTile(QSizeF size, Qt::LayoutDirection direction,
                                  const NotificationLook& look, const ui::AppTheme& theme) {
    const bool rtl = direction == Qt::RightToLeft;
    const qreal w = size.width(), h = size.height(), side = ui::AppSpacing::md;
    NoticeTileLayout l;
    l.disc = QRectF(rtl ? w - side - kNoticeDisc : side, (h - kNoticeDisc) / 2.0, kNoticeDisc,
                    kNoticeDisc);
    // Sized at the origin first, then moved as a whole, which leaves a 10 px rim of the 40 px disc
    // around the 20 px icon.
    l.icon = QRectF(0, 0, kNoticeIcon, kNoticeIcon);
    l.icon.moveCenter(l.disc.center());
    l.dot =
        QRectF(rtl ? side : w - side - kNoticeDot, (h - kNoticeDot) / 2.0, kNoticeDot, kNoticeDot);
    const ui::AppHue tone = noticeHue(look.hue);
    l.wash = tone.wash(theme.brightness);
    l.mark = tone.mark(theme.brightness);
    // An empty glyph is lookOf's sign for a reminder. It has to be caught here, before the name is
    // looked up in AppIcons.
    l.glyph = look.glyph.isEmpty() ? ui::MaterialIcon{QStringLiteral("alarm")}
                                   : ui::AppIcons::material(look.glyph);
    return l;
}

void fillNoticeGround(QPainter& p, const QRectF& box, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(box, ui::AppRadius::md, ui::AppRadius::md);
}

void fillNoticeDisc(QPainter& p, const QRectF& disc, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(disc);
}

// Placeholder rows take the tiles' minimum height, radius and side margins, so the content shifts
// little when real tiles replace them. The closing stretch keeps the four boxes at the top of a
// tall sheet.
QWidget* noticeSkeleton() {
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, 0);
    column->setSpacing(ui::AppSpacing::sm);
    for (int i = 0; i < 4; ++i)
        column->addWidget(
            new ui::SkeletonBox(NotificationTile::minHeight, std::nullopt, ui::AppRadius::md));
    column->addStretch(1);
    auto* skeleton = new ui::Skeleton(boxes);
    skeleton->setObjectName(QStringLiteral("notifications.skeleton"));
    return skeleton;
}

// The sheet is a dialog for screen readers, named by its title.
class SheetAccessible : public QAccessibleWidget {
public:
    explicit SheetAccessible(QWidget* sheet)
        : QAccessibleWidget(sheet, QAccessible::Dialog) {}
};

// Qt hands each accessibility factory a class name and an object, and a null result lets it go on
// to other factories. The comparison uses the fully qualified name, so renaming the class or its
// namespace means changing this string too, or the sheet loses its dialog role.
QAccessibleInterface* sheetFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("orva::features::notifications::NotificationsSheet"))
        if (auto* sheet = qobject_cast<NotificationsSheet*>(object))
            return new SheetAccessible(sheet);
    return nullptr;
}

} // namespace

// --- NotificationTile ---------------------------------------------------------------------

NotificationLook NotificationTile::lookOf(const QString& type) {
    // Hue and glyph are chosen separately, so types can share one and differ in the other: exam
    // and quiz are both orange but keep their own glyphs. A type not listed falls through both
    // chains to blue and the system glyph; a lesson is blue with its own glyph.
    NotificationLook look;
    if (type == u"exam" || type == u"quiz")
        look.hue = QStringLiteral("orange");
    else if (type == u"system")
        look.hue = QStringLiteral("amber");
    else if (type == u"news")
        look.hue = QStringLiteral("violet");
    else
        look.hue = QStringLiteral("blue");
    if (type == u"lesson" || type == u"exam" || type == u"quiz")
        look.glyph = type;
    else if (type == u"lab")
        look.glyph = QStringLiteral("experiment");
    else if (type == u"news")
        look.glyph = QStringLiteral("news");
    else if (type == u"reminder")
        look.glyph = QString();
    else
        look.glyph = QStringLiteral("system");
    return look;
}

// Builds the one phrase a screen reader says for the whole tile: title, body, age, then the unread
// word.
QString NotificationTile::labelOf(const AppNotification& n, const QDateTime& now) {
    QStringList parts{ui::markup::spokenText(n.title), n.body.value_or(QString()).trimmed()};
    if (n.publishedAt)
        parts << l10n::relativeTime(*n.publishedAt, now);
    if (!n.isRead)
        parts << Tr::tr(u"notifications.unread");
    // Blank parts are dropped before joining, so a missing body leaves no doubled separator: title
    // "Quiz", no body, unread gives the title, the age if there is a date, and the unread word.
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(QStringLiteral("، "));
}

// The texts are fixed here from the notification, the time and the theme passed in or current at
// that moment. That is why the sheet builds new tiles when the language or theme changes, while a
// changed read mark needs just setRead.
NotificationTile::NotificationTile(const AppNotification& notification, const QDateTime& now,
                                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_item(notification)
    , m_now(now)
    , m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("notifications.tile"));
    ui::makeTappable(this, {[this] { tap(); }});
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(minHeight);
    const ui::AppTheme& theme = ui::themeOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::md, ui::AppSpacing::md,
                            ui::AppSpacing::md);
    row->setSpacing(ui::AppSpacing::md);
    // Empty room for the painted disc; its counterpart after the text column holds the dot's
    // width. The row layout mirrors itself from right to left, in step with layoutNoticeTile.
    row->addSpacing(kNoticeDisc);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    auto* title = new ui::ContentText(
        theme, m_item.title,
        {theme.text.titleSmall.withWeight(700), 0, ui::readingAlignment(layoutDirection())});
    // Child texts let the mouse through so that the release reaches the tile, which handles the
    // tap for its whole surface.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title);
    const QString body = m_item.body.value_or(QString()).trimmed();
    // Body and age are hidden from screen readers because the tile's accessible name already
    // contains them; exposed as well, they would be read twice.
    const auto hidden = [](ui::KitText* t) {
        t->setRole(ui::TextRole::hidden);
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        return t;
    };
    if (!body.isEmpty()) {
        auto* text = hidden(new ui::KitText(ui::LiveText::literal(body), [](const ui::AppTheme& t) {
            return t.text.bodySmall.withColor(t.tokens->textMuted);
        }));
        text->setMaxLines(2);
        column->addWidget(text);
    }
    if (m_item.publishedAt)
        column->addWidget(hidden(
            new ui::KitText(ui::LiveText::literal(l10n::relativeTime(*m_item.publishedAt, m_now)),
                            [](const ui::AppTheme& t) {
                                return t.text.labelSmall.withColor(t.tokens->textTertiary);
                            })));
    row->addLayout(column, 1);
    row->addSpacing(kNoticeDot);
    setAccessibleName(labelOf(m_item, m_now));
    ui::ringOverChildren(this, ui::AppRadius::md);
}

// The unread state shows in the accessible name as well as in the ground and dot, so both the name
// and the painting are refreshed. An unchanged mark returns early, which matters because
// renderList calls this on every kept tile for each new value.
void NotificationTile::setRead(bool read) {
    if (m_item.isRead == read)
        return;
    m_item.isRead = read;
    setAccessibleName(labelOf(m_item, m_now));
    update();
}

// Mouse, keyboard and the action given to makeTappable all end here, so the haptic and the
// callback stay the same for each of them.
void NotificationTile::tap() {
    core::Haptics::selection();
    if (m_onTap)
        m_onTap();
}

void NotificationTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& t = ui::themeOf(this);
    const NoticeTileLayout l = layoutNoticeTile(size(), layoutDirection(), lookOf(m_item.type), t);
    // Order matters: the ground covers the full tile, so it has to be painted before the disc, and
    // the disc before its icon.
    if (!m_item.isRead)
        fillNoticeGround(p, QRectF(rect()), t.tokens->brandSoft);
    fillNoticeDisc(p, l.disc, l.wash);
    ui::paintMaterialIcon(p, l.icon, l.glyph, l.mark, kNoticeIcon);
    if (!m_item.isRead)
        fillNoticeDisc(p, l.dot, t.tokens->danger);
}

void NotificationTile::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release and within the tile's bounds, so a press that is dragged off the tile before
    // letting go opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void NotificationTile::keyPressEvent(QKeyEvent* event) {
    if (ui::isPressKey(event)) {
        tap();
        return;
    }
    // Other keys go to the base class, which ignores them so that they can travel on to the
    // parents.
    QWidget::keyPressEvent(event);
}

// --- NotificationsFooter ------------------------------------------------------------------

NotificationsFooter::NotificationsFooter(bool loading, std::function<void()> onRetry,
                                         QWidget* parent)
    : QWidget(parent)
    , m_loading(loading) {
    setObjectName(QStringLiteral("notifications.footer"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg,
                            ui::AppSpacing::sm);
    // The mode is fixed at construction. Loading returns early with a spinner clock and no retry
    // button, the failure builds the button and no clock; paintEvent uses the null clock to tell
    // them apart. renderList therefore replaces the footer instead of switching its mode.
    if (loading) {
        m_spinner = new ui::SpinnerClock(this);
        m_spinner->setRunning(true);
        setAccessibleName(Tr::tr(u"common.loading"));
        setMinimumHeight(kNoticeSpinner + 2 * ui::AppSpacing::sm);
        return;
    }
    auto* text =
        new ui::KitText(ui::LiveText("notifications.more_error"), [](const ui::AppTheme& t) {
            return t.text.bodySmall.withColor(t.tokens->textMuted);
        });
    m_retry = new ui::KitButton(ui::ButtonKind::text);
    m_retry->setObjectName(QStringLiteral("notifications.more_retry"));
    m_retry->setLabel(ui::LiveText("notifications.more_retry"));
    connect(m_retry, &QAbstractButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    row->addStretch(1);
    row->addWidget(text);
    row->addWidget(m_retry);
    row->addStretch(1);
    // A live region: the failure is said when it shows.
    ui::announce(this, Tr::tr(u"notifications.more_error"), layoutDirection());
}

// While loading, the row layout holds no items and its own hint would cover little more than the
// margins, so the spinner's size is given explicitly.
QSize NotificationsFooter::sizeHint() const {
    if (m_loading)
        return {kNoticeSpinner, kNoticeSpinner + 2 * ui::AppSpacing::sm};
    return QWidget::sizeHint();
}

void NotificationsFooter::paintEvent(QPaintEvent*) {
    if (!m_spinner)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF box(0, 0, kNoticeSpinner, kNoticeSpinner);
    box.moveCenter(QRectF(rect()).center());
    ui::paintSpinner(p, box, ui::themeOf(this).tokens->brandInk, 2.5, m_spinner->phase());
}

// --- NotificationsSheet -------------------------------------------------------------------

NotificationsSheet::NotificationsSheet(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    // A function-local static runs the installation once per process, however many sheets are
    // opened.
    static const bool accessible = [] {
        QAccessible::installFactory(sheetFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("NotificationsSheet"));
    ui::onLanguageChange(this, [this] { setAccessibleName(Tr::tr(u"notifications.title")); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, ui::AppSpacing::lg);
    column->setSpacing(ui::AppSpacing::sm);
    auto* heading = new QHBoxLayout;
    m_heading = heading;
    placeHeading();
    auto* title = new ui::KitText(ui::LiveText("notifications.title"), [](const ui::AppTheme& t) {
        return t.text.titleLarge.withWeight(800);
    });
    // The sheet's own node carries the title.
    title->setRole(ui::TextRole::hidden);
    title->setObjectName(QStringLiteral("notifications.title"));
    heading->addWidget(title, 1, Qt::AlignVCenter);
    m_readAll = new ui::KitButton(ui::ButtonKind::text);
    m_readAll->setObjectName(QStringLiteral("notifications.read_all"));
    m_readAll->setLabel(ui::LiveText("notifications.read_all"));
    // There is nothing to mark until a value arrives; present turns the action on once it finds
    // unread items.
    m_readAll->setHasAction(false);
    connect(m_readAll, &QAbstractButton::clicked, this, [this] { markAll(); });
    heading->addWidget(m_readAll);
    column->addLayout(heading);

    auto* body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_skeleton = noticeSkeleton();
    // The first widget added to a stacked layout becomes its current one, so the skeleton is in
    // front before any value has arrived.
    m_stack->addWidget(m_skeleton);
    ui::EmptyStateOptions empty;
    empty.title = ui::LiveText("notifications.empty");
    empty.icon = ui::MaterialIcon{QStringLiteral("notifications_none")};
    empty.hue = *ui::AppHues::byName(u"blue");
    m_empty = new ui::EmptyState(empty);
    m_empty->setObjectName(QStringLiteral("notifications.empty"));
    m_stack->addWidget(m_empty);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, 0);
    m_rows->setSpacing(ui::AppSpacing::xs);
    // This stretch stays the last item of the column. Rows are inserted at count() - 1, just
    // before it, which keeps a short list at the top: with two tiles the count is 3 and a new row
    // goes in at index 2.
    m_rows->addStretch(1);
    m_scroll = ui::kitScrollArea(rows);
    m_scroll->setObjectName(QStringLiteral("notifications.list"));
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack->addWidget(m_scroll);
    column->addWidget(body, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { maybeLoadMore(); });
    // New rows or a resized window can bring the end within reach without the scroll value moving,
    // so changes of range are watched too.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { maybeLoadMore(); });

    // Read once, so all tiles measure their age from the same moment, including those added by
    // later pages. It has to be set before the provider is followed, since rendering makes tiles
    // with it.
    m_now = context.container.read(providers::clockProvider)->now();
    // Following comes after the widgets are built because the callback renders into them. The
    // value is kept so that a language or theme change can render it again without a new read.
    state::follow(m_lifetime, context.container, providers::notificationsProvider,
                  [this](const state::AsyncValue<NotificationsState>& value) {
                      m_value = value;
                      render(value);
                  });
    // Relative times and formulas follow the language and theme of the moment.
    const auto rebuild = [this] {
        // With the tile list emptied, renderList finds nothing to reuse and builds each row
        // afresh. Deletion is deferred, so a tile still handling an event is not destroyed under
        // it.
        for (NotificationTile* tile : std::as_const(m_tiles))
            tile->deleteLater();
        m_tiles.clear();
        render(m_value);
    };
    ui::onLanguageChange(this, rebuild);
    ui::onThemeChange(this, rebuild);
}

NotificationsSheet::~NotificationsSheet() {
    // Ends the lifetime that the provider callback, the post-frame callback and the tracked calls
    // are bound to, while the members and child widgets they use still exist.
    m_lifetime.end();
}

// The title stands as far from the start edge as the tiles; the text button, which has room
// of its own around its label, closer to the end.
void NotificationsSheet::placeHeading() {
    // Contents margins are given as left and right and Qt does not mirror them, so the two sides
    // are swapped here. changeEvent calls this again when the direction changes.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int start = ui::AppSpacing::lg, end = ui::AppSpacing::sm;
    m_heading->setContentsMargins(rtl ? end : start, 0, rtl ? start : end, 0);
}

void NotificationsSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        placeHeading();
    QWidget::changeEvent(event);
}

void NotificationsSheet::paintEvent(QPaintEvent*) {
    // The ring is drawn when the sheet itself holds keyboard focus, which render allows when it
    // offers no control of its own. The 2 px inset keeps the stroke inside the widget's clip.
    if (!ui::hasKeyboardFocus(this))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::BorderSide ring = ui::themeOf(this).controls.focusRing;
    ui::paintFocusRing(p, QRectF(rect()).adjusted(2, 2, -2, -2), ui::AppRadius::lg, ring);
}

void NotificationsSheet::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void NotificationsSheet::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

bool NotificationsSheet::hasHeightForWidth() const {
    // The sheet's height is a share of the window's, whatever its rows need.
    return false;
}

QSize NotificationsSheet::sizeHint() const {
    const QWidget* w = window();
    // A widget without a parent is its own window, and measuring against that would be circular,
    // so a fixed 600 is used. Otherwise a window 800 high gives a sheet of 680.
    const int height = w && w != this ? int(w->height() * kNoticeSheetShare) : 600;
    return {360, height};
}

QString NotificationsSheet::shownState() const {
    QWidget* current = m_stack->currentWidget();
    if (current == m_skeleton)
        return QStringLiteral("skeleton");
    if (current == m_empty)
        return QStringLiteral("empty");
    if (current == m_scroll)
        return QStringLiteral("list");
    // The error view is found by elimination, since it is created on demand and replaced with each
    // new failure, while the other three pages last as long as the sheet.
    return QStringLiteral("error");
}

void NotificationsSheet::render(const state::AsyncValue<NotificationsState>& value) {
    // Must run first: it picks the front page and sets the read-all action, and the focus policy
    // and description below are derived from those two.
    present(value);
    // Without a control of its own (loading, nothing listed) the sheet itself is the
    // keyboard's stop.
    const bool controls =
        m_readAll->isEnabled() || shownState() == u"list" || shownState() == u"error";
    setFocusPolicy(controls ? Qt::NoFocus : Qt::TabFocus);
    // The dialog's value: what its body shows.
    const QString state = shownState();
    if (state == u"skeleton")
        setAccessibleDescription(Tr::tr(u"common.loading"));
    else if (state == u"empty")
        setAccessibleDescription(Tr::tr(u"notifications.empty"));
    else if (state == u"list")
        setAccessibleDescription(
            Tr::trCount(u"notifications", m_state ? m_state->items.size() : 0));
    else
        setAccessibleDescription(l10n::errorText(value.error()));
    update();
}

// Chooses the page in order: failure without data, no data yet, empty, list. An error that still
// carries data does not count as failed, so the rows stay visible instead of giving way to the
// error view.
void NotificationsSheet::present(const state::AsyncValue<NotificationsState>& value) {
    const NotificationsState* data = value.valueOrNull();
    const bool failed = !data && value.hasError();
    // Requires data, no load in progress and at least one unread item, so the action is off during
    // a reload and once everything is read.
    m_readAll->setHasAction(data && !value.isLoading() && data->unread() > 0);
    if (failed) {
        // The view takes its error when constructed, so a new failure needs a new view; the old
        // one leaves the stack first, then is deleted later because its own retry may be what led
        // here.
        if (m_error) {
            m_stack->removeWidget(m_error);
            m_error->deleteLater();
        }
        m_error = new ui::ErrorStateView(value.error(), [this] {
            m_context.container.invalidate(providers::notificationsProvider);
        });
        m_error->setObjectName(QStringLiteral("notifications.error"));
        m_stack->addWidget(m_error);
        m_stack->setCurrentWidget(m_error);
        // Without this, the loading value after a retry would count as a reload of known data and
        // leave the error in front instead of the skeleton. It also stops maybeLoadMore.
        m_state.reset();
        return;
    }
    if (!data) {
        // A reload without data keeps the last list or empty view on screen; the skeleton is for
        // the time before there is any state.
        if (!m_state)
            m_stack->setCurrentWidget(m_skeleton);
        return;
    }
    m_state = *data;
    if (data->items.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    renderList(*data);
    m_stack->setCurrentWidget(m_scroll);
    // A first page too short to fill the sheet pulls the next one.
    m_context.frames.addPostFrameCallback(m_lifetime.bind([this] { maybeLoadMore(); }));
}

void NotificationsSheet::renderList(const NotificationsState& state) {
    // Tiles already listed stay (the scroll stays with them); new ones are added after them.
    bool samePrefix = m_tiles.size() <= state.items.size();
    for (qsizetype i = 0; samePrefix && i < m_tiles.size(); ++i)
        samePrefix = m_tiles[i]->notification().id == state.items[i].id;
    if (!samePrefix) {
        for (NotificationTile* tile : std::as_const(m_tiles))
            tile->deleteLater();
        m_tiles.clear();
    }
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setRead(state.items[i].isRead);
    if (m_footer) {
        // Deletion waits for the event loop, so the footer is hidden at once to give up its room
        // in the layout before new rows are added.
        m_footer->hide();
        m_footer->deleteLater();
        m_footer = nullptr;
    }
    for (qsizetype i = m_tiles.size(); i < state.items.size(); ++i) {
        const AppNotification item = state.items[i];
        // The callback holds its own copy of the notification, so it does not depend on the state
        // passed in, which may be replaced before the tap.
        auto* tile = new NotificationTile(item, m_now, [this, item] { open(item); });
        m_rows->insertWidget(m_rows->count() - 1, tile);
        m_tiles << tile;
    }
    if (state.loadingMore || state.moreError) {
        // Retry calls loadMore directly, because maybeLoadMore refuses while moreError is set.
        m_footer = new NotificationsFooter(state.loadingMore, [this] {
            auto notifier = m_context.container.notifierHandle(providers::notificationsProvider);
            m_lifetime.track([&] { return notifier->loadMore(); }, [] {});
        });
        m_rows->insertWidget(m_rows->count() - 1, m_footer);
    }
}

void NotificationsSheet::maybeLoadMore() {
    // Nothing is requested before the first state, on the last page, or during a load. After a
    // failure, scrolling does not repeat the request; the footer's retry does.
    if (!m_state || m_state->page >= m_state->lastPage || m_state->loadingMore ||
        m_state->moreError)
        return;
    if (m_stack->currentWidget() != m_scroll || !m_scroll->widget())
        return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // Pixels still hidden below the view. A maximum of 1000 at value 650 leaves 350 and does
    // nothing, at 700 it leaves 300 and loads. A list that fits has maximum 0, so it loads at
    // once.
    const int left = bar->maximum() - bar->value();
    if (left > loadMoreExtent)
        return;
    auto notifier = m_context.container.notifierHandle(providers::notificationsProvider);
    m_lifetime.track([&] { return notifier->loadMore(); }, [] {});
}

void NotificationsSheet::open(const AppNotification& notification) {
    // The flag is set on the first tap and not cleared, so a double tap, or a second tile tapped
    // while the mark is being sent, starts no second opening.
    if (m_opening)
        return;
    m_opening = true;
    // Link and id are copied out before the asynchronous work: the notification belongs to a
    // tile's callback, and a render meanwhile may delete that tile.
    const models::AppLink link = notification.link();
    if (notification.isRead) {
        // Closed after the tap's own event has returned.
        QMetaObject::invokeMethod(
            this, [this, link] { finishOpen(link); }, Qt::QueuedConnection);
        return;
    }
    auto notifier = m_context.container.notifierHandle(providers::notificationsProvider);
    const qint64 id = notification.id;
    // A failed mark does not stop the opening.
    m_lifetime.track([&] { return notifier->markRead(id); }, [this, link] { finishOpen(link); },
                     [this, link](std::exception_ptr) { finishOpen(link); });
}

// Closes first, so the target opens on the screen beneath and not under the sheet. A notification
// without a link ends here, having been marked read if needed.
void NotificationsSheet::finishOpen(models::AppLink link) {
    if (ui::ModalRoute* route = ui::routeOf(this))
        route->close();
    if (link.isNone())
        return;
    // The sheet goes with its route; the opening belongs to the app.
    ui::ScreenContext& context = m_context;
    context.appLifetime.track([&] { return ui::openAppLink(context, std::move(link)); }, [] {});
}

void NotificationsSheet::markAll() {
    auto notifier = m_context.container.notifierHandle(providers::notificationsProvider);
    // Success needs no handler, as the tiles change when the followed provider delivers new read
    // marks. On failure the current snack bar is hidden first, so the new message takes its place.
    m_lifetime.track([&] { return notifier->markAllRead(); }, [] {},
                     [this](std::exception_ptr error) {
                         if (auto* host = ui::SnackBarHost::of(this)) {
                             host->hideCurrent();
                             host->show(l10n::errorText(error));
                         }
                     });
}

QCoro::Task<void> showNotificationsSheet(ui::ScreenContext& context, QWidget* from) {
    // The widget may be destroyed while the coroutine waits for the sheet to close; the guarded
    // pointer then turns null. The context is held by reference and must outlive that wait.
    QPointer<QWidget> anchor(from);
    std::function<QWidget*()> build = [&context] { return new NotificationsSheet(context); };
    co_await ui::showAppSheet(from, build);
    if (anchor && anchor->isVisible())
        context.container.invalidate(providers::unreadCountProvider);
}

} // namespace orva::features::notifications
