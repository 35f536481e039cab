#pragma once
// The frame of the settings pages: an app bar with a back button and the title, over one
// scrolling column.

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace orva::features::settings {

class SettingsAppBar : public QWidget {
public:
    explicit SettingsAppBar(QString title, QWidget* parent = nullptr);
    const QString& title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF backBox() const;
    QString m_title;
};

class SettingsPage : public QWidget {
public:
    explicit SettingsPage(const QString& title, QWidget* parent = nullptr);
    // The scrolling column; its items are the caller's.
    QVBoxLayout* column() const { return m_column; }
    QScrollArea* scrollArea() const { return m_scroll; }
    SettingsAppBar* appBar() const { return m_bar; }

private:
    SettingsAppBar* m_bar;
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
};

} // namespace orva::features::settings
