#pragma once
// A summary's mind map full screen: the map to pan and zoom, a hint above it, the rest of the
// summary in a sheet dragged up from the bottom, and actions to share the map's title and to
// reset the view. A summary without a map shows its content instead.

#include "core/async/lifetime.h"
#include "models/summary.h"
#include "state/async_value.h"
#include "ui/navigation/page_navigator.h"

#include <QWidget>

#include <exception>
#include <optional>

class QScrollArea;

namespace orva::ui {
struct ScreenContext;
class AppBar;
class FadeThroughSwitcher;
class IconButton;
class MindMapController;
class MindMapView;
} // namespace orva::ui

namespace orva::features::reviews {

// The rest of a summary under its map, held between 12 % and 85 % of the body's height; it
// starts at 18 %. Escape brings a raised sheet back down before it lets the page go.
class DetailsSheet : public QWidget, public ui::PopGuard {
    Q_OBJECT
public:
    static constexpr qreal startShare = 0.18, minShare = 0.12, maxShare = 0.85;

    DetailsSheet(ui::ScreenContext& context, QList<models::ContentBlock> blocks,
                 QWidget* parent = nullptr);
    qreal share() const { return m_share; }
    void setShare(qreal share);
    QWidget* handle() const { return m_handle; }
    QScrollArea* scroller() const { return m_scroll; }
    bool allowsPop() const override;
    void popRefused() override;

Q_SIGNALS:
    void shareChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qreal m_share = startShare;
    QWidget* m_handle;
    QScrollArea* m_scroll;
    qreal m_dragFrom = 0, m_shareFrom = 0;
    bool m_dragging = false;
};

class MindMapScreen : public QWidget {
    Q_OBJECT
public:
    enum class Body { skeleton, error, content, map };

    // `title`: what the opener knows; none: the summary's own once loaded.
    MindMapScreen(ui::ScreenContext& context, qint64 summaryId, std::optional<QString> title,
                  QWidget* parent = nullptr);
    ~MindMapScreen() override;

    ui::AppBar* appBar() const { return m_appBar; }
    std::optional<Body> body() const { return m_body; }
    // The title shown under the page's; none when empty.
    std::optional<QString> subtitle() const;
    // Null unless a map shows.
    ui::MindMapView* mapView() const { return m_map; }
    ui::MindMapController* controller() const { return m_controller; }
    DetailsSheet* detailsSheet() const { return m_sheet; }
    ui::IconButton* shareButton() const { return m_shareButton; }
    ui::IconButton* resetButton() const { return m_resetButton; }
    // The text and subject handed to the share sheet.
    QString shareText() const;

private:
    void render(const state::AsyncValue<models::SummaryDetail>& value);
    void rebuildBar();
    int toolbarHeight(int width) const;
    QWidget* buildMapBody(const models::SummaryDetail& summary, const models::MindmapBlock& map);
    void share();
    void reset();

    ui::ScreenContext& m_context;
    qint64 m_id;
    std::optional<QString> m_title;
    std::optional<models::SummaryDetail> m_summary;
    bool m_loading = true;
    bool m_hasMap = false;
    ui::MindMapController* m_controller;
    ui::AppBar* m_appBar = nullptr;
    ui::FadeThroughSwitcher* m_switcher;
    std::optional<Body> m_body;
    std::exception_ptr m_shownError;
    ui::MindMapView* m_map = nullptr;
    DetailsSheet* m_sheet = nullptr;
    ui::IconButton* m_shareButton = nullptr;
    ui::IconButton* m_resetButton = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::reviews
