#pragma once
// The motion components: staggered entrances of a freshly opened list, the press feedback of
// cards, and the page stack of the tabs that fades through from one page to another. Under
// reduced motion every change is shown at once.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractAnimation;
class QPauseAnimation;
class QSequentialAnimationGroup;
class QVariantAnimation;

namespace orva::ui {

// Placed on a list's root: items that enter within 500 ms of it rise and fade in, one
// after another. A scope never reopens.
class AppStaggerScope : public QObject {
    Q_OBJECT
public:
    static constexpr int windowMs = 500;
    static AppStaggerScope* install(QWidget* root);
    // The nearest scope above `widget` (itself included); null without one.
    static AppStaggerScope* of(const QWidget* widget);
    bool isOpen() const;

private:
    explicit AppStaggerScope(QWidget* root);
    QVariantAnimation* m_window;
};

class AppStaggerEntrance : public QObject {
    Q_OBJECT
public:
    static constexpr int stepMs = 40, lastStep = 7;
    // Attaches the entrance to `item`; it starts when the item is in an open scope.
    static AppStaggerEntrance* attach(QWidget* item, int index);
    bool started() const { return m_started; }
    // 0 hidden and lowered … 1 in place.
    qreal progress() const { return m_progress; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppStaggerEntrance(QWidget* item, int index);
    void maybeStart();
    void apply(qreal t);

    QWidget* m_item;
    int m_index;
    bool m_started = false;
    qreal m_progress = 1;
    QSequentialAnimationGroup* m_group = nullptr;
};

struct PressScaleOptions {
    std::function<void()> onTap, onLongPress;
    bool handlesGestures = true; // false: the card handles taps, this only scales
};

// Shrinks a card to 0.97 while a pointer is down on it or on its children (interactive cards
// only); a drag keeps it pressed until release or cancel.
class PressScale : public QObject {
    Q_OBJECT
public:
    static constexpr qreal pressedScale = 0.97;
    static constexpr int longPressMs = 500;
    static PressScale* attach(QWidget* card, PressScaleOptions options);
    bool isInteractive() const {
        return m_scalesAlways || m_options.onTap || m_options.onLongPress;
    }
    bool pressed() const { return m_pressed; }
    qreal scale() const { return m_scale; }

protected:
    // `scalesAlways`: scales without callbacks of its own (the widget handles its taps).
    PressScale(QWidget* card, PressScaleOptions options, qreal pressedTo, bool scalesAlways);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPressed(bool pressed);

    QWidget* m_card;
    PressScaleOptions m_options;
    qreal m_pressedTo;
    bool m_scalesAlways;
    QVariantAnimation* m_tween;
    QPauseAnimation* m_hold;
    bool m_pressed = false, m_longPressed = false;
    qreal m_scale = 1;
};

class FadeThroughLayer;

// Keeps every page alive; shows one, fading through from the previous (drawn from pictures of
// both, taken when the switch starts). Hidden pages take no input, focus or accessibility, and
// their animations pause.
class MotionIndexedStack : public QWidget {
    Q_OBJECT
public:
    explicit MotionIndexedStack(QList<QWidget*> pages, int index = 0, QWidget* parent = nullptr);
    void setIndex(int index);
    int index() const { return m_current; }
    std::optional<int> previous() const { return m_previous; }
    QWidget* page(int i) const { return m_pages.value(i); }
    int count() const { return static_cast<int>(m_pages.size()); }
    // What covers the pages while a switch runs.
    FadeThroughLayer* layer() const { return m_layer; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void settle();
    void setLive(int i, bool live);

    QList<QWidget*> m_pages;
    int m_current = 0;
    std::optional<int> m_previous;
    FadeThroughLayer* m_layer;
    QVariantAnimation* m_controller;
};

} // namespace orva::ui
