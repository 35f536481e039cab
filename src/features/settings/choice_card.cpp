#include "features/settings/choice_card.h"

#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace orva::features::settings {

namespace {
constexpr int kChoiceMark = 22;
constexpr qreal kChoiceRadius = ui::AppRadius::lg;

// The check circle or the empty circle; hidden from screen readers.
class ChoiceMark : public QWidget {
public:
    explicit ChoiceMark(const ChoiceCard* card, QWidget* parent)
        : QWidget(parent)
        , m_card(card) {
        setFixedSize(kChoiceMark, kChoiceMark);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const ui::AppTheme& theme = ui::themeOf(this);
        const bool on = m_card->isSelected();
        ui::paintMaterialIcon(painter, rect(),
                              ui::MaterialIcon{on ? QStringLiteral("check_circle")
                                                  : QStringLiteral("radio_button_unchecked"),
                                               on ? ui::IconStyle::filled : ui::IconStyle::rounded},
                              on ? theme.tokens->brandInk : theme.tokens->textMuted, kChoiceMark);
    }

private:
    const ChoiceCard* m_card;
};

// The card's body: its fill and border move towards the brand's as the card is chosen.
struct ChoiceCardState {
    QRectF body, bounds;
    QPen border;
    QColor fill;
    bool ring = false;
    ui::BorderSide ringSide;
};

ChoiceCardState layoutChoiceCard(const QSizeF& size, qreal selectedness, bool focused,
                                 const ui::AppTheme& theme) {
    ChoiceCardState s;
    const QColor ink = theme.tokens->brandInk;
    const qreal t = selectedness;
    s.fill =
        ui::lerpColor(theme.controls.card.color, ui::AppSurfaces::wash(theme.brightness, ink), t);
    const qreal width = 1 + 0.6 * t;
    s.border = QPen(ui::lerpColor(theme.controls.divider.color, ink, t), width);
    const qreal half = width / 2;
    s.bounds = QRectF(QPointF(0, 0), size);
    s.body = s.bounds.adjusted(half, half, -half, -half);
    s.ring = focused;
    s.ringSide = theme.controls.focusRing;
    return s;
}

void paintChoiceCard(QPainter& painter, const ChoiceCardState& s) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(s.border);
    painter.setBrush(s.fill);
    painter.drawRoundedRect(s.body, kChoiceRadius, kChoiceRadius);
    if (s.ring)
        ui::paintFocusRing(painter, s.bounds, kChoiceRadius, s.ringSide);
}

} // namespace

ChoiceCard::ChoiceCard(int padding, bool markAtTop, QWidget* parent)
    : QWidget(parent)
    , m_fade(std::make_unique<QVariantAnimation>()) {
    ui::makeTappable(this, {[this] {
                                if (const auto tap = m_onTap)
                                    tap();
                            },
                            ui::TapRole::radio, [this] { return m_selected; }});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::all(padding));
    row->setSpacing(ui::AppSpacing::md);
    m_body = new QHBoxLayout;
    m_body->setSpacing(ui::AppSpacing::md);
    row->addLayout(m_body, 1);
    m_mark = new ChoiceMark(this, this);
    row->addWidget(m_mark, 0, markAtTop ? Qt::AlignTop : Qt::AlignVCenter);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QObject::connect(m_fade.get(), &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& v) {
                         m_selectedness = v.toReal();
                         update();
                     });
}

ChoiceCard::~ChoiceCard() = default;

void ChoiceCard::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    ui::notifyTapChecked(this);
    m_mark->update();
    m_fade->stop();
    m_fade->setStartValue(m_selectedness);
    m_fade->setEndValue(selected ? 1.0 : 0.0);
    // Shown at once before the first paint: a page opens with its choice already marked.
    if (!isVisible()) {
        m_selectedness = selected ? 1 : 0;
        update();
        return;
    }
    ui::AppMotion::start(*m_fade, ui::AppMotion::themeChange);
}

void ChoiceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChoiceCard(painter, layoutChoiceCard(QSizeF(size()), m_selectedness,
                                              ui::hasKeyboardFocus(this), ui::themeOf(this)));
}

void ChoiceCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
}

void ChoiceCard::keyPressEvent(QKeyEvent* event) {
    if (ui::isPressKey(event) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orva::features::settings
