/*
 * Keeps one thumbnail maker in a function-local static, empty at first; setting it replaces the
 * earlier one, and asking for a view while it is empty gives null.
 */
#include "ui/navigation/feature_bridge.h"

namespace orva::ui {

namespace {
FeatureBridge::LabThumbnail& labThumbnailEntry() {
    static FeatureBridge::LabThumbnail entry;
    return entry;
}
} // namespace

void FeatureBridge::setLabThumbnail(LabThumbnail make) {
    labThumbnailEntry() = std::move(make);
}

bool FeatureBridge::hasLabThumbnail() {
    return bool(labThumbnailEntry());
}

QWidget* FeatureBridge::labThumbnail(const QString& slug, QWidget* parent) {
    const auto& make = labThumbnailEntry();
    return make ? make(slug, parent) : nullptr;
}

} // namespace orva::ui
