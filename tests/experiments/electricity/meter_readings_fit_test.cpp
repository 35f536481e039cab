// The circuit benches' LCD readings, seen through the run cameras in a small view, must stay
// on their green panels and clear of the header above them.

#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/label_cache.h"
#include "lab3d/engine/mesh.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/registry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orva::lab3d;
using namespace orva::experiments;

namespace {

SceneNodePtr childWithId(const SceneNode& parent, const QString& id) {
    for (const auto& c : parent.children) {
        if (c->id == id)
            return c;
    }
    return nullptr;
}

// The screen box of a label's text as the renderer lays it out, centred on its anchor.
QRectF labelBox(const LabRenderer& renderer, const Label3D& label, const QString& text) {
    const TextPainter painter(text, {.color = Qt::black,
                                     .fontSize = label.fontSize,
                                     .weight = 700,
                                     .family = renderer.fontFamily()});
    const QSizeF size = painter.size();
    const QPointF centre = renderer.project(label.anchor).value_or(QPointF());
    return {centre - QPointF(size.width() / 2, size.height() / 2), size};
}

struct Case {
    const char* slug;
    const char* part;
    const char* header;
    const char* reading; // about the widest the bench shows
};

} // namespace

TEST(MeterReadings, FitTheirPanelsUnderTheRunCamera) {
    const Case cases[] = {
        {"rc-circuit", "voltmeter", "u_C", "11.99 V"},
        {"rc-circuit", "supply", "E", "12.0 V"},
        {"rl-circuit", "ammeter", "i", "54.5 mA"},
        {"rl-circuit", "supply", "E", "12.0 V"},
        {"rlc-oscillations", "voltmeter", "u_C", "-5.99 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slug) + " " + c.part);
        const auto experiment = ExperimentRegistry::create(QString::fromLatin1(c.slug));
        ASSERT_TRUE(experiment);
        Scene3D scene;
        experiment->buildScene(scene);
        const QString id = QString::fromLatin1(c.part);
        const SceneNodePtr root = childWithId(*scene.root, id);
        ASSERT_TRUE(root);
        const SceneNodePtr panel = childWithId(*root, id + QStringLiteral(".panel"));
        ASSERT_TRUE(panel && panel->mesh);

        LabRenderer renderer;
        const OrbitCamera camera(experiment->cameraPreset());
        renderer.beginFrame(QSizeF(640, 420), scene, camera);

        // Parts hang under the scene root, so the root's matrix is the part's world matrix.
        const MeshPtr quad = panel->mesh->transformed(root->local * panel->local);
        double left = std::numeric_limits<double>::max();
        double right = std::numeric_limits<double>::lowest();
        for (int v = 0; v < quad->vertexCount(); ++v) {
            const auto p = renderer.project(
                {quad->positions[3 * v], quad->positions[3 * v + 1], quad->positions[3 * v + 2]});
            ASSERT_TRUE(p);
            left = std::min(left, p->x());
            right = std::max(right, p->x());
        }

        // The value is the LCD label nearest the panel's centre; the header is the part's own.
        const Vec3 centre = quad->bounds().center();
        std::shared_ptr<Label3D> value, header;
        for (const auto& l : scene.labels) {
            if (l->style == LabelStyle::lcd &&
                (!value || (l->anchor - centre).length() < (value->anchor - centre).length()))
                value = l;
            if (l->text == QLatin1String(c.header) && (l->anchor - centre).length() < 0.5)
                header = l;
        }
        ASSERT_TRUE(value && header);

        const QRectF reading = labelBox(renderer, *value, QString::fromLatin1(c.reading));
        EXPECT_GE(reading.left(), left) << reading.width() << " px on " << right - left;
        EXPECT_LE(reading.right(), right) << reading.width() << " px on " << right - left;
        const QRectF title = labelBox(renderer, *header, header->text);
        EXPECT_LE(title.bottom(), reading.top());
    }
}
