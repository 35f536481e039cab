#pragma once
// One card of the brand list: the palette's miniature screen, the label over the description,
// and the selection mark.

#include "features/settings/choice_card.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/live_change.h"

namespace orva::ui {
class KitText;
}

namespace orva::features::settings {

class BrandSample;

class BrandRow : public ChoiceCard {
public:
    explicit BrandRow(QWidget* parent = nullptr);
    void setContent(ui::LiveText label, ui::LiveText description, const ui::BrandPalette& palette);
    void setSelected(bool selected);

    ui::KitText* label() const { return m_label; }
    ui::KitText* description() const { return m_description; }
    BrandSample* sample() const { return m_sample; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateAccessibleName();

    ui::LiveText m_labelText, m_descriptionText;
    BrandSample* m_sample;
    ui::KitText* m_label;
    ui::KitText* m_description;
};

} // namespace orva::features::settings
