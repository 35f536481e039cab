#pragma once
// The pieces of the unit hub: the section card (the section on its upper part, the next item
// on its lower part), the hero band and the progress card.

#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class KitText;
class ThinProgress;
class SoftCard;
} // namespace orva::ui

namespace orva::models {
struct UnitDetail;
}

namespace orva::features::unit {

struct HubBadge {
    ui::AppHue hue;
    ui::MaterialIcon icon;
    ui::LiveText label;
    bool operator==(const HubBadge&) const = default;
};

// Texts stay keys: the card follows a language change without being built again.
struct HubSectionCardInput {
    ui::MaterialIcon icon;
    ui::AppHue hue;
    ui::LiveText title;
    std::function<void()> onTap;
    ui::LiveText subtitle;
    ui::LiveText count;
    std::optional<ui::MaterialIcon> detailIcon;
    std::optional<double> progress; // 0..1
    std::optional<ui::LiveText> actionLabel;
    std::optional<QString> continueTitle;
    // What onContinue opens ("lesson:12"), so that two inputs compare without their actions.
    QString continueTarget;
    std::function<void()> onContinue;
    QList<HubBadge> badges;

    bool hasFooter() const { return progress || actionLabel; }
    bool twoTargets() const { return hasFooter() && bool(onContinue); }
    // Shows the same, and its parts open the same (the actions themselves are not compared).
    bool sameAs(const HubSectionCardInput& other) const;
    QString headerLabel() const;
    QString footerLabel() const;
};

// One pressable part of a two-target card: a screen-reader button of its own.
class HubTarget : public QWidget {
    Q_OBJECT
public:
    HubTarget(QString label, std::function<void()> onTap, QWidget* parent = nullptr);
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
};

class HubSectionCard : public QWidget {
    Q_OBJECT
public:
    explicit HubSectionCard(HubSectionCardInput input, QWidget* parent = nullptr);
    const HubSectionCardInput& input() const { return m_input; }
    ui::SoftCard* card() const { return m_card; }
    // Null on a single-target card.
    HubTarget* headerTarget() const { return m_header; }
    HubTarget* footerTarget() const { return m_footer; }
    ui::ThinProgress* bar() const { return m_bar; }
    ui::KitText* continueLine() const { return m_continue; }
    QWidget* linkLine() const { return m_link; }

private:
    // The names screen readers read, and the badges (painted texts), in the language of the
    // moment.
    void applyLanguage();

    HubSectionCardInput m_input;
    ui::SoftCard* m_card = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_badges = nullptr;
    HubTarget* m_header = nullptr;
    HubTarget* m_footer = nullptr;
    ui::ThinProgress* m_bar = nullptr;
    ui::KitText* m_continue = nullptr;
    QWidget* m_link = nullptr;
};

struct UnitHeroInput {
    // None: the brand colour fills the band (while the unit loads).
    const models::UnitDetail* unit = nullptr;
    std::optional<QString> heroTag;
    ui::LiveText chipText;
    std::optional<QString> title; // none: two placeholder bars
    ui::LiveText stats;           // empty: no line
    bool emblem = false;
};

// The band of the unit hub under the page's app bar: its first row is the bar's room.
class UnitHero : public QWidget {
    Q_OBJECT
public:
    // How far the first card below rises over the band's lower edge.
    static constexpr int overlap = 44;

    UnitHero(ui::ScreenContext& context, UnitHeroInput input, QWidget* parent = nullptr);
    QWidget* art() const { return m_art; }
    ui::KitText* titleText() const { return m_title; }
    ui::KitText* statsText() const { return m_stats; }
    QWidget* titleBars() const { return m_bars; }
    ui::KitText* chip() const { return m_chip; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* m_art;
    QWidget* m_chipPlate;
    ui::KitText* m_chip;
    QWidget* m_emblem = nullptr;
    ui::KitText* m_title = nullptr;
    QWidget* m_bars = nullptr;
    ui::KitText* m_stats = nullptr;
    QWidget* m_column;
    bool m_paintedGround = true;
};

// The unit's progress with the ring.
class UnitProgressCard : public QWidget {
    Q_OBJECT
public:
    UnitProgressCard(int percent, qint64 done, qint64 total, QWidget* parent = nullptr);
};

// A round plate behind a hero action.
class HeroPlate : public QWidget {
    Q_OBJECT
public:
    explicit HeroPlate(QWidget* child, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_child;
};

// The hub's actions as one item of the app bar over the band, in reading order, 8 apart and as
// far from the edge and the top as the band's own row.
class HeroActions : public QWidget {
    Q_OBJECT
public:
    explicit HeroActions(const QList<QWidget*>& actions, QWidget* parent = nullptr);
};

} // namespace orva::features::unit
