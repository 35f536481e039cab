#pragma once
// Glass apparatus of the chemistry, heat and fluid experiments. Every piece stands with its
// base on y = 0 of its own frame and its axis along +Y; the experiment positions its root.

#include "lab3d/engine/mesh.h"
#include "lab3d/engine/mesh_quality.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/kit_part.h"

#include <QString>

namespace orva::experiments {

// Scale lines are white at 70 % on every glass scale.
inline constexpr quint32 kitScaleColor = 0xB3FFFFFF;
inline constexpr double kitScaleFontSize = 9;

struct BeakerLiquid {
    lab3d::SceneNodePtr node;

    // h is the liquid surface's height in the beaker's frame; the column never goes flat.
    void setLevel(double height);
    void setColor(quint32 color, double opacity);
};

class Burette : public KitPart {
public:
    Burette(lab3d::SceneNodePtr root, lab3d::SceneNodePtr liquid, lab3d::SceneNodePtr tap);

    lab3d::SceneNodePtr liquid;
    lab3d::SceneNodePtr tap;

    // Fraction of the 50 mL scale still in the burette: 1 reaches the 0 mL mark.
    void setFill(double fraction);
    void setOpen(bool open);
};

class Thermometer : public KitPart {
public:
    Thermometer(lab3d::SceneNodePtr root, lab3d::SceneNodePtr column);

    lab3d::SceneNodePtr column;

    // NaN counts as 0 °C.
    void setTemperature(double celsius);
    // Top of the red column for a temperature, the scale running from −10 to 110 °C.
    static double heightFor(double celsius);
};

class GasCylinder : public KitPart {
public:
    using KitPart::KitPart;
};

struct Trough {
    lab3d::SceneNodePtr root;
};

struct BeakerOptions {
    QString id = QStringLiteral("beaker");
};

struct BeakerLiquidOptions {
    QString id = QStringLiteral("liquid");
};

class Glassware {
public:
    Glassware() = delete;

    static lab3d::SceneNodePtr beaker(lab3d::MeshQuality quality, BeakerOptions options = {});
    static BeakerLiquid beakerLiquid(quint32 color, lab3d::MeshQuality quality, double opacity,
                                     BeakerLiquidOptions options = {});
    static lab3d::SceneNodePtr erlenmeyer(lab3d::MeshQuality quality);
    // The liquid of the conical flask filled to `level` (clamped to 0.05 … 0.8).
    static lab3d::MeshPtr erlenmeyerLiquid(lab3d::MeshQuality quality, double level);
    static Burette burette(lab3d::MeshQuality quality);
    static Thermometer thermometer(lab3d::MeshQuality quality);
    static GasCylinder gradCylinderInverted(lab3d::MeshQuality quality);
    static Trough trough();
    static lab3d::SceneNodePtr fluidTube(lab3d::MeshQuality quality);
};

} // namespace orva::experiments
