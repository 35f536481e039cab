/*
 * Shows one lesson's quizzes as a column of tappable cards on a scrolling page. The constructor
 * follows the lesson's quiz provider and passes its values to an async view, which calls buildList
 * once there is data. buildList returns either an empty state or a host widget, and fillList puts
 * the cards into that host, again after a settings change. The page's reload callback and the
 * retry action both reload that same provider, so fresh data arrives through the follow callback.
 */
#include "features/quiz/quiz_list_screen.h"

#include "features/quiz/widgets/quiz_formats.h"
#include "features/quiz/widgets/quiz_list_kit.h"
#include "l10n/tr.h"
#include "providers/quiz_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/live_change.h"

#include <QVBoxLayout>

namespace orva::features::quiz {

QString quizMeta(const models::QuizListItem& item) {
    QString meta = l10n::Tr::trCount(u"questions", item.questionsCount);
    // Tests whether a limit is present, not its size: a present 0 would still add the separator
    // and a duration.
    if (item.timeLimitSeconds)
        meta += QStringLiteral(" • ") + quizDurationLabel(*item.timeLimitSeconds);
    return meta;
}

QuizListScreen::QuizListScreen(ui::ScreenContext& context, qint64 lessonId, QString title,
                               QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_lessonId(lessonId) {
    const auto provider = providers::quizzesProvider({lessonId, std::nullopt, std::nullopt});
    ui::AppBarOptions bar;
    bar.title = ui::LiveText::literal(std::move(title));
    bar.wholeTitle = true;
    m_page = quizListScrollPage(context, bar,
                                [this, provider] { return m_context.container.reload(provider); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    m_async = new ui::AsyncValueView<QList<models::QuizListItem>>(
        [this](const QList<models::QuizListItem>& items) { return buildList(items); });
    m_async->setLoading([] { return new ui::SkeletonList(4, 96); });
    m_async->setOnRetry([this, provider] {
        // Nothing to do on completion, because the reloaded value reaches m_async through the
        // follow callback below.
        m_lifetime.track([&] { return m_context.container.reload(provider); }, [] {});
    });
    m_page->column()->addWidget(m_async);
    m_page->column()->addStretch(1);

    // The callback writes to m_async, so the view has to exist before the following starts.
    state::follow(m_lifetime, context.container, provider,
                  [this](const state::AsyncValue<QList<models::QuizListItem>>& value) {
                      m_async->setValue(value);
                  });
}

QuizListScreen::~QuizListScreen() {
    // Runs before members and child widgets are destroyed, since the tracked callbacks capture
    // this and use both.
    m_lifetime.end();
}

QList<QWidget*> QuizListScreen::cards() const {
    QList<QWidget*> out;
    // Null before the first non-empty list, after an empty one, and once the host widget has been
    // deleted.
    if (!m_list)
        return out;
    for (int i = 0; i < m_list->layout()->count(); ++i) {
        if (QWidget* w = m_list->layout()->itemAt(i)->widget())
            out << w;
    }
    return out;
}

QWidget* QuizListScreen::buildList(const QList<models::QuizListItem>& items) {
    // Cleared first so that the empty branch leaves no old host behind for cards() to read.
    m_list.clear();
    if (items.isEmpty()) {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("quiz.list.empty");
        empty.icon = ui::MaterialIcon{QStringLiteral("quiz"), ui::IconStyle::outlined};
        empty.hue = *ui::AppHues::byName(u"blue");
        return new ui::EmptyState(empty);
    }
    // The host starts without cards. The settings callback below fills it through fillList from
    // its own copy of items, so a refill needs no new load.
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    // The kit's quiz card keeps its texts and colours: built again after a change of either.
    ui::onSettingsChange(host, [this, host, items] { fillList(host, items); });
    m_list = host;
    return host;
}

void QuizListScreen::fillList(QWidget* host, const QList<models::QuizListItem>& items) {
    auto* column = host->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater keeps the old card alive until control returns to the event loop, so it
            // is hidden now to keep it from showing among the new ones.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item, and deleting that does not delete its widget, so the
        // two are released separately.
        delete item;
    }
    for (const models::QuizListItem& item : items) {
        ui::QuizCardInput card;
        card.title = item.title;
        card.subtitle = quizMeta(item);
        card.examMode = item.defaultMode == models::QuizMode::exam;
        card.bestPercent = item.progress.bestPercent;
        card.bestPassed = item.progress.bestPassed;
        const qint64 id = item.id;
        card.onTap = [this, id] { openQuiz(id); };
        column->addWidget(ui::makeQuizCard(card, host));
    }
}

void QuizListScreen::openQuiz(qint64 id) {
    m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::quizIntro(id)); },
                     [](const QVariant&) {});
}

} // namespace orva::features::quiz
