#pragma once
// The card kit: one merged screen-reader label per card, the tappable card frame, and the
// document, quiz and school-year cards, the lesson thumbnail and the experiment hero tag.

#include "models/lab_category.h"
#include "ui/cards/soft_kit.h"

#include <QUrl>

class QVariantAnimation;

namespace orva::ui {

struct AppTokens;
struct ScreenContext;

// How an experiment's card shows its category: a named hue and an app glyph.
struct LabCategoryLook {
    const char16_t* hue;
    const char* glyph;
};
LabCategoryLook labCategoryLook(models::LabCategory category);

// Present texts, trimmed, blanks dropped, joined with "، ".
QString cardSemantics(const QList<std::optional<QString>>& parts);
// "exp-" and the slug: the tag an experiment's picture flies under.
QString experimentHeroTag(const QString& slug);

struct CardSurfaceInput {
    QString semanticLabel{};
    std::function<void()> onTap{}, onLongPress{};
    QMargins inset{16, 16, 16, 16};
    qreal minHeight = 0;
};

// A card frame of radius 16 that reads as one button with the given label.
SoftCard* makeCardSurface(const CardSurfaceInput& input, QWidget* child, QWidget* parent = nullptr);

// --- Document row -------------------------------------------------------------------------

struct DocumentRowInput {
    QString title{};
    std::optional<QString> subtitle{};
    AppHue hue{};
    std::optional<MaterialIcon> icon{};
    std::optional<QString> glyph{};
    std::optional<AppHue> badgeHue{};
    std::function<void()> onTap{}, onLongPress{};
};

GlyphTileInput documentRowTile(const DocumentRowInput& input, const AppTheme& theme);
SoftCard* makeDocumentRowCard(const DocumentRowInput& input, QWidget* parent = nullptr);

// --- Quiz card ----------------------------------------------------------------------------

struct QuizCardInput {
    QString title{}, subtitle{};
    bool examMode = false;
    std::optional<double> bestPercent{};
    bool bestPassed = false;
    std::function<void()> onTap{};
};

struct QuizCardTexts {
    QString mode{};
    std::optional<QString> best{}; // with the rounded percent
    QColor status{};
    double barFraction = 0; // best / 100, unrounded
    QString semantics{};
};

QuizCardTexts quizCardTexts(const QuizCardInput& input, const AppTokens& tokens);
SoftCard* makeQuizCard(const QuizCardInput& input, QWidget* parent = nullptr);

// --- Year card ----------------------------------------------------------------------------

struct YearCardInput {
    QString slug{}, title{};
    std::optional<QString> subtitle{};
    std::optional<QString> iconName{};
    bool mine = false, selected = false;
    std::function<void()> onTap{};
};

struct YearCardState {
    QRectF body{}; // the card, inside the focus ring when there is one
    qreal radius = 24;
    QColor fill{}, border{}, accent{};
    qreal borderWidth = 1;
    std::optional<QRectF> pill{}; // when mine
    QColor pillFill{};
    TextBox pillText{};
    QPointF pillTextAt{};
    std::optional<QRectF> check{}; // when selected; over the art
    QRectF texts{};                // the title column, under the pill when there is one
    QRectF art{};
    QString semantics{};
    bool button = false;
    std::optional<QRectF> ring{}; // under keyboard focus
    qreal ringRadius = 24;
    BorderSide ringSide{};
};

YearCardState layoutYearCard(const QSizeF& size, const YearCardInput& input, bool focusRing,
                             Qt::LayoutDirection direction, const AppTheme& theme);

// A card with a tap action is reached with Tab and answers Enter and Space as a tap.
class YearCard : public QWidget {
public:
    YearCard(ScreenContext& context, YearCardInput input, QWidget* parent = nullptr);
    void setSelected(bool selected);
    YearCardState state() const;
    // At least 96 high; taller when the pill pushes the texts down.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();

    YearCardInput m_input;
    QWidget* m_texts;
    QWidget* m_art;
    QWidget* m_check; // a layer of its own, so that the art does not cover it
    qreal m_t = 1;    // blend towards the current selection
    bool m_from = false;
    QVariantAnimation* m_tween;
};

// --- Lesson thumbnail ---------------------------------------------------------------------

struct LessonThumb {
    // The host of the video service's still pictures: a setting.
    static QString pictureHost();
    static void setPictureHost(const QString& host);
    static std::optional<QString> posterUrl(const std::optional<QString>& poster,
                                            const std::optional<QString>& videoId);
    // The progress strip along the bottom: track and fill; none for 0 or not-a-number.
    struct Strip {
        QRectF track{}, fill{};
    };
    static std::optional<Strip> strip(const QSizeF& size, double progress,
                                      Qt::LayoutDirection direction);
    static QWidget* make(ScreenContext& context, const std::optional<QString>& poster,
                         double progress, QWidget* parent = nullptr);
};

} // namespace orva::ui
