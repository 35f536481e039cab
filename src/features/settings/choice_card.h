#pragma once
// The selectable card of the brand and font lists: a washed brand-ink ground and border when
// selected (the change fades), the row's content, and a selection mark at the end.

#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QVariantAnimation;

namespace orva::features::settings {

class ChoiceCard : public QWidget {
public:
    // `padding`: the inner spacing; `markAtTop`: the mark sits at the top, not centred.
    ChoiceCard(int padding, bool markAtTop, QWidget* parent = nullptr);
    ~ChoiceCard() override;

    // Where the row puts its content, start to end, before the mark.
    QBoxLayout* body() const { return m_body; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    // 0 unselected … 1 selected, while the change fades.
    qreal selectedness() const { return m_selectedness; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QBoxLayout* m_body;
    QWidget* m_mark;
    bool m_selected = false;
    qreal m_selectedness = 0;
    std::unique_ptr<QVariantAnimation> m_fade;
    std::function<void()> m_onTap;
};

} // namespace orva::features::settings
