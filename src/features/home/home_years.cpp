/*
 * Turns the folded years view into one of five outcomes and builds a fresh widget for it each
 * time. Data flows one way: the followed provider stores its view, render() derives the outcome,
 * build() reads that outcome, and the result replaces the widget shown before. Texts are resolved
 * while building, so a language or theme change also goes through render(). The callbacks for the
 * provider, the retry and navigation are all tied to the section's lifetime, which its destructor
 * ends.
 */
#include "features/home/home_years.h"

#include "features/home/home_cards.h"
#include "features/home/home_hero.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/cover_image.h"
#include "ui/cards/progress_views.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/two_line_title.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orva::features::home {

using l10n::Tr;

namespace {

constexpr qreal kYearCoverRatio = 0.82;
constexpr int kYearCardInset = 16;

// A label that is only painted: its role is hidden because the card around it carries one semantic
// label for everything, and mouse events pass through so that a tap on the text reaches the card.
ui::KitText* yearText(const QString& text, ui::StyleOf style, int maxLines) {
    auto* label = new ui::KitText(ui::LiveText::literal(text), std::move(style));
    label->setMaxLines(maxLines);
    label->setRole(ui::TextRole::hidden);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* yearChip(const ui::TagChipInput& input) {
    auto* view = ui::KitPieceView::tagChip(input);
    // The name is cleared for the same reason: the card's own label already contains the chip's
    // text.
    view->setAccessibleName(QString());
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// Insets its child 16 px at both sides, like the other home sections.
QWidget* yearGutter(QWidget* child) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, 0);
    layout->addWidget(child);
    return box;
}

QString yearUnitsText(const models::SchoolYear& year) {
    return Tr::trCount(u"units", year.unitsCount);
}

QString yearLessonsText(const models::SchoolYear& year) {
    return Tr::trCount(u"lessons", year.lessonsCount);
}

} // namespace

// --- HomeYearsHeader ----------------------------------------------------------------------

HomeYearsHeader::HomeYearsHeader(QWidget* parent)
    : ui::KitText(
          ui::LiveText("home.years.title"),
          [](const ui::AppTheme& t) {
              return t.text.titleMedium.withWeight(800).withColor(HomeHeroStyle::ink(t));
          },
          parent) {
    setObjectName(QStringLiteral("home.years.title"));
    setMaxLines(2);
    setRole(ui::TextRole::header);
}

// --- HomeYearCard -------------------------------------------------------------------------

