#include "features/settings/demo_controls_section.h"

#include "data/demo/demo_controls.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/pictures/menu_tile.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

namespace orva::features::settings {

using l10n::Tr;

namespace {
// Replaces the bar on screen.
void showDemoSnack(ui::SnackBarHost* host, const QString& text) {
    if (!host)
        return;
    host->hideCurrent();
    host->show(text);
}
} // namespace

DemoControlsSection::DemoControlsSection(state::ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new ui::SectionHeader(QString(), false, {}, {}, this);
    header->title()->setText(ui::LiveText("settings.section.demo"));
    column->addWidget(header);
    m_row = new ui::MenuTile({}, this);
    ui::onLanguageChange(m_row, [this] {
        m_row->setInput({ui::MaterialIcon{QStringLiteral("restart_alt")},
                         Tr::tr(u"settings.demo.reset"), Tr::tr(u"settings.demo.reset.hint")});
    });
    m_row->setObjectName(QStringLiteral("demo-reset"));
    m_row->setOnTap([this] { reset(); });
    m_row->setGraphicsEffect(new QGraphicsOpacityEffect(m_row));
    column->addWidget(m_row);

    state::follow(m_lifetime, container, providers::demoControlsProvider,
                  [this](const std::shared_ptr<data::DemoControls>& controls) {
                      m_hasControls = bool(controls);
                      render();
                  });
}

DemoControlsSection::~DemoControlsSection() = default;

void DemoControlsSection::render() {
    setVisible(m_hasControls);
    m_row->setEnabled(!m_busy);
    static_cast<QGraphicsOpacityEffect*>(m_row->graphicsEffect())->setOpacity(m_busy ? 0.45 : 1);
}

void DemoControlsSection::reset() {
    if (m_busy)
        return;
    const QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    const QString done = Tr::tr(u"settings.demo.reset.done");
    // Read again after a change of language.
    const auto ask = ui::confirmDialogOf({.title = u"settings.demo.reset.title",
                                          .message = u"settings.demo.reset.message",
                                          .confirmLabel = u"settings.demo.reset",
                                          .danger = true,
                                          .icon = ui::MaterialIcon{QStringLiteral("restart_alt")}});
    m_lifetime.track([&] { return ui::showConfirmDialog(this, ask); },
                     [this, host, done](bool yes) {
                         if (!yes || m_busy)
                             return;
                         m_busy = true;
                         render();
                         // A failure also ends the busy state, and its text is shown.
                         m_lifetime.track(
                             providers::resetDemoContent(m_container),
                             [this, host, done] {
                                 m_busy = false;
                                 render();
                                 showDemoSnack(host, done);
                             },
                             [this, host](std::exception_ptr error) {
                                 m_busy = false;
                                 render();
                                 showDemoSnack(host, l10n::errorText(error));
                             });
                     });
}

} // namespace orva::features::settings
