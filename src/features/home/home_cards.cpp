/*
 * Turns home data into cards. Two base cards take an input struct, lay out its texts and give the
 * soft card its tap action and spoken label; the specific cards compute such a struct and pass it
 * up, with their wording and choices kept in static functions. Inside a card the texts are hidden
 * from screen readers, because the one label speaks for them, and they let the mouse through so
 * that a press reaches the card. The planner card alone follows a provider after it is built. The
 * inline error stands apart: it paints its own surface and announces its message once.
 */
#include "features/home/home_cards.h"

#include "core/format/arabic.h"
#include "core/format/numbers.h"
#include "core/network/api_exception.h"
#include "features/home/home_hero.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "state/follow.h"
#include "ui/cards/progress_views.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/skeleton.h"
#include "ui/mathtext/content_text.h"
#include "ui/mathtext/math_markup.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/theme_lookup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orva::features::home {

using l10n::Tr;

namespace {

// Shared by the action card and the feature tile, so that their icons match; the inline error
// passes its own 40.
constexpr int kHomeTileIcon = 44;

// The text is taken literally, so it must be translated already and does not follow a later
// language change. `hidden` is for texts that the card's label already speaks; the inline error
// has no such label and passes false.
ui::KitText* homeCardText(const QString& text, ui::StyleOf style, int maxLines, bool hidden) {
    auto* label = new ui::KitText(ui::LiveText::literal(text), std::move(style));
    label->setMaxLines(maxLines);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (hidden)
        label->setRole(ui::TextRole::hidden);
    return label;
}

// The fallback colour for a status that names none, as a function so that it is resolved against
// the theme it is handed.
ui::ColorOf homeBrandInk() {
    return [](const ui::AppTheme& t) { return t.tokens->brandInk; };
}

QWidget* homeIconTile(const ui::MaterialIcon& icon, const ui::AppHue& tileHue, qreal size) {
    ui::IconTileInput tile;
    tile.icon = icon;
    tile.hue = tileHue;
    tile.size = size;
    auto* view = ui::KitPieceView::iconTile(tile);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// A row of an icon and a text in one colour of the theme.
QWidget* homeStatusRow(const HomeStatusLine& status, ui::KitText** text) {
    // The label also goes out through `text`, which lets setStatusText() change the wording later
    // without rebuilding the row.
    auto* row = new QWidget;
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::snug);
    // One colour function serves both icon and text, so the two cannot differ.
    const ui::ColorOf color = status.color.value_or(homeBrandInk());
    h->addWidget(new ui::IconView(status.icon, 18, color), 0, Qt::AlignTop);
    *text = homeCardText(
        status.text,
        [color](const ui::AppTheme& t) {
            return t.text.labelLarge.withWeight(700).withColor(color(t));
        },
        2, true);
    h->addWidget(*text, 1);
    return row;
}

} // namespace

// Trims the parts and drops blank ones, so callers can pass missing pieces as empty strings
// without causing stray commas: "A", " " and "B " give "A، B". The separator is the Arabic comma
// in each language.
QString homeLabel(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(QStringLiteral("، "));
}

// --- HomeActionCard -----------------------------------------------------------------------

QString HomeActionCard::labelOf(const HomeActionCardInput& in) {
    // A label given by the caller replaces the composed one entirely, status included.
    if (in.label)
        return *in.label;
    return homeLabel(
        {in.title, in.body.value_or(QString()), in.status ? in.status->text : QString()});
}

// The base class is initialised before the members, so it reads `input` while that is still whole.
// Once it is moved into m_in, the body must read m_in only.
HomeActionCard::HomeActionCard(HomeActionCardInput input, QWidget* parent)
    : ui::SoftCard({.onTap = input.onTap, .semanticLabel = labelOf(input)}, parent)
    , m_in(std::move(input)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    auto* top = new QHBoxLayout;
    top->setSpacing(ui::AppSpacing::md);
    m_title = homeCardText(
        m_in.title, [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(800); }, 2,
        true);
    top->addWidget(m_title, 1, Qt::AlignVCenter);
    top->addWidget(homeIconTile(m_in.icon, homeHue(u"blue"), kHomeTileIcon), 0, Qt::AlignTop);
    column->addLayout(top);
    // A body of nothing but spaces counts as none and leaves no empty line.
    const QString text = m_in.body.value_or(QString()).trimmed();
    if (!text.isEmpty()) {
        m_body = homeCardText(
            text,
            [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.tokens->textMuted); },
            3, true);
        column->addWidget(m_body);
    }
    // The caller's widget passes to the card: the layout gives it a parent, and the exchange
    // clears the pointer in m_in so that no second holder remains.
    if (m_in.content) {
        m_in.content->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(std::exchange(m_in.content, nullptr));
    }
    // Only a card built with a status gets this row and m_status.
    if (m_in.status)
        column->addWidget(homeStatusRow(*m_in.status, &m_status));
    setChild(body);
}

