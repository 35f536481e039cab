#pragma once
// The kit parts that read the provider graph: the offline strip, the session-aware
// pull-to-refresh, and the favourite (bookmark) button.

#include "core/async/lifetime.h"
#include "models/library.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/pull_to_refresh.h"

#include <QAbstractButton>
#include <QMargins>
#include <QWidget>

#include <optional>

namespace orva::state {
class ProviderContainer;
}

namespace orva::ui {

struct AppTheme;
class SizeReveal;

// Re-fetches the app configuration unless a fetch runs, and re-checks the session in the
// background (tracked by `lifetime`). Nothing is awaited.
void refreshSession(state::ProviderContainer& container, core::Lifetime& lifetime);

struct OfflineStripState {
    QRectF icon;
    TextBox text;
    QPointF textOrigin;
    QColor background, ink;
    qreal height = 0;
};

// `insets`: the window's top and side insets the strip keeps clear of.
OfflineStripState layoutOfflineStrip(qreal width, const QMargins& insets,
                                     Qt::LayoutDirection direction, const AppTheme& theme);

class OfflineBanner : public QWidget {
    Q_OBJECT
public:
    OfflineBanner(state::ProviderContainer& container, QWidget* parent = nullptr);
    ~OfflineBanner() override;
    bool isOffline() const { return m_offline; }
    SizeReveal* reveal() const { return m_reveal; }

private:
    void render(bool online);

    SizeReveal* m_reveal;
    std::optional<bool> m_online;
    bool m_offline = false;
    core::Lifetime m_lifetime;
};

class SessionRefreshIndicator : public PullToRefresh {
    Q_OBJECT
public:
    SessionRefreshIndicator(state::ProviderContainer& container, QAbstractScrollArea* child,
                            Refresh onRefresh, qreal edgeOffset = 0, QWidget* parent = nullptr);

private:
    core::Lifetime m_sessionTasks;
};

struct FavoriteLook {
    MaterialIcon icon;
    QColor color;
    QString tooltip;
};

FavoriteLook favoriteLookOf(bool saved, const AppTheme& theme);

class FavoriteButton : public QAbstractButton {
    Q_OBJECT
public:
    FavoriteButton(state::ProviderContainer& container, models::FavoriteType type, qint64 id,
                   std::optional<QString> title = std::nullopt, QWidget* parent = nullptr);
    ~FavoriteButton() override;
    bool saved() const { return m_saved; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {} // the state follows the favourites, not the click

private:
    void render(bool saved);
    void toggle();

    state::ProviderContainer& m_container;
    models::FavoriteType m_type;
    qint64 m_id;
    std::optional<QString> m_title;
    bool m_saved = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::ui
