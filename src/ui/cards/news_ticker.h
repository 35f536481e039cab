#pragma once
// The one-line band of news under the home greeting: a badge, then the items running
// sideways without end at a fixed speed (right to left in every language). A linked item
// opens its web address through the injected opener.

#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace orva::ui {

struct AppTheme;

struct NewsTickerItem {
    QString text{};
    std::optional<QUrl> url{};
};

struct NewsTickerColors {
    QColor accent{}, badgeText{}, border{}, itemText{}, linkIcon{}, separator{}, surface{};
    static NewsTickerColors of(const AppTheme& theme);
    bool operator==(const NewsTickerColors&) const = default;
};

// Only http and https addresses leave the application.
bool tickerOpens(const std::optional<QUrl>& url);

struct TickerItemState {
    int item = 0;    // index in the list
    QRectF target{}; // the whole item, in widget coordinates
    TextBox text{};
    QPointF textAt{};
    std::optional<QRectF> linkIcon{};
    TextBox bullet{};
    QPointF bulletAt{};
};

struct NewsTickerState {
    bool empty = true; // nothing drawn
    QRectF band{};
    NewsTickerColors colors{};
    QRectF badgeIcon{};
    TextBox badge{};
    QPointF badgeAt{};
    QRectF divider{};
    QRectF running{};               // the clip of the moving part
    qreal copyWidth = 0;            // one copy of the list, at least the running width
    qreal offset = 0;               // within 0 .. copyWidth
    QList<TickerItemState> items{}; // both copies, only those that touch the running part
    // One whole copy, its right end at x = copyWidth, the band's top at y = 0.
    QList<TickerItemState> copy{};
};

inline constexpr qreal tickerSpeed = 36; // px per second

// `texts`, when given, keeps the laid-out texts from frame to frame: only the offset moves.
NewsTickerState layoutNewsTicker(qreal width, const QList<NewsTickerItem>& items, qreal offset,
                                 Qt::LayoutDirection direction, const AppTheme& theme,
                                 TextLayoutCache* texts = nullptr);
void paintNewsTicker(QPainter& painter, const NewsTickerState& state);
// The parts of the band that stand still: the band's ground, the badge and the divider; then
// its outline, drawn over the running texts.
void paintNewsTickerGround(QPainter& painter, const NewsTickerState& state);
void paintNewsTickerOutline(QPainter& painter, const NewsTickerState& state);
// One copy of the items as `state.copy` places them.
void paintNewsTickerCopy(QPainter& painter, const NewsTickerState& state);
// One frame: the offset moved by speed x dt, wrapped by the copy width.
qreal advanceTicker(qreal offset, qreal dtSeconds, qreal copyWidth);

class TickerClock;

class NewsTicker : public QWidget {
    Q_OBJECT
public:
    using Opener = std::function<void(const QUrl&)>;
    NewsTicker(QList<NewsTickerItem> items, Opener opener, QWidget* parent = nullptr);
    ~NewsTicker() override;
    void setItems(QList<NewsTickerItem> items);
    bool running() const;
    qreal offset() const { return m_offset; }
    NewsTickerState state() const;
    // The screen reader's tap: the first item with a link.
    bool activateFirstLink();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Band;
    // The pictures of the band for the size, language and colours of the moment, drawn again
    // only when one of them changes.
    Band& band() const;
    int pixelOffset() const;
    void sync();
    void tick(int elapsedMs);
    void open(const std::optional<QUrl>& url);

    QList<NewsTickerItem> m_items{};
    Opener m_opener;
    TickerClock* m_clock;
    int m_lastElapsed = 0;
    qreal m_offset = 0;
    mutable TextLayoutCache m_texts{64};
    mutable std::unique_ptr<Band> m_band;
};

} // namespace orva::ui
