/*
 * Shows a unit's offline state in a modal sheet with a replaceable body and two lasting buttons.
 * The provider delivers a state, m_state takes a copy, and render() swaps the body and relabels
 * the buttons. The click handlers switch on that same m_state, so what a button says and what it
 * does are decided by one value. start() and cancel() only call the notifier; their effect comes
 * back through the provider as a new state and a new render().
 */
#include "features/unit/offline/unit_download_sheet.h"

#include "core/network/api_exception.h"
#include "features/unit/offline/unit_offline_notifier.h"
#include "l10n/error_text.h"
#include "l10n/relative_time.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "state/follow.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::unit {

namespace {

constexpr int kOutcomeIcon = 28;

// The lookup is dereferenced unchecked, so the name must be one that AppHues knows.
const ui::AppHue& offlineBlue() {
    return *ui::AppHues::byName(u"blue");
}

enum class OutcomeTone { success, failure };

// The title is required; a missing message or footnote adds no widget, so it leaves no gap in the
// column.
struct OfflineOutcomeInput {
    ui::MaterialIcon icon;
    OutcomeTone tone = OutcomeTone::success;
    ui::LiveText title;
    std::optional<ui::LiveText> message;
    std::optional<ui::LiveText> footnote;
};

// The sheet's row for an ended download: the icon beside the title, message and footnote.
QWidget* makeOfflineOutcome(const OfflineOutcomeInput& in) {
    // Made without a parent: the layout that receives the row in render() takes it over.
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    // Copied so that the colour callback holds a value. A reference to the input would dangle, as
    // buildBody() keeps that input in a local.
    const OutcomeTone tone = in.tone;
    auto* icon = new ui::IconView(in.icon, kOutcomeIcon, [tone](const ui::AppTheme& t) {
        return tone == OutcomeTone::success ? t.tokens->success : ui::dangerRed();
    });
    icon->setObjectName(QStringLiteral("outcome-icon"));
    // Aligned to the top so the icon stays beside the title when the message wraps over several
    // lines.
    h->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::xs);
    column->addWidget(new ui::KitText(
        in.title, [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(700); }));
    if (in.message)
        column->addWidget(new ui::KitText(*in.message, [](const ui::AppTheme& t) {
            return t.text.bodyMedium.withColor(t.tokens->textMuted);
        }));
    if (in.footnote)
        column->addWidget(new ui::KitText(*in.footnote, [](const ui::AppTheme& t) {
            return t.text.bodySmall.withColor(t.tokens->textTertiary);
        }));
    h->addLayout(column, 1);
    return row;
}

// An exception_ptr can only be examined by throwing it again. A null pointer, another API code and
// a foreign exception all give false.
bool isConnectionError(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const core::ApiException& e) {
        return e.code() == core::ApiErrorCode::network || e.code() == core::ApiErrorCode::timeout;
    } catch (...) {
    }
    return false;
}

ui::KitText* offlineMessage() {
    return new ui::KitText(ui::LiveText("unit.offline.sheet.message"), [](const ui::AppTheme& t) {
        return t.text.bodyMedium.withColor(t.tokens->textMuted);
    });
}

} // namespace

QCoro::Task<void> showUnitDownloadSheet(QWidget* context, ui::ScreenContext& screen,
                                        qint64 unitId) {
    state::ProviderContainer& container = screen.container;
    const UnitOfflineState current = container.read(unitOfflineProvider(unitId));
    // Opening the sheet counts as asking for the download when there is no copy. A failed first
    // attempt is therefore tried again here, while a failed update of an existing copy opens on
    // its failure and waits for retry.
    if (current.phase != UnitOfflinePhase::running && !current.savedAt) {
        // The download outlives the sheet: it belongs to the application's lifetime.
        auto notifier = container.notifierHandle(unitOfflineProvider(unitId));
        screen.appLifetime.track(notifier->download(), [] {});
    }
    // The container is captured by reference and so must outlive the sheet; the unit id is copied.
    std::function<QWidget*()> build = [&container, unitId]() -> QWidget* {
        return new UnitDownloadSheet(container, unitId);
    };
    co_await ui::showAppSheet(context, build);
}

UnitDownloadSheet::UnitDownloadSheet(state::ProviderContainer& container, qint64 unitId,
                                     QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_unitId(unitId) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::xl, 0, ui::AppSpacing::xl, ui::AppSpacing::xl);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(ui::AppSpacing::md);
    ui::IconTileInput tile;
    tile.icon = ui::MaterialIcon{QStringLiteral("download_for_offline")};
    tile.hue = offlineBlue();
    tile.size = 48;
    header->addWidget(ui::KitPieceView::iconTile(tile), 0, Qt::AlignVCenter);
    auto* title = new ui::KitText(ui::LiveText("unit.offline.sheet.title"),
                                  [](const ui::AppTheme& t) { return t.text.titleLarge; });
    title->setRole(ui::TextRole::header);
    header->addWidget(title, 1, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(ui::AppSpacing::lg);

    // A fixed place in the column between header and buttons, so that render() can replace the
    // body without disturbing the rest.
    m_bodyHost = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(m_bodyHost);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bodyHost);
    column->addSpacing(ui::AppSpacing::xl);

    m_primary = new ui::KitButton(ui::ButtonKind::filled, this);
    column->addWidget(m_primary);
    column->addSpacing(ui::AppSpacing::sm);
    m_secondary = new ui::KitButton(ui::ButtonKind::text, this);
    column->addWidget(m_secondary);
    // The phase is read at the click, not when connecting. The cases must match the labels set in
    // render(): download or retry when idle or failed, hide or done otherwise.
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        switch (m_state.phase) {
        case UnitOfflinePhase::idle:
        case UnitOfflinePhase::failed:
            start();
            break;
        case UnitOfflinePhase::running:
        case UnitOfflinePhase::saved:
            close();
            break;
        }
    });
    // The counterpart of the primary button: cancel while running, update when saved, close when
    // idle or failed.
    connect(m_secondary, &QAbstractButton::clicked, this, [this] {
        switch (m_state.phase) {
        case UnitOfflinePhase::running:
            cancel();
            break;
        case UnitOfflinePhase::saved:
            start();
            break;
        case UnitOfflinePhase::idle:
        case UnitOfflinePhase::failed:
            close();
            break;
        }
    });

    // Keeps the download manager alive while the sheet is open.
    state::follow(m_lifetime, container, providers::downloadManagerProvider,
                  [](const std::shared_ptr<data::DownloadManager>&) {});
    // Comes after the host and both buttons exist, because render() uses all three.
    state::follow(m_lifetime, container, unitOfflineProvider(unitId),
                  [this](const UnitOfflineState& next) {
                      // Stored before rendering, since render() and buildBody() take no argument
                      // and read m_state.
                      m_state = next;
                      render();
                  });
    // The progress label and the relative time are texts of the moment.
    ui::onLanguageChange(this, [this] { render(); });
}

