#pragma once
// One burst of confetti over a result worth celebrating: a particle effect of our own
// stepped on the animation clock with seeded randomness, so that a run repeats exactly. It
// takes no pointer events and screen readers do not see it.

#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QRegion>
#include <QSizeF>
#include <QWidget>

#include <chrono>

class QAbstractAnimation;

namespace orva::ui {

struct ConfettiSettings {
    int particlesPerEmission = 18;
    double emissionFrequency = 0.06; // the chance of a further emission on each step
    double gravity = 0.25;           // added to the fall speed each step
    double minBlastForce = 8;        // launch speeds, in pixels per step
    double maxBlastForce = 22;
    QSizeF minimumSize{20, 10};
    QSizeF maximumSize{30, 15};
    double drag = 0.05; // the share of speed lost each step
    std::chrono::milliseconds emissionTime{900};
    bool loop = false;
    qreal strokeWidth = 0;
};

struct ConfettiParticle {
    QPointF position;
    QPointF velocity;
    QSizeF size;
    qreal angle = 0; // degrees
    qreal spin = 0;  // degrees per step
    int hue = 0;     // index into the burst's hues
    int age = 0;     // steps
};

// The simulation alone: positions advance one fixed step at a time.
class ConfettiField {
public:
    static constexpr std::chrono::milliseconds step{16};
    // A particle fades out over its last steps and is gone after this many.
    static constexpr int lifeSteps = 120;
    static constexpr int hueCount = 6;

    ConfettiField(ConfettiSettings settings, quint32 seed);
    // One step; `origin` is where new particles are blasted from. The first step of an
    // emitting field always emits, so that a burst is never empty.
    void advance(const QPointF& origin, bool emitting, qreal floor);
    const QList<ConfettiParticle>& particles() const { return m_particles; }
    // Every pixel a particle may touch, whatever its turn: what a step repaints, where it was
    // and where it is.
    QRegion area() const;
    int steps() const { return m_steps; }
    int emissions() const { return m_emissions; }
    const ConfettiSettings& settings() const { return m_settings; }

private:
    void emit_(const QPointF& origin);
    double uniform(double low, double high);

    ConfettiSettings m_settings;
    QRandomGenerator m_random;
    QList<ConfettiParticle> m_particles;
    int m_steps = 0;
    int m_emissions = 0;
};

class ConfettiBurst : public QWidget {
public:
    static constexpr quint32 defaultSeed = 20240917;

    explicit ConfettiBurst(QWidget* parent = nullptr, quint32 seed = defaultSeed,
                           ConfettiSettings settings = {});
    ~ConfettiBurst() override;

    bool isPlaying() const;
    bool hasPlayed() const { return m_played; }
    const ConfettiField& field() const { return m_field; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Clock;
    void play();
    // Steps the field up to `elapsed` on the animation clock; stops when it is over.
    void advanceTo(std::chrono::milliseconds elapsed);

    ConfettiField m_field;
    Clock* m_clock;
    bool m_played = false;
};

} // namespace orva::ui
