#pragma once
// Stands in for a screen that is not built yet: the route's name and the values it was opened
// with, so that navigation can be followed before the screens exist.

#include <QWidget>

class QLabel;

namespace orva::ui {

class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    // `details`: "unit — id 12, title none, subtitle none".
    PlaceholderPage(QString routeName, QString details, QWidget* parent = nullptr);
    const QString& routeName() const { return m_routeName; }
    const QString& details() const { return m_details; }

private:
    QString m_routeName;
    QString m_details;
};

} // namespace orva::ui
