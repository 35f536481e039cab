/*
 * Shows graded attempts as cards in a list that grows by a page at a time. Page 1 goes into
 * m_first and the async view, whose builder, buildList(), makes the list host; renderList() fills
 * that host from m_first and m_later and picks a footer. The footer's button raises m_pages and
 * renders again; rendering follows a newly wanted page through followPage(), and that page's
 * values call renderList() in turn. refresh() drops the later pages before it fetches page 1
 * again. Rows are rebuilt in full, so a row pointer is good only until the next render.
 */
#include "features/quiz/quiz_history_screen.h"

#include "core/format/arabic_date.h"
#include "core/format/numbers.h"
#include "features/quiz/widgets/quiz_list_kit.h"
#include "features/quiz/widgets/quiz_view_kit.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/quiz_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/wrap_layout.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <chrono>

namespace orva::features::quiz {

namespace {

using l10n::Tr;

// Looks the key up at each call, so a label built after a language change gets the new words.
QString historySourceText(const models::QuizAttemptSummary& attempt) {
    return Tr::tr(QString::fromLatin1(attemptRowTexts(attempt).sourceKey));
}

ui::KitText* historyNote(const QString& text, bool leftToRight) {
    auto* label = new ui::KitText(ui::LiveText::literal(text), [](const ui::AppTheme& t) {
        return t.text.bodySmall.withColor(t.tokens->textTertiary);
    });
    // Set for the clock text, whose digit groups must keep their order in a right-to-left
    // interface.
    if (leftToRight)
        label->setTextDirection(Qt::LeftToRight);
    return label;
}

} // namespace

// A source other than "daily" or "mistakes" keeps the struct's default key and gets the quiz icon,
// so an unknown source still has a label.
AttemptRowTexts attemptRowTexts(const models::QuizAttemptSummary& attempt) {
    AttemptRowTexts t;
    if (attempt.source == u"daily") {
        t.sourceKey = "quiz.history.source.daily";
        t.icon = ui::MaterialIcon{QStringLiteral("calendar_today")};
    } else if (attempt.source == u"mistakes") {
        t.sourceKey = "quiz.history.source.mistakes";
        t.icon = ui::MaterialIcon{QStringLiteral("replay")};
    } else {
        t.icon = ui::MaterialIcon{QStringLiteral("quiz")};
    }
    t.date = core::ArabicDate::full(attempt.submittedAt);
    t.duration = core::formatClock(std::chrono::seconds(attempt.durationSeconds));
    t.percent = core::formatPercent(attempt.percent);
    return t;
}

// Built afresh from the attempt at each call, which lets AttemptRow renew it on a language change.
// The duration is left out of the spoken label.
QString attemptRowSemantics(const models::QuizAttemptSummary& attempt) {
    const AttemptRowTexts t = attemptRowTexts(attempt);
    return ui::cardSemantics(
        {attempt.title, historySourceText(attempt), t.date,
         Tr::tr(u"quiz.history.percent_semantics", {{QStringLiteral("percent"), t.percent}}),
         Tr::tr(attempt.passed ? u"widgets.quiz.passed" : u"widgets.quiz.failed")});
}

// --- AttemptRow ---------------------------------------------------------------------------

AttemptRow::AttemptRow(models::QuizAttemptSummary attempt, std::function<void()> onTap,
                       QWidget* parent)
    : QWidget(parent)
    , m_attempt(std::move(attempt)) {
    // Reads the member, since the parameter has been moved from by now.
    const AttemptRowTexts texts = attemptRowTexts(m_attempt);
    const bool passed = m_attempt.passed;

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new QuizIconTile(
                       texts.icon, 44, 22, 12,
                       [](const ui::AppTheme& t) { return t.tokens->brandSoft; },
                       [](const ui::AppTheme& t) { return t.tokens->brandInk; }),
                   0, Qt::AlignVCenter);
    row->addSpacing(ui::AppSpacing::md);

    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    column->addWidget(new QuizText(
        m_attempt.title, [](const ui::AppTheme& t) { return t.text.titleMedium.withSize(15); }));
    auto* facts = new QWidget;
    auto* wrap = new ui::WrapLayout(facts, 8);
    // Made empty and then given a key instead of finished text, so that this label, unlike the
    // literal date and clock, is tied to a translation.
    auto* source = historyNote({}, false);
    source->setText(ui::LiveText::ofKey(QString::fromLatin1(texts.sourceKey)));
    wrap->addWidget(source);
    wrap->addWidget(historyNote(texts.date, false));
    wrap->addWidget(historyNote(texts.duration, true));
    column->addWidget(facts);
    row->addLayout(column, 1);
    row->addSpacing(ui::AppSpacing::sm);

