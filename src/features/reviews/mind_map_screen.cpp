/*
 * Shows the mind map of one summary, with the summary's other blocks in a sheet that can be pulled
 * up over it. MindMapScreen follows the summary's provider, and render turns each value into a
 * skeleton, an error, a map, or the plain blocks when there is no map. The title bar is built
 * again when something it depends on has changed. MapBody places hint, map and sheet by hand and
 * does so again when the sheet reports a new share of the height. The map's transform lives in a
 * controller owned by the screen, so the reset button can act without the view.
 */
#include "features/reviews/mind_map_screen.h"

#include "features/reviews/widgets/review_title.h"
#include "l10n/tr.h"
#include "providers/lesson_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/blocks/block_views.h"
#include "ui/blocks/content_views.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/platform/share_sheet_provider.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/fade_through.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orva::features::reviews {

namespace {

constexpr int mindMapInset = 16;
// Sets both the handle's fixed height and the place of the grab bar, so the bar stays in the
// middle when this changes.
constexpr int sheetHandleHeight = 48;
constexpr int mindMapLoadingBar = 84;

// A copy under shared ownership, so a view that keeps it does not depend on what themeOf returned
// staying valid.
std::shared_ptr<const ui::AppTheme> mapThemeCopy(const QWidget* w) {
    return std::make_shared<const ui::AppTheme>(ui::themeOf(w));
}

// The blocks as a summary shows them; the views take the theme whole, so a change rebuilds them.
ui::BlockList* mapSummaryBlocks(ui::ScreenContext& context, QList<models::ContentBlock> blocks,
                                QWidget* themeFrom) {
    // The list has no parent yet, so its first theme is read from the widget given; later changes
    // read it from the list itself.
    auto* list = new ui::BlockList(context, mapThemeCopy(themeFrom), std::move(blocks),
                                   ui::BlockStyle::summary);
    ui::onThemeChange(list, [list] { list->setTheme(mapThemeCopy(list)); });
    return list;
}

QScrollArea* mapScrolled(QWidget* content, const QMargins& margins) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(margins);
    column->addWidget(content);
    // Takes the spare height, so short content stays at the top and is not spread over the view.
    column->addStretch(1);
    auto* scroll = ui::kitScrollArea(holder);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

// A hand and how to move the map, on a soft pill.
class MapHintPill : public QWidget {
public:
    explicit MapHintPill(QWidget* parent = nullptr)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::snug, ui::AppSpacing::lg,
                                ui::AppSpacing::snug);
        row->setSpacing(ui::AppSpacing::sm);
        // An empty widget that only reserves the space. paintEvent draws the hand into its
        // geometry, so the layout decides where it goes, mirrored or not.
        m_icon = new QWidget;
        m_icon->setFixedSize(18, 18);
        row->addWidget(m_icon);
        auto* text =
            new ui::KitText(ui::LiveText("reviews.mindmap.hint"), [](const ui::AppTheme& t) {
                return t.text.bodySmall.withColor(t.tokens->textMuted);
            });
        // With a second line allowed, the pill's height can depend on its width, which is why
        // MapBody asks for heightForWidth.
        text->setMaxLines(2);
        row->addWidget(text, 1);
        setObjectName(QStringLiteral("mindmap-hint"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::AppTheme& t = ui::themeOf(this);
        p.setPen(Qt::NoPen);
        p.setBrush(t.tokens->softFill);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        ui::paintMaterialIcon(p, QRectF(m_icon->geometry()),
                              ui::MaterialIcon{QStringLiteral("pan_tool")}, t.tokens->textMuted,
                              18);
    }

private:
    QWidget* m_icon;
};

// The hint, the map under it, and the sheet over its lower part.
class MapBody : public QWidget {
public:
    // Takes the widgets over as children, so they are deleted with the body. The sheet may be
    // null, when the summary has no block besides the map.
    MapBody(MapHintPill* hint, ui::MindMapView* map, DetailsSheet* sheet, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_hint(hint)
        , m_map(map)
        , m_sheet(sheet) {
        hint->setParent(this);
        map->setParent(this);
        if (sheet) {
            sheet->setParent(this);
            // The sheet overlaps the lower part of the map, so it has to stand above it in the
            // stacking order.
            sheet->raise();
            connect(sheet, &DetailsSheet::shareChanged, this, [this] { place(); });
        }
        setObjectName(QStringLiteral("mindmap-body"));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* e) override {
        // There is no layout here, so a child whose size hint changes, such as the pill in another
        // language, is noticed through this event. Without it the pill would keep its old size
        // until the next resize.
        if (e->type() == QEvent::LayoutRequest)
            place();
        return QWidget::event(e);
    }

private:
    void place() {
        const int w = width(), h = height();
        const QSize pill = m_hint->sizeHint();
        // As wide as its hint asks, but with 16 free at both sides: a body 360 wide allows 328.
        // The max keeps the limit from going below 0 in a very narrow body.
        const int pillWidth = std::min(pill.width(), std::max(0, w - 2 * mindMapInset));
        const int pillHeight =
            m_hint->hasHeightForWidth() ? m_hint->heightForWidth(pillWidth) : pill.height();
        m_hint->setGeometry((w - pillWidth) / 2, ui::AppSpacing::md, pillWidth, pillHeight);
        const int top = ui::AppSpacing::md + pillHeight + ui::AppSpacing::sm;
        // The sheet's height is not taken off, so the map reaches behind it and dragging the sheet
        // does not resize the map.
        const int mapHeight = std::max(0, h - top - mindMapInset);
        // Comes before setGeometry, which keeps within a widget's minimum and maximum size; the
        // fixed height of the last placement would otherwise hold the map at its old size.
        m_map->setFixedHeight(mapHeight);
        m_map->setGeometry(mindMapInset, top, std::max(0, w - 2 * mindMapInset), mapHeight);
        if (m_sheet) {
            // In a body 700 high a share of 0.4 gives a sheet 280 high that starts at 420, so its
            // lower edge stays on the body's.
            const int sheetHeight = static_cast<int>(std::round(h * m_sheet->share()));
            m_sheet->setGeometry(0, h - sheetHeight, w, sheetHeight);
        }
    }

    MapHintPill* m_hint;
    ui::MindMapView* m_map;
    DetailsSheet* m_sheet;
};

// One shimmering block over the body, 16 in from every side.
QWidget* mapSkeleton() {
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(ui::AppSpacing::all(mindMapInset));
    auto* box = new ui::SkeletonBox(320, std::nullopt, ui::AppRadius::lg);
    // The height limits are opened, so the stretch can make the box smaller or larger than the 320
    // it was made with.
    box->setMinimumHeight(0);
    box->setMaximumHeight(QWIDGETSIZE_MAX);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(box, 1);
    return new ui::Skeleton(boxes);
}

} // namespace

// --- DetailsSheet -----------------------------------------------------------------------------

namespace {

// The sheet's surface with its top corners rounded, the grab bar at the middle of the handle,
// and the ring round the handle.
struct DetailsSheetState {
    // What the painter needs, worked out beforehand, so paintDetailsSheet asks neither the widget
    // nor its theme. The ring is empty unless the handle has the keyboard focus.
    QRectF box, grab;
    QColor surface, hairline, grabInk;
    std::optional<QRectF> ring;
    ui::BorderSide ringSide;
};

// The box starts half a pixel down, so that the 1 wide outline, centred on its path, covers the
// first row of pixels whole and is not cut at the edge.
DetailsSheetState layoutDetailsSheet(const QSizeF& size, std::optional<QRectF> ring,
                                     const ui::AppTheme& t) {
    DetailsSheetState s;
    // The box runs past the bottom edge so that only its top corners show.
    s.box = QRectF(QPointF(0, 0), size).adjusted(0, 0.5, 0, 20);
    // A bar 40 by 4, centred in the handle: on a sheet 360 wide it starts at 180 - 20 = 160, and
    // 24 - 2 = 22 down.
    s.grab = QRectF(int(size.width()) / 2.0 - 20, sheetHandleHeight / 2.0 - 2, 40, 4);
    s.surface = t.scheme.surface;
    s.hairline = t.tokens->hairline;
    s.grabInk = t.tokens->textTertiary;
    s.ring = ring;
    s.ringSide = t.controls.focusRing;
    return s;
}

// The ring is painted last, so that neither the surface nor the grab bar covers it.
void paintDetailsSheet(QPainter& p, const DetailsSheetState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(s.hairline, 1));
    p.setBrush(s.surface);
    p.drawRoundedRect(s.box, ui::AppRadius::xl, ui::AppRadius::xl);
    p.setPen(Qt::NoPen);
    p.setBrush(s.grabInk);
    p.drawRoundedRect(s.grab, s.grab.height() / 2, s.grab.height() / 2);
    if (s.ring)
        ui::paintFocusRing(p, *s.ring, ui::AppRadius::md, s.ringSide);
}

} // namespace

