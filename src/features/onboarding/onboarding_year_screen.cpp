/*
 * Lets the pupil pick a school year and, when that year has at least two streams, a stream, then
 * saves both through the auth notifier. The chosen ids, the step flag, the two busy flags and the
 * last error are the shared state: taps and replies change them and then call render(), which
 * brings the widgets in line. The loaded list reaches the async view, which has buildPage() make
 * the frame of the page; render() then fills it through rebuildList(). Page widgets sit in guarded
 * pointers, since a new list replaces them while the app bar and bottom bar stay.
 */
#include "features/onboarding/onboarding_year_screen.h"

#include "features/onboarding/stream_chips.h"
#include "l10n/tr.h"
#include "models/user.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "providers/curriculum_providers.h"
#include "providers/session_providers.h"
#include "state/follow.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/gap.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/progress_track.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orva::features::onboarding {

using l10n::Tr;
using models::SchoolYear;

namespace {

// A single stream needs no question, as tapYear() and save() take it directly; only two or more
// open the second step.
bool needsStreamStep(const SchoolYear& year) {
    return year.streams.size() >= 2;
}

// The kit's empty view keeps the texts it is given: built again in each language.
QWidget* makeNoYears(OnboardingMode mode) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    ui::onLanguageChange(holder, [holder, layout, mode] {
        for (QWidget* old : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // deleteLater() leaves the old view alive until the event loop runs, so it is first
            // taken out of the layout, hidden and unparented. Otherwise it would remain a child of
            // the holder beside its replacement.
            layout->removeWidget(old);
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("onboarding.empty");
        if (mode == OnboardingMode::firstRun)
            empty.message = ui::LiveText("onboarding.empty_hint");
        empty.icon = ui::MaterialIcon{QStringLiteral("school"), ui::IconStyle::outlined};
        layout->addWidget(new ui::EmptyState(std::move(empty), holder));
    });
    return holder;
}

} // namespace

namespace detail {

// The texts are created empty; setStep() must run before the header says anything.
StepHeader::StepHeader(QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, ui::AppSpacing::xl);
    column->setSpacing(0);
    m_row = new QWidget(this);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, ui::AppSpacing::lg);
    row->setSpacing(ui::AppSpacing::md);
    m_step = new ui::KitText(
        {}, [](const ui::AppTheme& t) { return t.text.labelMedium.withColor(t.tokens->brandInk); },
        m_row);
    // The visible label stays out of the accessible reading, because setStep() hands its text to
    // the whole row.
    m_step->setRole(ui::TextRole::hidden);
    row->addWidget(m_step);
    m_track = new ui::SegmentedTrack(m_row);
    m_track->setAnimate(false);
    ui::onSettingsChange(m_track, [track = m_track] {
        const ui::AppTheme& theme = ui::themeOf(track);
        track->setColors(theme.scheme.primary, theme.tokens->brandSoft);
    });
    row->addWidget(m_track, 1, Qt::AlignVCenter);
    column->addWidget(m_row);
    m_title = new ui::KitText(
        {}, [](const ui::AppTheme& t) { return t.text.headlineMedium.withWeight(800); }, this);
    m_title->setRole(ui::TextRole::header);
    column->addWidget(m_title);
    column->addWidget(ui::verticalGap(ui::AppSpacing::xs, this));
    m_subtitle = new ui::KitText(
        {}, [](const ui::AppTheme& t) { return t.text.bodyMedium; }, this);
    column->addWidget(m_subtitle);
}

// May be called repeatedly, as render() does. Segments up to n are full: step 1 of 2 gives 1.0,
// 0.0 and step 2 of 2 gives 1.0, 1.0. With a total of 1 the row is hidden, though its text is
// still set.
void StepHeader::setStep(int n, int total, ui::LiveText title, ui::LiveText subtitle) {
    m_row->setVisible(total > 1);
    m_step->setText(ui::LiveText("onboarding.step",
                                 {{QStringLiteral("n"), n}, {QStringLiteral("total"), total}}));
    // One element for screen readers: the row reads as its step text.
    m_row->setAccessibleName(m_step->text());
    QList<double> values;
    for (int i = 1; i <= total; ++i)
        values << (i <= n ? 1.0 : 0.0);
    m_track->setValues(values);
    m_title->setText(std::move(title));
    m_subtitle->setText(std::move(subtitle));
}