// Changes the words of an existing status and keeps its icon and colour. It cannot add a row:
// without a status from the constructor it does nothing.
void HomeActionCard::setStatusText(const QString& text) {
    if (!m_status || !m_in.status)
        return;
    // Stored first, because labelOf() below composes the spoken label from m_in. A label supplied
    // by the caller is left as it is.
    m_in.status->text = text;
    m_status->setText(ui::LiveText::literal(text));
    if (!m_in.label)
        setAccessibleName(labelOf(m_in));
}

// --- HomeFeatureTile ----------------------------------------------------------------------

QString HomeFeatureTile::labelOf(const HomeFeatureTileInput& in) {
    // While loading, a bar stands in the subtitle's place, so the title alone is spoken.
    const QString subtitle = in.subtitle.trimmed();
    if (subtitle.isEmpty() || in.loading)
        return in.title;
    return homeLabel({in.title, subtitle});
}

HomeFeatureTile::HomeFeatureTile(HomeFeatureTileInput input, QWidget* parent)
    : ui::SoftCard({.onTap = input.onTap,
                    .inset = ui::AppSpacing::all(ui::AppSpacing::lg),
                    .semanticLabel = labelOf(input)},
                   parent)
    , m_in(std::move(input)) {
    // The width hint is ignored so that a long title cannot widen the tile; the width comes from
    // the layout around it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    column->addWidget(homeIconTile(m_in.icon, m_in.hue, kHomeTileIcon), 0, Qt::AlignLeading);
    column->addWidget(homeCardText(
        m_in.title, [](const ui::AppTheme& t) { return t.text.titleSmall.withWeight(800); }, 2,
        true));
    const QString subtitle = m_in.subtitle.trimmed();
    if (m_in.loading) {
        // A bar passed in is taken over and its pointer cleared in m_in; without one a skeleton
        // line is made here.
        QWidget* bar = m_in.loadingBar ? std::exchange(m_in.loadingBar, nullptr)
                                       : new ui::SkeletonBox(12, 96, ui::AppRadius::skeletonLine);
        column->addWidget(bar, 0, Qt::AlignLeading);
        // A bar passed in may have been hidden explicitly, and adding it to a layout does not undo
        // that.
        bar->show();
    } else if (!subtitle.isEmpty()) {
        // The subtitle is muted unless the input brings its own colour.
        const ui::ColorOf color =
            m_in.subtitleColor.value_or([](const ui::AppTheme& t) { return t.tokens->textMuted; });
        m_subtitle = homeCardText(
            subtitle,
            [color](const ui::AppTheme& t) {
                return t.text.bodySmall.withWeight(700).withColor(color(t));
            },
            2, true);
        column->addWidget(m_subtitle);
    }
    // Takes up the spare height, so the content stays at the top when the grid makes the tile
    // taller.
    column->addStretch(1);
    setChild(body);
}

// --- HomeFeatureGrid ----------------------------------------------------------------------

HomeFeatureGrid::HomeFeatureGrid(QList<QWidget*> tiles, QWidget* parent)
    : QWidget(parent)
    , m_tiles(std::move(tiles)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ui::AppSpacing::md);
    grid->setVerticalSpacing(ui::AppSpacing::md);
    // Equal stretch, with width hints ignored in the cells, keeps the two columns equally wide
    // whatever the tiles contain.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        // Replaces the tile's own vertical policy, so that the shorter tile of a row grows to the
        // row's height.
        m_tiles[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        // Fills row by row: tile 3 goes to row 3 / 2 = 1, column 3 % 2 = 1.
        grid->addWidget(m_tiles[i], int(i / 2), int(i % 2));
    }
    // An odd count leaves the last cell open, and a blank widget takes it: with 3 tiles that is
    // row 1, column 1. An empty list adds none.
    if (m_tiles.size() % 2 == 1) {
        m_empty = new QWidget;
        m_empty->setObjectName(QStringLiteral("home.grid.empty"));
        m_empty->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(m_empty, int(m_tiles.size() / 2), 1);
    }
}

