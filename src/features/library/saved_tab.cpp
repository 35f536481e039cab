#include "features/library/saved_tab.h"

#include "features/library/library_rules.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/favorites_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/open_app_link.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/swipe_row.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace orva::features::library {

using l10n::Tr;
using models::FavoriteItem;
using models::FavoriteType;
using providers::ReviewMark;

namespace {

constexpr FavoriteType kTypeOrder[] = {FavoriteType::lesson,     FavoriteType::summary,
                                       FavoriteType::exercise,   FavoriteType::exam,
                                       FavoriteType::experiment, FavoriteType::quiz};

ui::AppHue hueNamed(const QString& name) {
    return *ui::AppHues::byName(name);
}

// Adds the favourite back, then reads the whole list again for its full record and place.
QCoro::Task<void> addBack(state::ContainerHandle graph, FavoriteItem favorite) {
    state::ProviderContainer* container = graph.get();
    if (!container)
        co_return;
    auto favorites = container->notifierHandle(providers::favoritesProvider);
    const std::optional<QString> title = favorite.title;
    co_await favorites->toggle(favorite.type, favorite.id, title);
    if (state::ProviderContainer* again = graph.get())
        again->invalidate(providers::favoritesProvider);
}

// A swiped row leaves the view, then `remove` runs once the row's own work is done.
ui::SwipeRow* swipeAway(QWidget* card, const char* label, const char* icon, QObject* owner,
                        std::function<void()> remove) {
    auto* row = new ui::SwipeRow(card);
    ui::SwipeSide side;
    side.icon = ui::MaterialIcon{QString::fromLatin1(icon)};
    side.label = ui::LiveText(label);
    side.foreground = [](const ui::AppTheme& t) { return t.tokens->negativeInk; };
    side.background = [](const ui::AppTheme& t) { return t.tokens->negativeBg; };
    side.onSwiped = []() -> QCoro::Task<bool> { co_return true; };
    side.onDismissed = [owner, remove = std::move(remove)] {
        QTimer::singleShot(0, owner, remove);
    };
    row->setSide(ui::SwipeDirection::towardStart, std::move(side));
    return row;
}

} // namespace

SavedTab::SavedTab(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    ui::ScrollPageOptions options;
    options.margins = {ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                       ui::AppSpacing::xxl};
    options.refresh = [this] { return refresh(); };
    options.session = &context.container;
    m_page = new ui::ScrollPage(std::move(options));
    m_async = new ui::AsyncValueView<QList<FavoriteItem>>(
        [this](const QList<FavoriteItem>& favorites) { return buildList(favorites); });
    m_async->setOnRetry([this] { m_lifetime.track([&] { return refresh(); }, [] {}); });
    m_page->column()->addWidget(m_async);
    m_page->column()->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
}

SavedTab::~SavedTab() {
    m_lifetime.end();
}

ui::AsyncValueViewBase* SavedTab::content() const {
    return m_async;
}

QString SavedTab::keyOf(const FavoriteItem& favorite) {
    return QStringLiteral("saved-%1-%2").arg(models::wire(favorite.type)).arg(favorite.id);
}

QString SavedTab::keyOf(const ReviewMark& mark) {
    return QStringLiteral("review-mark-%1-%2").arg(mark.lessonId).arg(mark.sectionIndex);
}

ui::SwipeRow* SavedTab::row(const QString& identity) const {
    QWidget* shown = m_async->current();
    return shown ? shown->findChild<ui::SwipeRow*>(identity) : nullptr;
}

void SavedTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void SavedTab::start() {
    if (m_started)
        return;
    m_started = true;
    auto& container = m_context.container;
    state::follow(m_lifetime, container, providers::reviewMarksProvider,
                  [this](const QList<ReviewMark>& marks) {
                      m_marks = newestMarksFirst(marks);
                      render();
                  });
    state::follow(m_lifetime, container, providers::favoritesProvider,
                  [this](const state::AsyncValue<QList<FavoriteItem>>& value) {
                      m_favorites = value;
                      render();
                  });
    // The document rows take the theme as they are built: build them again on every change.
    ui::onSettingsChange(this, [this] { render(); });
}

void SavedTab::render() {
    if (m_started)
        m_async->setValue(m_favorites);
}

QCoro::Task<void> SavedTab::refresh() {
    return m_context.container.reload(providers::favoritesProvider);
}

