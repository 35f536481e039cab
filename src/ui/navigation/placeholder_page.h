#pragma once
// Stands in for a screen that is not built yet: the kit's app bar with the back button over a
// "coming soon" notice. The route's name and values are kept for tests and logs, never shown.

#include <QWidget>

namespace orva::ui {

class AppBar;
class KitText;

class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    // `details`: "unit — id 12, title none, subtitle none".
    PlaceholderPage(QString routeName, QString details, QWidget* parent = nullptr);
    const QString& routeName() const { return m_routeName; }
    const QString& details() const { return m_details; }
    AppBar* appBar() const { return m_appBar; }
    KitText* notice() const { return m_notice; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_routeName;
    QString m_details;
    AppBar* m_appBar;
    KitText* m_notice;
};

} // namespace orva::ui
