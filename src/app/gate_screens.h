#pragma once
// The full-screen notices of the gates: the shared message layout, the maintenance screen and
// the forced-update screen with its versions panel.

#include "core/async/lifetime.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"

#include <QUrl>
#include <QWidget>

#include <optional>

namespace orva::ui {
class KitButton;
class KitText;
class PrimaryButton;
struct ScreenContext;
} // namespace orva::ui

namespace orva::app {

struct GateMessage {
    ui::MaterialIcon icon;
    ui::AppHue hue;
    ui::LiveText title;
    ui::LiveText message;
    QWidget* panel = nullptr; // shown under the message; taken
    QList<QWidget*> actions;  // taken, in order
};

// Icon disc, title, message, optional panel and actions in a centred column of at most 440 px.
class GateMessageView : public QWidget {
    Q_OBJECT
public:
    explicit GateMessageView(GateMessage message, QWidget* parent = nullptr);
    ui::KitText* title() const { return m_title; }
    ui::KitText* message() const { return m_message; }

private:
    ui::KitText* m_title;
    ui::KitText* m_message;
};

class MaintenanceScreen : public QWidget {
    Q_OBJECT
public:
    MaintenanceScreen(ui::ScreenContext& context, std::optional<QString> message,
                      QWidget* parent = nullptr);
    QString shownMessage() const;
    ui::PrimaryButton* retryButton() const { return m_retry; }

private:
    ui::ScreenContext& m_context;
    GateMessageView* m_view;
    ui::PrimaryButton* m_retry;
    core::Lifetime m_lifetime;
};

struct UpdateRequiredInput {
    QString currentVersion;
    QString requiredVersion;
    std::optional<QString> storeUrl;
    std::optional<QString> supportEmail;
};

// The store address trimmed and parsed; none when blank or not a URI.
std::optional<QUrl> storeUriOf(const std::optional<QString>& storeUrl);
// The support address trimmed; none without an at sign.
std::optional<QString> supportEmailOf(const std::optional<QString>& email);

class UpdateRequiredScreen : public QWidget {
    Q_OBJECT
public:
    UpdateRequiredScreen(ui::ScreenContext& context, UpdateRequiredInput input,
                         QWidget* parent = nullptr);
    const UpdateRequiredInput& input() const { return m_input; }
    // Null when not shown.
    ui::PrimaryButton* storeButton() const { return m_store; }
    ui::KitButton* contactButton() const { return m_contact; }
    ui::KitButton* doneButton() const { return m_done; }
    QWidget* noStoreNote() const { return m_noStore; }
    QWidget* versionsPanel() const { return m_versions; }

private:
    void open(const QUrl& uri, const QString& failureText);

    ui::ScreenContext& m_context;
    UpdateRequiredInput m_input;
    ui::PrimaryButton* m_store = nullptr;
    ui::KitButton* m_contact = nullptr;
    ui::KitButton* m_done = nullptr;
    QWidget* m_noStore = nullptr;
    QWidget* m_versions = nullptr;
    core::Lifetime m_lifetime;
};

} // namespace orva::app
