#pragma once
// Builders of the circuit bench (wires with rounded corners, lever switches, resistor with its
// colour code, capacitor, lamp, diode, coil, board), the paths electrons follow, and the two
// text helpers of the circuit experiments. Parts are built in their own frame; the caller
// positions the returned root (or calls place on a KitPart).

#include "lab3d/engine/camera_preset.h"
#include "lab3d/engine/math3d.h"
#include "lab3d/engine/mesh_quality.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/circuit_parts.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/lab_param.h"

#include <QList>
#include <QString>

#include <array>

namespace orva::lab3d {
class Scene3D;
}

namespace orva::experiments {

// The colour code of a resistance: two digits and a power of ten (−1 … 9).
struct ResistorBands {
    int first = 0;
    int second = 0;
    int multiplier = 0;

    // Rounded to two significant digits; a value that is not positive gives (0, 0, 0).
    static ResistorBands of(double resistance);
    // First digit, second digit, multiplier (gold for ×0.1), then the gold tolerance band.
    std::array<quint32, 4> colors() const;

    bool operator==(const ResistorBands&) const = default;
};

// A component value with a metric prefix for the 3D labels: "4.7 kΩ", "1.5 MΩ", "6 V";
// "— V" for a value that is not finite.
QString componentValue(const QString& unit, double x, int decimals = 2);

struct CircuitTimeUnit {
    double factor = 1; // chart time = seconds × factor
    QString unit;      // "s" or "ms"
};
// Milliseconds when ten time constants are under a second.
CircuitTimeUnit circuitTimeUnit(double tau);

// The source's e.m.f. of the circuit experiments: 1 to 12 V by 0.5 V, 6 V at first.
LabParam circuitEmfParam();

// The run camera shared by the circuit experiments.
lab3d::CameraPreset circuitCameraPreset();
// Their cover camera: the run camera from higher up and closer.
lab3d::CameraPreset circuitCoverCamera();
// A value label of a circuit view: chip style, 12 px, left to right, never occluded, empty.
std::shared_ptr<lab3d::Label3D> circuitLabel(const lab3d::Vec3& anchor);

// A lead on a circuit bench: red from the plus terminal, blue between parts, black back to the
// minus terminal.
struct CircuitWire {
    static constexpr quint32 red = 0xFFDC2626;
    static constexpr quint32 blue = 0xFF2563EB;
    static constexpr quint32 black = 0xFF111827;

    QString id;
    quint32 color = blue;
    QList<lab3d::Vec3> points; // its corners, in the direction of the conventional current
    double radius = 0.03;

    // The path along the lead, its corners rounded as the drawn wire's.
    QList<lab3d::Vec3> rounded() const;
};

class CircuitKit {
public:
    CircuitKit() = delete;

    // What every circuit stands on: the floor, the board and the power supply at supplyAt.
    static LcdMeter bench(lab3d::Scene3D& scene, lab3d::MeshQuality quality,
                          const lab3d::Vec3& supplyAt);
    static void addWires(lab3d::Scene3D& scene, const QList<CircuitWire>& wires,
                         lab3d::MeshQuality quality);

    static lab3d::SceneNodePtr wire(const QString& id, const QList<lab3d::Vec3>& points,
                                    quint32 color, lab3d::MeshQuality quality,
                                    double radius = 0.03);
    // Each bend becomes three points (cut, curve midpoint, cut); points that repeat their
    // predecessor or successor are dropped.
    static QList<lab3d::Vec3> roundCorners(const QList<lab3d::Vec3>& points, double radius = 0.15);
    // The pieces in order, without a point that repeats the last one kept.
    static QList<lab3d::Vec3> join(const QList<QList<lab3d::Vec3>>& pieces);
    static QList<lab3d::Vec3> reversed(const QList<lab3d::Vec3>& points);
    // Where leads meet the tips of the power supply's terminals when it stands at p.
    static lab3d::Vec3 supplyTerminal(const lab3d::Vec3& supplyAt, bool plus);
    // The path through the supply from its minus to its plus terminal.
    static QList<lab3d::Vec3> supplyInside(const lab3d::Vec3& supplyAt);

    static CircuitSwitch switch2(int position, lab3d::MeshQuality quality);
    static CircuitSwitch switch3(int position, lab3d::MeshQuality quality);
    // Size follows log10 of the capacitance (raised to at least 1 µF).
    static CapacitorPart capacitor(lab3d::MeshQuality quality, double microfarads);
    // Along x, centred; leads end at ±0.45.
    static lab3d::SceneNodePtr resistor(lab3d::MeshQuality quality, double ohms);
    static lab3d::SceneNodePtr board(lab3d::MeshQuality quality);
    static Lamp lamp(lab3d::MeshQuality quality);
    // Along x, cathode lead ending at −0.3, anode at +0.3.
    static lab3d::SceneNodePtr diode(lab3d::MeshQuality quality);
    // Along y, centred; callers roll it by −90° to lay it along x.
    static lab3d::SceneNodePtr coil(lab3d::MeshQuality quality);
};

} // namespace orva::experiments
