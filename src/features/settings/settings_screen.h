#pragma once
// The appearance, language and accessibility settings and the clearing of local data. Every
// value shown is watched from its settings notifier and every change goes through it; the
// screen keeps nothing of its own.

#include "core/async/lifetime.h"
#include "models/font_settings.h"
#include "providers/settings_providers.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace orva::state {
class ContainerHandle;
}
namespace orva::ui {
class KitSwitch;
class MenuTile;
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::settings {

class DemoControlsSection;
class LanguageSelector;
class ThemeModeSelector;

// The body font's label, or "{body} for text, {heading} for headings" when a different heading
// font is set.
QString fontSubtitle(const models::FontSettings& fonts);

// The response cache, the housekeeping folders, the image byte cache and the decoded-image
// cache, in that order; a failure of the first two stops it. Nothing saved is touched.
QCoro::Task<> clearLocalCaches(state::ContainerHandle graph);

class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    // The tiles stay for the screen's life; a new value or language changes their texts.
    ui::MenuTile* brandTile() const { return m_brandTile; }
    ui::MenuTile* fontTile() const { return m_fontTile; }
    ui::MenuTile* reduceMotionTile() const { return m_motionTile; }
    ui::KitSwitch* reduceMotionSwitch() const { return m_motionSwitch; }
    ui::MenuTile* clearCacheTile() const { return m_clearTile; }
    ui::MenuTile* deleteDownloadsTile() const { return m_deleteTile; }
    ui::MenuTile* versionTile() const { return m_versionTile; }
    ThemeModeSelector* themeSelector() const { return m_themeSelector; }
    LanguageSelector* languageSelector() const { return m_languageSelector; }
    DemoControlsSection* demoSection() const { return m_demo; }

    void clearCache();
    void deleteDownloads();

private:
    void addSection(const char* key);
    ui::MenuTile* addTile(const char* name);
    void buildAppearance();
    void buildAccessibility();
    void buildData();
    void followSettings();
    // The tiles' texts from the values of the moment, in the language of the moment.
    void render();
    void setReduceMotion(bool reduced);
    void openBrand();
    void openFonts();

    ui::ScreenContext& m_context;
    QVBoxLayout* m_column;
    ThemeModeSelector* m_themeSelector;
    ui::MenuTile* m_brandTile = nullptr;
    ui::MenuTile* m_fontTile = nullptr;
    LanguageSelector* m_languageSelector;
    ui::MenuTile* m_motionTile;
    ui::KitSwitch* m_motionSwitch;
    ui::MenuTile* m_clearTile;
    ui::MenuTile* m_deleteTile;
    DemoControlsSection* m_demo;
    ui::MenuTile* m_versionTile = nullptr;
    providers::BrandChoice m_brandChoice;
    models::FontSettings m_fonts;
    QString m_version;
    bool m_reduced = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::settings
