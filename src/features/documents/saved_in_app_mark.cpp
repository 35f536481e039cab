#include "features/documents/saved_in_app_mark.h"

#include "ui/text/icon_paint.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"

#include <QPainter>

namespace orva::features::documents {

SavedInAppMark::SavedInAppMark(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("documents.viewer.saved"));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    // The name and the tip say it; the painted icon is no node of its own. Read as a text,
    // whose tip is not read again after its name.
    ui::makeTappable(this, {});
    ui::onLanguageChange(this, [this] {
        const QString text = ui::LiveText("documents.viewer.saved").resolve();
        setAccessibleName(text);
        setToolTip(text);
    });
}

void SavedInAppMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box((width() - iconSize) / 2.0, (height() - iconSize) / 2.0, iconSize, iconSize);
    ui::paintMaterialIcon(p, box, {QStringLiteral("offline_pin")}, ui::successGreen(), iconSize);
}

} // namespace orva::features::documents
