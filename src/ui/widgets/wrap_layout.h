#pragma once
// Items in rows from the start edge, moving to the next row when the width runs out (each at
// its size hint, never squeezed; one wider than the row gets the row's width and, when it has
// one, its height for that width); rows are as tall as their tallest item.

#include <QLayout>
#include <QList>

namespace orva::ui {

class WrapLayout : public QLayout {
public:
    // `spacing` between items of a row and, unless set apart, between rows.
    explicit WrapLayout(QWidget* parent = nullptr, int spacing = 4);
    ~WrapLayout() override;

    void setLineSpacing(int spacing) { m_lineSpacing = spacing; }
    // Items shorter than their row sit at its top, or on its middle.
    void setCentredRows(bool centred) { m_centredRows = centred; }
    // Each row starts at the start edge, or sits in the middle of the width.
    void setRowsCentredAcross(bool centred) { m_centredAcross = centred; }
    int lineSpacing() const { return m_lineSpacing < 0 ? spacing() : m_lineSpacing; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (moving them when `apply`) and returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_lineSpacing = -1; // -1: the item spacing
    bool m_centredRows = false;
    bool m_centredAcross = false;
};

} // namespace orva::ui
