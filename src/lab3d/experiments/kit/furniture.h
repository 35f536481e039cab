#pragma once
// Bench furniture: retort stands and clamps, reagent bottles, the hot plate, LCD meters and the
// power supply. Node ids start with the id the caller gives, so one scene can hold several of
// a kind.

#include "lab3d/engine/math3d.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/kit_part.h"

#include <QPointF>
#include <QString>

#include <memory>

namespace orva::experiments {

inline constexpr quint32 lcdGreen = 0xFF21B997;

class HotPlate : public KitPart {
public:
    HotPlate(lab3d::SceneNodePtr root, const lab3d::Vec3& displayAnchor, lab3d::SceneNodePtr heater,
             lab3d::SceneNodePtr knob);

    lab3d::SceneNodePtr heater;
    lab3d::SceneNodePtr knob;
    std::shared_ptr<lab3d::Label3D> display;

    // 0 … 1 (NaN is off): the ring and the knob glow orange in proportion.
    void setHeat(double heat);
};

struct LcdMeterOptions {
    double headerFontSize = 13;
    double valueFontSize = 20;
    QString valueText{};
};

class LcdMeter : public KitPart {
public:
    LcdMeter(lab3d::SceneNodePtr root, const lab3d::Vec3& headerAnchor, const QString& headerText,
             lab3d::SceneNodePtr panel, const lab3d::Vec3& valueAnchor,
             LcdMeterOptions options = {});

    lab3d::SceneNodePtr panel;
    std::shared_ptr<lab3d::Label3D> header;
    std::shared_ptr<lab3d::Label3D> value; // the experiment writes the reading here
};

struct StandOptions {
    double baseW = 2.6;
    double baseD = 1.6;
    double rodH = 6.2;
};

struct LcdMeterSize {
    double w = 0.95;
    double h = 1.35;
    double d = 0.32;
};

class Furniture {
public:
    Furniture() = delete;

    // Bench offsets are (x, z). The root stands at (from.x, height, from.z).
    static lab3d::SceneNodePtr clamp(const QString& id, const QPointF& from, const QPointF& to,
                                     double height);
    static lab3d::SceneNodePtr stand(const QPointF& baseAt, const QString& id, const QPointF& rodAt,
                                     StandOptions options = {});
    static lab3d::SceneNodePtr bottle(quint32 capColor, const QString& id);
    static HotPlate hotPlate();
    static LcdMeter lcdMeter(const QString& header, const QString& id, LcdMeterSize size = {});
    static LcdMeter powerSupply();
};

} // namespace orva::experiments
