#pragma once
// The top bar of reading pages, plain or prominent on the brand band: back, title (or heading
// and subtitle), a centre view and actions; and the swap of one header for the next.

#include "ui/theme/decoration.h"

#include <QList>
#include <QMargins>
#include <QRectF>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace orva::ui {

struct AppTheme;

struct HeaderGeometryInput {
    bool prominent = false;
    bool canGoBack = false;
    qreal titleHeight = 0; // the title block at the width it gets
    std::optional<QSizeF> center{};
    QSizeF actions{};  // empty: none
    QMargins insets{}; // system insets; the bottom one is ignored
};

struct HeaderGeometry {
    QSizeF size{};
    std::optional<QRectF> back{}; // a 48 button
    QRectF title{};
    std::optional<QRectF> center{};
    std::optional<QRectF> actions{};
    qreal titleWidth = 0;
};

// The title's width first (it sets the title's height), then the whole bar.
qreal headerTitleWidth(qreal width, const HeaderGeometryInput& input);
HeaderGeometry layoutHeader(qreal width, const HeaderGeometryInput& input,
                            Qt::LayoutDirection direction);
BoxDecoration headerBackground(bool prominent, const AppTheme& theme,
                               Qt::LayoutDirection direction);

struct BreadcrumbHeaderInput {
    bool prominent = false;
    QString title{};   // plain form
    QString heading{}; // prominent form
    std::optional<QString> subtitle{};
    QList<QWidget*> actions{};
    QWidget* center = nullptr;
    bool mathTitle = false;
};

// The header shows its back while the page it sits on can go back (`nearestPageBack`); the
// press asks the page to close, which it may refuse. The page is known only once the header is
// placed, so it asks again whenever it is shown.
class BreadcrumbHeader : public QWidget {
public:
    explicit BreadcrumbHeader(BreadcrumbHeaderInput input, QWidget* parent = nullptr);
    void setSystemInsets(QMargins insets);
    HeaderGeometry geometryFor(qreal width) const;
    // The back button while the page can go back, else null.
    QWidget* backButton() const { return m_back->isVisibleTo(this) ? m_back : nullptr; }
    QWidget* titleView() const { return m_title; }
    // The page frame's upper limit for the bar.
    static constexpr int preferredHeight = 240;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshBack();
    HeaderGeometryInput geometryInput() const;
    BreadcrumbHeaderInput m_input;
    QMargins m_insets{};
    QWidget* m_back = nullptr;
    QWidget* m_title = nullptr;
    QWidget* m_actions = nullptr;
};

// Puts `next` where `current` stands in `column` (at its top when there is none yet): keyboard
// focus inside the old header moves to the new one, which shows with its page; the old one
// hides at once and goes after the event. `current` becomes `next`.
void replaceHeaderIn(QBoxLayout& column, QWidget* current, QWidget* next);
template <class Header> void swapHeader(QBoxLayout& column, Header*& current, Header* next) {
    replaceHeaderIn(column, current, next);
    current = next;
}

} // namespace orva::ui
