/*
 * Builds the settings page section by section with empty tiles, then follows the providers whose
 * values fill them. Brand, fonts and version arrive together and are kept in members, from which
 * render() writes the tile texts; a change of language runs render() again on the same members.
 * Reduce motion has a follower of its own. Navigation and the delete question belong to the page's
 * lifetime, while clearing the cache and deleting downloads run in the app's lifetime and report
 * through a snack bar host taken beforehand.
 */
#include "features/settings/settings_screen.h"

#include "core/media/bounded_byte_cache.h"
#include "core/storage/json_cache.h"
#include "core/storage/offline_housekeeping.h"
#include "features/settings/demo_controls_section.h"
#include "features/settings/language_selector.h"
#include "features/settings/theme_mode_selector.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/downloads_notifier.h"
#include "state/follow.h"
#include "state/provider.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_switch.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/pictures/app_network_image.h"
#include "ui/pictures/menu_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QPixmapCache>
#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::settings {

using l10n::Tr;

namespace {

// What the tiles' subtitles show.
struct SettingsTiles {
    providers::BrandChoice brand;
    models::FontSettings fonts;
    QString version;
    bool operator==(const SettingsTiles&) const = default;
};
// Joins three watched values into one, so that followSettings() needs a single follower for them
// and render() gets them as a set.
const state::Provider<SettingsTiles> settingsTilesProvider(state::autoDispose, [](state::Ref& ref) {
    return SettingsTiles{ref.watch(providers::brandChoiceProvider),
                         ref.watch(providers::fontSettingsProvider),
                         ref.watch(providers::appVersionProvider)};
});

constexpr int kSettingsSectionGap = ui::AppSpacing::sm, kSettingsSelectorGap = ui::AppSpacing::md;

// Stands in for the chevron of a row that leads nowhere.
class SettingsNoTrailing : public QWidget {
public:
    using QWidget::QWidget;
    // An empty size hint, so the trailing place asks for no room.
    QSize sizeHint() const override { return {0, 0}; }
};

void showSettingsSnack(ui::SnackBarHost* host, const QString& text) {
    // The callers hold the host in a QPointer, which turns null when the host is destroyed during
    // the wait.
    if (!host)
        return;
    // The message on show is dismissed first, so the latest outcome takes its place.
    host->hideCurrent();
    host->show(text);
}

// Data actions go on after the page is left (in the app's lifetime): their success text still
// shows through the host taken at the start, their failure only while the page stands.
QCoro::Task<> runSettingsAction(QCoro::Task<> action, QPointer<ui::SnackBarHost> host, QString done,
                                core::LifetimeGuard page) {
    try {
        // The parameters are taken by value and live in the coroutine's frame, so they stay valid
        // after the caller has returned. The task can only be moved, not copied.
        co_await std::move(action);
    } catch (const std::exception&) {
        // The error text is read inside the handler, the only place where std::current_exception()
        // still gives this failure.
        if (page)
            showSettingsSnack(host, l10n::errorText(std::current_exception()));
        co_return;
    }
    showSettingsSnack(host, done);
}

// Takes a handle instead of a reference because the container may be gone by the time it is used;
// without one there is nothing to clear.
QCoro::Task<> clearDownloads(state::ContainerHandle graph) {
    if (state::ProviderContainer* container = graph.get())
        co_await container->notifierHandle(providers::downloadsProvider)->clearAll();
}

QString brandSubtitle(const providers::BrandChoice& choice) {
    // The member's name goes into the translation key: a member called "x" would read
    // "settings.brand.x.label". An empty choice has a label of its own.
    return choice ? Tr::tr(QStringLiteral("settings.brand.%1.label").arg(core::memberName(*choice)))
                  : Tr::tr(u"settings.brand.subject.label");
}

} // namespace

QString fontSubtitle(const models::FontSettings& fonts) {
    const QString body = Tr::tr(models::appFontLabelKey(fonts.body));
    // A heading font equal to the body font reads the same as none: body A with heading A, or with
    // no heading, gives just A's label, while body A with heading B gives the pair text. The font
    // screen does tell the first two apart, by marking different cards.
    if (!fonts.heading || *fonts.heading == fonts.body)
        return body;
    return Tr::tr(u"settings.font.pair",
                  {{QStringLiteral("body"), body},
                   {QStringLiteral("heading"), Tr::tr(models::appFontLabelKey(*fonts.heading))}});
}