// --- ContinueLearningCard -----------------------------------------------------------------

QString ContinueLearningCard::unitLine(const models::ContinueLearning& record) {
    QStringList parts;
    // A number of 0 or less gives no ordinal part. The Arabic interface gets the ordinal as a
    // word, the others as digits.
    if (record.unitNumber > 0) {
        const QString ordinal = Tr::isArabicUi()
                                    ? core::ArabicOrdinal::feminineWord(record.unitNumber)
                                    : QString::number(record.unitNumber);
        parts << Tr::tr(u"home.continue.unit", {{QStringLiteral("ordinal"), ordinal}});
    }
    const QString title = record.unitTitle.trimmed();
    if (!title.isEmpty())
        parts << title;
    // The separator appears only between two parts. With neither the result is empty, which makes
    // continueContent() leave the line out.
    return parts.join(QStringLiteral(" • "));
}

// Clamped as a 64-bit value before the cast, so a huge number cannot wrap: 120 gives 100 and -5
// gives 0. The bar and the spoken label both use this, so they agree.
int ContinueLearningCard::percentOf(const models::ContinueLearning& record) {
    return int(std::clamp<qint64>(record.progressPercent, 0, 100));
}

// The title goes through spokenText() because it may hold markup that should not be read out. An
// empty unit line drops out in homeLabel().
QString ContinueLearningCard::labelOf(const models::ContinueLearning& record) {
    return homeLabel(
        {Tr::tr(u"home.continue.title"), ui::markup::spokenText(record.title), unitLine(record),
         Tr::tr(u"widgets.state.in_progress", {{QStringLiteral("p"), qint64(percentOf(record))}})});
}

namespace {

QWidget* continueContent(const models::ContinueLearning& record, const ui::AppTheme& theme) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::snug);
    // Its style is taken from the theme passed in, whereas the texts made by homeCardText() get a
    // function of the theme.
    auto* title = new ui::ContentText(
        theme, record.title,
        {theme.text.bodyLarge.withWeight(700), 0, ui::readingAlignment(box->layoutDirection())});
    column->addWidget(title);
    const QString unit = ContinueLearningCard::unitLine(record);
    if (!unit.isEmpty())
        column->addWidget(homeCardText(
            unit,
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withColor(t.tokens->textTertiary);
            },
            0, true));
    ui::ThinProgressInput bar;
    // Dividing by 100.0 keeps the fraction, 45 giving 0.45; a whole-number division would give 0
    // for anything below 100.
    bar.fraction = ContinueLearningCard::percentOf(record) / 100.0;
    bar.hue = homeHue(u"blue");
    bar.showPercent = true;
    column->addWidget(new ui::ThinProgress(bar, false));
    return box;
}

} // namespace

// The record is read only while the base's input is built, so new progress needs a new card. The
// label is passed explicitly, because the one HomeActionCard would compose knows nothing of the
// content widget.
ContinueLearningCard::ContinueLearningCard(const models::ContinueLearning& record,
                                           std::function<void()> onTap, const ui::AppTheme& theme,
                                           QWidget* parent)
    : HomeActionCard({.icon = ui::MaterialIcon{QStringLiteral("play_arrow")},
                      .title = Tr::tr(u"home.continue.title"),
                      .content = continueContent(record, theme),
                      .onTap = std::move(onTap),
                      .label = labelOf(record)},
                     parent) {
    setObjectName(QStringLiteral("home.continue"));
}

// --- DailyChallengeCard -------------------------------------------------------------------

