#pragma once
// The reader's bookmark toggle: marks the section on screen for review, or clears the mark,
// and confirms with a short message.

#include "core/async/lifetime.h"
#include "ui/kit/kit_icon_button.h"

#include <optional>

namespace orva::state {
class ProviderContainer;
}

namespace orva::features::lesson {

class ReviewMarkButton : public ui::IconButton {
public:
    ReviewMarkButton(state::ProviderContainer& container, qint64 lessonId, int sectionIndex,
                     QString lessonTitle, QString sectionTitle, std::optional<qint64> unitId,
                     QWidget* parent = nullptr);
    bool marked() const { return m_marked; }

private:
    void showMarked(bool marked);
    void press();

    state::ProviderContainer& m_container;
    qint64 m_lessonId;
    int m_sectionIndex;
    QString m_lessonTitle, m_sectionTitle;
    std::optional<qint64> m_unitId;
    bool m_marked = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lesson
