#pragma once
// Shared checks of the circuit experiment tests.

#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/circuit_kit.h"
#include "lab3d/experiments/kit/lab_event.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace orva::experiments::test {

inline QStringList eventIds(const QList<LabEvent>& events) {
    QStringList ids;
    for (const LabEvent& e : events)
        ids.append(e.id);
    return ids;
}

inline void collectIds(const lab3d::SceneNode& node, QSet<QString>& ids) {
    if (node.id)
        ids.insert(*node.id);
    for (const lab3d::SceneNodePtr& child : node.children)
        collectIds(*child, ids);
}

inline QSet<QString> sceneIds(const lab3d::Scene3D& scene) {
    QSet<QString> ids;
    collectIds(*scene.root, ids);
    return ids;
}

inline double pathLength(const QList<lab3d::Vec3>& points) {
    double sum = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        sum += (points[i] - points[i - 1]).length();
    return sum;
}

// Each piece starts where the previous one ended and the last ends where the first started:
// joined, the loop is no longer than its pieces and closes on itself.
inline bool isClosedLoop(const QList<QList<lab3d::Vec3>>& pieces) {
    double sum = 0;
    for (const QList<lab3d::Vec3>& piece : pieces)
        sum += pathLength(piece);
    const QList<lab3d::Vec3> loop = CircuitKit::join(pieces);
    return loop.size() > 2 && (loop.constLast() - loop.constFirst()).length() < 1e-6 &&
           std::abs(pathLength(loop) - sum) < 1e-9;
}

} // namespace orva::experiments::test