// Serves download, retry and update alike. The notifier ignores the call if a run is already
// going, so a second click cannot start a second one.
void UnitDownloadSheet::start() {
    auto notifier = m_container.notifierHandle(unitOfflineProvider(m_unitId));
    m_lifetime.track(notifier->download(), [] {});
}

void UnitDownloadSheet::cancel() {
    // The sheet stays open and moves on when the notifier publishes the state after the cancel.
    m_container.notifierHandle(unitOfflineProvider(m_unitId))->cancel();
}

void UnitDownloadSheet::close() {
    // Without a route around the sheet there is nothing to close, and the call does nothing.
    if (ui::ModalRoute* route = ui::routeOf(this))
        route->close();
}

// Returns a new parentless widget each time and leaves placing it, and removing the old one, to
// render().
QWidget* UnitDownloadSheet::buildBody() {
    switch (m_state.phase) {
    case UnitOfflinePhase::idle:
        return offlineMessage();
    case UnitOfflinePhase::running: {
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(ui::AppSpacing::lg);
        v->addWidget(offlineMessage());
        ui::ThinProgressInput bar;
        bar.fraction = m_state.fraction();
        bar.hue = offlineBlue();
        // The counts go in as text: 3 of 12 steps fills done with "3" and total with "12". The
        // label is fixed at this moment, and the next progress state builds a new one.
        bar.label = ui::LiveText("unit.offline.sheet.progress",
                                 {{QStringLiteral("done"), QString::number(m_state.done)},
                                  {QStringLiteral("total"), QString::number(m_state.total)}});
        bar.showPercent = true;
        bar.height = 6;
        v->addWidget(new ui::ThinProgress(bar, false));
        return box;
    }
    case UnitOfflinePhase::saved: {
        OfflineOutcomeInput in;
        in.icon = ui::MaterialIcon{QStringLiteral("check_circle")};
        in.tone = OutcomeTone::success;
        in.title = ui::LiveText("unit.offline.available");
        in.message = ui::LiveText("unit.offline.sheet.done");
        // The age is worked out once per build against the clock provider, so it does not advance
        // while the sheet stays open unless something renders again.
        if (m_state.savedAt) {
            const QDateTime now = m_container.read(providers::clockProvider)->now();
            in.footnote =
                ui::LiveText("unit.offline.sheet.saved_at",
                             {{QStringLiteral("when"), l10n::relativeTime(*m_state.savedAt, now)}});
        }
        return makeOfflineOutcome(in);
    }
    case UnitOfflinePhase::failed: {
        OfflineOutcomeInput in;
        // Network errors and timeouts get the offline icon, other failures the general one; the
        // title is the same for both.
        in.icon = ui::MaterialIcon{isConnectionError(m_state.error) ? QStringLiteral("wifi_off")
                                                                    : QStringLiteral("error")};
        in.tone = OutcomeTone::failure;
        in.title = ui::LiveText("unit.offline.sheet.failed");
        // The error text is already in the current language, so it goes in as a literal. A
        // language change renders again and fetches it anew.
        if (m_state.error)
            in.message = ui::LiveText::literal(l10n::errorText(m_state.error));
        return makeOfflineOutcome(in);
    }
    }
    // Reached only by a value outside the four phases; it gives such a value a body too.
    return offlineMessage();
}

void UnitDownloadSheet::render() {
    // Null on the first render. Later the old body is hidden at once because deleteLater() waits
    // for the event loop, and until then both bodies would take space in the layout.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = buildBody();
    m_bodyHost->layout()->addWidget(m_body);
    // Change these labels only together with the two click handlers in the constructor, which give
    // the buttons their meaning for the same phases.
    switch (m_state.phase) {
    case UnitOfflinePhase::idle:
        m_primary->setLabel(ui::LiveText("unit.offline.action"));
        m_secondary->setLabel(ui::LiveText("common.close"));
        break;
    case UnitOfflinePhase::running:
        m_primary->setLabel(ui::LiveText("unit.offline.sheet.hide"));
        m_secondary->setLabel(ui::LiveText("unit.offline.sheet.cancel"));
        break;
    case UnitOfflinePhase::saved:
        m_primary->setLabel(ui::LiveText("common.done"));
        m_secondary->setLabel(ui::LiveText("unit.offline.sheet.update"));
        break;
    case UnitOfflinePhase::failed:
        m_primary->setLabel(ui::LiveText("common.retry"));
        m_secondary->setLabel(ui::LiveText("common.close"));
        break;
    }
}

} // namespace orva::features::unit