    // The style callbacks outlive this constructor, so they hold their own copy of passed.
    auto* percent =
        new ui::KitText(ui::LiveText::literal(texts.percent), [passed](const ui::AppTheme& t) {
            return t.text.labelLarge.withWeight(800).withColor(passed ? t.tokens->positiveInk
                                                                      : t.tokens->negativeInk);
        });
    percent->setTextDirection(Qt::LeftToRight);
    percent->setAlignment(Qt::AlignCenter);
    auto* pill = new QuizBox(
        percent,
        [passed](const ui::AppTheme& t) {
            return QuizBoxLook{passed ? t.tokens->positiveBg : t.tokens->negativeBg, {}};
        },
        14, QMargins(10, 4, 10, 4));
    row->addWidget(pill, 0, Qt::AlignVCenter);

    m_card = ui::makeCardSurface(
        {attemptRowSemantics(m_attempt), std::move(onTap), {}, QMargins(12, 12, 12, 12), 72}, body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    // The accessible name is a finished string made from translated parts, so it has to be
    // composed again when the language changes.
    ui::onLanguageChange(m_card,
                         [this] { m_card->setAccessibleName(attemptRowSemantics(m_attempt)); });
}

// --- HistoryPageError -----------------------------------------------------------------------

HistoryPageError::HistoryPageError(std::exception_ptr error, std::function<void()> onRetry,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::symmetric(0, ui::AppSpacing::md));
    column->setSpacing(ui::AppSpacing::xs);
    auto* text = new ui::KitText(ui::LiveText::literal(l10n::errorText(error)),
                                 [](const ui::AppTheme& t) { return t.text.bodyMedium; });
    text->setAlignment(Qt::AlignCenter);
    // The text is a literal derived from the error. The callback's copy of the exception pointer
    // keeps the exception alive, so the text can be derived again in the new language.
    ui::onLanguageChange(text, [text, error] { text->setText(l10n::errorText(error)); });
    column->addWidget(text);
    m_retry = new ui::KitButton(ui::ButtonKind::text);
    m_retry->setLabel(ui::LiveText("common.retry"));
    connect(m_retry, &QAbstractButton::clicked, this, [onRetry = std::move(onRetry)] {
        // An empty callback is allowed; the button then does nothing.
        if (onRetry)
            onRetry();
    });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
}

// --- QuizHistoryScreen --------------------------------------------------------------------

