#include "features/settings/settings_screen.h"

#include "core/media/bounded_byte_cache.h"
#include "core/storage/json_cache.h"
#include "core/storage/offline_housekeeping.h"
#include "features/settings/demo_controls_section.h"
#include "features/settings/language_selector.h"
#include "features/settings/settings_switch.h"
#include "features/settings/theme_mode_selector.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/downloads_notifier.h"
#include "state/follow.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/pictures/app_network_image.h"
#include "ui/pictures/menu_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QPixmapCache>
#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::settings {

using l10n::Tr;

namespace {

// Stands in for the chevron of a row that leads nowhere.
class SettingsNoTrailing : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {0, 0}; }
};

void showSettingsSnack(ui::SnackBarHost* host, const QString& text) {
    if (!host)
        return;
    host->hideCurrent();
    host->show(text);
}

// Data actions go on after the page is left: their success text still shows through the host
// taken at the start, their failure only while the page stands.
core::Lifetime& settingsActions() {
    static core::Lifetime lifetime;
    return lifetime;
}

QCoro::Task<> runSettingsAction(QCoro::Task<> action, QPointer<ui::SnackBarHost> host, QString done,
                                core::LifetimeGuard page) {
    try {
        co_await std::move(action);
    } catch (const std::exception&) {
        if (page)
            showSettingsSnack(host, l10n::errorText(std::current_exception()));
        co_return;
    }
    showSettingsSnack(host, done);
}

QCoro::Task<> clearDownloads(state::ContainerHandle graph) {
    if (state::ProviderContainer* container = graph.get())
        co_await container->notifierHandle(providers::downloadsProvider)->clearAll();
}

QString brandSubtitle(const providers::BrandChoice& choice) {
    return choice ? Tr::tr(QStringLiteral("settings.brand.%1.label").arg(core::memberName(*choice)))
                  : Tr::tr(u"settings.brand.subject.label");
}

} // namespace

QString fontSubtitle(const models::FontSettings& fonts) {
    const QString body = Tr::tr(models::appFontLabelKey(fonts.body));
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
    co_await cache->clear();
    co_await housekeeping->run();
    ui::AppNetworkImage::cache().clear();
    QPixmapCache::clear();
}

SettingsScreen::SettingsScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto& container = context.container;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page =
        new ui::ScrollPage(ui::ScrollPageOptions::titled(ui::LiveText("settings.title")), this);
    outer->addWidget(page);
    m_column = page->column();
    const auto section = [this](const char16_t* key) {
        m_column->addSpacing(8);
        m_column->addWidget(new ui::SectionHeader(Tr::tr(key)));
    };

    section(u"settings.section.appearance");
    m_themeSelector = new ThemeModeSelector(container);
    m_column->addWidget(m_themeSelector);
    m_column->addSpacing(12);
    m_brandTile = replaceTile(nullptr, {}, QStringLiteral("settings-brand"));
    m_fontTile = replaceTile(nullptr, {}, QStringLiteral("settings-font"));

    section(u"settings.section.language");
    m_languageSelector = new LanguageSelector(container);
    m_column->addWidget(m_languageSelector);

    section(u"settings.section.accessibility");
    m_motionTile = new ui::MenuTile(
        {ui::MaterialIcon{QStringLiteral("motion_photos_off"), ui::IconStyle::outlined},
         Tr::tr(u"settings.reduce_motion"), Tr::tr(u"settings.reduce_motion.hint")});
    m_motionTile->setObjectName(QStringLiteral("settings-reduce-motion"));
    m_motionSwitch = new SettingsSwitch;
    m_motionSwitch->setOnToggled([this](bool on) { setReduceMotion(on); });
    m_motionTile->setTrailing(m_motionSwitch);
    m_motionTile->setOnTap([this] { setReduceMotion(!m_reduced); });
    m_column->addWidget(m_motionTile);

    section(u"settings.section.data");
    m_clearTile = new ui::MenuTile(
        {ui::MaterialIcon{QStringLiteral("cleaning_services"), ui::IconStyle::outlined},
         Tr::tr(u"settings.clear_cache"), Tr::tr(u"settings.clear_cache.hint")});
    m_clearTile->setObjectName(QStringLiteral("settings-clear-cache"));
    m_clearTile->setOnTap([this] { clearCache(); });
    m_column->addWidget(m_clearTile);
    m_deleteTile = new ui::MenuTile(
        {ui::MaterialIcon{QStringLiteral("delete_sweep"), ui::IconStyle::outlined},
         Tr::tr(u"settings.delete_downloads"), Tr::tr(u"settings.delete_downloads.hint")});
    m_deleteTile->setObjectName(QStringLiteral("settings-delete-downloads"));
    m_deleteTile->setOnTap([this] { deleteDownloads(); });
    m_column->addWidget(m_deleteTile);

    m_demo = new DemoControlsSection(container);
    m_column->addWidget(m_demo);
    m_column->addSpacing(8);
    m_versionTile = replaceTile(nullptr, {}, QStringLiteral("settings-version"));
    m_column->addStretch(1);

    state::follow(m_lifetime, container, providers::brandChoiceProvider,
                  [this](const providers::BrandChoice& choice) {
                      m_brandTile = replaceTile(
                          m_brandTile,
                          {ui::MaterialIcon{QStringLiteral("palette"), ui::IconStyle::outlined},
                           Tr::tr(u"settings.brand"), brandSubtitle(choice)},
                          QStringLiteral("settings-brand"));
                      m_brandTile->setOnTap([this] { openBrand(); });
                  });
    state::follow(m_lifetime, container, providers::fontSettingsProvider,
                  [this](const models::FontSettings& fonts) {
                      m_fontTile = replaceTile(m_fontTile,
                                               {ui::MaterialIcon{QStringLiteral("text_fields")},
                                                Tr::tr(u"settings.font"), fontSubtitle(fonts)},
                                               QStringLiteral("settings-font"));
                      m_fontTile->setOnTap([this] { openFonts(); });
                  });
    state::follow(m_lifetime, container, providers::reduceMotionProvider, [this](bool reduced) {
        m_reduced = reduced;
        m_motionSwitch->setChecked(reduced);
    });
    state::follow(
        m_lifetime, container, providers::appVersionProvider, [this](const QString& version) {
            ui::MenuTileInput input{
                ui::MaterialIcon{QStringLiteral("info"), ui::IconStyle::outlined},
                Tr::tr(u"settings.version"), version};
            input.ltrSubtitle = true;
            m_versionTile = replaceTile(m_versionTile, input, QStringLiteral("settings-version"));
            m_versionTile->setTrailing(new SettingsNoTrailing);
            m_versionTile->setCursor(Qt::ArrowCursor);
        });
}

