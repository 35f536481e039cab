/*
 * Builds two lists of font cards, body and heading, with a same-as-body card ahead of the heading
 * list. A tap copies m_fonts with one change and hands it to the provider's notifier; the followed
 * provider then delivers the new settings, and render() moves the marks. No tap marks a card
 * itself, so the marks show what the provider holds. The cards have to exist before the provider
 * is followed.
 */
#include "features/settings/font_settings_screen.h"

#include "features/settings/font_row.h"
#include "l10n/tr.h"
#include "providers/settings_providers.h"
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
using models::AppFont;

namespace {
// Serves both lists, so a font has the same texts on its body card and its heading card.
FontRowContent fontRowContent(AppFont font) {
    FontRowContent c;
    c.sample = ui::LiveText("settings.fonts.sample");
    c.title = ui::LiveText::ofKey(models::appFontLabelKey(font));
    c.description = ui::LiveText::ofKey(models::appFontDescriptionKey(font));
    c.family = models::appFontFamily(font);
    if (const auto note = models::appFontNoteKey(font))
        c.note = ui::LiveText::ofKey(*note);
    return c;
}
} // namespace

FontSettingsScreen::FontSettingsScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new ui::ScrollPage(
        ui::ScrollPageOptions::titled(ui::LiveText("settings.fonts.title")), this);
    outer->addWidget(page);
    QVBoxLayout* column = page->column();

    column->addWidget(
        new ui::KitText(ui::LiveText("settings.fonts.intro"), [](const ui::AppTheme& t) {
            return t.text.bodySmall.withColor(t.tokens->textTertiary);
        }));
    column->addSpacing(ui::AppSpacing::lg);
    column->addWidget(makeFontGroupLabel(ui::LiveText("settings.fonts.body")));
    for (AppFont font : models::allAppFonts()) {
        auto* row = new FontRow(fontRowContent(font));
        row->setObjectName(QStringLiteral("font-body-") + models::appFontName(font));
        // m_fonts is read when the tap comes, not when the row is built, so the copy starts from
        // the latest settings.
        row->setOnTap([this, font] { save(m_fonts.copyWith(font)); });
        column->addWidget(row);
        column->addSpacing(ui::AppSpacing::md);
        m_bodyRows << row;
    }

    column->addSpacing(ui::AppSpacing::sm);
    column->addWidget(makeFontGroupLabel(ui::LiveText("settings.fonts.heading")));
    m_sameRow =
        new FontRow({ui::LiveText("settings.fonts.sample"), ui::LiveText("settings.fonts.same"),
                     ui::LiveText("settings.fonts.same.description"), QString(), std::nullopt});
    m_sameRow->setObjectName(QStringLiteral("font-heading-same"));
    // The heading rows pass nullopt to leave the body font alone, so nullopt cannot also mean "no
    // heading font"; the third argument asks for that.
    m_sameRow->setOnTap([this] { save(m_fonts.copyWith(std::nullopt, std::nullopt, true)); });
    column->addWidget(m_sameRow);
    column->addSpacing(ui::AppSpacing::md);
    for (AppFont font : models::allAppFonts()) {
        auto* row = new FontRow(fontRowContent(font));
        row->setObjectName(QStringLiteral("font-heading-") + models::appFontName(font));
        row->setOnTap([this, font] { save(m_fonts.copyWith(std::nullopt, font)); });
        column->addWidget(row);
        column->addSpacing(ui::AppSpacing::md);
        m_headingRows << row;
    }
    column->addStretch(1);

    // Followed last: render() indexes both row lists and uses m_sameRow, so they must be complete
    // before a value arrives.
    state::follow(m_lifetime, context.container, providers::fontSettingsProvider,
                  [this](const models::FontSettings& fonts) {
                      m_fonts = fonts;
                      render();
                  });
}

FontSettingsScreen::~FontSettingsScreen() = default;

void FontSettingsScreen::save(models::FontSettings settings) {
    auto notifier = m_context.container.notifierHandle(providers::fontSettingsProvider);
    m_lifetime.track(notifier->save(settings), [] {});
}

void FontSettingsScreen::render() {
    const QList<AppFont> fonts = models::allAppFonts();
    // Row i stands for fonts[i], because the constructor filled both lists in this same order. An
    // unset heading equals no font, so no heading row is marked then and m_sameRow takes the mark
    // instead.
    for (int i = 0; i < fonts.size(); ++i) {
        m_bodyRows[i]->setSelected(m_fonts.body == fonts[i]);
        m_headingRows[i]->setSelected(m_fonts.heading == fonts[i]);
    }
    m_sameRow->setSelected(!m_fonts.heading);
    // Runs on each update, so the card changes its typeface along with the body font.
    m_sameRow->setFamily(models::appFontFamily(m_fonts.body));
}

} // namespace orva::features::settings
