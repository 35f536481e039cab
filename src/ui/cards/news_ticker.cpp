/*
 * Lays out, paints and animates a band of news items that slide past a fixed badge.
 * layoutNewsTicker turns width, items, offset and direction into plain geometry, which the paint
 * functions and the hit test read. The widget does not repeat that work on each frame: band()
 * renders the still parts and one copy of the items into images, and paintEvent places that copy
 * twice at the current offset. The clock calls tick(), which moves m_offset and asks for a
 * repaint; sync() starts and stops the clock as the widget shows, hides or gets new items. Changes
 * to items, fonts or size mark the images stale, and band() rebuilds them at its next call.
 */
#include "ui/cards/news_ticker.h"

#include "l10n/tr.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractAnimation>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>

namespace orva::ui {

// Runs without end on Qt's animation clock; pauses with the widget.
class TickerClock : public QAbstractAnimation {
public:
    TickerClock(std::function<void(int)> onTime, QObject* parent)
        : QAbstractAnimation(parent)
        , m_onTime(std::move(onTime)) {}
    // To Qt a duration of -1 means undefined, so the time keeps growing until stop() is called.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override { m_onTime(currentTime); }

private:
    std::function<void(int)> m_onTime;
};

namespace {

// The band is centred in the widget's height: (48 - 44) / 2 leaves 2 px free above and below it.
constexpr qreal tickerHeight = 48, tickerBand = 44, tickerRadius = 16;
// No width limit, so each text is laid out on one line at its natural length.
constexpr qreal tickerFree = std::numeric_limits<qreal>::infinity();

} // namespace

// The result is a plain set of values, so band() can compare it with the last set to notice a
// theme change. The theme's tokens must not be null.
NewsTickerColors NewsTickerColors::of(const AppTheme& theme) {
    const BrandPalette& p = AppPalette::current();
    const AppTokens& k = *theme.tokens;
    NewsTickerColors c;
    c.accent = theme.isDark() ? p.primaryLight : p.brand;
    c.badgeText = k.brandInk;
    c.border = theme.isDark() ? p.dividerDark : p.brand200;
    c.itemText = theme.scheme.onSurface;
    c.linkIcon = k.brandInk;
    c.separator = k.textMuted;
    c.surface = theme.scheme.surface;
    return c;
}

// Asked twice: by the layout, to decide whether an item gets a link icon, and by open(), before
// the address is handed over. A missing or invalid address counts as no link.
bool tickerOpens(const std::optional<QUrl>& url) {
    if (!url || !url->isValid())
        return false;
    const QString scheme = url->scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// At 36 px per second, half a second adds 18: offset 590 in a copy of 600 becomes 608 and wraps to
// 8. The loop also takes in a long step that spans several copies. A copy width of zero must
// return early, or the loop would not end.
qreal advanceTicker(qreal offset, qreal dtSeconds, qreal copyWidth) {
    if (dtSeconds <= 0 || copyWidth <= 0)
        return offset;
    offset += tickerSpeed * dtSeconds;
    while (offset >= copyWidth)
        offset -= copyWidth;
    return offset;
}

NewsTickerState layoutNewsTicker(qreal width, const QList<NewsTickerItem>& items, qreal offset,
                                 Qt::LayoutDirection direction, const AppTheme& theme,
                                 TextLayoutCache* texts) {
    // With a cache the same request need not be laid out again; without one the text is laid out
    // afresh.
    const auto lay = [texts](const TextRequest& request) {
        return texts ? texts->layout(request) : layoutText(request);
    };
    NewsTickerState s;
    if (items.isEmpty())
        return s;
    s.empty = false;
    s.colors = NewsTickerColors::of(theme);
    const bool rtl = direction == Qt::RightToLeft;
    s.band = QRectF(0, (tickerHeight - tickerBand) / 2, width, tickerBand);
    const qreal mid = s.band.center().y();

    // Badge at the start edge: 12 in, icon 18, gap 4, text, 8 to the divider.
    TextStyle badgeStyle =
        theme.baseStyle().withSize(12.5).withWeight(800).withColor(s.colors.badgeText);
    s.badge = lay({l10n::Tr::tr(u"widgets.news.badge"), badgeStyle, tickerFree, direction,
                   Qt::AlignLeading, 1});
    // With a badge text 50 wide this is 12 + 18 + 4 + 50 + 8 = 92, so the divider covers 92 to 93
    // and the running part begins at 93.
    const qreal badgeW = 12 + 18 + 4 + s.badge.size.width() + 8;
    // Mirrors a span for right-to-left reading. In a width of 360, the icon at 12 with span 18
    // lands at 360 - 12 - 18 = 330.
    const auto fromStart = [&](qreal x, qreal span) { return rtl ? width - x - span : x; };
    s.badgeIcon = QRectF(fromStart(12, 18), mid - 9, 18, 18);
    s.badgeAt =
        QPointF(fromStart(12 + 18 + 4, s.badge.size.width()), mid - s.badge.size.height() / 2);
    s.divider = QRectF(fromStart(badgeW, 1), mid - 10, 1, 20);
    // A widget narrower than its badge gets an empty running part instead of a negative width.
    const qreal runW = std::max<qreal>(0, width - badgeW - 1);
    s.running = QRectF(fromStart(badgeW + 1, runW), s.band.top(), runW, s.band.height());

    // One copy, measured from the right edge of the running part (it is always RTL).
    TextStyle itemStyle =
        theme.baseStyle().withSize(14).withWeight(600).withColor(s.colors.itemText);
    TextStyle bulletStyle = theme.baseStyle().withSize(14).withColor(s.colors.separator);
    struct Piece {
        TextBox text, bullet;
        bool link;
        qreal width;
    };
    QList<Piece> pieces;
    qreal copy = 0;
    for (const auto& item : items) {
        Piece p{lay({item.text, itemStyle, tickerFree, Qt::RightToLeft, Qt::AlignLeading, 1}),
                lay({QStringLiteral("•"), bulletStyle, tickerFree, Qt::RightToLeft,
                     Qt::AlignLeading, 1}),
                tickerOpens(item.url), 0};
        // Padding, text, optional gap and icon, gap, bullet, padding. A text of 100 with a bullet
        // of 6 takes 142, or 160 with a link. place() walks the same distances, so the two must
        // change together.
        p.width =
            12 + p.text.size.width() + (p.link ? 4 + 14 : 0) + 12 + p.bullet.size.width() + 12;
        copy += p.width;
        pieces << p;
    }
    // A short list is padded with empty space up to the running width. Together with an offset
    // below copyWidth, this is what lets two copies always cover the running part.
    s.copyWidth = std::max(copy, runW);
    // The caller's offset may exceed the copy after the items or the width change: 950 in a copy
    // of 600 becomes 350. A negative one counts as 0.
    s.offset = s.copyWidth > 0 ? std::fmod(std::max<qreal>(0, offset), s.copyWidth) : 0;
    // An item whose right end is at `right`, the band's top at `top`.
    const auto place = [&](int i, qreal right, qreal top) {
        const Piece& p = pieces[i];
        const qreal middle = top + tickerBand / 2;
        TickerItemState t;
        t.item = i;
        t.target = QRectF(right - p.width, top, p.width, tickerBand);
        // Works leftwards from the right end. With right at 500 and a linked text of 100, the text
        // starts at 388, the icon at 370 and a bullet of 6 at 352, which leaves 12 to the item's
        // left end at 340.
        qreal x = right - 12 - p.text.size.width();
        t.text = p.text;
        t.textAt = QPointF(x, middle - p.text.size.height() / 2);
        if (p.link) {
            x -= 4 + 14;
            t.linkIcon = QRectF(x, middle - 7, 14, 14);
        }
        x -= 12 + p.bullet.size.width();
        t.bullet = p.bullet;
        t.bulletAt = QPointF(x, middle - p.bullet.size.height() / 2);
        return t;
    };
    // The second copy lies one copyWidth further left. A growing offset shifts both to the right,
    // so the second fills the space the first leaves behind.
    for (int c = 0; c < 2; ++c) {
        qreal fromRight = c * s.copyWidth;
        for (int i = 0; i < pieces.size(); ++i) {
            const qreal right = s.running.right() - fromRight + s.offset;
            fromRight += pieces[i].width;
            if (QRectF(right - pieces[i].width, s.band.top(), pieces[i].width, s.band.height())
                    .intersects(s.running))
                s.items << place(i, right, s.band.top());
        }
    }
    qreal fromRight = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        // Leaves the offset out, so the picture drawn from this copy stays valid while the ticker
        // moves.
        s.copy << place(i, s.copyWidth - fromRight, 0);
        fromRight += pieces[i].width;
    }
    return s;
}

namespace {

QPainterPath bandPath(const NewsTickerState& s) {
    QPainterPath band;
    // Inset by half a pixel so that a pen of width 1, centred on the path, covers whole pixels
    // along the straight edges. Fill, clip, mask and outline share this path and so meet exactly.
    band.addRoundedRect(s.band.adjusted(0.5, 0.5, -0.5, -0.5), tickerRadius, tickerRadius);
    return band;
}

void paintItems(QPainter& painter, const QList<TickerItemState>& items,
                const NewsTickerColors& colors) {
    for (const auto& t : items) {
        paintText(painter, t.text, t.textAt);
        if (t.linkIcon)
            paintMaterialIcon(painter, *t.linkIcon, MaterialIcon{QStringLiteral("open_in_new")},
                              colors.linkIcon, 14);
        paintText(painter, t.bullet, t.bulletAt);
    }
}

} // namespace

void paintNewsTickerGround(QPainter& painter, const NewsTickerState& s) {
    if (s.empty)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath band = bandPath(s);
    painter.fillPath(band, s.colors.surface);
    painter.setClipPath(band, Qt::IntersectClip);
    paintMaterialIcon(painter, s.badgeIcon, MaterialIcon{QStringLiteral("campaign")},
                      s.colors.accent, 18);
    paintText(painter, s.badge, s.badgeAt);
    painter.fillRect(s.divider, s.colors.border);
    painter.restore();
}

void paintNewsTickerOutline(QPainter& painter, const NewsTickerState& s) {
    if (s.empty)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(s.colors.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(bandPath(s));
    painter.restore();
}

void paintNewsTickerCopy(QPainter& painter, const NewsTickerState& s) {
    if (s.empty)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintItems(painter, s.copy, s.colors);
    painter.restore();
}

// Draws the whole band straight from the state, at the state's own offset and without stored
// images.
void paintNewsTicker(QPainter& painter, const NewsTickerState& s) {
    if (s.empty)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath band = bandPath(s);
    painter.fillPath(band, s.colors.surface);
    painter.setClipPath(band);
    paintMaterialIcon(painter, s.badgeIcon, MaterialIcon{QStringLiteral("campaign")},
                      s.colors.accent, 18);
    paintText(painter, s.badge, s.badgeAt);
    painter.fillRect(s.divider, s.colors.border);
    // Intersects with the rounded clip already set; replacing it would let texts show in the
    // band's corners.
    painter.setClipRect(s.running, Qt::IntersectClip);
    paintItems(painter, s.items, s.colors);
    // The clip runs along the middle of the outline's stroke and would cut off its outer half.
    painter.setClipping(false);
    painter.setPen(QPen(s.colors.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(band);
    painter.restore();
}

// The band drawn once: what stands still, one copy of the items and the shape the running part
// is cut to. A frame only places the copy twice at the offset, cuts it and lays it between.
struct NewsTicker::Band {
    int width = -1;
    qreal ratio = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    NewsTickerColors colors;
    bool stale = true;

    NewsTickerState layout; // at offset 0
    QRect area;             // the running part, to whole pixels
    // Ground and outline have the widget's size, the strip holds one copy of the items, and mask
    // and frame have the size of the area. The frame is scratch space, filled anew at each paint.
    QImage ground, outline, strip, mask, frame;
};

// The clock is a child of the widget, which therefore deletes it. It does not start here, as the
// widget is not visible yet; showEvent does that.
NewsTicker::NewsTicker(QList<NewsTickerItem> items, Opener opener, QWidget* parent)
    : QWidget(parent)
    , m_opener(std::move(opener))
    , m_clock(new TickerClock([this](int t) { tick(t); }, this)) {
    setFixedHeight(static_cast<int>(tickerHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setItems(std::move(items));
}

// Defined here, where Band is complete: the unique_ptr needs the full type to delete it.
NewsTicker::~NewsTicker() = default;

// The offset is kept, so a new list goes on from the same place; advanceTicker wraps it if the new
// copy is shorter. An empty list stops the clock.
void NewsTicker::setItems(QList<NewsTickerItem> items) {
    m_items = std::move(items);
    QStringList texts;
    for (const auto& i : m_items)
        texts << i.text;
    setAccessibleName(m_items.isEmpty()
                          ? QString()
                          : l10n::Tr::tr(u"widgets.news.semantics",
                                         {{QStringLiteral("items"), texts.join(u"، ")}}));
    if (m_band)
        m_band->stale = true;
    sync();
    update();
}

bool NewsTicker::running() const {
    return m_clock->state() == QAbstractAnimation::Running;
}

void NewsTicker::sync() {
    const bool shouldRun = !m_items.isEmpty() && isVisible();
    if (shouldRun && !running()) {
        // The clock counts from 0 again after a stop, so a leftover time would make the first step
        // negative. m_offset stays, and the band resumes where it stood.
        m_lastElapsed = 0;
        m_clock->start();
    } else if (!shouldRun && running()) {
        m_clock->stop();
    }
}

void NewsTicker::tick(int elapsedMs) {
    const qreal dt = (elapsedMs - m_lastElapsed) / 1000.0;
    m_lastElapsed = elapsedMs;
    // The step needs the band's measures alone: the colours are checked when it is painted.
    const Band& b = m_band && !m_band->stale && m_band->width == width() ? *m_band : band();
    if (b.layout.empty || b.area.isEmpty())
        return;
    const int before = pixelOffset();
    m_offset = advanceTicker(m_offset, dt, b.layout.copyWidth);
    // The picture moves by whole device pixels: a step that stays within one changes nothing.
    if (pixelOffset() != before)
        update(b.area);
}

int NewsTicker::pixelOffset() const {
    return qRound(m_offset * devicePixelRatioF());
}

// Returns the stored images if nothing they depend on has changed, else rebuilds them all. The
// offset is not among those conditions, since the layout here is made at 0.
NewsTicker::Band& NewsTicker::band() const {
    if (!m_band)
        m_band = std::make_unique<Band>();
    Band& b = *m_band;
    const AppTheme& theme = themeOf(this);
    // Colours follow every frame of a theme change; the rest comes with its own event.
    NewsTickerColors colors = NewsTickerColors::of(theme);
    const qreal ratio = devicePixelRatioF();
    if (!b.stale && b.width == width() && b.ratio == ratio && b.direction == layoutDirection() &&
        b.colors == colors)
        return b;
    b.stale = false;
    b.width = width();
    b.ratio = ratio;
    b.direction = layoutDirection();
    b.colors = colors;
    b.layout = layoutNewsTicker(width(), m_items, 0, layoutDirection(), theme, &m_texts);
    // Rounded outwards to whole pixels, then kept within the widget.
    b.area = b.layout.running.toAlignedRect() & rect();
    if (b.layout.empty)
        return b;
    const auto image = [ratio](QSizeF size) {
        // Sized in device pixels: 360 x 48 at ratio 1.5 gives 540 x 72. At least one pixel is
        // kept, because a painter cannot open a null image.
        QImage out((size * ratio).toSize().expandedTo(QSize(1, 1)),
                   QImage::Format_ARGB32_Premultiplied);
        out.setDevicePixelRatio(ratio);
        out.fill(Qt::transparent);
        return out;
    };
    b.ground = image(size());
    b.outline = image(size());
    // Rounded up so that a fractional copy width does not cut off the rightmost pixels.
    b.strip = image(QSizeF(std::ceil(b.layout.copyWidth), tickerBand));
    b.mask = image(b.area.size());
    b.frame = image(b.area.size());
    {
        QPainter p(&b.ground);
        paintNewsTickerGround(p, b.layout);
    }
    {
        QPainter p(&b.outline);
        paintNewsTickerOutline(p, b.layout);
    }
    {
        QPainter p(&b.strip);
        paintNewsTickerCopy(p, b.layout);
    }
    {
        // The running part within the band's rounded shape.
        QPainter p(&b.mask);
        p.setRenderHint(QPainter::Antialiasing);
        // The path is in widget coordinates, while the mask begins at the area's corner.
        p.translate(-b.area.topLeft());
        QPainterPath running;
        running.addRect(b.layout.running);
        p.fillPath(bandPath(b.layout).intersected(running), Qt::black);
    }
    return b;
}

// Laid out at the live offset, apart from the stored images, but with the same text cache.
NewsTickerState NewsTicker::state() const {
    return layoutNewsTicker(width(), m_items, m_offset, layoutDirection(), themeOf(this), &m_texts);
}

bool NewsTicker::activateFirstLink() {
    for (const auto& i : m_items)
        if (i.url) {
            open(i.url);
            return true;
        }
    return false;
}

void NewsTicker::open(const std::optional<QUrl>& url) {
    // An opener may be absent, and calling an empty std::function would throw.
    if (tickerOpens(url) && m_opener)
        m_opener(*url);
}

QSize NewsTicker::sizeHint() const {
    return {360, static_cast<int>(tickerHeight)};
}

void NewsTicker::paintEvent(QPaintEvent*) {
    Band& b = band();
    if (b.layout.empty)
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), b.ground);
    if (!b.area.isEmpty()) {
        // Two copies end to end, their right ends `offset` to the right of the running part's
        // and one copy further left, on whole device pixels.
        QImage& frame = b.frame;
        // Clears the last frame, which would otherwise show through the new one.
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        const qreal ratio = b.ratio;
        const qreal shift = pixelOffset() / ratio;
        const qreal top = b.layout.band.top() - b.area.top();
        for (int c = 0; c < 2; ++c) {
            // The same placing as in layoutNewsTicker. With the running part from 93 to 360, a
            // copy of 600 and a shift of 400, the first strip starts at 67 within the frame and
            // the second ends there.
            const qreal right = b.layout.running.right() - c * b.layout.copyWidth + shift;
            const qreal left = right - b.layout.copyWidth - b.area.left();
            // Whole device pixels keep the strip from being resampled, which would blur the text.
            p.drawImage(QPointF(std::round(left * ratio) / ratio, std::round(top * ratio) / ratio),
                        b.strip);
        }
        // Keeps the frame's pixels by the mask's alpha, so the mask's colour does not matter and
        // its soft corners carry over.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(QPoint(0, 0), b.mask);
        p.end();
        painter.drawImage(b.area.topLeft(), frame);
    }
    painter.drawImage(QPoint(0, 0), b.outline);
}

void NewsTicker::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::LanguageChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        // Covers what band() cannot see by comparing: texts and fonts. It checks colours, pixel
        // ratio and reading direction itself.
        if (m_band)
            m_band->stale = true;
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void NewsTicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_band)
        m_band->stale = true;
}

void NewsTicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const NewsTickerState s = state();
    // Items reach beyond the running part, under the badge; without this check a click on the
    // badge could open a hidden one.
    if (!s.running.contains(event->position()))
        return;
    // The target spans the item's padding and bullet too, and both copies lead to the same index
    // in m_items.
    for (const auto& t : s.items)
        if (t.target.contains(event->position())) {
            open(m_items[t.item].url);
            return;
        }
}

void NewsTicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // isVisible() already gives the new state when the show or hide event arrives, so sync() can
    // rely on it.
    sync();
}

void NewsTicker::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    sync();
}

} // namespace orva::ui
