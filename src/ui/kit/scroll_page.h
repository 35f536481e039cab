#pragma once
// The one scrolling page frame: an optional app bar over a scrolling column with the page
// margins, on the page colour, with the kit's scroll bars.

#include "ui/kit/app_bar.h"

#include <QMargins>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace orva::ui {

struct ScrollPageOptions {
    std::optional<AppBarOptions> appBar;
    QMargins margins{16, 8, 16, 24};
    // 0: the column takes the width; else it is centred and at most this wide.
    int maxWidth = 0;
    // false: the page leaves its ground to what lies under it.
    bool paintsPage = true;

    // A page under an app bar with this title and the back button.
    static ScrollPageOptions titled(LiveText title);
};

class ScrollPage : public QWidget {
    Q_OBJECT
public:
    explicit ScrollPage(ScrollPageOptions options = {}, QWidget* parent = nullptr);
    // Null without one.
    AppBar* appBar() const { return m_appBar; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The widget the column lies in; the caller's items go in column().
    QWidget* body() const { return m_body; }
    QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppBar* m_appBar = nullptr;
    QScrollArea* m_scroll;
    QWidget* m_body;
    QVBoxLayout* m_column;
    bool m_paintsPage;
};

} // namespace orva::ui
