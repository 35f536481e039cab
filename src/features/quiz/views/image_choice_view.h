#pragma once
// The options of an image-choice question as a grid of picture cards, each with its letter, a
// caption, the state marks and a zoom control; one or several may be chosen.

#include "features/quiz/question_payloads.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/option_tile.h"

#include "core/async/lifetime.h"

namespace orva::ui {
class AppNetworkImage;
}

namespace orva::features::quiz {

class ZoomButton;

class ImageCard : public QuizTileBase {
    Q_OBJECT
public:
    ImageCard(ui::ScreenContext& context, int index, std::optional<QString> imageUrl,
              std::optional<QString> caption, qreal aspect, bool multiple, QWidget* parent);

    void setFeedback(std::optional<QString> feedback);
    bool hasImage() const { return m_imageUrl.has_value(); }
    ZoomButton* zoomButton() const { return m_zoom; }
    QuizText* feedbackView() const { return m_feedbackShown ? m_feedback : nullptr; }
    ui::AppNetworkImage* image() const { return m_image; }
    // Opens the zoom page with the card's label; nothing without a picture.
    void zoom();
    QString letter() const;

    QString tileLabel() const override;
    int tileRole() const override;
    QList<TileAction> tileActions() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The frame's border: 2.5 in the state colour once marked, else 1 in the divider colour.
    qreal borderWidth() const;

protected:
    QRectF tileBox() const override;
    void stateChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int cardHeight(int width) const;
    bool hasIconRow() const;
    void relayout();
    void paintOverlay(QPainter& painter) const;

    int m_index;
    std::optional<QString> m_imageUrl;
    std::optional<QString> m_caption;
    qreal m_aspect;
    bool m_multiple;
    ui::AppNetworkImage* m_image;
    QuizText* m_captionView = nullptr;
    ZoomButton* m_zoom = nullptr;
    QWidget* m_overlay;
    QuizText* m_feedback;
    bool m_feedbackShown = false;
    ulong m_pressedAt = 0;
    bool m_held = false;
    core::Lifetime m_lifetime; // last: ends first
};

class ImageChoiceView : public QuestionView {
    Q_OBJECT
public:
    explicit ImageChoiceView(ui::ScreenContext& context, QWidget* parent = nullptr);

    const QList<ImageCard*>& cards() const { return m_cards; }
    int columns() const;
    QStringList chosenKeys() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void showArgs() override;
    void arrangeChildren() override { arrange(width(), true); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void tapped(const QString& key);
    int arrange(int width, bool apply) const;

    QStringList m_keys;
    QList<ImageCard*> m_cards;
};

} // namespace orva::features::quiz