// isHidden() reads the widget's own flag, so the answer holds even before the window is shown,
// when isVisible() would be false.
bool StepHeader::showsStepRow() const {
    return !m_row->isHidden();
}

QString StepHeader::stepText() const {
    return m_step->text();
}

// Stands in for the title, the subtitle and three cards, with a gap before the second and third
// card only, so the loaded page takes over a similar shape.
YearsSkeleton::YearsSkeleton(QWidget* parent)
    : QWidget(parent) {
    auto* shapes = new QWidget;
    auto* column = new QVBoxLayout(shapes);
    column->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::sm, ui::AppSpacing::lg,
                               ui::AppSpacing::xxl);
    column->setSpacing(0);
    column->addWidget(new ui::SkeletonBox(26, 220, ui::AppRadius::sm), 0, Qt::AlignLeading);
    column->addWidget(ui::verticalGap(ui::AppSpacing::sm, shapes));
    column->addWidget(new ui::SkeletonBox(16, 280, ui::AppRadius::sm), 0, Qt::AlignLeading);
    column->addWidget(ui::verticalGap(ui::AppSpacing::xl, shapes));
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            column->addWidget(ui::verticalGap(ui::AppSpacing::md, shapes));
        column->addWidget(new ui::SkeletonBox(96, std::nullopt, ui::AppRadius::xl));
    }
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ui::Skeleton(shapes, this));
}

} // namespace detail

// The order matters. The starting choice is read and the bars are built before the providers are
// followed, because the callbacks run render(), which uses the app bar, the back button, the
// bottom bar and its button without null checks.
OnboardingYearScreen::OnboardingYearScreen(ui::ScreenContext& context, OnboardingMode mode,
                                           QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_mode(mode) {
    auto& container = context.container;
    // The choice starts from the profile and is read just once, so a later profile change does not
    // move what the pupil has picked. The followed m_mineId tracks the saved year separately.
    if (const auto user = container.read(providers::currentUserProvider)) {
        m_yearId = user->schoolYearId;
        m_streamId = user->streamId;
    }
    setAutoFillBackground(true);

    ui::AppBarOptions bar;
    bar.title = ui::LiveText("onboarding.title");
    // The leading control: a step back on the stream step, else the page's own back.
    bar.canGoBack = [this] {
        const auto back = ui::nearestPageBack(this);
        // The page's canGoBack may be an empty function, so it is tested before it is called.
        return onStreamStep() || (back && back->canGoBack && back->canGoBack());
    };
    bar.onBack = [this] {
        if (onStreamStep()) {
            backToYears();
        } else if (const auto back = ui::nearestPageBack(this); back && back->canGoBack()) {
            back->goBack();
        }
    };
    // In edit mode m_signOut stays null, which render() has to test for.
    if (m_mode == OnboardingMode::firstRun) {
        m_signOut = new ui::KitButton(ui::ButtonKind::text);
        m_signOut->setObjectName(QStringLiteral("onboarding.sign_out"));
        ui::onLanguageChange(m_signOut,
                             [this] { m_signOut->setLabel(Tr::tr(u"onboarding.sign_out")); });
        connect(m_signOut, &QAbstractButton::clicked, this, [this] { signOut(); });
        bar.actions << m_signOut;
    }
    m_appBar = new ui::AppBar(std::move(bar), this);
    m_back = m_appBar->backButton();

    // The view calls buildPage() for a loaded list and shows the skeleton while waiting; a retry
    // invalidates the provider so that the years load again. The local pointer keeps the full type
    // for setValue() below, while m_view holds only the base.
    auto* view = new ui::AsyncValueView<QList<SchoolYear>>(
        [this](const QList<SchoolYear>& years) { return buildPage(years); });
    view->setLoading([] { return new detail::YearsSkeleton; });
    view->setOnRetry([&container] { container.invalidate(providers::yearsProvider); });
    m_view = view;

    m_bottom = new QWidget(this);
    auto* bottom = new QVBoxLayout(m_bottom);
    m_button = new ui::PrimaryButton(Tr::tr(u"onboarding.continue"), [this] { pressBottom(); });
    m_button->setParent(m_bottom);
    m_button->setObjectName(QStringLiteral("onboarding.button"));
    bottom->addWidget(m_button);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_view, 1);
    column->addWidget(m_bottom);

    // Labels, cards and chips are built again in the new language and look, the choice kept.
    ui::onSettingsChange(this, [this] {
        // Language and theme are not part of the key, so without clearing it rebuildList() would
        // take the old rows as current and keep them.
        m_listKey.clear();
        render();
    });
    // The saved year is part of the list key on the year step, so a change there rebuilds the
    // cards and moves their "mine" mark.
    state::follow(m_lifetime, container, providers::myYearIdProvider,
                  [this](const std::optional<qint64>& mine) {
                      m_mineId = mine;
                      render();
                  });
    state::follow(m_lifetime, container, providers::yearsProvider,
                  [this, view](const state::AsyncValue<QList<SchoolYear>>& years) {
                      const auto* list = years.valueOrNull();
                      // The list is stored before setValue(), and render() comes after it, because
                      // a page the view has just built has an empty list container that render()
                      // fills from m_years. Without a value m_years is emptied, which also hides
                      // the bottom bar.
                      m_years = list ? std::optional(*list) : std::nullopt;
                      view->setValue(years);
                      render();
                  });
}