SettingsScreen::~SettingsScreen() = default;

ui::MenuTile* SettingsScreen::replaceTile(ui::MenuTile* old, ui::MenuTileInput input,
                                          const QString& key) {
    auto* tile = new ui::MenuTile(std::move(input));
    tile->setObjectName(key);
    if (!old) {
        m_column->addWidget(tile);
        return tile;
    }
    const int at = m_column->indexOf(old);
    delete old;
    m_column->insertWidget(at, tile);
    return tile;
}

void SettingsScreen::setReduceMotion(bool reduced) {
    auto notifier = m_context.container.notifierHandle(providers::reduceMotionProvider);
    m_lifetime.track(notifier->set(reduced), [] {});
}

void SettingsScreen::openBrand() {
    m_lifetime.track(ui::AppNav::open(*this, ui::Routes::brandSettings()), [](const QVariant&) {});
}

void SettingsScreen::openFonts() {
    m_lifetime.track(ui::AppNav::open(*this, ui::Routes::fontSettings()), [](const QVariant&) {});
}

void SettingsScreen::clearCache() {
    // Taken before any wait, so that the success text shows even once the page is left.
    const QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    settingsActions().track(runSettingsAction(clearLocalCaches(m_context.container.handle()), host,
                                              Tr::tr(u"settings.clear_cache.done"),
                                              m_lifetime.guard()),
                            [] {});
}

void SettingsScreen::deleteDownloads() {
    const QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    const QString done = Tr::tr(u"settings.delete_downloads.done");
    ui::ConfirmDialogOptions ask;
    ask.title = Tr::tr(u"settings.delete_downloads.title");
    ask.message = Tr::tr(u"settings.delete_downloads.message");
    ask.confirmLabel = Tr::tr(u"common.delete");
    ask.danger = true;
    ask.icon = ui::MaterialIcon{QStringLiteral("delete_sweep"), ui::IconStyle::outlined};
    m_lifetime.track(ui::showConfirmDialog(this, std::move(ask)), [this, host, done](bool yes) {
        if (!yes)
            return;
        settingsActions().track(runSettingsAction(clearDownloads(m_context.container.handle()),
                                                  host, done, m_lifetime.guard()),
                                [] {});
    });
}

} // namespace orva::features::settings
