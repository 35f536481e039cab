#pragma once
// The picture card of one unit in a year's list: its cover, title, description and where the
// pupil stands; a unit without lessons shows its coming-soon form.

#include "ui/cards/cover_image.h"
#include "ui/cards/unit_rules.h"

#include <QWidget>

#include <functional>

namespace orva::ui {
struct AppTheme;
struct ScreenContext;
class ThinProgress;
class KitText;
} // namespace orva::ui

namespace orva::features::curriculum {

// The unit rules live with the cards, which the library reads too.
using ui::isUnitOpen;
using ui::unitOrdinal;
using ui::unitPercent;
using ui::UnitStatus;
using ui::yearProgressPercent;

class UnitStatusChip : public QWidget {
    Q_OBJECT
public:
    struct Colors {
        QColor background, ink;
    };
    static Colors colorsOf(const ui::AppTheme& theme, UnitStatus status);

    explicit UnitStatusChip(UnitStatus status, QWidget* parent = nullptr);
    UnitStatus status() const { return m_status; }
    QString label() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    UnitStatus m_status;
};

// A padlock with a clock on a disc, centred on the cover of a unit that is coming soon.
class ClockLock : public QWidget {
    Q_OBJECT
public:
    static constexpr int disc = 46;
    explicit ClockLock(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The status chip at the start, the percent at the end, and the bar under them.
class ProgressFooter : public QWidget {
    Q_OBJECT
public:
    ProgressFooter(UnitStatus status, int percent, QWidget* parent = nullptr);
    UnitStatusChip* chip() const { return m_chip; }
    ui::KitText* percentText() const { return m_percent; }
    ui::ThinProgress* bar() const { return m_bar; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    UnitStatusChip* m_chip;
    ui::KitText* m_percent;
    ui::ThinProgress* m_bar;
};

// The unit's cover picture (generated art when it has none), inset 6 px, with the clock lock
// when the unit is coming soon.
class UnitCover : public QWidget {
    Q_OBJECT
public:
    UnitCover(ui::ScreenContext& context, const models::UnitSummary& unit, bool soon,
              QWidget* parent = nullptr);
    ui::CoverImage* image() const { return m_image; }
    ClockLock* lock() const { return m_lock; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::CoverImage* m_image;
    ClockLock* m_lock = nullptr;
};

class UnitRowCard : public ui::ImageCoverCard {
    Q_OBJECT
public:
    // `onTap` runs on every tap, whatever the status: the caller decides what opens.
    UnitRowCard(ui::ScreenContext& context, const models::UnitSummary& unit,
                std::function<void()> onTap, QWidget* parent = nullptr);

    static bool isOpen(const models::UnitSummary& unit) { return isUnitOpen(unit); }
    // "unit-<id>": the cover's tag, which the unit hub's hero carries too.
    static QString heroTag(qint64 unitId);
    using ui::ImageCoverCard::heroTag; // this card's tag; none under reduced motion
    // The ordinal, title, description and status, joined for screen readers.
    static QString semanticLabelOf(const models::UnitSummary& unit);
    // The status label, with the percent unless the unit is coming soon.
    static QString statusTextOf(const models::UnitSummary& unit);

    const models::UnitSummary& unit() const { return m_unit; }
    UnitStatus status() const { return UnitStatus::of(m_unit); }
    UnitCover* cover() const { return m_cover; }
    QWidget* footer() const { return m_footer; }

private:
    UnitRowCard(const ui::ImageCoverCardInput& input, const models::UnitSummary& unit,
                QWidget* parent);
    models::UnitSummary m_unit;
    UnitCover* m_cover;
    QWidget* m_footer;
};

} // namespace orva::features::curriculum