OnboardingYearScreen::~OnboardingYearScreen() = default;

void OnboardingYearScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    render(); // the page's own back is known once a navigator holds the screen
}

// Null while no list is loaded, when nothing is chosen, or when the chosen id is not in the list.
// The pointer reaches into m_years and must not be kept past a change of that list.
const SchoolYear* OnboardingYearScreen::selectedYear() const {
    if (!m_years || !m_yearId)
        return nullptr;
    for (const SchoolYear& year : *m_years)
        if (year.id == *m_yearId)
            return &year;
    return nullptr;
}

// The flag alone does not decide. If a reloaded list drops the chosen year or leaves it fewer than
// two streams, the screen falls back to the year step though the flag is still set.
bool OnboardingYearScreen::onStreamStep() const {
    const SchoolYear* year = selectedYear();
    return m_streamStep && year && needsStreamStep(*year);
}

bool OnboardingYearScreen::allowsPop() const {
    return !onStreamStep();
}

// While a save runs on the stream step, the pop is refused and backToYears() ignores the call as
// well, so the page stays where it is.
void OnboardingYearScreen::popRefused() {
    backToYears();
}

detail::StepHeader* OnboardingYearScreen::stepHeader() const {
    return m_header;
}

ui::AuthErrorBanner* OnboardingYearScreen::errorBanner() const {
    return m_banner;
}

StreamChips* OnboardingYearScreen::streamChips() const {
    return m_chips;
}

// Cards that were already deleted read as null and are skipped, so the result can be shorter than
// m_cards.
QList<ui::YearCard*> OnboardingYearScreen::yearCards() const {
    QList<ui::YearCard*> cards;
    for (const auto& card : m_cards)
        if (card)
            cards << card;
    return cards;
}

