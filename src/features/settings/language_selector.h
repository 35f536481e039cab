#pragma once
// The interface language: one radio row each for Arabic, French and English on a card, and
// the note that lesson content stays in Arabic.

#include "core/async/lifetime.h"

#include <QList>
#include <QWidget>

namespace orva::state {
class ProviderContainer;
}

namespace orva::features::settings {

class LanguageRow;

class LanguageSelector : public QWidget {
public:
    explicit LanguageSelector(state::ProviderContainer& container, QWidget* parent = nullptr);
    ~LanguageSelector() override;

    // "ar", "fr", "en".
    QString selectedCode() const { return m_code; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void choose(const QString& code);

    state::ProviderContainer& m_container;
    QWidget* m_card;
    QList<LanguageRow*> m_rows;
    QString m_code;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::settings
