#pragma once
// The everyday blocks of the second component kit: the soft card with its press scale and
// ripple, the hue tile, the tag chip, the number pill and the section header.

#include "ui/kit/motion.h"
#include "ui/pictures/glyph_tile.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/decoration.h"
#include "ui/widgets/live_change.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QPauseAnimation;
class QVariantAnimation;

namespace orva::ui {

struct AppTheme;

// Service texts (ContentText) lay out right to left: their alignment follows the page's
// reading direction explicitly.
inline Qt::Alignment readingAlignment(Qt::LayoutDirection direction) {
    return Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

// --- Press scale --------------------------------------------------------------------------

// The soft card's press: the card press scale at 0.98, always on; the card handles its own
// taps and long presses.
class SoftPress : public PressScale {
public:
    static constexpr qreal pressedScale = 0.98;
    static SoftPress* attach(QWidget* target, qreal pressedTo = pressedScale);

private:
    SoftPress(QWidget* target, qreal pressedTo);
};

// --- Soft card ----------------------------------------------------------------------------

struct SoftCardInput {
    std::function<void()> onTap{}, onLongPress{};
    QMargins inset{20, 20, 20, 20};
    qreal radius = 24;
    std::optional<QString> semanticLabel{};
    qreal pressedScale = SoftPress::pressedScale;
    qreal minHeight = 0;
};

struct SoftCardState {
    QRectF box{};         // the card, inside the focus ring when there is one
    BoxDecoration body{}; // fill and shadows
    QColor border{};
    QRectF content{};
    bool interactive = false, button = false;
    std::optional<QRectF> ring{}; // under keyboard focus, round the whole card
    qreal ringRadius = 0;
    BorderSide ringSide{};
};

SoftCardState layoutSoftCard(const QSizeF& size, const SoftCardInput& input, bool focusRing,
                             Qt::LayoutDirection direction, const AppTheme& theme);
void paintSoftCardBody(QPainter& painter, const SoftCardState& state);
// Over the content: the hairline border, the ripple (radius 0: none) and the focus ring.
void paintSoftCardOverlay(QPainter& painter, const SoftCardState& state, const QPointF& rippleAt,
                          qreal rippleRadius, const QColor& rippleColor);

// A card with a tap action is reached with Tab and answers Enter and Space as a tap.
class SoftCard : public QWidget {
    Q_OBJECT
public:
    explicit SoftCard(SoftCardInput input, QWidget* parent = nullptr);
    // Takes the content; its taps go to the card when the card is interactive.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    SoftCardState state() const;
    SoftPress* press() const { return m_press; }
    bool rippleVisible() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Overlay;
    friend class Overlay;
    SoftCardInput m_input;
    QWidget* m_child = nullptr;
    Overlay* m_overlay;
    SoftPress* m_press = nullptr;
};

// --- Icon tile ----------------------------------------------------------------------------

struct IconTileInput {
    std::optional<MaterialIcon> icon{};
    std::optional<QString> glyph{}; // drawn when there is no icon
    AppHue hue{};
    qreal size = 48;
    std::optional<qreal> iconSize{}; // none: 0.46 x size
    std::optional<qreal> radius{};   // none: 16 x size / 56
    std::optional<QColor> foreground{}, background{};
};

GlyphTileState layoutIconTile(const IconTileInput& input, const AppTheme& theme);

// --- Tag chip -----------------------------------------------------------------------------

struct TagChipInput {
    QString label{};
    std::optional<MaterialIcon> icon{};
    AppHue hue{};
    bool filled = true;
};

struct TagChipState {
    QRectF box{};
    std::optional<QColor> fill{}; // none when not filled
    QRectF iconBox{};             // empty without icon
    std::optional<MaterialIcon> icon{};
    QColor ink{};
    TextBox label{};
    QPointF labelAt{};
};

// `maxWidth`: the label shrinks (ellipsis) to keep the chip within it.
TagChipState layoutTagChip(const TagChipInput& input, qreal maxWidth, Qt::LayoutDirection direction,
                           const AppTheme& theme);
void paintTagChip(QPainter& painter, const TagChipState& state);
TagChipInput lessonCompletedChip();

// --- Number pill --------------------------------------------------------------------------

QString numberPillText(int number);

struct NumberPillState {
    QRectF box{};
    BoxDecoration body{};
    TextBox text{};
    QPointF textAt{};
};

NumberPillState layoutNumberPill(int number, const AppTheme& theme);
void paintNumberPill(QPainter& painter, const NumberPillState& state);

// --- Section header -----------------------------------------------------------------------

struct SectionHeader2Input {
    QString title{};
    std::optional<QString> subtitle{};
    std::optional<QSizeF> trailing{}; // the trailing view's size
    QMargins inset{0, 0, 0, 12};
};

struct SectionHeader2State {
    QSizeF size{};
    TextBox title{};
    QPointF titleAt{};
    std::optional<TextBox> subtitle{};
    QPointF subtitleAt{};
    std::optional<QRectF> trailingBox{};
};

SectionHeader2State layoutSectionHeader2(qreal width, const SectionHeader2Input& input,
                                         Qt::LayoutDirection direction, const AppTheme& theme);
void paintSectionHeader2(QPainter& painter, const SectionHeader2State& state);

// --- Section card -------------------------------------------------------------------------

struct SectionCardInput {
    MaterialIcon icon{};
    AppHue hue{};
    QString title{}, subtitle{}, actionLabel{};
    std::function<void()> onTap{};
};

struct SectionCardState {
    QSizeF size; // of the content, inside the card's 20 inset
    GlyphTileState tile;
    QPointF tileAt;
    TextBox title;
    QPointF titleAt;
    std::optional<TextBox> subtitle;
    QPointF subtitleAt;
    TextBox action;
    QPointF actionAt;
    QRectF arrow;
    MaterialIcon arrowIcon;
};

SectionCardState layoutSectionCard(qreal width, const SectionCardInput& input,
                                   Qt::LayoutDirection direction, const AppTheme& theme);
void paintSectionCard(QPainter& painter, const SectionCardState& state);
// A soft card (inset 20, radius 24) around the painted content.
SoftCard* makeSectionCard(const SectionCardInput& input, QWidget* parent = nullptr);
// The same card whose title, subtitle and action are kept as keys and read again on each
// language change (the input's texts are ignored).
struct SectionCardTexts {
    LiveText title, subtitle, actionLabel;
};
SoftCard* makeSectionCard(const SectionCardInput& input, const SectionCardTexts& texts,
                          QWidget* parent = nullptr);

// --- Painted views ------------------------------------------------------------------------

// A stateless painted kit view: tile, tag chip, number pill or section header.
class KitPieceView : public QWidget {
public:
    static KitPieceView* iconTile(IconTileInput input, QWidget* parent = nullptr);
    static KitPieceView* tagChip(TagChipInput input, QWidget* parent = nullptr);
    static KitPieceView* lessonCompleted(QWidget* parent = nullptr);
    static KitPieceView* numberPill(int number, QWidget* parent = nullptr);
    // The header takes `trailing` as its child.
    static KitPieceView* sectionHeader(SectionHeader2Input input, QWidget* trailing = nullptr,
                                       QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    SectionHeader2State headerState(qreal width) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    enum class Kind { tile, tag, pill, header };
    KitPieceView(Kind kind, QWidget* parent);
    Kind m_kind;
    IconTileInput m_tile;
    TagChipInput m_tag;
    int m_number = 0;
    SectionHeader2Input m_header;
    QWidget* m_trailing = nullptr;
};

} // namespace orva::ui
