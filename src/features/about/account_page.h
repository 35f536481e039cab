#pragma once
// The frame of the list pages of the More tab: an app bar with the centred title (and a back
// arrow when the page can go back) over a scrolling column of rows.

#include "ui/theme/app_icons.h"

#include <QWidget>

#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace orva::ui {
struct AppTheme;
class KitText;
class MenuTile;
struct MenuTileInput;
} // namespace orva::ui

namespace orva::features::about {

// A row icon in the rounded or outlined cut.
ui::MaterialIcon rowIcon(const char* name, bool outlined = false);

class AccountPage : public QWidget {
    Q_OBJECT
public:
    explicit AccountPage(const QString& title, QWidget* parent = nullptr);
    ui::KitText* titleText() const { return m_title; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The column the rows go in; a stretch stays below them.
    QWidget* body() const { return m_body; }
    QVBoxLayout* column() const { return m_column; }

    // Empties the column (a rebuild after a change of the watched values).
    void clearRows();
    void addRow(QWidget* row, Qt::Alignment alignment = {});
    void addGap(int height);
    // A menu row named `key` for tests; `onTap` null: not tappable.
    ui::MenuTile* addTile(const char* key, ui::MenuTileInput input,
                          std::function<void()> onTap = {});
    void addSection(const QString& title);
    const ui::AppTheme& theme() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ui::KitText* m_title;
    QWidget* m_back;
    QWidget* m_balance;
    QScrollArea* m_scroll;
    QWidget* m_body;
    QVBoxLayout* m_column;
};

} // namespace orva::features::about
