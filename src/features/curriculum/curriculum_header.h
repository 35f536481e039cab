#pragma once
// The pieces around a year's units: the curriculum's app bar, the coloured band with the year's
// title, its availability caption and progress ring, and the card to the year's exam papers.

#include "ui/kit/app_bar.h"
#include "ui/kit/kit_text.h"
#include "ui/widgets/live_change.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace orva::ui {
class SoftCard;
struct AppTheme;
} // namespace orva::ui

namespace orva::features::curriculum {

// A title from the service (math allowed, read as a heading) in a live style, rebuilt when the
// theme or the reading direction changes.
class LiveContentText : public QWidget {
    Q_OBJECT
public:
    LiveContentText(QString text, ui::StyleOf style, Qt::Alignment alignment, int maxLines = 0,
                    QWidget* parent = nullptr);
    const QString& text() const { return m_text; }
    QWidget* view() const { return m_view; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QString m_text;
    ui::StyleOf m_style;
    Qt::Alignment m_alignment;
    int m_maxLines;
    QWidget* m_view = nullptr;
};

// A bar of the given size with round ends in a soft brand colour; hidden from screen readers.
class PlaceholderBar : public QWidget {
    Q_OBJECT
public:
    PlaceholderBar(int width, int height, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The curriculum's app bar: its title at the start edge in the curriculum's heading style,
// a hairline under the bar, the kit's back button. `math`: the title may hold math markup
// (then it is a service text, taken literally); `compact`: one line, smaller.
ui::AppBarOptions curriculumBar(const ui::LiveText& title, bool math, bool compact);
// The title view of such a bar; an empty title: an empty view.
QWidget* curriculumTitle(const ui::LiveText& title, bool math, bool compact);

// The progress ring of the band: one node for screen readers ("Progress", "58%").
class HeroRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int disc = 64;
    HeroRing(int percent, ui::LiveText label, bool placeholder, QWidget* parent = nullptr);
    int percent() const { return m_percent; }
    bool isPlaceholder() const { return m_placeholder; }
    double shown() const { return m_shown; }
    QString label() const { return m_label.resolve(); }
    QString valueText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_percent;
    ui::LiveText m_label;
    bool m_placeholder;
    bool m_fillPending;
    double m_shown;
    QVariantAnimation* m_tween;
};

struct UnitsHeroInput {
    QString title; // a service text; empty: a placeholder bar
    std::optional<ui::LiveText> caption;
    std::optional<int> percent;
    ui::LiveText progressLabel;
    bool loading = false;
    bool operator==(const UnitsHeroInput&) const = default;
};

class UnitsHero : public QWidget {
    Q_OBJECT
public:
    // Room the band leaves under its content; its last `overlap` pixels lie under the card.
    // Its first row leaves room at both sides for the app bar's buttons over it.
    static constexpr int overlap = 36, bottomRoom = 20 + overlap;
    explicit UnitsHero(UnitsHeroInput input, QWidget* parent = nullptr);
    void setInput(UnitsHeroInput input);
    const UnitsHeroInput& input() const { return m_input; }
    // The gradient's two colours: the brand band's in light, a dark brand surface twice in dark.
    static std::pair<QColor, QColor> bandColors(bool dark);

    QWidget* titleView() const { return m_title; }
    QWidget* titleBar() const { return m_titleBar; }
    ui::KitText* caption() const { return m_caption; }
    QWidget* captionBar() const { return m_captionBar; }
    HeroRing* ring() const { return m_ring; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    int layoutAt(int width, bool place);
    UnitsHeroInput m_input;
    QWidget* m_title = nullptr;
    QWidget* m_titleBar = nullptr;
    ui::KitText* m_caption = nullptr;
    QWidget* m_captionBar = nullptr;
    HeroRing* m_ring = nullptr;
};

// The card to the year's exam papers.
class YearExamsCard : public QWidget {
    Q_OBJECT
public:
    explicit YearExamsCard(std::function<void()> onTap, QWidget* parent = nullptr);
    ui::SoftCard* card() const { return m_card; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::SoftCard* m_card;
};

} // namespace orva::features::curriculum