// Makes only the frame: header, empty list container, gap and error banner. Clearing the key
// forces the next render() to fill the new container even if it would show the same rows as
// before. An empty list gets neither header nor banner, one reason why render() tests those
// pointers.
QWidget* OnboardingYearScreen::buildPage(const QList<SchoolYear>& years) {
    m_listKey.clear();
    m_cards.clear();
    m_cardIds.clear();
    if (years.isEmpty())
        return makeNoYears(m_mode);
    auto* scroll = new ui::ScrollPage;
    QWidget* content = scroll->body();
    QVBoxLayout* column = scroll->column();
    m_header = new detail::StepHeader(content);
    column->addWidget(m_header);
    m_list = new QWidget(content);
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    column->addWidget(m_list);
    m_bannerGap = ui::verticalGap(ui::AppSpacing::sm, content);
    column->addWidget(m_bannerGap);
    m_banner =
        new ui::AuthErrorBanner(*m_context.container.read(providers::clockProvider), content);
    column->addWidget(m_banner);
    column->addStretch(1);
    return scroll;
}

// Fills the container with chips or year cards, depending on the step. The key names what is
// shown, so a render that changes only the choice keeps the existing widgets along with their
// focus.
void OnboardingYearScreen::rebuildList() {
    if (!m_list || !m_years)
        return;
    const bool streams = onStreamStep();
    // m_yearId has a value whenever streams is true, because onStreamStep() needs a chosen year
    // found in the list. Year 7 gives "streams:7" on the stream step; a saved year 7 gives
    // "years:7" on the year step, and no saved year gives "years:0".
    const QString key = streams ? QStringLiteral("streams:%1").arg(*m_yearId)
                                : QStringLiteral("years:%1").arg(m_mineId.value_or(0));
    if (key == m_listKey)
        return;
    m_listKey = key;
    auto* list = static_cast<QVBoxLayout*>(m_list->layout());
    for (QWidget* old : m_list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ui::retireFromLayout(list, old);
    // Both lists are cleared and filled together, since render() matches m_cards[i] with
    // m_cardIds[i]. m_chips is reset by hand because a QPointer turns null only once its widget is
    // destroyed.
    m_cards.clear();
    m_cardIds.clear();
    m_chips = nullptr;
    if (streams) {
        // selectedYear() cannot be null here, as the stream step was confirmed above and nothing
        // has changed the choice since.
        m_chips = new StreamChips(
            selectedYear()->streams, m_streamId, [this](qint64 id) { selectStream(id); }, !busy(),
            m_list);
        list->addWidget(m_chips);
        keepButtonLastInTabOrder();
        return;
    }
    for (const SchoolYear& year : *m_years) {
        ui::YearCardInput input;
        input.slug = year.slug;
        input.title = year.name;
        input.subtitle = year.subtitle;
        input.iconName = year.icon;
        // "Mine" marks the saved year and appears in edit mode only; "selected" marks the current
        // pick. An empty optional equals no id, so without a saved year no card is marked.
        input.mine = m_mode == OnboardingMode::edit && m_mineId == year.id;
        input.selected = m_yearId == year.id;
        // The tap handler captures the id, not the loop's reference, which could dangle once
        // m_years is replaced; tapYear() looks the year up again.
        const qint64 id = year.id;
        input.onTap = [this, id] { tapYear(id); };
        auto* card = new ui::YearCard(m_context, std::move(input), m_list);
        card->setObjectName(QStringLiteral("year-%1").arg(id));
        list->addWidget(card);
        list->addWidget(ui::verticalGap(ui::AppSpacing::md, m_list));
        m_cards << card;
        m_cardIds << id;
    }
    keepButtonLastInTabOrder();
}

// Rows built after the button join the end of the focus chain; Tab reads the page from top to
// bottom, so the button moves back behind them.
void OnboardingYearScreen::keepButtonLastInTabOrder() {
    QWidget* last = nullptr;
    for (QWidget* w : m_list->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus)
            last = w;
    // If no row takes Tab focus, the chain is left as it is.
    if (last)
        QWidget::setTabOrder(last, m_button);
}

// Brings the widgets in line with the state and can be repeated at any time. rebuildList() goes
// first, because it may create the cards and chips that the steps below update.
void OnboardingYearScreen::render() {
    rebuildList();
    const SchoolYear* year = selectedYear();
    const bool streams = onStreamStep();
    const bool firstRun = m_mode == OnboardingMode::firstRun;

    if (m_header) {
        if (streams) {
            m_header->setStep(
                2, 2, "onboarding.stream.title",
                ui::LiveText("onboarding.stream.subtitle", {{QStringLiteral("year"), year->name}}));
        } else {
            // A chosen year settles the total by its own streams. Before that the whole list is
            // asked: if at least one year has two or more streams, the header says step 1 of 2,
            // otherwise the step row is hidden.
            bool twoSteps = year && needsStreamStep(*year);
            if (!year && m_years)
                twoSteps = std::any_of(m_years->begin(), m_years->end(), needsStreamStep);
            m_header->setStep(1, twoSteps ? 2 : 1, "onboarding.year.title",
                              "onboarding.year.subtitle");
        }
    }
    // A tap on a card leaves the list key unchanged, so the marks are updated in place here.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        if (m_cards[i])
            m_cards[i]->setSelected(m_yearId == m_cardIds[i]);
    if (m_chips) {
        m_chips->setSelectedId(m_streamId);
        m_chips->setChipsEnabled(!busy());
    }
    if (m_banner) {
        // Year cards already end with a gap of their own, so the banner needs less extra space
        // under them than under the chips.
        m_bannerGap->setFixedHeight(streams ? ui::AppSpacing::xl : ui::AppSpacing::sm);
        m_bannerGap->setVisible(bool(m_error));
        m_banner->setVisible(bool(m_error));
        // Exception pointers compare by the exception object they refer to, so rendering again
        // with the same failure does not set the banner anew.
        if (m_error && m_banner->error() != m_error)
            m_banner->setError(m_error);
    }

    m_appBar->refreshBack();
    // On the stream step the button leads to backToYears(), which does nothing while busy, so it
    // is held too. On the year step it leaves the page and stays enabled.
    m_back->setEnabled(!streams || !busy());
    if (m_signOut)
        m_signOut->setEnabled(!busy());

    const bool listed = m_years && !m_years->isEmpty();
    m_bottom->setVisible(listed);
    const QString byMode = Tr::tr(firstRun ? u"onboarding.continue" : u"common.save");
    bool enabled = false;
    if (streams) {
        m_button->setLabel(byMode);
        enabled = m_streamId.has_value();
    } else if (year && needsStreamStep(*year)) {
        // This press only opens the stream step, so it reads "continue" in both modes. The other
        // two branches save, and their label follows the mode.
        m_button->setLabel(Tr::tr(u"onboarding.continue"));
        enabled = true;
    } else {
        m_button->setLabel(byMode);
        enabled = year != nullptr;
    }
    // The spinner shows while saving; signing out only holds the button.
    m_button->setBusy(m_saving);
    // An empty function is what disables the button, both while busy and while the choice is
    // incomplete.
    m_button->setOnPressed(enabled && !busy() ? std::function<void()>([this] { pressBottom(); })
                                              : std::function<void()>());
    const int inset = ui::safeAreaInsets(this).bottom();
    m_bottom->layout()->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::sm,
                                           ui::AppSpacing::lg, ui::AppSpacing::md + inset);
}