std::optional<DailyStatus> DailyChallengeCard::statusOf(const models::DailyChallengeState& s) {
    // Without a result the caller falls back to its general subtitle, as it does for the two cases
    // at the end.
    switch (s.status) {
    case models::DailyStatus::done: {
        const ui::ColorOf green = [](const ui::AppTheme& t) {
            return ui::AppHueInk::ink(homeHue(u"green"), t);
        };
        if (!s.result)
            return DailyStatus{green, Tr::tr(u"home.daily.done_plain")};
        // The score sits between U+2066 and U+2069, a left-to-right isolate, so that "8 / 10" is
        // not turned round inside a right-to-left sentence.
        const QString score = QChar(0x2066) + core::formatNumber(s.result->score) +
                              QStringLiteral(" / ") + core::formatNumber(s.result->maxScore) +
                              QChar(0x2069);
        return DailyStatus{green, Tr::tr(u"home.daily.done", {{QStringLiteral("score"), score}})};
    }
    case models::DailyStatus::available: {
        if (s.questionsCount <= 0)
            return DailyStatus{[](const ui::AppTheme& t) { return t.tokens->textTertiary; },
                               Tr::tr(u"home.daily.empty")};
        // Without a time limit one minute per question is assumed: 5 questions give 300 seconds.
        const qint64 seconds = s.timeLimitSeconds ? *s.timeLimitSeconds : s.questionsCount * 60;
        // Rounds up to whole minutes: 90 seconds give 149 / 60 = 2, and exactly 60 give 119 / 60 =
        // 1.
        const qint64 minutes = (seconds + 59) / 60;
        // No colour is named here, so inputOf() uses the brand ink.
        return DailyStatus{std::nullopt, Tr::trCount(u"questions", s.questionsCount) +
                                             QStringLiteral(" • ") +
                                             Tr::trCount(u"minutes", minutes)};
    }
    case models::DailyStatus::noYear:
    case models::DailyStatus::unknown:
        break;
    }
    return std::nullopt;
}

// Must match the empty case in statusOf(), or a tile could say it is empty and still accept a tap.
bool DailyChallengeCard::isEmptyPool(const models::DailyChallengeState& s) {
    return s.status == models::DailyStatus::available && s.questionsCount < 1;
}

HomeFeatureTileInput
DailyChallengeCard::inputOf(const std::optional<models::DailyChallengeState>& state,
                            std::function<void()> onTap, bool loading, bool needsYear) {
    // A missing year outranks the state: status and empty pool are then treated as absent,
    // whatever the state holds.
    const std::optional<DailyStatus> status = !needsYear && state ? statusOf(*state) : std::nullopt;
    const bool emptyPool = !needsYear && state && isEmptyPool(*state);
    HomeFeatureTileInput in;
    in.icon = ui::MaterialIcon{QStringLiteral("bolt")};
    in.hue = homeHue(u"blue");
    in.title = Tr::tr(u"home.daily.title");
    if (needsYear)
        in.subtitle = Tr::tr(u"home.daily.no_year");
    else if (status)
        in.subtitle = status->text;
    else
        in.subtitle = Tr::tr(u"home.daily.subtitle");
    // The general subtitle sets no colour and so stays muted; the year hint and a status without a
    // colour of its own get the brand ink.
    if (needsYear || status)
        in.subtitleColor = (status ? status->color : std::nullopt).value_or(homeBrandInk());
    // Loading counts only while there is nothing to show, so a reload with a known state keeps its
    // text.
    in.loading = loading && !state && !needsYear;
    // With an empty pool the action stays unset, since there is nothing to start.
    if (!emptyPool)
        in.onTap = std::move(onTap);
    return in;
}

DailyChallengeCard::DailyChallengeCard(const std::optional<models::DailyChallengeState>& state,
                                       std::function<void()> onTap, bool loading, bool needsYear,
                                       QWidget* loadingBar, QWidget* parent)
    : HomeFeatureTile(
          [&] {
              HomeFeatureTileInput in = inputOf(state, std::move(onTap), loading, needsYear);
              // The bar is handed on only when the tile will show it; otherwise it stays with the
              // caller.
              in.loadingBar = in.loading ? loadingBar : nullptr;
              return in;
          }(),
          parent) {
    setObjectName(QStringLiteral("home.daily"));
}

// --- PlannerCard --------------------------------------------------------------------------

QString PlannerCard::counted(const QString& prefix, qint64 n) {
    // Picks the plural form by the Arabic number groups and appends it to the key, such as
    // "home.planner.today.few" for 5.
    QString category;
    if (n == 1) {
        category = QStringLiteral("one");
    } else if (n == 2) {
        category = QStringLiteral("two");
    } else {
        // The double remainder keeps the result within 0 to 99 for negative numbers too: -5 gives
        // 95. So 103 leaves 3 and takes "few", while 111 leaves 11 and takes "many".
        const qint64 rest = ((n % 100) + 100) % 100;
        category = rest >= 3 && rest <= 10 ? QStringLiteral("few") : QStringLiteral("many");
    }
    return Tr::tr(prefix + QLatin1Char('.') + category, {{QStringLiteral("n"), n}});
}

