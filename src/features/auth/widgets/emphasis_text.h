#pragma once
// A centred, wrapping text with one stretch set in a style of its own: the address inside the
// reset instructions.

#include "ui/kit/kit_text.h"
#include "ui/text/text_style.h"

#include <QWidget>

#include <memory>

class QTextLayout;

namespace orva::features::auth {

class AuthEmphasisText : public QWidget {
    Q_OBJECT
public:
    // Both styles are read from the theme of the moment; only weight and colour of the
    // emphasis count.
    AuthEmphasisText(ui::StyleOf base, ui::StyleOf emphasis, QWidget* parent = nullptr);
    // The stretch is `length` UTF-16 units from `start`.
    void setText(QString text, int start, int length);
    const QString& text() const { return m_text; }
    QString emphasised() const { return m_text.mid(m_start, m_length); }
    std::shared_ptr<QTextLayout> layoutAt(qreal width, qreal* height = nullptr) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_start = 0, m_length = 0;
    ui::StyleOf m_base, m_emphasis;
};

} // namespace orva::features::auth
