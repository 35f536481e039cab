#pragma once
// One card of the font list: the sample sentence, the title and the description set in the
// row's family, an optional note, and the selection mark at the top end.

#include "features/settings/choice_card.h"
#include "ui/widgets/live_change.h"

#include <optional>

namespace orva::ui {
class KitText;
}

namespace orva::features::settings {

struct FontRowContent {
    ui::LiveText sample, title, description;
    QString family; // empty: the theme's body family
    std::optional<ui::LiveText> note;
};

class FontRow : public ChoiceCard {
public:
    explicit FontRow(FontRowContent content, QWidget* parent = nullptr);
    void setSelected(bool selected);
    // The family the texts are set in (the same-as-body row follows the body font).
    void setFamily(const QString& family);

    const FontRowContent& content() const { return m_content; }
    ui::KitText* title() const { return m_title; }
    // Null when the font has no note.
    QWidget* note() const { return m_note; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    void updateAccessibleName();

    FontRowContent m_content;
    ui::KitText* m_sample;
    ui::KitText* m_title;
    ui::KitText* m_description;
    QWidget* m_note = nullptr;
};

// The title of a group of rows: bold, in brand ink, announced as a header.
QWidget* makeFontGroupLabel(ui::LiveText text, QWidget* parent = nullptr);

} // namespace orva::features::settings
