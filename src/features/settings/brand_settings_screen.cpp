#include "features/settings/brand_settings_screen.h"

#include "features/settings/brand_row.h"
#include "l10n/tr.h"
#include "models/subject.h"
#include "providers/settings_providers.h"
#include "providers/subject_providers.h"
#include "state/follow.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QVBoxLayout>

namespace orva::features::settings {

using l10n::Tr;

namespace {
ui::LiveText brandText(core::AppBrand brand, const char* part) {
    return ui::LiveText::ofKey(
        QStringLiteral("settings.brand.%1.%2").arg(core::memberName(brand), QLatin1String(part)));
}

ui::TextStyle tertiary(ui::TextStyle style, const ui::AppTheme& theme) {
    return style.withColor(theme.tokens->textTertiary);
}
} // namespace

BrandSettingsScreen::BrandSettingsScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_page = new ui::ScrollPage(ui::ScrollPageOptions::titled(ui::LiveText("settings.brand.title")),
                                this);
    outer->addWidget(m_page);
    QVBoxLayout* column = m_page->column();

    auto* intro = new ui::KitText(ui::LiveText("settings.brand.intro"), [](const ui::AppTheme& t) {
        return tertiary(t.text.bodySmall, t);
    });
    column->addWidget(intro);
    column->addSpacing(ui::AppSpacing::md);

    m_subjectRow = new BrandRow;
    m_subjectRow->setObjectName(QStringLiteral("brand-subject"));
    m_subjectRow->setOnTap([this] { choose(std::nullopt); });
    column->addWidget(m_subjectRow);
    column->addSpacing(ui::AppSpacing::md);

    auto* fixed = new ui::KitText(ui::LiveText("settings.brand.fixed"), [](const ui::AppTheme& t) {
        return tertiary(t.text.titleSmall, t);
    });
    fixed->setRole(ui::TextRole::header);
    column->addWidget(fixed);
    column->addSpacing(ui::AppSpacing::sm);

    for (core::AppBrand brand : core::appBrands) {
        auto* row = new BrandRow;
        row->setObjectName(QStringLiteral("brand-") + core::memberName(brand));
        row->setContent(brandText(brand, "label"), brandText(brand, "description"),
                        ui::AppPalette::of(brand));
        row->setOnTap([this, brand] { choose(brand); });
        column->addWidget(row);
        column->addSpacing(ui::AppSpacing::md);
        m_brandRows << row;
    }
    column->addStretch(1);

    auto& container = context.container;
    state::follow(m_lifetime, container, providers::brandChoiceProvider,
                  [this](const providers::BrandChoice& choice) {
                      m_choice = choice;
                      render();
                  });
    state::follow(m_lifetime, container, providers::activeSubjectProvider,
                  [this](const std::optional<models::Subject>& subject) {
                      m_subjectName = subject ? std::optional(subject->shortName) : std::nullopt;
                      m_subjectBrand =
                          subject ? core::appBrandByName(subject->palette) : core::AppBrand::blue;
                      render();
                  });
}

BrandSettingsScreen::~BrandSettingsScreen() = default;

void BrandSettingsScreen::choose(std::optional<core::AppBrand> brand) {
    auto notifier = m_context.container.notifierHandle(providers::brandChoiceProvider);
    m_lifetime.track(notifier->set(brand), [] {});
}

void BrandSettingsScreen::render() {
    ui::LiveText description =
        m_subjectName
            ? ui::LiveText("settings.brand.subject.description", {{"subject", *m_subjectName}})
            : ui::LiveText("settings.brand.subject.description_none");
    m_subjectRow->setContent(ui::LiveText("settings.brand.subject.label"), std::move(description),
                             ui::AppPalette::of(m_subjectBrand));
    m_subjectRow->setSelected(!m_choice);
    for (int i = 0; i < m_brandRows.size(); ++i)
        m_brandRows[i]->setSelected(m_choice == core::appBrands[static_cast<size_t>(i)]);
}

} // namespace orva::features::settings
