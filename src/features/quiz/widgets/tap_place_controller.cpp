#include "features/quiz/widgets/tap_place_controller.h"

namespace orva::features {

bool TapPlaceController::toggle(const QString& key) {
    if (m_picked == key)
        m_picked.reset();
    else
        m_picked = key;
    Q_EMIT changed();
    return m_picked.has_value();
}

std::optional<QString> TapPlaceController::take() {
    std::optional<QString> key = std::exchange(m_picked, std::nullopt);
    if (key)
        Q_EMIT changed();
    return key;
}

void TapPlaceController::clear() {
    if (m_picked) {
        m_picked.reset();
        Q_EMIT changed();
    }
}

} // namespace orva::features
