#pragma once
// The accounts remembered on this computer, to pick one instead of typing the address, or to
// forget one. Takes no space without accounts.

#include "core/device/device_accounts.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orva::features::auth {

// The first user-perceived character of the display name, upper-cased.
QString deviceAccountLetter(const core::DeviceAccount& account);

class DeviceAccountsSection : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(const core::DeviceAccount&)>;
    DeviceAccountsSection(Action onPick, Action onRemove, QWidget* parent = nullptr);
    void setAccounts(const QList<core::DeviceAccount>& accounts);
    void setSectionEnabled(bool enabled);
    // The tappable area of the row of `email`, or null.
    QWidget* rowOf(const QString& email) const;
    QWidget* removeButtonOf(const QString& email) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    Action m_onPick, m_onRemove;
    QList<core::DeviceAccount> m_accounts;
    bool m_enabled = true;
    QVBoxLayout* m_rows;
    QWidget* m_box;
};

} // namespace orva::features::auth