DetailsSheet::DetailsSheet(ui::ScreenContext& context, QList<models::ContentBlock> blocks,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("mindmap-details"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_handle = new QWidget;
    m_handle->setObjectName(QStringLiteral("mindmap-details-handle"));
    m_handle->setFixedHeight(sheetHandleHeight);
    m_handle->setFocusPolicy(Qt::StrongFocus);
    m_handle->setCursor(Qt::SizeVerCursor);
    // The handle is a plain widget, so the sheet reads its mouse, key and focus events in
    // eventFilter.
    m_handle->installEventFilter(this);
    // The same toggle as Return, Enter and Space in eventFilter; the two have to stay alike.
    ui::makeTappable(m_handle,
                     {[this] { setShare(m_share > startShare ? startShare : maxShare); }});
    ui::onLanguageChange(m_handle, [this] {
        m_handle->setAccessibleName(l10n::Tr::tr(u"reviews.mindmap.details"));
    });
    column->addWidget(m_handle);
    auto* header =
        new ui::KitText(ui::LiveText("reviews.mindmap.details"), [](const ui::AppTheme& t) {
            return t.text.titleMedium.withWeight(700).withColor(t.scheme.onSurface);
        });
    header->setRole(ui::TextRole::hidden); // the handle says it
    auto* head = new QHBoxLayout;
    head->setContentsMargins(ui::AppSpacing::xl, 0, ui::AppSpacing::xl, ui::AppSpacing::sm);
    head->addWidget(header);
    column->addLayout(head);
    m_scroll = mapScrolled(mapSummaryBlocks(context, std::move(blocks), this),
                           QMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, ui::AppSpacing::xl));
    column->addWidget(m_scroll, 1);
}