QCoro::Task<> clearLocalCaches(state::ContainerHandle graph) {
    state::ProviderContainer* container = graph.get();
    if (!container)
        co_return;
    // Taken before any wait: the services outlive the page, the container may not.
    const auto cache = container->read(providers::jsonCacheProvider);
    const auto housekeeping = container->read(providers::offlineHousekeepingProvider);
    // The steps run in order, and a throw from either wait skips the rest and reaches
    // runSettingsAction(), which shows the error. The container must not be used from here on.
    co_await cache->clear();
    co_await housekeeping->run();
    // These two are reached through static calls and need no container, so they can follow the
    // waits. Pictures have to be loaded or decoded again afterwards.
    ui::AppNetworkImage::cache().clear();
    QPixmapCache::clear();
}

SettingsScreen::SettingsScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page =
        new ui::ScrollPage(ui::ScrollPageOptions::titled(ui::LiveText("settings.title")), this);
    outer->addWidget(page);
    m_column = page->column();

    // The builders append to m_column, so their order is the order on the page, and m_column must
    // be set before them.
    buildAppearance();
    buildAccessibility();
    buildData();
    // Takes up spare height, so the sections stay at the top of a tall window.
    m_column->addStretch(1);

    // Comes after the builders because its callbacks write to the tiles and the motion switch,
    // which must exist by then.
    followSettings();
    ui::onLanguageChange(this, [this] { render(); });
}

// A section's gap and its header.
void SettingsScreen::addSection(const char* key) {
    m_column->addSpacing(kSettingsSectionGap);
    auto* header = new ui::SectionHeader(QString());
    // The header gets its text as a LiveText key, since render() rewrites only the tiles.
    header->title()->setText(ui::LiveText(key));
    m_column->addWidget(header);
}

// An empty tile under the last section; render() fills its texts.
ui::MenuTile* SettingsScreen::addTile(const char* name) {
    auto* row = new ui::MenuTile({});
    row->setObjectName(QString::fromLatin1(name));
    m_column->addWidget(row);
    return row;
}

// Appearance (theme, brand, fonts), then the language.
void SettingsScreen::buildAppearance() {
    auto& container = m_context.container;
    addSection("settings.section.appearance");
    m_themeSelector = new ThemeModeSelector(container);
    m_column->addWidget(m_themeSelector);
    m_column->addSpacing(kSettingsSelectorGap);
    m_brandTile = addTile("settings-brand");
    m_brandTile->setOnTap([this] { openBrand(); });
    m_fontTile = addTile("settings-font");
    m_fontTile->setOnTap([this] { openFonts(); });

    addSection("settings.section.language");
    m_languageSelector = new LanguageSelector(container);
    m_column->addWidget(m_languageSelector);
}

// Accessibility: the reduce-motion row and its switch.
void SettingsScreen::buildAccessibility() {
    addSection("settings.section.accessibility");
    m_motionTile = addTile("settings-reduce-motion");
    m_motionSwitch = new ui::KitSwitch;
    // The switch passes on the state it was moved to, whereas a tap on the row asks for the
    // opposite of m_reduced. Both end in setReduceMotion().
    m_motionSwitch->setOnToggled([this](bool on) { setReduceMotion(on); });
    // The row is the one keyboard stop for the setting; its keys flip it.
    m_motionSwitch->setFocusPolicy(Qt::NoFocus);
    m_motionTile->setTrailing(m_motionSwitch);
    m_motionTile->setOnTap([this] { setReduceMotion(!m_reduced); });
    // The row is the switch for screen readers: a check box that says whether it is on.
    ui::makeTappable(m_motionTile, {[this] { setReduceMotion(!m_reduced); }, ui::TapRole::checkBox,
                                    [this] { return m_reduced; }});
}

// Local data (clear the cache, delete downloads), the demo controls and the version.
void SettingsScreen::buildData() {
    addSection("settings.section.data");
    m_clearTile = addTile("settings-clear-cache");
    m_clearTile->setOnTap([this] { clearCache(); });
    m_deleteTile = addTile("settings-delete-downloads");
    m_deleteTile->setOnTap([this] { deleteDownloads(); });

    m_demo = new DemoControlsSection(m_context.container);
    m_column->addWidget(m_demo);
    m_column->addSpacing(kSettingsSectionGap);
    m_versionTile = addTile("settings-version");
    m_versionTile->setTrailing(new SettingsNoTrailing);
    // The tile gets no tap action, so the pointer should not suggest one.
    m_versionTile->setCursor(Qt::ArrowCursor);
}