QWidget* SavedTab::buildList(const QList<FavoriteItem>& favorites) {
    if (favorites.isEmpty() && m_marks.isEmpty()) {
        ui::EmptyStateOptions empty;
        empty.title = ui::LiveText("library.saved.empty.title");
        empty.message = ui::LiveText("library.saved.empty.message");
        empty.icon = ui::MaterialIcon{QStringLiteral("bookmark")};
        empty.hue = *ui::AppHues::byName(u"violet");
        auto* state = new ui::EmptyState(empty);
        state->setObjectName(QStringLiteral("library-saved-empty"));
        return state;
    }
    auto* list = new QWidget(m_async);
    list->setObjectName(QStringLiteral("library-saved-list"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    const auto section = [&](const QString& key) {
        auto* header = new ui::SectionHeader(ui::LiveText::ofKey(key));
        header->setObjectName(key);
        column->addWidget(header);
    };
    if (!m_marks.isEmpty()) {
        section(QStringLiteral("library.saved.section.review"));
        for (const ReviewMark& mark : m_marks)
            column->addWidget(markRow(mark, list));
        column->addSpacing(ui::AppSpacing::sm);
    }
    for (const FavoriteType type : kTypeOrder) {
        QList<FavoriteItem> ofType;
        for (const FavoriteItem& f : favorites)
            if (f.type == type)
                ofType << f;
        if (ofType.isEmpty())
            continue;
        section(QStringLiteral("library.saved.section.") + models::wire(type));
        for (const FavoriteItem& f : ofType)
            column->addWidget(favoriteRow(f, list));
        column->addSpacing(ui::AppSpacing::sm);
    }
    return list;
}

QWidget* SavedTab::favoriteRow(const FavoriteItem& favorite, QWidget* parent) {
    const SavedLook look = savedLook(favorite);
    ui::DocumentRowInput in;
    in.title = favorite.title;
    in.subtitle = favorite.subtitle;
    in.glyph = look.glyph;
    in.hue = hueNamed(look.hue);
    if (look.badgeHue)
        in.badgeHue = hueNamed(*look.badgeHue);
    if (!std::holds_alternative<models::NoLink>(savedItemLink(favorite)))
        in.onTap = [this, favorite] { open(favorite); };
    auto* row = swipeAway(ui::makeDocumentRowCard(in, parent), "library.saved.remove",
                          "bookmark_remove", this, [this, favorite] { removeFavorite(favorite); });
    row->setObjectName(keyOf(favorite));
    return row;
}

QWidget* SavedTab::markRow(const ReviewMark& mark, QWidget* parent) {
    const QString section =
        Tr::tr(u"library.saved.review.section", {{QStringLiteral("n"), mark.sectionIndex + 1}});
    const QString sectionTitle = mark.sectionTitle.trimmed();
    const QString lessonTitle = mark.lessonTitle.trimmed();
    ui::DocumentRowInput in;
    in.title = sectionTitle.isEmpty() ? lessonTitle : sectionTitle;
    in.subtitle = !sectionTitle.isEmpty() && !lessonTitle.isEmpty()
                      ? lessonTitle + QStringLiteral(" · ") + section
                      : section;
    in.icon = ui::MaterialIcon{QStringLiteral("history")};
    in.hue = *ui::AppHues::byName(u"orange");
    in.onTap = [this, id = mark.lessonId, index = mark.sectionIndex] {
        m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::lesson(id, index)); },
                         [](const QVariant&) {});
    };
    in.onLongPress = [this, mark] { removeMark(mark); };
    auto* row = swipeAway(ui::makeDocumentRowCard(in, parent), "library.saved.review.remove",
                          "bookmark_remove", this, [this, mark] { removeMark(mark); });
    row->setObjectName(keyOf(mark));
    return row;
}

void SavedTab::open(const FavoriteItem& favorite) {
    const models::AppLink link = savedItemLink(favorite);
    m_lifetime.track([&] { return ui::openAppLink(m_context, link); }, [] {});
}

void SavedTab::removeFavorite(const FavoriteItem& favorite) {
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    auto favorites = m_context.container.notifierHandle(providers::favoritesProvider);
    QPointer<SavedTab> self = this;
    m_lifetime.track(
        favorites->toggle(favorite.type, favorite.id),
        [host, self, favorite](bool) {
            if (!host)
                return;
            host->hideCurrent();
            host->show(Tr::tr(u"library.saved.removed"), true, Tr::tr(u"library.saved.undo"),
                       [self, favorite] {
                           if (self)
                               self->restoreFavorite(favorite);
                       });
        },
        [host](std::exception_ptr error) {
            if (!host)
                return;
            host->hideCurrent();
            host->show(l10n::errorText(error));
        });
}

void SavedTab::restoreFavorite(const FavoriteItem& favorite) {
    // Added again elsewhere meanwhile: a toggle now would take it away.
    auto favorites = m_context.container.notifierHandle(providers::favoritesProvider);
    if (favorites->isFavorite(favorite.type, favorite.id))
        return;
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    const state::ContainerHandle graph = m_context.container.handle();
    m_lifetime.track([&] { return addBack(graph, favorite); }, [] {},
                     [host](std::exception_ptr error) {
                         if (!host)
                             return;
                         host->hideCurrent();
                         host->show(l10n::errorText(error));
                     });
}

void SavedTab::removeMark(const ReviewMark& mark) {
    auto marks = m_context.container.notifierHandle(providers::reviewMarksProvider);
    if (!marks->isMarked(mark.lessonId, mark.sectionIndex))
        return;
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    QPointer<SavedTab> self = this;
    m_lifetime.track(marks->toggle(mark), [host, self, mark] {
        if (!host)
            return;
        host->hideCurrent();
        host->show(Tr::tr(u"library.saved.review.removed"), true, Tr::tr(u"library.saved.undo"),
                   [self, mark] {
                       if (self)
                           self->restoreMark(mark);
                   });
    });
}

void SavedTab::restoreMark(const ReviewMark& mark) {
    auto marks = m_context.container.notifierHandle(providers::reviewMarksProvider);
    if (marks->isMarked(mark.lessonId, mark.sectionIndex))
        return;
    m_lifetime.track([&] { return marks->toggle(mark); }, [] {});
}

} // namespace orva::features::library
