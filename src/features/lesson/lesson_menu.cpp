/*
 * Gives the lesson page a button whose popup saves or removes the lesson as a favourite and shares
 * a text about it. m_favorite follows the favourites provider and decides which of the two entries
 * open() shows; toggleFavorite() leaves it alone and changes the provider's state instead. Sharing
 * runs through lessonShareProvider, so the function behind it can be swapped. Both actions are
 * tracked by m_lifetime and report through the snack bar.
 */
#include "features/lesson/lesson_menu.h"

#include "core/feedback/haptics.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/favorites_notifier.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/kit/kit_menu.h"
#include "ui/platform/share_sheet_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"

#include <QPointer>

namespace orva::features::lesson {

using l10n::Tr;

namespace {

// Takes its arguments by value because a coroutine keeps its parameters until it finishes;
// references could dangle while the share sheet is open.
QCoro::Task<void> shareThrough(std::shared_ptr<platform::ShareSheet> sheet, QString text,
                               QString subject) {
    co_await sheet->share(std::move(text), std::move(subject));
}

// Takes down the current message before showing the new one. Without a snack bar host around the
// widget, nothing is shown.
void tell(QWidget* widget, const QString& text) {
    if (auto* host = ui::SnackBarHost::of(widget)) {
        host->hideCurrent();
        host->show(text);
    }
}

} // namespace

const state::Provider<LessonShare> lessonShareProvider([](state::Ref& ref) -> LessonShare {
    auto sheet = ref.watch(ui::shareSheetProvider);
    // The lambda only calls the coroutine and is not one itself. A coroutine lambda would read
    // `sheet` from the function object, and the one in LessonMenu::share() is gone once that
    // method returns.
    return [sheet](QString text, QString subject) {
        return shareThrough(sheet, std::move(text), std::move(subject));
    };
});

LessonMenu::LessonMenu(state::ProviderContainer& container, qint64 lessonId, QString lessonTitle,
                       QString shareText, QWidget* parent)
    : ui::IconButton(ui::MaterialIcon{QStringLiteral("more_vert")}, 24, parent)
    , m_container(container)
    , m_lessonId(lessonId)
    , m_lessonTitle(std::move(lessonTitle))
    , m_shareText(std::move(shareText)) {
    setObjectName(QStringLiteral("lesson-menu"));
    setLabel(ui::LiveText("lesson.menu.tooltip"));
    connect(this, &QAbstractButton::clicked, this, [this] { open(); });
    // Keeps m_favorite in step with changes made anywhere, not just through this menu.
    state::follow(m_lifetime, container,
                  providers::isFavoriteProvider(
                      providers::FavoriteKey{lessonId, models::FavoriteType::lesson}),
                  [this](bool favorite) { m_favorite = favorite; });
}

LessonMenu::~LessonMenu() {
    m_lifetime.end();
}

void LessonMenu::open() {
    // A click while the menu is open must not put a second one on top.
    if (m_menu)
        return;
    const auto muted = [](const ui::AppTheme& t) { return t.tokens->textMuted; };
    // The entry is chosen once, as the menu opens. Both forms carry the id "favorite", so the
    // handler below needs no knowledge of which was shown.
    ui::KitMenuEntry favorite =
        m_favorite ? ui::KitMenuEntry{QStringLiteral("favorite"),
                                      ui::MaterialIcon{QStringLiteral("library_add_check")},
                                      [](const ui::AppTheme& t) { return t.scheme.primary; },
                                      ui::LiveText("lesson.menu.remove")}
                   : ui::KitMenuEntry{QStringLiteral("favorite"),
                                      {QStringLiteral("library_add"), ui::IconStyle::outlined},
                                      muted,
                                      ui::LiveText("lesson.menu.save")};
    const ui::KitMenuEntry shareEntry{QStringLiteral("share"),
                                      ui::MaterialIcon{QStringLiteral("share")}, muted,
                                      ui::LiveText("lesson.menu.share")};
    m_menu = ui::showKitMenu(this, {favorite, shareEntry}, [this](const QString& id) {
        if (id == QStringLiteral("favorite"))
            toggleFavorite();
        else if (id == QStringLiteral("share"))
            share();
    });
    // Reset on closing, without waiting for the popup to be destroyed, so the next click can open
    // a new menu.
    connect(m_menu, &ui::PopupList::closed, this, [this] { m_menu = nullptr; });
}

void LessonMenu::toggleFavorite() {
    core::Haptics::selection();
    auto favorites = m_container.notifierHandle(providers::favoritesProvider);
    // `now` is the state after the toggle: true reports the lesson as saved, false as removed. A
    // failure shows the text of its error.
    m_lifetime.track(
        favorites->toggle(models::FavoriteType::lesson, m_lessonId, m_lessonTitle),
        [this](bool now) {
            tell(this, Tr::tr(now ? u"lesson.menu.saved" : u"lesson.menu.removed"));
        },
        [this](std::exception_ptr error) { tell(this, l10n::errorText(error)); });
}

void LessonMenu::share() {
    const LessonShare run = m_container.read(lessonShareProvider);
    // Success is silent, and a failure gives one fixed message whatever the error. The lambda
    // borrows the local `run`, so it has to be called before share() returns.
    m_lifetime.track(
        [&] { return run(m_shareText, m_lessonTitle); }, [] {},
        [this](std::exception_ptr) { tell(this, Tr::tr(u"lesson.menu.share_failed")); });
}

} // namespace orva::features::lesson
