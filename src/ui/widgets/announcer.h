#pragma once
// Screen-reader announcements. Qt 6.4 has no announcement API: the text goes on a hidden
// live-region child of the window, which then sends NameChanged and Alert events.

#include <QString>
#include <QWidget>

namespace orva::ui {

class LiveRegion : public QWidget {
    Q_OBJECT
public:
    explicit LiveRegion(QWidget* parent);
    const QString& text() const { return m_text; }
    Qt::LayoutDirection direction() const { return m_direction; }
    void say(const QString& text, Qt::LayoutDirection direction);

private:
    QString m_text;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
};

void announce(QWidget* anyWidgetOfWindow, const QString& text, Qt::LayoutDirection direction);

} // namespace orva::ui
