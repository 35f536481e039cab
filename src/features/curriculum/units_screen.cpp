#include "features/curriculum/units_screen.h"

#include "features/curriculum/curriculum_header.h"
#include "features/curriculum/unit_row_card.h"
#include "l10n/tr.h"
#include "models/user.h"
#include "providers/session_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_scroll_bars.h"
#include "ui/kit/motion.h"
#include "ui/kit/session_widgets.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/snack_bar_host.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace orva::features::curriculum {

namespace {

constexpr int examsLift = UnitsHero::overlap;

int unitsHeightAt(const QWidget* w, int width) {
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

// The band with the exams card lifted over its last pixels. The card is the band's sibling,
// stacked above it, so that a tap on its upper part reaches the card.
class UnitsTop : public QWidget {
public:
    UnitsTop(UnitsHero* hero, YearExamsCard* card, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_hero(hero)
        , m_card(card) {
        hero->setParent(this);
        card->setParent(this);
        card->raise();
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return unitsHeightAt(m_hero, width) +
               PullUp::boxHeight(unitsHeightAt(m_card, std::max(0, width - 32)), examsLift);
    }
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int w = width();
        const int heroH = unitsHeightAt(m_hero, w);
        m_hero->setGeometry(0, 0, w, heroH);
        const int cardW = std::max(0, w - 32);
        m_card->setGeometry(16, PullUp::childTop(heroH, examsLift), cardW,
                            unitsHeightAt(m_card, cardW));
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            resizeEvent(nullptr);
        }
        return QWidget::event(e);
    }

private:
    UnitsHero* m_hero;
    YearExamsCard* m_card;
};

} // namespace

// --- Padded -------------------------------------------------------------------------------

Padded::Padded(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(ui::AppSpacing::symmetric(ui::AppSpacing::lg, 0));
    box->addWidget(child);
}

// --- UnitList -----------------------------------------------------------------------------

UnitList::UnitList(ui::ScreenContext& context, const QList<models::UnitSummary>& units,
                   std::function<void(const models::UnitSummary&)> onOpen, QWidget* parent)
    : QWidget(parent) {
    ui::AppStaggerScope::install(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const models::UnitSummary& unit = units[i];
        auto* card = new UnitRowCard(context, unit, [onOpen, unit] { onOpen(unit); });
        ui::AppStaggerEntrance::attach(card, static_cast<int>(i));
        column->addWidget(card);
        m_cards << card;
    }
}

// --- UnitsSkeleton ------------------------------------------------------------------------

UnitsSkeleton::UnitsSkeleton(QWidget* parent)
    : QWidget(parent) {
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    for (int i = 0; i < 4; ++i)
        column->addWidget(new ui::SkeletonBox(148, std::nullopt, 24));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ui::Skeleton(boxes));
}

// --- UnitsScreen --------------------------------------------------------------------------

UnitsScreen::UnitsScreen(ui::ScreenContext& context, qint64 yearId, std::optional<QString> title,
                         QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_yearId(yearId)
    , m_title(title && !title->isEmpty() ? title : std::nullopt) {
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::useKitScrollBars(m_scroll);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, ui::AppSpacing::section);
    column->setSpacing(0);
    m_hero = new UnitsHero(
        {QString(), std::nullopt, std::nullopt, ui::LiveText("curriculum.units.progress"), false});
    m_exams = new YearExamsCard([this] {
        m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::exams(m_yearId)); },
                         [](const QVariant&) {});
    });
    m_top = new UnitsTop(m_hero, m_exams);
    column->addWidget(m_top);
    column->addSpacing(ui::AppSpacing::lg);
    m_async = new ui::AsyncValueView<models::YearDetail>(
        [this](const models::YearDetail& detail) { return buildData(detail); });
    m_async->setAnimate(false);
    m_async->setLoading([] { return new UnitsSkeleton; });
    m_async->setOnRetry([this] { m_lifetime.track(refresh(), [] {}); });
    column->addWidget(new Padded(m_async));
    column->addStretch(1);
    m_scroll->setWidget(body);
    m_scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);

    m_refresh = new ui::SessionRefreshIndicator(
        context.container, m_scroll, [this] { return refresh(); }, ui::safeAreaInsets(this).top());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_refresh);

    m_header = new CurriculumHeader(ui::LiveText::literal(QString()), true, true, this);
    m_header->setObjectName(QStringLiteral("curriculum.collapsed_header"));
    m_headerFade = new QGraphicsOpacityEffect(m_header);
    m_headerFade->setOpacity(0);
    m_header->setGraphicsEffect(m_headerFade);
    m_header->setInert(true);
    m_headerTween = new QVariantAnimation(this);
    m_headerTween->setEasingCurve(ui::AppMotion::changeCurve());
    connect(m_headerTween, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_headerFade->setOpacity(v.toDouble()); });
    m_header->raise();

    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { syncCollapsed(); });

    state::follow(m_lifetime, context.container, providers::currentUserProvider,
                  [this](const std::optional<models::AppUser>& user) {
                      std::optional<qint64> stream;
                      if (user && user->schoolYearId == m_yearId)
                          stream = user->streamId;
                      if (m_stream && *m_stream == stream)
                          return;
                      m_stream = stream;
                      followYear(stream);
                  });
}