QuizHistoryScreen::QuizHistoryScreen(ui::ScreenContext& context, std::optional<qint64> quizId,
                                     QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_quizId(quizId) {
    ui::AppBarOptions bar;
    bar.title = ui::LiveText("quiz.history.title");
    m_page = quizListScrollPage(context, bar, [this] { return refresh(); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    m_async = new ui::AsyncValueView<Page>([this](const Page& first) { return buildList(first); });
    m_async->setLoading([] { return new ui::SkeletonList(6, 72); });
    // Retry on the first page runs the same refresh as the page's own, so later pages are dropped
    // here too.
    m_async->setOnRetry([this] { m_lifetime.track([&] { return refresh(); }, [] {}); });
    m_page->column()->addWidget(m_async);
    m_page->column()->addStretch(1);

    // Comes after m_async is set up, because the callback hands each value to it.
    state::follow(m_lifetime, context.container, providers::quizAttemptsProvider({1, m_quizId}),
                  [this](const state::AsyncValue<Page>& value) {
                      // m_first is the copy renderList() works from when a later page arrives.
                      // Without a value it is emptied, and renderList() then returns at once.
                      if (const Page* first = value.valueOrNull())
                          m_first = *first;
                      else
                          m_first.reset();
                      m_async->setValue(value);
                  });
}

// The followers' callbacks capture this, so both the screen's lifetime and those of the later
// pages end before any member is destroyed.
QuizHistoryScreen::~QuizHistoryScreen() {
    m_lifetime.end();
    for (auto& [page, lifetime] : m_laterLifetimes)
        lifetime->end();
}

QCoro::Task<void> QuizHistoryScreen::refresh() {
    // Following stops before the maps are cleared, so no value of an old page lands in m_later
    // afterwards. With m_pages at 1, the render below shows page 1 alone while the fetch runs.
    m_pages = 1;
    for (auto& [page, lifetime] : m_laterLifetimes)
        lifetime->end();
    m_laterLifetimes.clear();
    m_later.clear();
    renderList();
    // Names the provider without a page, so later pages asked for again do not come from before
    // the refresh.
    m_context.container.invalidate(providers::quizAttemptsProvider);
    auto first = m_context.container.future(providers::quizAttemptsProvider({1, m_quizId}));
    try {
        // A failure is logged and not passed on, so the task ends normally either way. Nothing
        // after this wait reads a member.
        co_await first;
    } catch (const std::exception& e) {
        // The view shows the failure; the log keeps its cause.
        qDebug() << "[quiz] attempts not refreshed:" << e.what();
    } catch (...) {
        qDebug() << "[quiz] attempts not refreshed";
    }
}

// Taken from the layout, so the order is that on screen; the cast skips the footer. Empty while
// there is no list host.
QList<AttemptRow*> QuizHistoryScreen::rows() const {
    QList<AttemptRow*> out;
    if (!m_listHost)
        return out;
    QLayout* column = m_listHost->layout();
    for (int i = 0; i < column->count(); ++i) {
        if (auto* row = qobject_cast<AttemptRow*>(column->itemAt(i)->widget()))
            out << row;
    }
    return out;
}

// Null when there is no footer or when it is a spinner or a page error.
ui::KitButton* QuizHistoryScreen::loadMoreButton() const {
    return qobject_cast<ui::KitButton*>(m_footer.data());
}

HistoryPageError* QuizHistoryScreen::pageError() const {
    return qobject_cast<HistoryPageError*>(m_footer.data());
}

QWidget* QuizHistoryScreen::buildList(const Page& first) {
    if (first.items.isEmpty()) {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("quiz.history.empty");
        empty.icon = ui::MaterialIcon{QStringLiteral("history")};
        empty.hue = *ui::AppHues::byName(u"blue");
        // The former host may still exist for a while; clearing the pointer keeps renderList() and
        // rows() away from it.
        m_listHost.clear();
        return new ui::EmptyState(empty);
    }
    m_first = first;
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    // Must be set before renderList(), which returns without a host. m_pages is left as it was, so
    // a reload of page 1 brings back the later pages already asked for.
    m_listHost = host;
    renderList();
    return host;
}

// Follows a page at most once: the map entry starts out null, and a second call finds it filled.
// It stays until refresh() or the destructor ends it.
void QuizHistoryScreen::followPage(int page) {
    auto& lifetime = m_laterLifetimes[page];
    if (lifetime)
        return;
    lifetime = std::make_unique<core::Lifetime>();
    state::follow(*lifetime, m_context.container, providers::quizAttemptsProvider({page, m_quizId}),
                  [this, page](const state::AsyncValue<Page>& value) {
                      m_later[page] = value;
                      // A value can arrive while renderList() is still inside this call. It is
                      // only stored then, and the running loop reads it next; rendering here would
                      // start a second pass within the first.
                      if (!m_rendering)
                          renderList();
                  });
}

// Rebuilds all rows and the footer from the stored pages. Does nothing while the empty state
// stands in for the list or page 1 has no value.
void QuizHistoryScreen::renderList() {
    if (!m_listHost || !m_first)
        return;
    m_rendering = true;
    auto* column = static_cast<QVBoxLayout*>(m_listHost->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        // The click that led here may come from a button in this column, so widgets are deleted
        // later, not now. Hiding them keeps old rows from showing beside the new ones until then.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The old footer still exists until its delayed deletion, so the pointer would not become null
    // by itself yet.
    m_footer.clear();

    QList<models::QuizAttemptSummary> items = m_first->items;
    bool more = m_first->meta.page < m_first->meta.lastPage;
    QWidget* footer = nullptr;
    // Joins pages in order and stops at the first one not loaded, so the list has no gap. With
    // lastPage 3 and m_pages 2, page 2 leaves more true (2 < 3) and the button appears; with
    // m_pages 3, page 3 makes it false and there is no footer.
    for (int p = 2; p <= m_pages && more; ++p) {
        followPage(p);
        const state::AsyncValue<Page>& value = m_later[p];
        const Page* loaded = value.valueOrNull();
        if (!loaded) {
            // An error gets a retry for this page alone. The page is still followed, so its new
            // value renders the list again.
            if (value.hasError()) {
                footer = new HistoryPageError(value.error(), [this, p] {
                    m_context.container.invalidate(providers::quizAttemptsProvider({p, m_quizId}));
                });
            } else {
                footer = new QuizSpinner;
            }
            more = false;
            break;
        }
        items += loaded->items;
        more = loaded->meta.page < loaded->meta.lastPage;
    }
    // Offered only when the requested pages are all in and another one exists.
    if (!footer && more) {
        auto* button = new ui::KitButton(ui::ButtonKind::outlined);
        button->setLabel(ui::LiveText("quiz.history.load_more"));
        connect(button, &QAbstractButton::clicked, this, [this] { loadMore(); });
        footer = button;
    }
    for (const models::QuizAttemptSummary& attempt : items) {
        // The tap callback keeps the id by value, as the items list ends with this function.
        const qint64 id = attempt.id;
        column->addWidget(new AttemptRow(attempt, [this, id] { openAttempt(id); }));
    }
    if (footer) {
        // A button keeps its own width in the centre; the spinner and the page error get the full
        // width.
        column->addWidget(
            footer, 0, qobject_cast<ui::KitButton*>(footer) ? Qt::AlignHCenter : Qt::Alignment{});
        m_footer = footer;
    }
    m_rendering = false;
}

// Raising the count is enough: renderList() starts following the new page and shows a spinner
// until it has a value or an error.
void QuizHistoryScreen::loadMore() {
    ++m_pages;
    renderList();
}

void QuizHistoryScreen::openAttempt(qint64 id) {
    m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::quizReview(id)); },
                     [](const QVariant&) {});
}

} // namespace orva::features::quiz
