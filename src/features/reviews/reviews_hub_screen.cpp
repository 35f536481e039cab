/*
 * Shows the reviews hub and keeps it in step with the view provider. Each new view passes through
 * render, which picks a skeleton, an error or the content and hands a changed body to the
 * switcher. The content's scroll page survives updates; only the widget inside it is thrown away
 * and rebuilt from the stored view, which is also how a language change is applied. The page,
 * refresh and content pointers are null whenever another body shows. Taps on rows and tiles meet
 * in open, which lets one page open at a time.
 */
#include "features/reviews/reviews_hub_screen.h"

#include "features/reviews/widgets/review_cards.h"
#include "l10n/tr.h"
#include "providers/review_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/list_card.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/session_widgets.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/pictures/glyph_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/fade_through.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::reviews {

namespace {

// The lookup's result is dereferenced unchecked, so this name has to remain a known hue.
const ui::AppHue& reviewsBlue() {
    return *ui::AppHues::byName(u"blue");
}

// The today card's icon tile: blue, or muted when the row leads nowhere yet.
class EntryIcon : public QWidget {
public:
    EntryIcon(QString icon, bool active, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_icon{std::move(icon)}
        , m_active(active) {
        setFixedSize(40, 40);
        // Mouse events pass through to the widget beneath, so a press on the icon reaches the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool active() const { return m_active; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::AppTheme& t = ui::themeOf(this);
        ui::IconTileInput in;
        in.icon = m_icon;
        in.hue = reviewsBlue();
        in.size = 40;
        // Only the two colours are replaced; an active tile leaves them unset. The theme is looked
        // up at each paint, so no colour is kept here that could go stale.
        if (!m_active) {
            in.background = t.tokens->softFill;
            in.foreground = t.tokens->textTertiary;
        }
        ui::paintGlyphTile(p, ui::layoutIconTile(in, t));
    }

private:
    ui::MaterialIcon m_icon;
    bool m_active;
};

// A title above its content.
QWidget* hubSection(const char* title, QWidget* content) {
    // Returned without a parent: the layout it is later added to takes it over.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    column->addWidget(new ui::SectionHeader(ui::LiveText(title), true));
    column->addWidget(content);
    return box;
}

// Tiles side by side, all as tall as the tallest, scrolling sideways.
class HubTileRow : public QWidget {
public:
    explicit HubTileRow(QList<SummaryTile*> tiles, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_tiles(std::move(tiles)) {
        auto* strip = new QWidget;
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::AppSpacing::md);
        for (SummaryTile* tile : m_tiles)
            row->addWidget(tile);
        // Takes up the spare width, so that a few tiles stay together at the start edge.
        row->addStretch(1);
        auto* scroll = ui::kitScrollArea(strip, this);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* frame = new QVBoxLayout(this);
        frame->setContentsMargins(0, 0, 0, 0);
        frame->addWidget(scroll);
        settle();
    }

protected:
    bool event(QEvent* e) override {
        // The constructor measures before the row has a parent, so the heights are taken again
        // once it is shown, and whenever a new style or language may change how much room the
        // texts need.
        if (e->type() == QEvent::StyleChange || e->type() == QEvent::LanguageChange ||
            e->type() == QEvent::Show)
            settle();
        return QWidget::event(e);
    }

private:
    void settle() {
        // The standard tile height is the floor, and any tile needing more raises the whole row:
        // with a floor of 150 and tiles needing 140 and 172, all become 172. A layout without a
        // height for width answers -1, which the maximum ignores. Each tile must have a layout, as
        // it is used unchecked.
        int tallest = SummaryTile::heightOf(this);
        for (SummaryTile* tile : m_tiles)
            tallest = std::max(tallest, tile->layout()->heightForWidth(SummaryTile::tileWidth));
        for (SummaryTile* tile : m_tiles)
            tile->setFixedHeight(tallest);
        setFixedHeight(tallest);
    }
    QList<SummaryTile*> m_tiles;
};

} // namespace

ReviewsHubScreen::ReviewsHubScreen(ui::ScreenContext& context, std::optional<qint64> schoolYearId,
                                   QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_opened(schoolYearId) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new ui::AppBar({.title = ui::LiveText("reviews.hub.title")}, this);
    column->addWidget(m_appBar);
    m_switcher = new ui::FadeThroughSwitcher;
    column->addWidget(m_switcher, 1);
    // Comes after the switcher is made, because render hands its bodies to it.
    state::follow(m_lifetime, context.container, reviewsHubViewProvider(m_opened),
                  [this](const ReviewsHubView& view) { render(view); });
    // Counted texts are written when the rows are made.
    ui::onLanguageChange(this, [this] {
        if (m_body == Body::content)
            fillContent();
    });
}

ReviewsHubScreen::~ReviewsHubScreen() {
    // Ended in the destructor's body, while the members are still alive, since the callbacks given
    // to it capture this page.
    m_lifetime.end();
}

void ReviewsHubScreen::render(const ReviewsHubView& view) {
    // Stored before anything is built: the sections, the empty card's message and refresh all read
    // the view from here, not from a parameter.
    m_view = view;
    const bool first = !m_body.has_value();
    switch (ui::asyncViewKindOf(view.hub)) {
    case ui::AsyncViewKind::skeleton:
        // A skeleton already showing is left alone, so further loading states do not swap in a new
        // one.
        if (m_body != Body::skeleton) {
            m_body = Body::skeleton;
            // These point into the outgoing page and must not outlive its time as the body;
            // fillContent takes a null page as its sign to do nothing.
            m_page = nullptr;
            m_refresh = nullptr;
            m_content = nullptr;
            m_switcher->setView(makeHubSkeleton(this), !first);
        }
        return;
    case ui::AsyncViewKind::error: {
        // Unlike the skeleton, this is rebuilt on every error, since a retry may fail for another
        // reason. The retry ignores its own result: the outcome arrives through the followed
        // provider as another render.
        m_body = Body::error;
        m_page = nullptr;
        m_refresh = nullptr;
        m_content = nullptr;
        auto* error = new ui::ErrorStateView(
            view.hub.error(), [this] { m_lifetime.track([&] { return refresh(); }, [] {}); });
        m_switcher->setView(error, !first);
        return;
    }
    case ui::AsyncViewKind::data:
        break;
    }
    // The page is built only when coming from another body. Later data skips this block and
    // refills the same page, which keeps its scroll position.
    if (m_body != Body::content) {
        m_body = Body::content;
        ui::ScrollPageOptions options;
        options.margins = QMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg,
                                   ui::AppSpacing::xxl);
        m_page = new ui::ScrollPage(options);
        m_page->scrollArea()->setObjectName(QStringLiteral("reviews-hub-list"));
        m_page->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The list can always be pulled, also when it is short.
        m_refresh = new ui::SessionRefreshIndicator(m_context.container, m_page->scrollArea(),
                                                    [this] { return refresh(); });
        // The cast is unchecked and relies on the scroll page having a vertical box layout.
        static_cast<QVBoxLayout*>(m_page->layout())->addWidget(m_refresh, 1);
        m_content = nullptr;
        // Filled before the hand-over, so the switcher receives a complete page.
        fillContent();
        m_switcher->setView(m_page, !first);
        return;
    }
    fillContent();
}