namespace detail {

// A year without units counts as being prepared. This one test drives the spoken label, the meta
// line and the footer, so the three agree.
bool HomeYearCard::isPreparing(const models::SchoolYear& year) {
    return year.unitsCount < 1;
}

// Builds the single text that stands for the whole card, following what the constructor shows: a
// preparing year says so, otherwise the last part is the progress when known and the lesson count
// when not.
QString HomeYearCard::labelOf(const HomeYearCardData& d) {
    const bool preparing = isPreparing(d.year);
    QStringList parts{d.year.name, d.streamName.value_or(QString()),
                      preparing ? Tr::tr(u"home.years.preparing") : yearUnitsText(d.year)};
    if (!preparing && d.progress) {
        // Clamping keeps the spoken percentage within 0 to 100, and the footer's bar is clamped
        // the same way. A progress of 0.456 is read as 46.
        const double p = std::clamp(d.progress.value_or(0.0), 0.0, 1.0);
        parts << Tr::tr(u"home.years.progress",
                        {{QStringLiteral("p"), qint64(std::lround(p * 100))}});
    } else if (!preparing) {
        parts << yearLessonsText(d.year);
    }
    return homeLabel(parts);
}

HomeYearCard::HomeYearCard(ui::ScreenContext& context, const HomeYearCardData& d, int height,
                           std::function<void()> onTap, QWidget* parent)
    : ui::SoftCard({.onTap = std::move(onTap),
                    .inset = ui::AppSpacing::all(kYearCardInset),
                    .semanticLabel = labelOf(d)},
                   parent) {
    setObjectName(QStringLiteral("home.year_card"));
    setFixedHeight(height);
    const bool preparing = isPreparing(d.year);
    // No progress and a progress of 0.0 are different cases: the first gives the browse row, the
    // second a bar standing at zero.
    const bool hasProgress = !preparing && d.progress.has_value();

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::md);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::xs);
    if (d.streamName)
        column->addWidget(yearChip({*d.streamName, ui::MaterialIcon{QStringLiteral("alt_route")},
                                    homeHue(u"blue"), true}),
                          0, Qt::AlignLeading);
    // Without a stream chip above it the name may take the freed room, four lines instead of two,
    // since the card's height is fixed.
    m_name = yearText(
        d.year.name, [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(800); },
        d.streamName ? 2 : 4);
    column->addWidget(m_name);
    // A preparing year shows its unit count alone; the lesson count is added only once there are
    // units.
    QString meta = yearUnitsText(d.year);
    if (!preparing)
        meta += QStringLiteral("  ·  ") + yearLessonsText(d.year);
    m_meta = yearText(
        meta, [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); },
        1);
    column->addWidget(m_meta);
    // The stretch takes the spare height, so the footer sits at the bottom whatever the name's
    // length.
    column->addStretch(1);
    // Preparing comes first and outranks progress: a year without units shows the chip even when
    // the library supplied a fraction.
    if (preparing) {
        m_footer = Footer::preparing;
        m_footerView = yearChip({Tr::tr(u"home.years.preparing"),
                                 ui::MaterialIcon{QStringLiteral("hourglass_empty")},
                                 homeHue(u"amber"), true});
        column->addWidget(m_footerView, 0, Qt::AlignLeading);
    } else if (!hasProgress) {
        m_footer = Footer::browse;
        m_footerView = new QWidget;
        // The attribute covers the row's children as well, so the arrow needs no setting of its
        // own for taps to pass through.
        m_footerView->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* line = new QHBoxLayout(m_footerView);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(ui::AppSpacing::snug);
        line->addWidget(yearText(
            Tr::tr(u"home.years.browse"),
            [](const ui::AppTheme& t) {
                return t.text.labelLarge.withWeight(700).withColor(t.tokens->brandInk);
            },
            1));
        line->addWidget(new ui::IconView(ui::MaterialIcon{QStringLiteral("arrow_forward")}, 18,
                                         [](const ui::AppTheme& t) { return t.tokens->brandInk; }));
        line->addStretch(1);
        column->addWidget(m_footerView);
    } else {
        m_footer = Footer::progress;
        ui::ThinProgressInput bar;
        bar.fraction = std::clamp(d.progress.value_or(0.0), 0.0, 1.0);
        bar.hue = homeHue(u"blue");
        bar.label = ui::LiveText("home.years.your_progress");
        bar.showPercent = true;
        auto* progress = new ui::ThinProgress(bar, false);
        progress->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_footerView = progress;
        column->addWidget(progress);
    }
    // The column has had no parent widget until now; adding it to the row hands the labels
    // collected in it to body.
    row->addLayout(column, 1);
    // The cover fills what the card's insets leave. At a height of 172 that is 172 - 2 × 16 = 140,
    // and the width is 140 × 0.82 = 114.8, rounded to 115.
    const int coverH = height - 2 * kYearCardInset;
    auto* cover = new ui::CoverImage(
        context, ui::CoverImageInput::year(d.year.icon, d.year.slug, ui::AppRadius::lg));
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setFixedSize(int(std::lround(coverH * kYearCoverRatio)), coverH);
    row->addWidget(cover);
    setChild(body);
}

} // namespace detail

// --- HomeYearsSection ---------------------------------------------------------------------

int HomeYearsSection::cardHeight(qreal textScale) {
    // Scales below 1 do not shrink the card and scales above 2 do not grow it further: 1.0 gives
    // 172, 1.5 gives 187, and 2.0 or more gives 202.
    const qreal s = std::clamp(textScale, 1.0, 2.0);
    return int(std::lround(142 + 30 * s));
}

int HomeYearsSection::cardHeight(const QWidget* context) {
    return cardHeight(ui::textScaleOf(context));
}

// Decides what the section shows from the view alone, touching no widget. The order matters: a
// missing list is settled before an empty one, and an empty list before the search for the pupil's
// year.
HomeYearsOutcome HomeYearsSection::outcomeOf(const HomeYearsView& v) {
    HomeYearsOutcome out;
    const QList<models::SchoolYear>* years = v.years.valueOrNull();
    // Error or loading is reported only when there is no list to show; an error that comes along
    // with a list is passed over.
    if (!years) {
        out.kind = v.years.hasError() ? HomeYearsKind::error : HomeYearsKind::loading;
        out.error = v.years.error();
        return out;
    }
    if (years->isEmpty()) {
        out.kind = HomeYearsKind::empty;
        return out;
    }
    const std::optional<qint64> mine = v.user ? v.user->schoolYearId : std::nullopt;
    const auto found = std::find_if(years->begin(), years->end(),
                                    [&](const models::SchoolYear& y) { return mine == y.id; });
    // A user without a year and a year absent from the list end alike, in the card that asks for a
    // choice.
    if (!mine || found == years->end()) {
        out.kind = HomeYearsKind::chooseYear;
        return out;
    }
    out.kind = HomeYearsKind::card;
    HomeYearCardData card;
    // Counts and texts come from the detail when it is there, while the stream name and what the
    // tap opens stay with the list's record. The arrival of the detail therefore cannot change the
    // tap's target.
    card.year = v.detail ? *v.detail : *found;
    card.streamName = found->streamNameOf(v.user ? &*v.user : nullptr);
    card.progress = v.progress;
    card.listId = found->id;
    card.listName = found->name;
    out.card = card;
    return out;
}

