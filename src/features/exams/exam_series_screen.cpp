/*
 * Shows the papers of one series, loaded by id through a provider, under a breadcrumb header. Each
 * value the provider sends is kept in m_value, and render passes it to the list body, whose two
 * builders make the intro and the rows from it. A change of language goes through the same render
 * and replaces the header too. The body is made before the language hook and the follow, as both
 * end in render, which does nothing without it.
 */
#include "features/exams/exam_series_screen.h"

#include "features/exams/exam_lists.h"
#include "features/exams/exam_texts.h"
#include "l10n/tr.h"
#include "providers/exam_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/intro_list.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/kit/status_views.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::exams {

using l10n::Tr;
using models::ExamSeries;

// One test among the papers is enough for devoirs, and so is an empty series. An exam with a prep
// gives compositions; an exam with a test gives devoirs.
ui::ExamsSegment examSeriesSegment(const ExamSeries& series) {
    const bool anyTest =
        std::any_of(series.exams.begin(), series.exams.end(),
                    [](const models::Exam& e) { return e.type == models::ExamType::test; });
    return !series.exams.isEmpty() && !anyTest ? ui::ExamsSegment::compositions
                                               : ui::ExamsSegment::devoirs;
}

ExamSeriesScreen::ExamSeriesScreen(ui::ScreenContext& context, qint64 id,
                                   std::optional<QString> title, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_id(id) {
    setObjectName(QStringLiteral("exam-series-screen"));
    // A missing or blank title leaves m_title unset, and the intro then looks for another one.
    if (title && !title->trimmed().isEmpty())
        m_title = title->trimmed();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Refresh and follow share this provider, so a refresh reloads the same series that the screen
    // watches.
    const auto provider = providers::examSeriesProvider(id);
    ui::IntroListOptions options;
    options.refresh = [this, provider] { return m_context.container.reload(provider); };
    options.empty = [] {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("exams.series.empty_title");
        empty.message = ui::LiveText("exams.series.empty_message");
        empty.icon = ui::MaterialIcon{QStringLiteral("folder_open")};
        empty.hue = *ui::AppHues::byName(u"amber");
        return new ui::EmptyState(empty);
    };
    options.skeletonCount = 4;
    options.skeletonHeight = 112;
    options.session = &context.container;
    m_body = new ui::IntroListBody<ExamSeries>(
        std::move(options),
        [this](const ExamSeries* series) {
            // series may be null, so the intro has to work without data. The title from the route
            // comes first, which keeps the heading steady when the series arrives; then the loaded
            // title, then a general one.
            ui::PageIntroInput intro;
            if (m_title) {
                intro.title = ui::LiveText::literal(*m_title);
                intro.titleMath = true;
            } else if (series && !series->title.trimmed().isEmpty()) {
                intro.title = ui::LiveText::literal(series->title.trimmed());
                intro.titleMath = true;
            } else {
                intro.title = ui::LiveText("exams.series.title");
            }
            if (series && series->description) {
                intro.subtitle = ui::LiveText::literal(series->description->trimmed());
                intro.subtitleMath = true;
            }
            if (series) {
                auto* chip = ui::KitPieceView::tagChip(
                    {seriesCountLabel(examSeriesSegment(*series), series->examsCount),
                     ui::MaterialIcon{QStringLiteral("folder")}, *ui::AppHues::byName(u"amber"),
                     true});
                chip->setObjectName(QStringLiteral("exam-series-count"));
                // The stretch after the chip keeps it at its own width at the start of the line.
                auto* row = new QWidget;
                auto* h = new QHBoxLayout(row);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(chip);
                h->addStretch(1);
                intro.child = row;
            }
            return intro;
        },
        [this](const ExamSeries& series) {
            QList<QWidget*> rows;
            // Each paper is wrapped as a list entry to reuse the card of the exam lists. The
            // segment has no effect here, because ExamEntryCard reads it for series folders alone.
            for (const models::Exam& exam : series.exams)
                rows << new ExamEntryCard(m_context, models::ExamListEntry(models::ExamEntry{exam}),
                                          ui::ExamsSegment::devoirs);
            return rows;
        });
    layout->addWidget(m_body, 1);

    // The header, the rows and the intro's chip hold texts read when built: now, and again
    // after each change of language.
    ui::onLanguageChange(this, [this] {
        renderHeader();
        render();
    });
    state::follow(m_lifetime, context.container, provider,
                  [this](const state::AsyncValue<ExamSeries>& value) {
                      // Kept so that a change of language can build the rows again without another
                      // load.
                      m_value = value;
                      render();
                  });
}

ExamSeriesScreen::~ExamSeriesScreen() {
    m_lifetime.end();
}

void ExamSeriesScreen::paintEvent(QPaintEvent*) {
    // A plain QWidget subclass paints no background of its own. The colour is read at each paint,
    // so a repaint picks up a new theme.
    QPainter(this).fillRect(rect(), ui::themeOf(this).colors.page);
}

void ExamSeriesScreen::renderHeader() {
    ui::BreadcrumbHeaderInput in;
    in.title = Tr::tr(u"exams.title");
    auto* header = new ui::BreadcrumbHeader(in);
    header->setObjectName(QStringLiteral("exam-series-header"));
    // The cast relies on the constructor having installed a QVBoxLayout; change the two together.
    ui::swapHeader(*static_cast<QVBoxLayout*>(layout()), m_header, header);
}

void ExamSeriesScreen::render() {
    if (m_body)
        m_body->setValue(m_value);
}

} // namespace orva::features::exams
