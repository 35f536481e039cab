#include "features/settings/brand_row.h"

#include "features/settings/brand_sample.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QBoxLayout>
#include <QEvent>
#include <QVBoxLayout>

namespace orva::features::settings {

BrandRow::BrandRow(QWidget* parent)
    : ChoiceCard(ui::AppSpacing::md, false, parent) {
    m_sample = new BrandSample(ui::AppPalette::of(core::AppBrand::blue), this);
    m_sample->setAccessibleName(QString());
    body()->addWidget(m_sample, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::tight);
    // The selected label takes the ink of the brand of the moment.
    m_label = new ui::KitText(
        ui::LiveText(),
        [this](const ui::AppTheme& t) {
            return isSelected() ? t.text.titleMedium.withColor(t.tokens->brandInk)
                                : t.text.titleMedium;
        },
        this);
    m_description = new ui::KitText(
        ui::LiveText(), [](const ui::AppTheme& t) { return t.text.bodySmall; }, this);
    // Centred by stretches, not by alignment: an aligned layout gets its one-line height.
    texts->addStretch(1);
    texts->addWidget(m_label);
    texts->addWidget(m_description);
    texts->addStretch(1);
    body()->addLayout(texts, 1);
}

void BrandRow::setContent(ui::LiveText label, ui::LiveText description,
                          const ui::BrandPalette& palette) {
    m_labelText = std::move(label);
    m_descriptionText = std::move(description);
    m_label->setText(m_labelText);
    m_description->setText(m_descriptionText);
    m_sample->setBrandPalette(palette);
    updateAccessibleName();
}

void BrandRow::setSelected(bool selected) {
    ChoiceCard::setSelected(selected);
    m_label->update();
}

void BrandRow::changeEvent(QEvent* event) {
    ChoiceCard::changeEvent(event);
    // Resolved here: the children hear of the change only after their parent.
    if (event->type() == QEvent::LanguageChange)
        updateAccessibleName();
}

void BrandRow::updateAccessibleName() {
    setAccessibleName(m_labelText.resolve() + QStringLiteral("، ") + m_descriptionText.resolve());
}

} // namespace orva::features::settings
