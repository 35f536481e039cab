#include "ui/widgets/fade_through.h"

#include "ui/theme/app_motion.h"
#include "ui/widgets/motion_effect.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace orva::ui {

namespace {
// The share of the switch in which the outgoing view fades out.
constexpr qreal kFadeOutShare = 0.35;
constexpr qreal kIncomingStartScale = 0.92;
} // namespace

FadeThroughFrame fadeThroughAt(qreal t) {
    t = std::clamp(t, 0.0, 1.0);
    FadeThroughFrame f;
    f.outgoingOpacity =
        1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::min(t / kFadeOutShare, 1.0));
    const qreal in = std::max(0.0, (t - kFadeOutShare) / (1 - kFadeOutShare));
    const qreal eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(in);
    f.incomingOpacity = eased;
    f.incomingScale = kIncomingStartScale + (1 - kIncomingStartScale) * eased;
    if (t >= 1)
        f.outgoingOpacity = 0;
    return f;
}

FadeThroughSwitcher::FadeThroughSwitcher(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this)) {
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { apply(v.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { finish(); });
}

FadeThroughSwitcher::~FadeThroughSwitcher() = default;

bool FadeThroughSwitcher::isSwitching() const {
    return m_outgoing != nullptr;
}

void FadeThroughSwitcher::setFillColor(std::optional<QColor> color) {
    m_fill = color;
    update();
}

void FadeThroughSwitcher::setView(QWidget* view, bool animate) {
    if (view == m_current)
        return;
    m_animation->stop();
    // A switch during a switch: the view that was fading out goes at once.
    delete m_outgoing;
    m_outgoing = m_current;
    m_current = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
        view->raise();
    }
    if (m_outgoing) {
        m_outgoing->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_outgoing->setFocusPolicy(Qt::NoFocus);
    }
    updateGeometry();
    if (!animate || !m_outgoing || !view) {
        apply(1);
        finish();
        return;
    }
    apply(0);
    AppMotion::start(*m_animation, AppMotion::transition);
}

void FadeThroughSwitcher::apply(qreal t) {
    const FadeThroughFrame f = fadeThroughAt(t);
    if (m_current) {
        if (t >= 1) {
            m_current->setGraphicsEffect(nullptr);
        } else {
            MotionEffect* e = MotionEffect::on(m_current);
            e->setOpacity(f.incomingOpacity);
            e->setScale(f.incomingScale);
        }
    }
    if (m_outgoing)
        MotionEffect::on(m_outgoing)->setOpacity(f.outgoingOpacity);
    update();
}

void FadeThroughSwitcher::finish() {
    if (m_outgoing) {
        m_outgoing->hide();
        m_outgoing->deleteLater();
        m_outgoing = nullptr;
    }
    if (m_current)
        m_current->setGraphicsEffect(nullptr);
    update();
}

void FadeThroughSwitcher::resizeEvent(QResizeEvent*) {
    if (m_current)
        m_current->setGeometry(rect());
    if (m_outgoing)
        m_outgoing->setGeometry(rect());
}

void FadeThroughSwitcher::paintEvent(QPaintEvent*) {
    if (!m_fill || !isSwitching())
        return;
    QPainter p(this);
    p.fillRect(rect(), *m_fill);
}

QSize FadeThroughSwitcher::sizeHint() const {
    return m_current ? m_current->sizeHint() : QSize(0, 0);
}

QSize FadeThroughSwitcher::minimumSizeHint() const {
    return m_current ? m_current->minimumSizeHint() : QSize(0, 0);
}

} // namespace orva::ui
