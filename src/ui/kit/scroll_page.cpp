#include "ui/kit/scroll_page.h"

#include "ui/kit/kit_scroll_bars.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orva::ui {

ScrollPageOptions ScrollPageOptions::titled(LiveText title) {
    ScrollPageOptions options;
    AppBarOptions bar;
    bar.title = std::move(title);
    options.appBar = std::move(bar);
    return options;
}

ScrollPage::ScrollPage(ScrollPageOptions options, QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_paintsPage(options.paintsPage) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (options.appBar) {
        m_appBar = new AppBar(std::move(*options.appBar), this);
        outer->addWidget(m_appBar);
    }
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Not a stop of its own for Tab: the page follows the control that takes focus.
    useKitScrollBars(m_scroll);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    if (options.maxWidth > 0) {
        // Full width up to the cap, then centred: a horizontal alignment would give the
        // column only its size hint's width.
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(options.margins.left(), 0, options.margins.right(), 0);
        row->setSpacing(0);
        m_body = new QWidget(content);
        m_body->setMaximumWidth(options.maxWidth);
        row->addStretch(0);
        row->addWidget(m_body, 1);
        row->addStretch(0);
        options.margins.setLeft(0);
        options.margins.setRight(0);
    } else {
        m_body = content;
    }
    m_body->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(options.margins);
    m_column->setSpacing(0);
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll, 1);
}

void ScrollPage::paintEvent(QPaintEvent*) {
    if (m_paintsPage)
        QPainter(this).fillRect(rect(), themeOf(this).colors.page);
}

} // namespace orva::ui
