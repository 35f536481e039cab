#pragma once
// Views of one feature that another shows without depending on it. Each entry is filled by
// its feature when it starts; until then it answers none and the caller shows its own.

#include <QString>

#include <functional>

class QWidget;

namespace orva::ui {

class FeatureBridge {
public:
    // The lab's picture of an experiment, parented to `parent`.
    using LabThumbnail = std::function<QWidget*(const QString& slug, QWidget* parent)>;
    static void setLabThumbnail(LabThumbnail make);
    static bool hasLabThumbnail();
    // Null while the lab registered nothing or has no picture for the slug.
    static QWidget* labThumbnail(const QString& slug, QWidget* parent);
};

} // namespace orva::ui
