/*
 * Turns an asynchronous list into one scrolling page. The typed setValue in the header picks
 * showData, showLoading or showError; these record the kind and the error, then hand finished
 * widgets to place(), which empties the page's column and refills it with the intro on top. A pull
 * and the error view's retry both run the refresh function from the options, while the view itself
 * changes when a value next comes through setValue. The recorded kind also decides whether a pull
 * does anything.
 */
#include "ui/cards/intro_list.h"

#include "ui/cards/list_card.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/motion.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace orva::ui {

TextStyle v2CardTitleStyle(const AppTheme& theme) {
    TextStyle style = theme.text.titleMedium.withWeight(800);
    style.lineHeight = 1.4;
    return style;
}

TextStyle v2CardMetaStyle(const AppTheme& theme) {
    TextStyle style =
        theme.text.bodySmall.withSize(13).withWeight(600).withColor(theme.tokens->textTertiary);
    style.lineHeight = 1.45;
    return style;
}

// --- PageIntro ----------------------------------------------------------------------------

namespace {

// A math text is resolved here and stays that string, while a plain one hands its LiveText on to
// the view.
QWidget* introText(const LiveText& text, bool math, StyleOf style) {
    if (math)
        return new ThemedContentText(text.resolve(), std::move(style));
    return new KitText(text, std::move(style));
}

} // namespace

PageIntro::PageIntro(PageIntroInput input, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("page-intro"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = introText(input.title, input.titleMath, [](const AppTheme& t) {
        return t.text.headlineSmall.withSize(24).withWeight(800).withColor(t.scheme.onSurface);
    });
    // The cast tells which of the two types introText made; the static_cast below holds as long as
    // it returns no third one.
    if (auto* math = qobject_cast<ThemedContentText*>(m_title))
        math->setHeading(true);
    else
        static_cast<KitText*>(m_title)->setRole(TextRole::header);
    column->addWidget(m_title);

    // A blank subtitle takes no room.
    if (!input.subtitle.resolve().trimmed().isEmpty()) {
        // Trimming turns the text into a literal, so a subtitle that follows the language is
        // passed on untouched.
        LiveText subtitle = input.subtitle;
        if (!subtitle.followsLanguage())
            subtitle = LiveText::literal(subtitle.text.trimmed());
        column->addSpacing(AppSpacing::snug);
        m_subtitle = introText(subtitle, input.subtitleMath, [](const AppTheme& t) {
            return t.text.bodyMedium.withColor(t.scheme.onSurfaceVariant);
        });
        column->addWidget(m_subtitle);
    }
    if (input.child) {
        m_child = input.child;
        column->addSpacing(AppSpacing::lg);
        column->addWidget(m_child);
    }
}

// --- CardsSkeleton ------------------------------------------------------------------------

CardsSkeleton::CardsSkeleton(int count, qreal height, QWidget* parent)
    : QWidget(parent)
    , m_count(count) {
    auto* boxes = new QWidget;
    auto* column = new QVBoxLayout(boxes);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    // With the default options, four boxes of 96 and three gaps of 12 take 420 px; the stretch
    // after them keeps spare height at the bottom.
    for (int i = 0; i < count; ++i)
        column->addWidget(new SkeletonBox(height, std::nullopt, 24));
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Skeleton(boxes));
}

// --- CardChevron --------------------------------------------------------------------------

QWidget* makeCardChevron(QWidget* parent) {
    auto* chevron = new IconView(
        MaterialIcon{QStringLiteral("chevron_right")}, 24,
        [](const AppTheme& t) { return t.tokens->textMuted; }, parent);
    chevron->setObjectName(QStringLiteral("card-chevron"));
    chevron->setFixedSize(24, 24);
    // Presses fall through to the card underneath, which owns the tap.
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setFocusPolicy(Qt::NoFocus);
    return chevron;
}

// --- IntroListBody ------------------------------------------------------------------------

namespace {

// Gives callers that must return a task one that is already complete.
QCoro::Task<void> nothingToDo() {
    co_return;
}

} // namespace

IntroListBodyBase::IntroListBodyBase(IntroListOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options)) {
    ScrollPageOptions page;
    page.margins = {AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::xxl};
    page.paintsPage = false;
    // Reads m_options when the pull happens; the constructor's parameter has been moved from by
    // now, so the session below comes from the member too.
    page.refresh = [this] { return refreshFromPull(); };
    page.session = m_options.session;
    m_page = new ScrollPage(std::move(page));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
}

QCoro::Task<void> IntroListBodyBase::refreshFromPull() {
    // Only the data can be pulled; placeholders and the error view have their own way back.
    if (m_kind != AsyncViewKind::data || !m_options.refresh)
        return nothingToDo();
    return m_options.refresh();
}

void IntroListBodyBase::retry() {
    if (!m_options.refresh)
        return;
    m_lifetime.track([&] { return m_options.refresh(); }, [] {});
}

void IntroListBodyBase::showData(PageIntro* intro, const QList<QWidget*>& items) {
    m_kind = AsyncViewKind::data;
    m_error = nullptr;
    // An empty list still counts as data, so it can be pulled. Without an empty builder a bare
    // widget fills the space under the intro.
    if (items.isEmpty()) {
        place(intro, m_options.empty ? m_options.empty() : new QWidget, {});
        return;
    }
    place(intro, nullptr, items);
}

void IntroListBodyBase::showLoading(PageIntro* intro) {
    m_kind = AsyncViewKind::skeleton;
    m_error = nullptr;
    place(intro, new CardsSkeleton(m_options.skeletonCount, m_options.skeletonHeight), {});
}

void IntroListBodyBase::showError(PageIntro* intro, std::exception_ptr error) {
    m_kind = AsyncViewKind::error;
    // Keep a copy before the move below: showsError compares this pointer, so setValue leaves the
    // view alone when the same error arrives again.
    m_error = error;
    place(intro, new ErrorStateView(std::move(error), [this] { retry(); }), {});
}

void IntroListBodyBase::place(PageIntro* intro, QWidget* status, const QList<QWidget*>& items) {
    // The column stays, and with it the scroll position.
    m_page->clearColumn();
    QVBoxLayout* column = m_page->column();
    column->setSpacing(0);
    m_intro = intro;
    m_status = status;
    m_items = items;
    column->addWidget(intro);
    column->addSpacing(AppSpacing::xl);
    if (status) {
        // Stretch 1 gives the status view the height left under the intro. Returning here leaves
        // m_entered unset, so rows that first arrive after placeholders, an error or an empty list
        // still rise in.
        column->addWidget(status, 1);
        return;
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("intro-list-rows"));
    // The rows rise in once, when the data first shows; later rebuilds land in place.
    const bool stagger = !m_entered;
    m_entered = true;
    if (stagger)
        AppStaggerScope::install(list);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(AppSpacing::md);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (stagger)
            AppStaggerEntrance::attach(items[i], int(i));
        rows->addWidget(items[i]);
    }
    column->addWidget(list);
    // Takes the spare height, so a short list stays at the top instead of spreading out.
    column->addStretch(1);
}

} // namespace orva::ui
