#include "features/settings/font_row.h"

#include "ui/kit/icon_view.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orva::features::settings {

namespace {
constexpr int kFontNoteIcon = 14;
} // namespace

FontRow::FontRow(FontRowContent content, QWidget* parent)
    : ChoiceCard(ui::AppSpacing::lg, true, parent)
    , m_content(std::move(content)) {
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::xs);
    m_sample = new ui::KitText(m_content.sample, {}, this);
    m_title = new ui::KitText(m_content.title, {}, this);
    m_description = new ui::KitText(m_content.description, {}, this);
    texts->addWidget(m_sample);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    if (m_content.note) {
        m_note = new QWidget(this);
        auto* line = new QHBoxLayout(m_note);
        line->setContentsMargins(0, ui::AppSpacing::xs, 0, 0);
        line->setSpacing(ui::AppSpacing::snug);
        line->addWidget(new ui::IconView(
                            ui::MaterialIcon{QStringLiteral("info"), ui::IconStyle::outlined},
                            kFontNoteIcon,
                            [](const ui::AppTheme& t) { return t.tokens->textTertiary; }, m_note),
                        0, Qt::AlignTop);
        line->addWidget(new ui::KitText(
                            *m_content.note,
                            [](const ui::AppTheme& t) {
                                return t.text.labelSmall.withColor(t.tokens->textTertiary);
                            },
                            m_note),
                        1);
        texts->addWidget(m_note);
    }
    body()->addLayout(texts, 1);
    updateAccessibleName();
    restyle();
}

void FontRow::setSelected(bool selected) {
    ChoiceCard::setSelected(selected);
    m_title->update();
}

void FontRow::setFamily(const QString& family) {
    if (family == m_content.family)
        return;
    m_content.family = family;
    restyle();
}

void FontRow::changeEvent(QEvent* event) {
    ChoiceCard::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateAccessibleName();
}

void FontRow::updateAccessibleName() {
    setAccessibleName(m_content.title.resolve() + QStringLiteral("، ") +
                      m_content.description.resolve());
}

// Read from the theme of the moment and the row's family and selection when laid out.
void FontRow::restyle() {
    const auto inFamily = [this](ui::TextStyle style) {
        return m_content.family.isEmpty() ? style : style.withFamily(m_content.family);
    };
    m_sample->setStyle([inFamily](const ui::AppTheme& t) {
        ui::TextStyle sample = inFamily(t.text.titleLarge);
        sample.lineHeight = 1.4;
        return sample;
    });
    m_title->setStyle([this, inFamily](const ui::AppTheme& t) {
        const ui::TextStyle title = inFamily(t.text.titleMedium);
        return isSelected() ? title.withColor(t.tokens->brandInk) : title;
    });
    m_description->setStyle(
        [inFamily](const ui::AppTheme& t) { return inFamily(t.text.bodySmall); });
}

QWidget* makeFontGroupLabel(ui::LiveText text, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* line = new QVBoxLayout(holder);
    line->setContentsMargins(ui::AppSpacing::xs, 0, 0, ui::AppSpacing::sm);
    auto* label = new ui::KitText(
        std::move(text),
        [](const ui::AppTheme& t) {
            return t.text.labelLarge.withWeight(700).withColor(t.tokens->brandInk);
        },
        holder);
    label->setRole(ui::TextRole::header);
    line->addWidget(label);
    return holder;
}

} // namespace orva::features::settings