// Work due today comes first; upcoming work is mentioned only when nothing is due today.
QString PlannerCard::line(const providers::PlannerSummary& summary) {
    if (summary.dueToday > 0)
        return counted(QStringLiteral("home.planner.today"), summary.dueToday);
    if (summary.upcoming >= 1)
        return counted(QStringLiteral("home.planner.upcoming"), summary.upcoming);
    return Tr::tr(u"home.planner.empty");
}

// The status is filled from a default summary, because setStatusText() can only change a row that
// exists from the start.
PlannerCard::PlannerCard(ui::ScreenContext& context, std::function<void()> onTap, QWidget* parent)
    : HomeActionCard(
          {.icon = ui::MaterialIcon{QStringLiteral("calendar_month")},
           .title = Tr::tr(u"home.planner.title"),
           .body = Tr::tr(u"home.planner.body"),
           .status = HomeStatusLine{std::nullopt, ui::MaterialIcon{QStringLiteral("event_note")},
                                    line({})},
           .onTap = std::move(onTap)},
          parent) {
    setObjectName(QStringLiteral("home.planner"));
    // Each new summary also renews the spoken label, since this card passes none of its own.
    state::follow(
        m_lifetime, context.container, providers::plannerSummaryProvider,
        [this](const providers::PlannerSummary& summary) { setStatusText(line(summary)); });
}

// --- HomeInlineError ----------------------------------------------------------------------

bool HomeInlineError::isOffline(const std::exception_ptr& error) {
    if (!error)
        return false;
    // An exception_ptr can be examined only by rethrowing it. Errors of another type are caught
    // here as well and count as not offline.
    try {
        std::rethrow_exception(error);
    } catch (const core::ApiException& e) {
        return e.code() == core::ApiErrorCode::network || e.code() == core::ApiErrorCode::timeout;
    } catch (...) {
    }
    return false;
}

HomeInlineError::HomeInlineError(QString title, std::exception_ptr error,
                                 std::function<void()> onRetry, bool inHero, QWidget* parent)
    : QWidget(parent)
    , m_offline(isOffline(error))
    , m_inHero(inHero) {
    auto* row = new QHBoxLayout(this);
    // The inset goes with the surface that paintEvent() draws: the smaller one for the panel in
    // the hero, the larger one for the card.
    const int inset = inHero ? ui::AppSpacing::md : ui::AppSpacing::xl;
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(ui::AppSpacing::md);
    row->addWidget(homeIconTile(ui::MaterialIcon{m_offline ? QStringLiteral("wifi_off")
                                                           : QStringLiteral("error_outline")},
                                homeHue(m_offline ? u"amber" : u"red"), 40),
                   0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::xs);
    column->addWidget(homeCardText(
        title, [](const ui::AppTheme& t) { return t.text.titleSmall.withWeight(700); }, 0, false));
    // Kept as a member because showEvent() reads its text for the announcement.
    m_message = homeCardText(
        l10n::errorText(error),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); }, 3,
        false);
    column->addWidget(m_message);
    m_retry = new ui::KitButton(ui::ButtonKind::text);
    m_retry->setObjectName(QStringLiteral("home.retry"));
    m_retry->setContent({QString(), ui::MaterialIcon{QStringLiteral("refresh")}});
    m_retry->setLabel(ui::LiveText("common.retry"));
    // The check matters because calling an empty std::function throws.
    connect(m_retry, &QAbstractButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    column->addWidget(m_retry, 0, Qt::AlignLeading);
    row->addLayout(column, 1);
}

// A widget can be shown many times, for instance after being hidden; m_announced lets only the
// first showing speak.
void HomeInlineError::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The message is a live region: said once when it appears.
    if (!std::exchange(m_announced, true))
        ui::announce(this, m_message->text(), layoutDirection());
}

void HomeInlineError::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ui::AppTheme& t = ui::themeOf(this);
    // In the hero the error is a panel in the hero's own style; elsewhere it has to look like the
    // cards around it.
    if (m_inHero) {
        HomeHeroStyle::paintPanel(p, QRectF(rect()), ui::AppRadius::lg, t);
        return;
    }
    // A card that is not tapped: the card surface with its hairline, no ripple.
    const ui::SoftCardState s = ui::layoutSoftCard(QSizeF(size()), {}, false, layoutDirection(), t);
    ui::paintSoftCardBody(p, s);
    ui::paintSoftCardOverlay(p, s, {}, 0, {});
}

} // namespace orva::features::home
