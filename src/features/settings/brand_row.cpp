#include "features/settings/brand_row.h"

#include "features/settings/brand_sample.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QBoxLayout>
#include <QVBoxLayout>

namespace orva::features::settings {

BrandRow::BrandRow(QWidget* parent)
    : ChoiceCard(12, false, parent) {
    m_sample = new BrandSample(ui::AppPalette::of(core::AppBrand::blue), this);
    m_sample->setAccessibleName(QString());
    body()->addWidget(m_sample, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_label = new ui::KitText(this);
    m_description = new ui::KitText(this);
    // Centred by stretches, not by alignment: an aligned layout gets its one-line height.
    texts->addStretch(1);
    texts->addWidget(m_label);
    texts->addWidget(m_description);
    texts->addStretch(1);
    body()->addLayout(texts, 1);
    restyle();
}

void BrandRow::setContent(const QString& label, const QString& description,
                          const ui::BrandPalette& palette) {
    m_label->setText(label);
    m_description->setText(description);
    m_sample->setBrandPalette(palette);
    setAccessibleName(label + QStringLiteral("، ") + description);
}

void BrandRow::setSelected(bool selected) {
    ChoiceCard::setSelected(selected);
    restyle();
}

void BrandRow::restyle() {
    const ui::AppTheme& theme = ui::themeOf(this);
    m_label->setStyle(isSelected() ? theme.text.titleMedium.withColor(theme.tokens->brandInk)
                                   : theme.text.titleMedium);
    m_description->setStyle(theme.text.bodySmall);
}

} // namespace orva::features::settings
