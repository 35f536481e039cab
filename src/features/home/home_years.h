#pragma once
// The school-year section of the home tab: its title at the foot of the hero, and the block
// lying over the hero's lower edge with the pupil's own year (counts, stream, progress), the
// card that asks for a year, the empty card, a placeholder or the error with its retry.

#include "core/async/lifetime.h"
#include "features/home/home_view.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/app_page.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace orva::ui {
struct ScreenContext;
}

namespace orva::features::home {

class HomeYearsHeader : public ui::KitText {
    Q_OBJECT
public:
    explicit HomeYearsHeader(QWidget* parent = nullptr);
};

struct HomeYearCardData {
    models::SchoolYear year; // the detail's record when it came, else the list's
    std::optional<QString> streamName;
    std::optional<double> progress;
    qint64 listId = 0; // what the tap opens
    QString listName;
};

enum class HomeYearsKind { error, loading, empty, chooseYear, card };

struct HomeYearsOutcome {
    HomeYearsKind kind = HomeYearsKind::loading;
    std::exception_ptr error;
    std::optional<HomeYearCardData> card;
};

namespace detail {

// The pupil's year: texts and footer beside the year's cover, exactly `height` high.
class HomeYearCard : public ui::SoftCard {
    Q_OBJECT
public:
    HomeYearCard(ui::ScreenContext& context, const HomeYearCardData& data, int height,
                 std::function<void()> onTap, QWidget* parent = nullptr);
    static bool isPreparing(const models::SchoolYear& year);
    static QString labelOf(const HomeYearCardData& data);
    ui::KitText* nameText() const { return m_name; }
    // What the footer shows: the preparing chip, the browse row or the progress bar.
    enum class Footer { preparing, browse, progress };
    Footer footer() const { return m_footer; }
    ui::KitText* metaText() const { return m_meta; }
    QWidget* footerView() const { return m_footerView; }

private:
    ui::KitText* m_name;
    ui::KitText* m_meta;
    QWidget* m_footerView;
    Footer m_footer;
};

} // namespace detail

class HomeYearsSection : public QWidget {
    Q_OBJECT
public:
    explicit HomeYearsSection(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~HomeYearsSection() override;

    // 142 + 30 × the text scale (within 1 … 2).
    static int cardHeight(qreal textScale);
    static int cardHeight(const QWidget* context);
    static HomeYearsOutcome outcomeOf(const HomeYearsView& view);

    const HomeYearsOutcome& outcome() const { return m_outcome; }
Q_SIGNALS:
    // A new view took the place of the old one.
    void rebuilt();

public:
    // The view shown now (inside the 16 px gutter).
    QWidget* current() const { return m_current; }

private:
    void render();
    QWidget* build();
    void open(ui::AppPage page);

    ui::ScreenContext& m_context;
    HomeYearsView m_view;
    HomeYearsOutcome m_outcome;
    QWidget* m_current = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::home
