#include "features/settings/font_row.h"

#include "features/settings/settings_icon.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orva::features::settings {

FontRow::FontRow(FontRowContent content, QWidget* parent)
    : ChoiceCard(16, true, parent)
    , m_content(std::move(content)) {
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_sample = new ui::KitText(m_content.sample, {}, this);
    m_title = new ui::KitText(m_content.title, {}, this);
    m_description = new ui::KitText(m_content.description, {}, this);
    texts->addWidget(m_sample);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    if (m_content.note) {
        const ui::AppTheme& theme = ui::themeOf(this);
        m_note = new QWidget(this);
        auto* line = new QHBoxLayout(m_note);
        line->setContentsMargins(0, 4, 0, 0);
        line->setSpacing(6);
        line->addWidget(
            new SettingsIcon(ui::MaterialIcon{QStringLiteral("info"), ui::IconStyle::outlined}, 14,
                             theme.tokens->textTertiary, m_note),
            0, Qt::AlignTop);
        line->addWidget(new ui::KitText(*m_content.note,
                                        theme.text.labelSmall.withColor(theme.tokens->textTertiary),
                                        m_note),
                        1);
        texts->addWidget(m_note);
    }
    body()->addLayout(texts, 1);
    setAccessibleName(m_content.title + QStringLiteral("، ") + m_content.description);
    restyle();
}

void FontRow::setSelected(bool selected) {
    ChoiceCard::setSelected(selected);
    restyle();
}

void FontRow::setFamily(const QString& family) {
    if (family == m_content.family)
        return;
    m_content.family = family;
    restyle();
}

void FontRow::restyle() {
    const ui::AppTheme& theme = ui::themeOf(this);
    const auto inFamily = [&](ui::TextStyle style) {
        return m_content.family.isEmpty() ? style : style.withFamily(m_content.family);
    };
    ui::TextStyle sample = inFamily(theme.text.titleLarge);
    sample.lineHeight = 1.4;
    m_sample->setStyle(sample);
    const ui::TextStyle title = inFamily(theme.text.titleMedium);
    m_title->setStyle(isSelected() ? title.withColor(theme.tokens->brandInk) : title);
    m_description->setStyle(inFamily(theme.text.bodySmall));
}

QWidget* makeFontGroupLabel(const QString& text, QWidget* parent) {
    const ui::AppTheme& theme = ui::themeOf(parent);
    auto* holder = new QWidget(parent);
    auto* line = new QVBoxLayout(holder);
    line->setContentsMargins(4, 0, 0, 8);
    auto* label = new ui::KitText(
        text, theme.text.labelLarge.withWeight(700).withColor(theme.tokens->brandInk), holder);
    label->setRole(ui::TextRole::header);
    line->addWidget(label);
    return holder;
}

} // namespace orva::features::settings