UnitsScreen::~UnitsScreen() {
    m_lifetime.end();
    m_yearLifetime.end();
    m_yearsLifetime.end();
}

ui::AsyncValueViewBase* UnitsScreen::content() const {
    return m_async;
}

UnitList* UnitsScreen::list() const {
    return dynamic_cast<UnitList*>(m_async->current());
}

void UnitsScreen::setTitle(std::optional<QString> title) {
    if (title && title->isEmpty())
        title.reset();
    if (title == m_title)
        return;
    m_title = std::move(title);
    renderHero();
}

QCoro::Task<void> UnitsScreen::refresh() {
    return m_context.container.reload(providers::yearProvider(m_key));
}

void UnitsScreen::followYear(std::optional<qint64> streamId) {
    m_yearLifetime.end();
    m_key = providers::YearKey{streamId, m_yearId};
    state::follow(
        m_yearLifetime, m_context.container, providers::yearProvider(m_key),
        [this](const state::AsyncValue<models::YearDetail>& value) { yearChanged(value); });
}

void UnitsScreen::yearChanged(const state::AsyncValue<models::YearDetail>& value) {
    m_year = value;
    if (value.hasValue()) {
        // The year is known: the list of years is no longer needed.
        m_yearsLifetime.end();
        m_years.reset();
    } else if (m_yearsLifetime.size() == 0) {
        state::follow(m_yearsLifetime, m_context.container, providers::yearsProvider,
                      [this](const state::AsyncValue<QList<models::SchoolYear>>& years) {
                          if (const auto* list = years.valueOrNull())
                              m_years = *list;
                          renderHero();
                      });
    }
    m_async->setValue(value);
    renderHero();
}

void UnitsScreen::renderHero() {
    const models::YearDetail* detail = m_year.valueOrNull();
    const models::SchoolYear* year = detail ? &detail->year : nullptr;
    if (!year && m_years) {
        for (const auto& y : *m_years) {
            if (y.id == m_yearId) {
                year = &y;
                break;
            }
        }
    }
    UnitsHeroInput in;
    in.title = m_title ? *m_title : (year ? year->name : QString());
    in.progressLabel = ui::LiveText("curriculum.units.progress");
    const QList<models::UnitSummary> units = detail ? detail->units : QList<models::UnitSummary>{};
    if (!units.isEmpty()) {
        const auto open = std::count_if(units.begin(), units.end(), isUnitOpen);
        in.caption = ui::LiveText("curriculum.units.available",
                                  {{QStringLiteral("available"), qint64(open)},
                                   {QStringLiteral("total"), qint64(units.size())}});
        if (open > 0)
            in.percent = yearProgressPercent(units);
    }
    in.loading = !detail && m_year.isLoading();
    m_hero->setInput(in);
    m_header->setTitle(ui::LiveText::literal(in.title));
}

bool UnitsScreen::severalStreams(const models::YearDetail& detail) const {
    return m_key.streamId.has_value() && detail.year.streams.size() > 1;
}

QWidget* UnitsScreen::buildData(const models::YearDetail& detail) {
    if (detail.units.isEmpty()) {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText(severalStreams(detail) ? "curriculum.units.empty_stream"
                                                          : "curriculum.units.empty");
        empty.icon = ui::MaterialIcon{QStringLiteral("layers")};
        empty.hue = *ui::AppHues::byName(u"blue");
        return new ui::EmptyState(empty);
    }
    ++m_listBuilds;
    return new UnitList(m_context, detail.units,
                        [this](const models::UnitSummary& unit) { openUnit(unit); });
}

void UnitsScreen::openUnit(const models::UnitSummary& unit) {
    if (UnitRowCard::isOpen(unit)) {
        m_lifetime.track(
            [&] {
                return ui::AppNav::open(
                    *this, ui::Routes::unit(unit.id, unitOrdinal(unit.number), unit.title));
            },
            [](const QVariant&) {});
        return;
    }
    auto* host = ui::SnackBarHost::of(this);
    host->hideCurrent();
    host->show(l10n::Tr::tr(u"curriculum.unit.soon_message"));
}

void UnitsScreen::syncCollapsed() {
    // Before the first layout the band has no size to compare with.
    if (m_hero->height() <= 0 || !m_scroll->widget())
        return;
    const int headerH =
        m_header->height() > 0 ? m_header->height() : ui::safeAreaInsets(this).top() + 56;
    setCollapsed(m_scroll->verticalScrollBar()->value() > m_hero->height() - headerH);
}

void UnitsScreen::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    ++m_headerFlips;
    m_header->setInert(!collapsed);
    m_headerTween->stop();
    {
        const QSignalBlocker quiet(m_headerTween);
        m_headerTween->setStartValue(m_headerFade->opacity());
        m_headerTween->setEndValue(collapsed ? 1.0 : 0.0);
    }
    ui::AppMotion::start(*m_headerTween, ui::AppMotion::stateChange);
}

void UnitsScreen::placeHeader() {
    m_header->setGeometry(0, 0, width(), m_header->heightForWidth(width()));
    m_header->raise();
}

void UnitsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeHeader();
}

bool UnitsScreen::event(QEvent* event) {
    if (event->type() == ui::safeAreaChanged()) {
        m_refresh->setEdgeOffset(ui::safeAreaInsets(this).top());
        placeHeader();
    }
    return QWidget::event(event);
}

} // namespace orva::features::curriculum
