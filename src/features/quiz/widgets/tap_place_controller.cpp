/*
 * Holds the picked chip key and the helpers that rebuild tap-to-place views. A first tap toggles a
 * key, a second place takes it, and changed() tells views to refresh. Widgets leaving a view are
 * hidden at once but deleted later.
 */
#include "features/quiz/widgets/tap_place_controller.h"

#include "l10n/tr.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/wrap_layout.h"

#include <QVBoxLayout>

namespace orva::features::quiz {

bool TapPlaceController::toggle(const QString& key) {
    // An empty optional never equals a key, so a tap with nothing picked, or on another chip,
    // lands in the else branch and replaces the pick.
    if (m_picked == key)
        m_picked.reset();
    else
        m_picked = key;
    Q_EMIT changed();
    return m_picked.has_value();
}

bool TapPlaceController::toggleWithHint(const QString& key, QWidget* view, QStringView hintKey) {
    const bool picked = toggle(key);
    // The hint texts are Arabic only.
    if (picked)
        ui::announce(view, l10n::Tr::tr(hintKey), Qt::RightToLeft);
    return picked;
}

std::optional<QString> TapPlaceController::take() {
    // Emptied before the signal, so a slot that reads picked() already sees nothing.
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

ChipPool::ChipPool(int gap, QWidget* parent)
    : QWidget(parent) {
    auto* wrap = new ui::WrapLayout(this, gap);
    wrap->setContentsMargins(0, 0, 0, 0);
}

void ChipPool::addToken(DragTokenBase* token) {
    layout()->addWidget(token);
}

void retireLater(QWidget* widget) {
    widget->hide();
    widget->deleteLater();
}

void retireWidgets(QLayout* column) {
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget())
            retireLater(w);
        // takeAt hands over the layout item, which does not own its widget; both need their own
        // deletion.
        delete item;
    }
}

QVBoxLayout* freshBody(QVBoxLayout* column, QWidget*& body) {
    if (body)
        retireLater(body);
    // The caller's pointer now names the new body; it may be null on the first call, but must not
    // be left uninitialised.
    body = new QWidget(column->parentWidget());
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    column->addWidget(body);
    return inner;
}

} // namespace orva::features::quiz