// Moves on to the stream step or saves, depending on the chosen year. A year with no stream or
// just one saves straight from the year step; on the stream step nothing happens until a stream is
// chosen.
void OnboardingYearScreen::pressBottom() {
    const SchoolYear* year = selectedYear();
    if (busy() || !year)
        return;
    if (onStreamStep()) {
        if (m_streamId)
            save(*year);
    } else if (needsStreamStep(*year)) {
        // Focus is read before render(), which may disable the button and so take its focus away.
        // The chips to move to exist only after that call.
        const bool byKeys = m_button->hasFocus();
        m_streamStep = true;
        m_error = nullptr;
        render();
        // The button is disabled until a stream is chosen: the keyboard goes on to the chips.
        if (byKeys && m_chips && !m_chips->chips().isEmpty())
            m_chips->chips().first()->setFocus(Qt::TabFocusReason);
    } else {
        save(*year);
    }
}

// Picks a year and fits the stream to it; an id not in the list is ignored. With stream 5 chosen,
// a year offering 4 and 5 keeps it, one offering 8 and 9 or none clears it, and one offering only
// 8 takes 8.
void OnboardingYearScreen::tapYear(qint64 id) {
    if (busy() || !m_years)
        return;
    const auto found = std::find_if(m_years->begin(), m_years->end(),
                                    [id](const SchoolYear& y) { return y.id == id; });
    if (found == m_years->end())
        return;
    m_yearId = id;
    m_error = nullptr;
    if (found->streams.size() == 1) {
        m_streamId = found->streams.first().id;
    } else {
        const bool offered =
            m_streamId && std::any_of(found->streams.begin(), found->streams.end(),
                                      [this](const auto& s) { return s.id == *m_streamId; });
        if (!offered)
            m_streamId.reset();
    }
    render();
}