// The drag, the keys, the toggle and popRefused all come through here. The clamp goes before the
// comparison, so a drag held past a limit settles there and does not emit on each further move.
void DetailsSheet::setShare(qreal share) {
    share = std::clamp(share, minShare, maxShare);
    if (qFuzzyCompare(share, m_share))
        return;
    m_share = share;
    Q_EMIT shareChanged();
}

// False while a visible sheet is pulled above its starting share; popRefused brings it back down,
// after which this is true again. The 1e-6 takes up rounding, as steps of 0.1 may not land on
// startShare exactly.
bool DetailsSheet::allowsPop() const {
    return m_share <= startShare + 1e-6 || !isVisible();
}

void DetailsSheet::popRefused() {
    setShare(startShare);
}

void DetailsSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The sheet paints the ring for the handle, 4 in from each side: 40 high in a handle of 48.
    const std::optional<QRectF> ring =
        ui::hasKeyboardFocus(m_handle)
            ? std::optional(QRectF(m_handle->geometry()).adjusted(4, 4, -4, -4))
            : std::nullopt;
    paintDetailsSheet(p, layoutDetailsSheet(QSizeF(size()), ring, ui::themeOf(this)));
}

bool DetailsSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_handle)
        return QWidget::eventFilter(watched, event);
    // The body's height turns pixels into a share. It is at least 1, so a body without height does
    // not lead to a division by 0.
    const qreal body = parentWidget() ? std::max(1, parentWidget()->height()) : 1;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        m_dragging = e->button() == Qt::LeftButton;
        // Global, because the handle moves with the sheet during the drag and a local position
        // would shift under the pointer.
        m_dragFrom = e->globalPosition().y();
        // Moves are counted from the share at the press and not from the last move, so rounding
        // does not add up, and a pointer that comes back brings the sheet back with it.
        m_shareFrom = m_share;
        return true;
    }
    case QEvent::MouseMove:
        // Up means a smaller y, hence the minus: from a share of 0.4 in a body 600 high, 120
        // pixels up ask for 0.4 + 0.2 = 0.6, which setShare then clamps.
        if (m_dragging)
            setShare(m_shareFrom -
                     (static_cast<QMouseEvent*>(event)->globalPosition().y() - m_dragFrom) / body);
        return m_dragging;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        switch (e->key()) {
        case Qt::Key_Up:
            // One step is a tenth of the body's height; setShare keeps it within the limits.
            setShare(m_share + 0.1);
            return true;
        case Qt::Key_Down:
            setShare(m_share - 0.1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            setShare(m_share > startShare ? startShare : maxShare);
            return true;
        // Other keys go on to the handle, so Tab can still leave it.
        default:
            return false;
        }
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The ring is drawn by the sheet, so a change of focus on the handle has to repaint this
        // widget. Returning false lets the handle see the event too.
        update();
        return false;
    default:
        return false;
    }
}

