#pragma once
// Views of one feature that another shows without depending on it. Each entry is filled by
// its feature when the app starts; until then it answers none and the caller shows its own.

#include <QString>

#include <functional>

class QWidget;

namespace orva::ui {

struct ScreenContext;

class FeatureBridge {
public:
    // The lab's picture of an experiment, parented to `parent`; its cache lives in the
    // context's provider graph.
    using LabThumbnail =
        std::function<QWidget*(ScreenContext& context, const QString& slug, QWidget* parent)>;
    void setLabThumbnail(LabThumbnail make) { m_labThumbnail = std::move(make); }
    bool hasLabThumbnail() const { return bool(m_labThumbnail); }
    // Null while the lab registered nothing or has no picture for the slug.
    QWidget* labThumbnail(ScreenContext& context, const QString& slug, QWidget* parent) const {
        return m_labThumbnail ? m_labThumbnail(context, slug, parent) : nullptr;
    }

private:
    LabThumbnail m_labThumbnail;
};

} // namespace orva::ui