// The chips report a tap here and do not move their mark themselves; the new id goes back to them
// through render().
void OnboardingYearScreen::selectStream(qint64 id) {
    if (busy())
        return;
    m_streamId = id;
    m_error = nullptr;
    render();
}

// m_streamId is kept, so coming back to the same year's streams shows the earlier choice.
void OnboardingYearScreen::backToYears() {
    if (busy())
        return;
    m_streamStep = false;
    m_error = nullptr;
    render();
}

// Sends the choice and holds the controls through m_saving until one of the two callbacks clears
// it. Success in edit mode shows a message and closes the page; in the first run the page just
// renders again. A failure keeps the choice and shows the error, so the pupil can press again. The
// year comes by value, so a list replaced meanwhile does not matter.
void OnboardingYearScreen::save(SchoolYear year) {
    if (busy())
        return;
    // Taken before the wait: the page may be gone when the answer comes.
    const QPointer<ui::PageNavigator> navigator = ui::PageNavigator::of(this);
    const QPointer<ui::SnackBarHost> messenger = ui::SnackBarHost::of(this);
    const QString saved = Tr::tr(u"onboarding.saved");
    // A lone stream is taken from the year itself, because m_streamId may lack it when the year
    // came from the profile and was not tapped.
    const std::optional<qint64> stream =
        year.streams.size() == 1 ? std::optional(year.streams.first().id) : m_streamId;
    m_saving = true;
    m_error = nullptr;
    render();
    models::UpdateMeRequest change;
    change.schoolYearId = year.id;
    change.streamId = stream;
    change.clearStream = !stream;
    auto auth = m_context.container.notifierHandle(providers::authProvider);
    m_lifetime.track(
        auth->updateProfile(std::move(change)),
        [this, navigator, messenger, saved] {
            m_saving = false;
            render();
            if (m_mode != OnboardingMode::edit)
                return;
            if (messenger)
                messenger->show(saved);
            // Something else may have been opened on top during the wait, and popping then would
            // close that page instead. The pop is the last step, as it may end this screen.
            if (navigator && navigator->topPage() == this)
                navigator->pop();
        },
        [this](std::exception_ptr error) {
            m_saving = false;
            m_error = std::move(error);
            render();
        });
}

// Has its own flag next to m_saving: both make busy() true and lock the controls, but only
// m_saving shows the spinner. Either outcome clears the flag and renders again.
void OnboardingYearScreen::signOut() {
    if (busy())
        return;
    m_signingOut = true;
    render();
    auto auth = m_context.container.notifierHandle(providers::authProvider);
    m_lifetime.track(
        auth->signOut(),
        [this] {
            m_signingOut = false;
            render();
        },
        [this](std::exception_ptr) {
            m_signingOut = false;
            render();
        });
}

} // namespace orva::features::onboarding