HomeYearsSection::HomeYearsSection(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("home.years"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    state::follow(m_lifetime, context.container, homeYearsViewProvider,
                  [this](const HomeYearsView& view) {
                      m_view = view;
                      render();
                  });
    // A placeholder reads the same in every language and theme, and keeps its shimmer.
    const auto relayout = [this] {
        // m_outcome starts as loading, so a change that comes before the first view builds nothing
        // here.
        if (m_outcome.kind != HomeYearsKind::loading)
            render();
    };
    ui::onThemeChange(this, relayout);
    ui::onLanguageChange(this, relayout);
}

HomeYearsSection::~HomeYearsSection() {
    // Ends the lifetime while the members its callbacks use still exist, so that a late result
    // does not reach a section being torn down.
    m_lifetime.end();
}

void HomeYearsSection::render() {
    // Must come before build(), which reads m_outcome and not the view.
    m_outcome = outcomeOf(m_view);
    QWidget* next = yearGutter(build());
    if (m_current) {
        // The call may come from inside the old widget's own handler, such as a tap that leads to
        // new data, so deletion waits for the event loop. Hiding it at once takes it out of the
        // layout's space until then.
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = next;
    layout()->addWidget(next);
    Q_EMIT rebuilt();
}

void HomeYearsSection::open(ui::AppPage page) {
    // The page's result is ignored; tracking ties the pending navigation to this section.
    m_lifetime.track([&] { return ui::AppNav::open(*this, std::move(page)); },
                     [](const QVariant&) {});
}

QWidget* HomeYearsSection::build() {
    switch (m_outcome.kind) {
    case HomeYearsKind::error:
        return new HomeInlineError(
            Tr::tr(u"home.years.error"), m_outcome.error,
            [this] {
                // Retry only reloads the provider. The new state returns through the followed
                // view, which calls render().
                m_lifetime.track(
                    [&] { return m_context.container.reload(providers::yearsProvider); }, [] {});
            },
            false);
    case HomeYearsKind::loading: {
        // The placeholder has the height of the year card, so the content below does not move when
        // the card replaces it.
        auto* box = new ui::SkeletonBox(cardHeight(this), std::nullopt, ui::AppRadius::xl);
        box->setObjectName(QStringLiteral("home.years.loading"));
        return box;
    }
    case HomeYearsKind::empty: {
        auto* card = new ui::SoftCard({.semanticLabel = Tr::tr(u"home.years.empty")});
        card->setObjectName(QStringLiteral("home.years.empty"));
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::AppSpacing::md);
        ui::IconTileInput tile;
        tile.icon = ui::MaterialIcon{QStringLiteral("school")};
        tile.hue = homeHue(u"blue");
        tile.size = 44;
        row->addWidget(ui::KitPieceView::iconTile(tile));
        row->addWidget(yearText(
                           Tr::tr(u"home.years.empty"),
                           [](const ui::AppTheme& t) { return t.text.bodyMedium.withWeight(600); },
                           0),
                       1);
        card->setChild(body);
        return card;
    }
    case HomeYearsKind::chooseYear: {
        auto* card = new HomeActionCard(
            {.icon = ui::MaterialIcon{QStringLiteral("school")},
             .title = Tr::tr(u"home.no_year.title"),
             .body = Tr::tr(u"home.no_year.body"),
             .status =
                 HomeStatusLine{std::nullopt, ui::MaterialIcon{QStringLiteral("arrow_forward")},
                                Tr::tr(u"home.no_year.action")},
             .onTap = [this] { open(ui::Routes::onboarding()); }});
        card->setObjectName(QStringLiteral("home.no_year"));
        return card;
    }
    case HomeYearsKind::card:
        break;
    }
    // outcomeOf fills card whenever it sets this kind, and the other kinds have returned above, so
    // the optional holds a value here.
    const HomeYearCardData& data = *m_outcome.card;
    const qint64 id = data.listId;
    // No name: the year's own.
    const std::optional<QString> name =
        data.listName.isEmpty() ? std::nullopt : std::optional(data.listName);
    // id and name are captured by value because data refers into m_outcome, which the next
    // render() overwrites.
    return new detail::HomeYearCard(m_context, data, cardHeight(this),
                                    [this, id, name] { open(ui::Routes::units(id, name)); });
}

} // namespace orva::features::home
