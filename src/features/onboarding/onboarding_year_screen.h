#pragma once
// Choosing the school year and, for a year split into streams, the stream; both are saved in
// the pupil's profile. First run: shown by the auth gate until the pupil is onboarded (or
// signs out). Edit: the "onboarding" route, which closes itself after a save.

#include "core/async/lifetime.h"
#include "models/curriculum.h"
#include "ui/navigation/page_navigator.h"
#include "ui/widgets/live_change.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

namespace orva::ui {
class AppBar;
class AsyncValueViewBase;
class AuthErrorBanner;
class IconButton;
class KitButton;
class KitText;
class PrimaryButton;
class SegmentedTrack;
class YearCard;
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::onboarding {

class StreamChips;

enum class OnboardingMode { firstRun, edit };

namespace detail {

// "Step n of total" with a segmented track (only for more than one step), then the title and
// the subtitle.
class StepHeader : public QWidget {
    Q_OBJECT
public:
    explicit StepHeader(QWidget* parent = nullptr);
    void setStep(int n, int total, ui::LiveText title, ui::LiveText subtitle);
    bool showsStepRow() const;
    QString stepText() const;
    ui::SegmentedTrack* track() const { return m_track; }

private:
    QWidget* m_row;
    ui::KitText* m_step;
    ui::SegmentedTrack* m_track;
    ui::KitText* m_title;
    ui::KitText* m_subtitle;
};

// The loading placeholder of the year page.
class YearsSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit YearsSkeleton(QWidget* parent = nullptr);
};

} // namespace detail

class OnboardingYearScreen : public QWidget, public ui::PopGuard {
    Q_OBJECT
public:
    OnboardingYearScreen(ui::ScreenContext& context, OnboardingMode mode,
                         QWidget* parent = nullptr);
    ~OnboardingYearScreen() override;

    // The stream step intercepts back requests and returns to the year step.
    bool allowsPop() const override;
    void popRefused() override;

    OnboardingMode mode() const { return m_mode; }
    bool onStreamStep() const;
    bool busy() const { return m_saving || m_signingOut; }
    std::optional<qint64> selectedYearId() const { return m_yearId; }
    std::optional<qint64> selectedStreamId() const { return m_streamId; }

    // What the pupil sees and taps.
    ui::PrimaryButton* bottomButton() const { return m_button; }
    QWidget* bottomBar() const { return m_bottom; }
    ui::IconButton* backButton() const { return m_back; }
    ui::AppBar* appBar() const { return m_appBar; }
    ui::KitButton* signOutButton() const { return m_signOut; }
    detail::StepHeader* stepHeader() const;
    ui::AuthErrorBanner* errorBanner() const;
    StreamChips* streamChips() const;
    QList<ui::YearCard*> yearCards() const;
    ui::AsyncValueViewBase* body() const { return m_view; }

    void tapYear(qint64 id);
    void backToYears();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const models::SchoolYear* selectedYear() const;
    QWidget* buildPage(const QList<models::SchoolYear>& years);
    void rebuildList();
    void keepButtonLastInTabOrder();
    void render();
    void pressBottom();
    void selectStream(qint64 id);
    void save(models::SchoolYear year);
    void signOut();

    ui::ScreenContext& m_context;
    OnboardingMode m_mode;
    std::optional<qint64> m_yearId, m_streamId;
    bool m_streamStep = false, m_saving = false, m_signingOut = false;
    std::exception_ptr m_error;
    std::optional<QList<models::SchoolYear>> m_years; // the loaded list
    std::optional<qint64> m_mineId;                   // the pupil's saved year

    ui::AppBar* m_appBar;
    ui::IconButton* m_back;
    ui::KitButton* m_signOut = nullptr;
    ui::AsyncValueViewBase* m_view;
    QWidget* m_bottom;
    ui::PrimaryButton* m_button;
    // Parts of the current page (the view rebuilds it for a new list).
    QPointer<detail::StepHeader> m_header;
    QPointer<QWidget> m_list;
    QPointer<StreamChips> m_chips;
    QPointer<QWidget> m_bannerGap;
    QPointer<ui::AuthErrorBanner> m_banner;
    QList<QPointer<ui::YearCard>> m_cards;
    QList<qint64> m_cardIds;
    QString m_listKey; // what the list was built for
    core::Lifetime m_lifetime;
};

} // namespace orva::features::onboarding
