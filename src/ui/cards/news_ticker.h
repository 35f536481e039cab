#pragma once
// The one-line band of news under the home greeting: a badge, then the items running
// sideways without end at a fixed speed (right to left in every language). A linked item
// opens its web address through the injected opener.

#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"

#include <QUrl>
#include <QWidget>

#include <functional>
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
};

inline constexpr qreal tickerSpeed = 36; // px per second

// `texts`, when given, keeps the laid-out texts from frame to frame: only the offset moves.
NewsTickerState layoutNewsTicker(qreal width, const QList<NewsTickerItem>& items, qreal offset,
                                 Qt::LayoutDirection direction, const AppTheme& theme,
                                 TextLayoutCache* texts = nullptr);
void paintNewsTicker(QPainter& painter, const NewsTickerState& state);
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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sync();
    void tick(int elapsedMs);
    void open(const std::optional<QUrl>& url);

    QList<NewsTickerItem> m_items{};
    Opener m_opener;
    TickerClock* m_clock;
    int m_lastElapsed = 0;
    qreal m_offset = 0;
    mutable TextLayoutCache m_texts{64};
};

} // namespace orva::ui