// --- MindMapScreen ----------------------------------------------------------------------------

MindMapScreen::MindMapScreen(ui::ScreenContext& context, qint64 summaryId,
                             std::optional<QString> title, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_id(summaryId)
    , m_title(std::move(title))
    , m_controller(new ui::MindMapController(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_switcher = new ui::FadeThroughSwitcher;
    column->addWidget(m_switcher, 1);
    rebuildBar();
    // Comes last, since render needs the switcher and the bar in place as soon as a value arrives.
    state::follow(m_lifetime, context.container, providers::summaryProvider(m_id),
                  [this](const state::AsyncValue<models::SummaryDetail>& v) { render(v); });
}

MindMapScreen::~MindMapScreen() {
    // Done here, before the members are destroyed, because the callbacks given to m_lifetime
    // capture this.
    m_lifetime.end();
}

// A title passed in wins over the loaded one, so a known name shows at once and does not change
// when the summary arrives. An empty string comes out as nullopt, so callers have one case to
// test.
std::optional<QString> MindMapScreen::subtitle() const {
    std::optional<QString> s = m_title;
    if (!s && m_summary)
        s = m_summary->title;
    if (s && s->isEmpty())
        return std::nullopt;
    return s;
}

QString MindMapScreen::shareText() const {
    // Without a subtitle the screen's own title fills the place, so the shared text has no gap.
    const QString title = subtitle().value_or(l10n::Tr::tr(u"reviews.mindmap.title"));
    return l10n::Tr::tr(u"reviews.mindmap.share_text", {{QStringLiteral("title"), title}});
}

int MindMapScreen::toolbarHeight(int) const {
    const std::optional<QString> sub = subtitle();
    // With no name to measure yet, a loading bar has a fixed height; afterwards the height follows
    // the title and subtitle.
    if (!sub && m_loading)
        return mindMapLoadingBar;
    // Room for the two buttons that rebuildBar adds when there is a map; another action there
    // needs a change here.
    const qreal room = m_hasMap ? 2 * ui::IconButton::target : 0;
    return ReviewTitle::toolbarHeightFor(this, l10n::Tr::tr(u"reviews.mindmap.title"), sub, room);
}

void MindMapScreen::rebuildBar() {
    ui::AppBarOptions bar;
    bar.titleView = new ReviewTitle(ui::LiveText("reviews.mindmap.title"), subtitle());
    bar.toolbarHeight = [this](int width) { return toolbarHeight(width); };
    // Cleared first, as the old buttons go with the old bar, and without a map no new ones take
    // their place.
    m_shareButton = nullptr;
    m_resetButton = nullptr;
    if (m_hasMap) {
        m_shareButton = new ui::IconButton(ui::MaterialIcon{QStringLiteral("share")});
        m_shareButton->setObjectName(QStringLiteral("mindmap-share"));
        m_shareButton->setLabel(ui::LiveText("common.share"));
        connect(m_shareButton, &QAbstractButton::clicked, this, [this] { share(); });
        m_resetButton = new ui::IconButton(ui::MaterialIcon{QStringLiteral("center_focus_strong")});
        m_resetButton->setObjectName(QStringLiteral("mindmap-reset"));
        m_resetButton->setLabel(ui::LiveText("reviews.mindmap.reset"));
        connect(m_resetButton, &QAbstractButton::clicked, this, [this] { reset(); });
        bar.actions = {m_shareButton, m_resetButton};
    }
    delete m_appBar;
    m_appBar = new ui::AppBar(std::move(bar), this);
    // Index 0 keeps the new bar above the switcher, whatever was built before.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_appBar);
}

void MindMapScreen::render(const state::AsyncValue<models::SummaryDetail>& value) {
    const ui::AsyncViewKind kind = ui::asyncViewKindOf(value);
    // This and the next values are read before anything changes, as the end of the method compares
    // them with the new ones.
    const bool first = !m_body.has_value();
    const bool wasLoading = m_loading;
    const bool hadMap = m_hasMap;
    const std::optional<QString> oldSubtitle = subtitle();
    m_loading = kind == ui::AsyncViewKind::skeleton;
    if (kind == ui::AsyncViewKind::skeleton) {
        // An empty m_body differs from each kind, so the first value builds a view. A skeleton
        // already on show stays, so a further loading value does not start it again.
        if (m_body != Body::skeleton) {
            m_body = Body::skeleton;
            // Both point into the body that is about to be replaced, so they are cleared before
            // the switcher gets the new view.
            m_map = nullptr;
            m_sheet = nullptr;
            m_switcher->setView(mapSkeleton(), !first);
        }
    } else if (kind == ui::AsyncViewKind::error) {
        // The same error is not built again, while a different one replaces the view so that its
        // message is current.
        if (m_body != Body::error || m_shownError != value.error()) {
            m_body = Body::error;
            m_shownError = value.error();
            m_map = nullptr;
            m_sheet = nullptr;
            m_hasMap = false;
            // The retry only invalidates the provider. The outcome comes back through follow into
            // render, so the callback has nothing to show itself.
            m_switcher->setView(
                new ui::ErrorStateView(
                    value.error(),
                    [this] { m_context.container.invalidate(providers::summaryProvider(m_id)); }),
                !first);
        }
    } else {
        // Relies on asyncViewKindOf giving a kind other than skeleton or error only when a value
        // is there.
        const models::SummaryDetail& summary = *value.valueOrNull();
        m_summary = summary;
        const std::optional<models::MindmapBlock> map = summary.mindmap();
        m_hasMap = map.has_value();
        m_map = nullptr;
        // buildMapBody sets this only when there are blocks for a sheet, so a pointer from the
        // last body has to be cleared here.
        m_sheet = nullptr;
        QWidget* view = nullptr;
        if (map) {
            m_body = Body::map;
            view = buildMapBody(summary, *map);
        } else {
            m_body = Body::content;
            view = mapScrolled(mapSummaryBlocks(m_context, summary.blocks, this),
                               QMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg,
                                        ui::AppSpacing::xxl));
            view->setObjectName(QStringLiteral("mindmap-content"));
        }
        m_switcher->setView(view, !first);
    }
    // The bar depends on these alone. Building it for each value would destroy a button that may
    // have the keyboard focus.
    if (first || wasLoading != m_loading || hadMap != m_hasMap || oldSubtitle != subtitle())
        rebuildBar();
}

QWidget* MindMapScreen::buildMapBody(const models::SummaryDetail& summary,
                                     const models::MindmapBlock& map) {
    // A new map starts from its own first placement.
    m_controller->setTransform(QTransform());
    m_map = new ui::MindMapView(mapThemeCopy(this), map.root, 280, m_controller);
    // Set on the view itself, so it does not take over the direction of the widgets round it.
    m_map->setLayoutDirection(Qt::RightToLeft);
    // The callback holds this very map: m_map may be null or point at a newer one while the old
    // view is still there.
    ui::MindMapView* view = m_map;
    ui::onThemeChange(view, [view] { view->setTheme(mapThemeCopy(view)); });
    QList<models::ContentBlock> others;
    for (const models::ContentBlock& block : summary.blocks)
        if (!std::holds_alternative<models::MindmapBlock>(block))
            others << block;
    // The sheet gets the blocks other than mind maps. If none are left, no sheet is made and
    // MapBody receives null.
    if (!others.isEmpty())
        m_sheet = new DetailsSheet(m_context, others);
    return new MapBody(new MapHintPill, m_map, m_sheet);
}

void MindMapScreen::reset() {
    // The identity transform that buildMapBody gives a new map, so the map returns to its first
    // placement.
    m_controller->setTransform(QTransform());
}

void MindMapScreen::share() {
    const QString subject = subtitle().value_or(l10n::Tr::tr(u"reviews.mindmap.title"));
    const QString text = shareText();
    const auto sheet = m_context.container.read(ui::shareSheetProvider);
    // The first function captures text and subject by reference, so it has to run before this
    // method returns; the failure handler captures only this. Success shows nothing here, a
    // failure shows a snack bar.
    m_lifetime.track([&] { return sheet->share(text, subject); }, [] {},
                     [this](std::exception_ptr) {
                         auto* host = ui::SnackBarHost::of(this);
                         host->hideCurrent();
                         host->show(l10n::Tr::tr(u"reviews.mindmap.share_failed"));
                     });
}

} // namespace orva::features::reviews
