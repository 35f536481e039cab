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

namespace orva::ui {

// Runs without end on Qt's animation clock; pauses with the widget.
class TickerClock : public QAbstractAnimation {
public:
    TickerClock(std::function<void(int)> onTime, QObject* parent)
        : QAbstractAnimation(parent)
        , m_onTime(std::move(onTime)) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override { m_onTime(currentTime); }

private:
    std::function<void(int)> m_onTime;
};

namespace {

constexpr qreal tickerHeight = 48, tickerBand = 44, tickerRadius = 16;
constexpr qreal tickerFree = std::numeric_limits<qreal>::infinity();

} // namespace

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

bool tickerOpens(const std::optional<QUrl>& url) {
    if (!url || !url->isValid())
        return false;
    const QString scheme = url->scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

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
    const qreal badgeW = 12 + 18 + 4 + s.badge.size.width() + 8;
    const auto fromStart = [&](qreal x, qreal span) { return rtl ? width - x - span : x; };
    s.badgeIcon = QRectF(fromStart(12, 18), mid - 9, 18, 18);
    s.badgeAt =
        QPointF(fromStart(12 + 18 + 4, s.badge.size.width()), mid - s.badge.size.height() / 2);
    s.divider = QRectF(fromStart(badgeW, 1), mid - 10, 1, 20);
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
        p.width =
            12 + p.text.size.width() + (p.link ? 4 + 14 : 0) + 12 + p.bullet.size.width() + 12;
        copy += p.width;
        pieces << p;
    }
    s.copyWidth = std::max(copy, runW);
    s.offset = s.copyWidth > 0 ? std::fmod(std::max<qreal>(0, offset), s.copyWidth) : 0;
    for (int c = 0; c < 2; ++c) {
        qreal fromRight = c * s.copyWidth;
        for (int i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            const qreal right = s.running.right() - fromRight + s.offset;
            fromRight += p.width;
            const QRectF target(right - p.width, s.band.top(), p.width, s.band.height());
            if (!target.intersects(s.running))
                continue;
            TickerItemState t;
            t.item = i;
            t.target = target;
            qreal x = right - 12 - p.text.size.width();
            t.text = p.text;
            t.textAt = QPointF(x, mid - p.text.size.height() / 2);
            if (p.link) {
                x -= 4 + 14;
                t.linkIcon = QRectF(x, mid - 7, 14, 14);
            }
            x -= 12 + p.bullet.size.width();
            t.bullet = p.bullet;
            t.bulletAt = QPointF(x, mid - p.bullet.size.height() / 2);
            s.items << t;
        }
    }
    return s;
}

void paintNewsTicker(QPainter& painter, const NewsTickerState& s) {
    if (s.empty)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    band.addRoundedRect(s.band.adjusted(0.5, 0.5, -0.5, -0.5), tickerRadius, tickerRadius);
    painter.fillPath(band, s.colors.surface);
    painter.setClipPath(band);
    paintMaterialIcon(painter, s.badgeIcon, MaterialIcon{QStringLiteral("campaign")},
                      s.colors.accent, 18);
    paintText(painter, s.badge, s.badgeAt);
    painter.fillRect(s.divider, s.colors.border);
    painter.setClipRect(s.running, Qt::IntersectClip);
    for (const auto& t : s.items) {
        paintText(painter, t.text, t.textAt);
        if (t.linkIcon)
            paintMaterialIcon(painter, *t.linkIcon, MaterialIcon{QStringLiteral("open_in_new")},
                              s.colors.linkIcon, 14);
        paintText(painter, t.bullet, t.bulletAt);
    }
    painter.setClipping(false);
    painter.setPen(QPen(s.colors.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(band);
    painter.restore();
}

NewsTicker::NewsTicker(QList<NewsTickerItem> items, Opener opener, QWidget* parent)
    : QWidget(parent)
    , m_opener(std::move(opener))
    , m_clock(new TickerClock([this](int t) { tick(t); }, this)) {
    setFixedHeight(static_cast<int>(tickerHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setItems(std::move(items));
}

NewsTicker::~NewsTicker() = default;

void NewsTicker::setItems(QList<NewsTickerItem> items) {
    m_items = std::move(items);
    QStringList texts;
    for (const auto& i : m_items)
        texts << i.text;
    setAccessibleName(m_items.isEmpty()
                          ? QString()
                          : l10n::Tr::tr(u"widgets.news.semantics",
                                         {{QStringLiteral("items"), texts.join(u"، ")}}));
    sync();
    update();
}

bool NewsTicker::running() const {
    return m_clock->state() == QAbstractAnimation::Running;
}

void NewsTicker::sync() {
    const bool shouldRun = !m_items.isEmpty() && isVisible();
    if (shouldRun && !running()) {
        m_lastElapsed = 0;
        m_clock->start();
    } else if (!shouldRun && running()) {
        m_clock->stop();
    }
}

void NewsTicker::tick(int elapsedMs) {
    const qreal dt = (elapsedMs - m_lastElapsed) / 1000.0;
    m_lastElapsed = elapsedMs;
    const NewsTickerState s = state();
    if (s.empty || s.running.width() <= 0)
        return;
    m_offset = advanceTicker(m_offset, dt, s.copyWidth);
    update(s.running.toAlignedRect());
}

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
    if (tickerOpens(url) && m_opener)
        m_opener(*url);
}

QSize NewsTicker::sizeHint() const {
    return {360, static_cast<int>(tickerHeight)};
}

void NewsTicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintNewsTicker(painter, state());
}

void NewsTicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const NewsTickerState s = state();
    if (!s.running.contains(event->position()))
        return;
    for (const auto& t : s.items)
        if (t.target.contains(event->position())) {
            open(m_items[t.item].url);
            return;
        }
}

void NewsTicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    sync();
}

void NewsTicker::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    sync();
}

} // namespace orva::ui
