#pragma once
// The small account views of the More tab and the profile page: the school-year line, the
// round avatar, the pill chip and the tappable profile card.

#include "core/async/lifetime.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace orva::models {
struct AppUser;
}
namespace orva::ui {

class AppNetworkImage;
struct AppTheme;
class KitText;
struct ScreenContext;

// A colour taken from the theme of the moment.
using ColorOf = std::function<QColor(const AppTheme&)>;

// "year • stream", the year alone, or none without a year name.
std::optional<QString> yearLine(const models::AppUser& user);
// The first user-perceived character of the trimmed name; empty for a blank name.
QString avatarInitial(const QString& name);

// One icon in a square of `size`, the trailing view of a row.
QWidget* accountIcon(const MaterialIcon& icon, qreal size, ColorOf color,
                     QWidget* parent = nullptr);

class UserAvatar : public QWidget {
    Q_OBJECT
public:
    UserAvatar(ScreenContext& context, const models::AppUser& user, qreal size,
               QWidget* parent = nullptr);
    // What the initials disc shows: the initial, or empty for the person icon.
    const QString& initial() const { return m_initial; }
    // The picture view when the user has an address; null otherwise.
    AppNetworkImage* picture() const { return m_picture; }
    // True while the initials disc is what the pupil sees.
    bool showsInitials() const;

private:
    QString m_initial;
    qreal m_size;
    AppNetworkImage* m_picture = nullptr;
    QWidget* m_disc = nullptr;
};

class InfoChip : public QWidget {
    Q_OBJECT
public:
    InfoChip(LiveText text, ColorOf background, ColorOf foreground,
             std::optional<MaterialIcon> icon = std::nullopt, QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorOf m_background;
    KitText* m_text;
};

class ProfileCard : public QWidget {
    Q_OBJECT
public:
    // Shows the demo chip while the demo controls are on.
    ProfileCard(ScreenContext& context, const models::AppUser& user, std::function<void()> onTap,
                QWidget* parent = nullptr);
    const QString& semantics() const { return m_semantics; }

private:
    void describe();

    QString m_name;
    std::optional<QString> m_year; // none: the "no year" text
    bool m_demo = false;
    QString m_semantics;
    QWidget* m_card;
    InfoChip* m_yearChip;
    InfoChip* m_demoChip;
    core::Lifetime m_lifetime;
};

} // namespace orva::ui
