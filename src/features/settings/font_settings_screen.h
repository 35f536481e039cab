#pragma once
// The fonts of the whole interface: one list for the body font, one for the heading font
// (or the body font for headings too). A tap stores the choice at once.

#include "core/async/lifetime.h"
#include "models/font_settings.h"

#include <QList>
#include <QWidget>

namespace orva::ui {
struct ScreenContext;
}

namespace orva::features::settings {

class FontRow;

class FontSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit FontSettingsScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~FontSettingsScreen() override;

    // In font order.
    const QList<FontRow*>& bodyRows() const { return m_bodyRows; }
    FontRow* sameRow() const { return m_sameRow; }
    const QList<FontRow*>& headingRows() const { return m_headingRows; }

private:
    void save(models::FontSettings settings);
    void render();

    ui::ScreenContext& m_context;
    QList<FontRow*> m_bodyRows, m_headingRows;
    FontRow* m_sameRow;
    models::FontSettings m_fonts;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::settings