void ReviewsHubScreen::fillContent() {
    if (!m_page)
        return;
    // Read before the old content goes, because the scroll bar's range can shrink with it and pull
    // the value down.
    const int offset = m_page->scrollArea()->verticalScrollBar()->value();
    // Deleting the widget also takes it out of the page's column. On a fresh page the pointer is
    // null and this does nothing.
    delete m_content;
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::xxl);
    for (QWidget* s : sections())
        column->addWidget(s);
    m_page->column()->insertWidget(0, m_content);
    // The count is 1 only on the first fill of a page, when the content stands alone. The stretch
    // added then survives later fills, where the new content goes in above it and the count is 2,
    // so stretches do not pile up.
    if (m_page->column()->count() == 1)
        m_page->column()->addStretch(1);
    // Qt bounds the value to the bar's range, so an offset beyond it ends at the limit.
    m_page->scrollArea()->verticalScrollBar()->setValue(offset);
    ++m_builds;
}

QList<QWidget*> ReviewsHubScreen::sections() {
    const models::ReviewsHub* hub = m_view.hub.valueOrNull();
    QList<QWidget*> out;
    // The today section comes first and is there in every case; the others appear only when they
    // have something to show.
    out << hubSection("reviews.section.today", todayCard());
    if (!hub)
        return out;
    if (nothingYet(*hub))
        out << hubSection("reviews.section.materials", nothingYetCard());
    if (!hub->summaries.isEmpty())
        out << hubSection("reviews.section.summaries", tileRow(hub->summaries));
    if (!hub->mindmaps.isEmpty())
        out << hubSection("reviews.section.mindmaps", tileRow(hub->mindmaps));
    if (!m_view.decks().isEmpty()) {
        QWidget* decks = hubSection("reviews.section.flashcards", decksCard());
        decks->setObjectName(QStringLiteral("reviews-flashcards-section"));
        out << decks;
    }
    return out;
}

