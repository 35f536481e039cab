#pragma once
// The frame of the password-reset pages: a plain top bar with the title and a back button
// over a scrolling column, centred and at most 480 wide.

#include <QWidget>

class QScrollArea;

namespace orva::features::auth {

class AuthBarPage : public QWidget {
    Q_OBJECT
public:
    AuthBarPage(const QString& title, QWidget* body, QWidget* parent = nullptr);
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* header() const { return m_header; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_header;
    QScrollArea* m_scroll;
};

} // namespace orva::features::auth