// The values the tiles show; the reduce-motion switch follows its own setting.
void SettingsScreen::followSettings() {
    auto& container = m_context.container;
    state::follow(m_lifetime, container, settingsTilesProvider, [this](const SettingsTiles& tiles) {
        // The values are stored as well as shown, because a change of language calls render() with
        // no new values at hand.
        m_brandChoice = tiles.brand;
        m_fonts = tiles.fonts;
        m_version = tiles.version;
        render();
    });
    state::follow(m_lifetime, container, providers::reduceMotionProvider, [this](bool reduced) {
        // Stored before the notice below, since the row's checked state is read from m_reduced.
        m_reduced = reduced;
        m_motionSwitch->setChecked(reduced);
        ui::notifyTapChecked(m_motionTile);
    });
}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::render() {
    // Takes a title as a key and translates it here, but expects the subtitle ready to show. The
    // tiles thus hold plain strings, which is why the whole of render() has to run again after a
    // change of language.
    const auto input = [](const char* icon, const char16_t* title, QString subtitle,
                          ui::IconStyle style = ui::IconStyle::outlined) {
        return ui::MenuTileInput{ui::MaterialIcon{QString::fromLatin1(icon), style}, Tr::tr(title),
                                 std::move(subtitle)};
    };
    m_brandTile->setInput(input("palette", u"settings.brand", brandSubtitle(m_brandChoice)));
    m_fontTile->setInput(
        input("text_fields", u"settings.font", fontSubtitle(m_fonts), ui::IconStyle::rounded));
    m_motionTile->setInput(input("motion_photos_off", u"settings.reduce_motion",
                                 Tr::tr(u"settings.reduce_motion.hint")));
    m_clearTile->setInput(
        input("cleaning_services", u"settings.clear_cache", Tr::tr(u"settings.clear_cache.hint")));
    m_deleteTile->setInput(input("delete_sweep", u"settings.delete_downloads",
                                 Tr::tr(u"settings.delete_downloads.hint")));
    ui::MenuTileInput version = input("info", u"settings.version", m_version);
    // Keeps the parts of the version in their order when the page runs right to left.
    version.ltrSubtitle = true;
    m_versionTile->setInput(std::move(version));
}

void SettingsScreen::setReduceMotion(bool reduced) {
    auto notifier = m_context.container.notifierHandle(providers::reduceMotionProvider);
    // Only hands the value on; m_reduced and the row's announced state change when the provider
    // reports it back.
    m_lifetime.track(notifier->set(reduced), [] {});
}

void SettingsScreen::openBrand() {
    // The result of the opened page is dropped: a new brand comes back through the followed
    // settingsTilesProvider.
    m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::brandSettings()); },
                     [](const QVariant&) {});
}

void SettingsScreen::openFonts() {
    // As with the brand, the chosen fonts return through the provider, not as a result of the
    // page.
    m_lifetime.track([&] { return ui::AppNav::open(*this, ui::Routes::fontSettings()); },
                     [](const QVariant&) {});
}

void SettingsScreen::clearCache() {
    // Taken before any wait, so that the success text shows even once the page is left.
    const QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    // Two lifetimes are at work: appLifetime keeps the task going after the page is closed, while
    // the page's guard only tells whether an error may still be shown. The success text is
    // translated now, as the page may be gone at the end.
    m_context.appLifetime.track(runSettingsAction(clearLocalCaches(m_context.container.handle()),
                                                  host, Tr::tr(u"settings.clear_cache.done"),
                                                  m_lifetime.guard()),
                                [] {});
}

void SettingsScreen::deleteDownloads() {
    const QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    const QString done = Tr::tr(u"settings.delete_downloads.done");
    // Read again after a change of language.
    const auto ask = ui::confirmDialogOf(
        {.title = u"settings.delete_downloads.title",
         .message = u"settings.delete_downloads.message",
         .confirmLabel = u"common.delete",
         .danger = true,
         .icon = ui::MaterialIcon{QStringLiteral("delete_sweep"), ui::IconStyle::outlined}});
    // The question is tied to the page, so nothing is deleted if the page goes before an answer
    // comes.
    m_lifetime.track([&] { return ui::showConfirmDialog(this, ask); },
                     [this, host, done](bool yes) {
                         if (!yes)
                             return;
                         // Only after a yes does the work move to the app's lifetime, so leaving
                         // the page from then on does not stop the deletion.
                         m_context.appLifetime.track(
                             runSettingsAction(clearDownloads(m_context.container.handle()), host,
                                               done, m_lifetime.guard()),
                             [] {});
                     });
}

} // namespace orva::features::settings
