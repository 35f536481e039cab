/*
 * Forwards calls from the page's script, name and arguments unchanged, to the function given at
 * construction.
 */
#pragma once
// The object the page's shim calls through the web channel.

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace orva::platform {

class WebBridge : public QObject {
    Q_OBJECT
public:
    explicit WebBridge(std::function<void(const QString&, const QVariantList&)> dispatch,
                       QObject* parent = nullptr)
        : QObject(parent)
        , m_dispatch(std::move(dispatch)) {}

    // Q_INVOKABLE registers the method with the meta-object, which the web channel needs to call
    // it by name.
    Q_INVOKABLE void call(const QString& name, const QVariantList& arguments) {
        m_dispatch(name, arguments);
    }

private:
    std::function<void(const QString&, const QVariantList&)> m_dispatch;
};

} // namespace orva::platform
