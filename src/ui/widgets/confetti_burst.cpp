/*
 * Simulates and paints a burst of confetti in fixed steps of time. The first show starts the
 * clock, whose ticks reach advanceTo(); that brings the field up to the elapsed time, repaints the
 * area the particles left and entered, and stops the clock once emission is over and no particle
 * is left. Painting reads the field without changing it, so the motion depends on the seed, the
 * settings, the widget's size and the step count, not on how often the widget is drawn.
 */
#include "ui/widgets/confetti_burst.h"

#include "ui/theme/app_hues.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractAnimation>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace orva::ui {

namespace {

constexpr int confettiFadeSteps = 30;

const ui::AppHue& confettiHue(int index) {
    static const char* const names[ConfettiField::hueCount] = {"blue",   "violet", "pink",
                                                               "orange", "amber",  "green"};
    // The lookup's result is dereferenced directly, so a name added to this list must be one that
    // AppHues knows.
    return *ui::AppHues::byName(QString::fromLatin1(names[index % ConfettiField::hueCount]));
}

} // namespace

ConfettiField::ConfettiField(ConfettiSettings settings, quint32 seed)
    : m_settings(std::move(settings))
    , m_random(seed) {}

double ConfettiField::uniform(double low, double high) {
    return low + (high - low) * m_random.generateDouble();
}

// The order of the random draws is part of the result: adding, removing or swapping one changes
// the whole run for a given seed.
void ConfettiField::emit_(const QPointF& origin) {
    ++m_emissions;
    for (int i = 0; i < m_settings.particlesPerEmission; ++i) {
        ConfettiParticle p;
        p.position = origin;
        const double direction = uniform(0, 2 * std::numbers::pi);
        const double force = uniform(m_settings.minBlastForce, m_settings.maxBlastForce);
        p.velocity = QPointF(std::cos(direction) * force, std::sin(direction) * force);
        p.size = QSizeF(uniform(m_settings.minimumSize.width(), m_settings.maximumSize.width()),
                        uniform(m_settings.minimumSize.height(), m_settings.maximumSize.height()));
        p.angle = uniform(0, 360);
        p.spin = uniform(-12, 12);
        p.hue = static_cast<int>(m_random.bounded(hueCount));
        m_particles.append(p);
    }
}

void ConfettiField::advance(const QPointF& origin, bool emitting, qreal floor) {
    // The first step emits without drawing a random number; later steps draw one while emission
    // lasts.
    if (emitting && (m_steps == 0 || m_random.generateDouble() < m_settings.emissionFrequency))
        emit_(origin);
    ++m_steps;
    const double keep = 1.0 - m_settings.drag;
    for (ConfettiParticle& p : m_particles) {
        // Drag applies before gravity: with the default settings a velocity of (10, -10) becomes
        // (9.5, -9.25).
        p.velocity = QPointF(p.velocity.x() * keep, p.velocity.y() * keep + m_settings.gravity);
        p.position += p.velocity;
        p.angle += p.spin;
        ++p.age;
    }
    m_particles.removeIf([floor](const ConfettiParticle& p) {
        // The particle's full width is the margin below the floor. At the default sizes this
        // exceeds half the diagonal (about 17 for 30 by 15), so a turned piece is out of sight
        // before it goes.
        return p.age >= lifeSteps || p.position.y() - p.size.width() > floor;
    });
}

QRegion ConfettiField::area() const {
    QRegion region;
    for (const ConfettiParticle& p : m_particles) {
        // Half the diagonal, and a pixel for the antialiased edge.
        const qreal reach =
            std::hypot(p.size.width(), p.size.height()) / 2 + m_settings.strokeWidth + 1;
        region += QRectF(p.position - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach))
                      .toAlignedRect();
    }
    return region;
}

// The burst's controller: runs on Qt's animation clock until the last particle is gone.
class ConfettiBurst::Clock : public QAbstractAnimation {
public:
    explicit Clock(ConfettiBurst* burst)
        : QAbstractAnimation(burst)
        , m_burst(burst) {}
    // A duration of -1 is undefined to Qt: the clock runs until it is stopped.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override {
        m_burst->advanceTo(std::chrono::milliseconds(currentTime));
    }

private:
    ConfettiBurst* m_burst;
};

ConfettiBurst::ConfettiBurst(QWidget* parent, quint32 seed, ConfettiSettings settings)
    : QWidget(parent)
    , m_field(settings, seed)
    , m_clock(new Clock(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

ConfettiBurst::~ConfettiBurst() {
    // Disposed with the screen, possibly mid-burst: the clock stops before the field goes.
    m_clock->stop();
}

bool ConfettiBurst::isPlaying() const {
    return m_clock->state() == QAbstractAnimation::Running;
}

void ConfettiBurst::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hiding and showing the widget again does not replay the burst.
    if (!m_played)
        play();
}

void ConfettiBurst::play() {
    m_played = true;
    m_clock->start();
}

void ConfettiBurst::advanceTo(std::chrono::milliseconds elapsed) {
    // Whole steps only: 100 ms gives 6. After a late tick the loop below catches up one step at a
    // time, so a low frame rate does not alter the paths.
    const auto target = static_cast<int>(elapsed / ConfettiField::step);
    const QPointF origin(width() / 2.0, 0);
    const bool stepped = m_field.steps() < target;
    // Taken before the field moves, as the old squares must be repainted to erase the particles
    // there.
    const QRegion before = stepped ? m_field.area() : QRegion();
    while (m_field.steps() < target) {
        // With 900 ms of emission, steps 0 to 56 may emit, since 56 * 16 = 896.
        const bool emitting =
            m_field.steps() * ConfettiField::step < m_field.settings().emissionTime;
        m_field.advance(origin, emitting, height());
    }
    // Only the particles' squares: the screen under the burst stays as drawn.
    if (stepped)
        update(before + m_field.area());
    const bool over = m_field.steps() * ConfettiField::step >= m_field.settings().emissionTime &&
                      m_field.particles().isEmpty();
    if (over && !m_field.settings().loop)
        m_clock->stop();
}

void ConfettiBurst::paintEvent(QPaintEvent*) {
    if (m_field.particles().isEmpty())
        return;
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen); // particles have no outline
    for (const ConfettiParticle& p : m_field.particles()) {
        QColor color = confettiHue(p.hue).mark(theme.brightness);
        const int left = ConfettiField::lifeSteps - p.age;
        // Alpha falls linearly over the last 30 steps: at age 105, 15 steps are left and the
        // colour has half its alpha.
        if (left < confettiFadeSteps)
            color.setAlphaF(color.alphaF() * left / confettiFadeSteps);
        painter.save();
        // Moving to the particle's centre before turning makes the centred rectangle spin about
        // its own middle.
        painter.translate(p.position);
        painter.rotate(p.angle);
        painter.fillRect(
            QRectF(-p.size.width() / 2, -p.size.height() / 2, p.size.width(), p.size.height()),
            color);
        painter.restore();
    }
}

} // namespace orva::ui
