#pragma once
// The moving parts of the circuit bench: the lever switch, the capacitor whose top plate
// glows with its charge, the lamp with its filament and halo, and the stream of electrons that
// runs along the closed loop carrying the current.

#include "lab3d/engine/math3d.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/experiments/kit/kit_part.h"

#include <QList>

#include <memory>
#include <vector>

namespace orva::experiments {

class CircuitSwitch {
public:
    // The lever pivot in the switch's frame.
    static constexpr lab3d::Vec3 pivotLocal{0.2, 0.06, 0};

    // Snaps the lever to the position.
    CircuitSwitch(lab3d::SceneNodePtr root, lab3d::SceneNodePtr lever, bool threeWay, int position);

    lab3d::SceneNodePtr root;  // "switch"
    lab3d::SceneNodePtr lever; // "switch.lever"
    bool threeWay;
    // Three-way: 1 or 2; two-way: 1 is closed, anything else open.
    int position;
    double angle = 0; // radians
    double tweenStart = 0;
    double target = 0;
    double elapsed = 0;
    double duration = 0;

    // Starts a lever move to the position; seconds ≤ 0 jumps there at once.
    void setPosition(int position, double seconds = 0.2);
    // Advances the move; false when the lever was already at rest.
    bool update(double dt);
    // Advances the move by a frame of dt; a frame without time (a redraw) finishes it at once.
    void follow(double dt);
    // Finishes the move at once.
    void settle() { setPosition(position, 0); }
    lab3d::Vec3 pivotWorld() const;
    lab3d::Vec3 contactWorld(int position = 1) const;

    // Three-way: a yaw of −25° for position 2, +25° otherwise; two-way: a roll of 0 when
    // closed, −35° (raised) otherwise.
    static double angleOf(bool threeWay, int position);
    static lab3d::Vec3 contactLocal(bool threeWay, int position = 1);

private:
    void pose();
};

struct CapacitorPart {
    lab3d::SceneNodePtr root; // "capacitor"
    lab3d::SceneNodePtr top;  // "capacitor.top", the plate that glows
    double bodyHeight = 0;

    // 0 … 1 (NaN and infinities count as 0): the top plate's pale blue glow.
    void setGlow(double g);
};

class Lamp : public KitPart {
public:
    static constexpr int filamentPoints = 6;
    static constexpr lab3d::Vec3 haloCentre{0, 0.49, 0};
    // Point i of the zigzag filament in the lamp's frame.
    static lab3d::Vec3 filamentLocal(int i);

    Lamp(lab3d::SceneNodePtr root, lab3d::SceneNodePtr bulb);

    lab3d::SceneNodePtr bulb; // "lamp.bulb"
    std::shared_ptr<lab3d::Polyline3D> filament;
    std::shared_ptr<lab3d::Particles3D> halo;

    // 0 … 1 (NaN and infinities count as 0): filament colour, halo and bulb glow.
    void setBrightness(double b);
    void attach(lab3d::Scene3D& scene) override;
    void syncOverlays() override;
};

class ElectronFlow {
public:
    static constexpr int count = 32;

    explicit ElectronFlow(const QList<lab3d::Vec3>& loop = {});

    std::shared_ptr<lab3d::Particles3D> particles; // add to the scene's particle sets

    // The loop is closed when its ends differ; the phase is kept.
    void setLoop(const QList<lab3d::Vec3>& points);
    // Moves every electron by a fraction of the loop; a value that is not finite is ignored.
    void advance(double dPhase);
    // Places the electrons at a phase, taken modulo 1 (a value that is not finite is ignored).
    void setPhase(double phase);
    // Writes the 32 evenly spaced electrons into the particle set; allocates nothing.
    void sync();
    // The point at arc length s (taken modulo the loop's length); the origin for an empty or
    // zero-length loop.
    void pointAt(lab3d::Vec3& out, double s) const;

    double phase() const { return m_phase; }
    double totalLength() const { return m_total; }
    const QList<lab3d::Vec3>& loop() const { return m_loop; }

private:
    QList<lab3d::Vec3> m_loop;
    std::vector<double> m_cumulative;
    double m_total = 0;
    double m_phase = 0;
    lab3d::Vec3 m_scratch{};
};

} // namespace orva::experiments
