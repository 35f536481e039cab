#pragma once
// The cards of the home list: the large action card (continue learning, planner, credits, the
// card that asks for a school year), the feature tiles and their two-column grid, the daily
// challenge tile and the inline error with its retry. They decide texts, colours and whether
// they can be tapped; what a tap opens is their owner's.

#include "core/async/lifetime.h"
#include "models/home.h"
#include "providers/planner/planner_journal.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_icon_button.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
struct ScreenContext;
class KitButton;
class KitText;
} // namespace orva::ui

namespace orva::features::home {

// "، " between the present, non-blank parts.
QString homeLabel(const QStringList& parts);

struct HomeStatusLine {
    std::optional<ui::ColorOf> color; // none: brand ink
    ui::MaterialIcon icon;
    QString text;
};

struct HomeActionCardInput {
    ui::MaterialIcon icon;
    QString title;
    std::optional<QString> body;
    QWidget* content = nullptr; // taken
    std::optional<HomeStatusLine> status;
    std::function<void()> onTap;
    std::optional<QString> label; // none: title, body and status text
};

class HomeActionCard : public ui::SoftCard {
    Q_OBJECT
public:
    explicit HomeActionCard(HomeActionCardInput input, QWidget* parent = nullptr);
    static QString labelOf(const HomeActionCardInput& input);
    ui::KitText* titleText() const { return m_title; }
    ui::KitText* bodyText() const { return m_body; }
    ui::KitText* statusText() const { return m_status; }
    // A new status text; the label follows unless one was given.
    void setStatusText(const QString& text);

private:
    HomeActionCardInput m_in;
    ui::KitText* m_title = nullptr;
    ui::KitText* m_body = nullptr;
    ui::KitText* m_status = nullptr;
};

struct HomeFeatureTileInput {
    ui::MaterialIcon icon;
    ui::AppHue hue;
    QString title;
    QString subtitle;
    std::optional<ui::ColorOf> subtitleColor; // none: muted
    bool loading = false;
    std::function<void()> onTap; // none: not tappable
    // The bar shown while loading (taken); none: a new one. A bar kept across rebuilds keeps
    // its shimmer where it is.
    QWidget* loadingBar = nullptr;
};

class HomeFeatureTile : public ui::SoftCard {
    Q_OBJECT
public:
    explicit HomeFeatureTile(HomeFeatureTileInput input, QWidget* parent = nullptr);
    static QString labelOf(const HomeFeatureTileInput& input);
    const HomeFeatureTileInput& input() const { return m_in; }
    // Null while loading or without a subtitle.
    ui::KitText* subtitleText() const { return m_subtitle; }
    bool isTappable() const { return bool(m_in.onTap); }

private:
    HomeFeatureTileInput m_in;
    ui::KitText* m_subtitle = nullptr;
};

// Two tiles a row, cells of equal width; an odd last tile has an empty cell beside it.
class HomeFeatureGrid : public QWidget {
    Q_OBJECT
public:
    explicit HomeFeatureGrid(QList<QWidget*> tiles, QWidget* parent = nullptr);
    const QList<QWidget*>& tiles() const { return m_tiles; }
    // The empty cell, when there is one.
    QWidget* emptyCell() const { return m_empty; }

private:
    QList<QWidget*> m_tiles;
    QWidget* m_empty = nullptr;
};

class ContinueLearningCard : public HomeActionCard {
    Q_OBJECT
public:
    ContinueLearningCard(const models::ContinueLearning& record, std::function<void()> onTap,
                         const ui::AppTheme& theme, QWidget* parent = nullptr);
    // "Unit <ordinal>" (an Arabic ordinal word in Arabic) and the unit's title, " • " between.
    static QString unitLine(const models::ContinueLearning& record);
    static int percentOf(const models::ContinueLearning& record);
    static QString labelOf(const models::ContinueLearning& record);
};

struct DailyStatus {
    std::optional<ui::ColorOf> color; // none: brand ink
    QString text;
};

class DailyChallengeCard : public HomeFeatureTile {
    Q_OBJECT
public:
    DailyChallengeCard(const std::optional<models::DailyChallengeState>& state,
                       std::function<void()> onTap, bool loading, bool needsYear,
                       QWidget* loadingBar = nullptr, QWidget* parent = nullptr);
    static std::optional<DailyStatus> statusOf(const models::DailyChallengeState& state);
    static bool isEmptyPool(const models::DailyChallengeState& state);
    static HomeFeatureTileInput inputOf(const std::optional<models::DailyChallengeState>& state,
                                        std::function<void()> onTap, bool loading, bool needsYear);
};

// Follows the planner's counts.
class PlannerCard : public HomeActionCard {
    Q_OBJECT
public:
    PlannerCard(ui::ScreenContext& context, std::function<void()> onTap, QWidget* parent = nullptr);
    static QString line(const providers::PlannerSummary& summary);
    // The key ending "one", "two", "few" or "many" for n, filled with n.
    static QString counted(const QString& prefix, qint64 n);

private:
    core::Lifetime m_lifetime;
};

// The error of a failed load with its retry: a panel in the hero, else a card.
class HomeInlineError : public QWidget {
    Q_OBJECT
public:
    HomeInlineError(QString title, std::exception_ptr error, std::function<void()> onRetry,
                    bool inHero, QWidget* parent = nullptr);
    // A network failure or a time-out.
    static bool isOffline(const std::exception_ptr& error);
    bool offline() const { return m_offline; }
    ui::KitButton* retryButton() const { return m_retry; }
    ui::KitText* messageText() const { return m_message; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_offline;
    bool m_inHero;
    bool m_announced = false;
    ui::KitText* m_message;
    ui::KitButton* m_retry;
};

} // namespace orva::features::home