QWidget* ReviewsHubScreen::todayCard() {
    QList<QWidget*> rows;
    const models::ReviewsHub* hub = m_view.hub.valueOrNull();
    // The card total is 0 for another year or with flashcards off, which leaves the flashcards row
    // out without a separate check here.
    const QList<TodayEntry> entries =
        hub ? todayEntriesOf(*hub, m_view.cardsForToday()) : QList<TodayEntry>{};
    for (const TodayEntry& e : entries) {
        ui::ListCardRowInput in;
        in.leading = new EntryIcon(e.icon, e.active);
        // The entry's texts are already translated and so passed as literals. They do not follow a
        // language change by themselves, which is why the content is refilled then.
        in.title = ui::LiveText::literal(e.title);
        in.meta = ui::LiveText::literal(e.subtitle);
        if (e.value)
            in.value = new ui::ListCardValue(false, ui::LiveText::literal(*e.value));
        in.semanticLabel = ui::LiveText::literal(e.spokenLabel());
        switch (e.opens) {
        case TodayOpens::dailyChallenge:
            in.onTap = [this] { open(ui::Routes::dailyChallenge()); };
            break;
        case TodayOpens::flashcards:
            in.onTap = [this] { open(ui::Routes::flashcards()); };
            break;
        case TodayOpens::mistakes:
            in.onTap = [this] { open(ui::Routes::mistakes()); };
            break;
        // No tap handler is set, so the row only informs.
        case TodayOpens::nothing:
            break;
        }
        auto* row = new ui::ListCardRow(std::move(in));
        row->setObjectName(e.key);
        rows << row;
    }
    auto* card = new ui::ListCard(rows);
    card->setObjectName(QStringLiteral("reviews-today"));
    return card;
}

QWidget* ReviewsHubScreen::nothingYetCard() {
    ui::SoftCardInput in;
    in.inset = ui::AppSpacing::all(ui::AppSpacing::xl);
    auto* card = new ui::SoftCard(in);
    card->setObjectName(QStringLiteral("reviews-nothing-yet"));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::md);
    ui::IconTileInput tile;
    tile.icon = ui::MaterialIcon{QStringLiteral("menu_book")};
    tile.hue = reviewsBlue();
    tile.size = 48;
    row->addWidget(ui::KitPieceView::iconTile(tile), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::xs);
    // The style is a function of the theme, not a fixed colour, so it can be worked out again for
    // another theme.
    auto* title = new ui::KitText(ui::LiveText("reviews.empty.title"), [](const ui::AppTheme& t) {
        return t.text.titleMedium.withWeight(700).withColor(t.scheme.onSurface);
    });
    texts->addWidget(title);
    auto* message = new ui::KitText(
        ui::LiveText(m_view.flashcardsAllowed ? "reviews.empty.message"
                                              : "reviews.empty.message_no_cards"),
        [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.tokens->textMuted); });
    message->setObjectName(QStringLiteral("reviews-nothing-yet-message"));
    texts->addWidget(message);
    row->addLayout(texts, 1);
    card->setChild(body);
    return card;
}

QWidget* ReviewsHubScreen::tileRow(const QList<models::SummaryListItem>& items) {
    QList<SummaryTile*> tiles;
    // The item is captured by value: the list belongs to the stored view, which the next render
    // replaces, while the handler lives as long as its tile.
    for (const models::SummaryListItem& item : items)
        tiles << new SummaryTile(item, [this, item] { openItem(item); });
    return new HubTileRow(tiles);
}

QWidget* ReviewsHubScreen::decksCard() {
    QList<QWidget*> rows;
    // decks() returns a temporary list that is gone after the loop, so each handler needs its own
    // copy of the deck.
    for (const models::FlashcardDeck& deck : m_view.decks())
        rows << new DeckRow(
            deck, [this, deck] { open(ui::Routes::flashcards(deck.unitId, deck.unitTitle)); });
    return new ui::ListCard(rows);
}

