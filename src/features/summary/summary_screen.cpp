/*
 * Shows one summary, looked up by lesson or by its own id, and keeps the page in step with its
 * provider. Each value the provider delivers goes to render, which has interpret turn it into
 * loading, error, none or a summary and passes that to the body. The favourite toggle and the PDF
 * bar hang on the page instead, and are rebuilt when the details they were made from change. Retry
 * invalidates the provider, and the new value returns by the same path.
 */
#include "features/summary/summary_screen.h"

#include "core/network/api_exception.h"
#include "features/summary/summary_actions.h"
#include "features/summary/summary_sheet.h"
#include "providers/lesson_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/session_widgets.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"

#include <QVBoxLayout>

namespace orva::features::summary {

namespace {

// The sheet hugs its content; the room below stays the page's ground.
QWidget* sheetHolder(ui::ScreenContext& context, const models::SummaryDetail& summary) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SummarySheet(context, summary, false));
    column->addStretch(1);
    return holder;
}

} // namespace

// A reload that still carries a value passes the first test and goes on as data, so the sheet
// stays up meanwhile.
state::AsyncValue<SummaryScreen::Loaded>
SummaryScreen::interpret(const state::AsyncValue<models::SummaryDetail>& value,
                         const ui::SummaryRef& ref) {
    if (value.isLoading() && !value.hasValue() && !value.hasError())
        return state::AsyncValue<Loaded>::loading();
    // Checked before the value, so a failed reload shows its error even if an older summary is
    // still held. The notFound case counts as "none" for a lookup by lesson; by id it remains an
    // error, because a particular summary was asked for.
    if (value.hasError()) {
        const auto api = value.errorAs<core::ApiException>();
        if (api && api->code() == core::ApiErrorCode::notFound &&
            std::holds_alternative<ui::SummaryByLesson>(ref))
            return state::AsyncValue<Loaded>::data(std::nullopt);
        return state::AsyncValue<Loaded>::error(value.error());
    }
    if (const auto* summary = value.valueOrNull())
        return state::AsyncValue<Loaded>::data(*summary);
    return state::AsyncValue<Loaded>::loading();
}

SummaryScreen::SummaryScreen(ui::ScreenContext& context, ui::SummaryRef ref, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_ref(std::move(ref)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ui::ScrollPageOptions page;
    page.appBar = ui::AppBarOptions{.title = ui::LiveText("summary.title")};
    page.margins = {};
    page.paintsPage = false;
    m_page = new ui::ScrollPage(std::move(page), this);
    column->addWidget(m_page);
    m_body = new ui::AsyncValueView<Loaded>([this](const Loaded& loaded) -> QWidget* {
        if (!loaded) {
            ui::EmptyStateOptions empty;
            empty.title = ui::LiveText("summary.empty");
            empty.message = ui::LiveText("summary.empty_message");
            empty.icon = ui::MaterialIcon{QStringLiteral("description"), ui::IconStyle::outlined};
            // The lookup may find nothing, and then the options keep their default hue.
            if (const ui::AppHue* amber = ui::AppHues::byName(u"amber"))
                empty.hue = *amber;
            return new ui::EmptyState(empty);
        }
        return sheetHolder(m_context, *loaded);
    });
    m_body->setLoading([] { return makeSummarySheetSkeleton(); });
    m_body->setOnRetry([this] { reload(); });
    m_page->column()->addWidget(m_body, 1);

    // Following starts last, since render writes to both the page and the body and they must exist
    // before a value can arrive.
    if (const auto* byLesson = std::get_if<ui::SummaryByLesson>(&m_ref))
        state::follow(m_lifetime, context.container,
                      providers::lessonSummaryProvider(byLesson->lessonId),
                      [this](const auto& value) { render(value); });
    else
        state::follow(m_lifetime, context.container,
                      providers::summaryProvider(std::get<ui::SummaryById>(m_ref).id),
                      [this](const auto& value) { render(value); });
}

SummaryScreen::~SummaryScreen() = default;

ui::AppBar* SummaryScreen::appBar() const {
    return m_page->appBar();
}

// Must name the same provider and key as the constructor follows; invalidating another one would
// leave the page as it is.
void SummaryScreen::reload() {
    if (const auto* byLesson = std::get_if<ui::SummaryByLesson>(&m_ref))
        m_context.container.invalidate(providers::lessonSummaryProvider(byLesson->lessonId));
    else
        m_context.container.invalidate(
            providers::summaryProvider(std::get<ui::SummaryById>(m_ref).id));
}

void SummaryScreen::render(const state::AsyncValue<models::SummaryDetail>& value) {
    const auto shown = interpret(value, m_ref);
    m_body->setValue(shown);
    const Loaded* loaded = shown.hasError() ? nullptr : shown.valueOrNull();
    // Two layers are unwrapped: no value at all, and a loaded "none". Both become an empty
    // optional, which means no toggle and no bar.
    const std::optional<models::SummaryDetail> summary =
        loaded && *loaded ? std::optional(**loaded) : std::nullopt;
    // Rebuilding would replace a bar that may be busy with a PDF, so a reload with the same
    // details leaves it alone. The blocks are not compared; a change in them is noticed through
    // updatedAt. The first loading value finds both sides empty and also stops here.
    const bool same =
        summary.has_value() == m_shown.has_value() &&
        (!summary || (summary->id == m_shown->id && summary->updatedAt == m_shown->updatedAt &&
                      summary->isDownloadable == m_shown->isDownloadable &&
                      summary->hasPdf == m_shown->hasPdf && summary->title == m_shown->title));
    if (same)
        return;
    m_shown = summary;
    // The old bar leaves the page and both pointers are cleared before anything new is made, so
    // actionBar() returns null when an error or "none" follows a summary.
    m_page->setBottom(nullptr);
    m_actions = nullptr;
    m_favorite = nullptr;
    // The bar takes its actions when made: made again with or without the toggle.
    ui::AppBarOptions bar{.title = ui::LiveText("summary.title")};
    if (summary) {
        m_favorite = new ui::FavoriteButton(m_context.container, models::FavoriteType::summary,
                                            summary->id, summary->title);
        bar.actions = {m_favorite};
    }
    m_page->setAppBar(std::move(bar));
    if (!summary)
        return;
    m_actions = new SummaryActionBar(m_context, *summary, this);
    m_page->setBottom(m_actions);
}

} // namespace orva::features::summary