QCoro::Task<void> ReviewsHubScreen::refresh() {
    // Uses the resolved year, the same key the view provider watches, so the reloaded hub comes
    // back through render. With nothing opened and the pupil in year 7, the key is 7, not the
    // empty opened year.
    return m_context.container.reload(providers::reviewsProvider(m_view.year));
}

void ReviewsHubScreen::open(ui::AppPage page) {
    // One page at a time: the next opens once this one has closed.
    if (m_opening)
        return;
    // Set before the navigation starts, so a second tap is already turned away. Both outcomes
    // below clear it; if a failure did not, no row or tile could open anything again.
    m_opening = true;
    // The first lambda holds the page parameter by reference, so it has to run before this method
    // returns.
    m_lifetime.track([&] { return ui::AppNav::open(*this, std::move(page)); },
                     [this](const QVariant&) { m_opening = false; },
                     [this](std::exception_ptr) { m_opening = false; });
}

void ReviewsHubScreen::openItem(const models::SummaryListItem& item) {
    // A mind map is given the title as well, so its screen has one to show before the summary has
    // loaded.
    if (SummaryTile::isMindMap(item))
        open(ui::Routes::mindMap(item.id, item.title));
    else
        open(ui::Routes::summary(ui::SummaryById{item.id}));
}

namespace {

// Three tile blocks from the start edge, cut by the page's edge rather than widening it.
class SkeletonTileRow : public QWidget {
public:
    explicit SkeletonTileRow(int tileHeight) {
        // The boxes are plain children placed by hand in resizeEvent. A layout would pass their
        // widths on as a minimum for the whole page.
        for (int i = 0; i < 3; ++i)
            m_boxes << new ui::SkeletonBox(tileHeight, SummaryTile::tileWidth,
                                           ui::AppRadius::reviewTile, this);
        setFixedHeight(tileHeight);
    }
    QSize sizeHint() const override {
        return {3 * SummaryTile::tileWidth + 2 * ui::AppSpacing::md, height()};
    }
    // A minimum width of 0 lets the row become narrower than its three tiles; what sticks out is
    // clipped by this widget.
    QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // A change of direction need not come with a resize, so the boxes are placed again here.
        // The handler does not touch its event, which makes null acceptable.
        if (event->type() == QEvent::LayoutDirectionChange)
            resizeEvent(nullptr);
    }
    void resizeEvent(QResizeEvent*) override {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (qsizetype i = 0; i < m_boxes.size(); ++i) {
            // With tiles 160 wide, a gap of 12 and a row of 400, the starts are 0, 172 and 344, so
            // the third tile is cut at 400. From right to left they become 240, 68 and -104, and
            // the cut falls on the left.
            const int start = static_cast<int>(i) * (SummaryTile::tileWidth + ui::AppSpacing::md);
            const int x = rtl ? width() - start - SummaryTile::tileWidth : start;
            m_boxes[i]->setGeometry(x, 0, SummaryTile::tileWidth, height());
        }
    }

private:
    QList<ui::SkeletonBox*> m_boxes;
};

} // namespace

// The context is used only to measure the tile height, as the widgets made here have no parent
// yet. The side and top margins equal those of the content page, so the blocks stand where the
// real sections will appear.
QWidget* makeHubSkeleton(const QWidget* context) {
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg, 0);
    column->setSpacing(ui::AppSpacing::md);
    column->addWidget(new ui::SkeletonBox(20, 120, ui::AppRadius::skeletonLine), 0,
                      Qt::AlignLeading);
    column->addWidget(new ui::SkeletonBox(200, std::nullopt, ui::ListCard::radius));
    const int tileHeight = SummaryTile::heightOf(context);
    // Two rounds of heading and tiles stand in for the summaries and mind maps sections, below the
    // block for the today card.
    for (int i = 0; i < 2; ++i) {
        column->addSpacing(ui::AppSpacing::md);
        column->addWidget(new ui::SkeletonBox(20, 120, ui::AppRadius::skeletonLine), 0,
                          Qt::AlignLeading);
        column->addWidget(new SkeletonTileRow(tileHeight));
    }
    // Keeps the blocks at the top when the page is taller than they are.
    column->addStretch(1);
    return new ui::Skeleton(boxes);
}

} // namespace orva::features::reviews
