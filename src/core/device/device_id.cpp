/*
 * Yields the installation's id. resolve() answers from m_id once that is set; until then callers
 * go through m_resolving, so one resolveOnce() serves all who wait together.
 */
#include "core/device/device_id.h"

#include "core/device/device_id_format.h"
#include "core/storage/secure_store.h"

namespace orva::core {

QCoro::Task<QString> DeviceIdService::resolve() {
    if (m_id)
        co_return QString(*m_id); // a copy: QCoro moves from lvalues
    const auto resolveFirst = [this] { return resolveOnce(); };
    co_return co_await m_resolving.run(resolveFirst);
}

QCoro::Task<QString> DeviceIdService::resolveOnce() {
    const std::optional<QString> stored = co_await m_store.readDeviceId();
    QString id;
    if (DeviceIdFormat::isValid(stored) && !stored->startsWith(QStringLiteral("web:"))) {
        id = *stored;
    } else {
        id = QStringLiteral("uuid:") + DeviceIdFormat::uuidV4();
        try {
            co_await m_store.writeDeviceId(id);
        } catch (const std::exception&) {
            // Kept for this run only.
        }
    }
    // Set only after the stored id was read: if that read throws, m_id stays empty and the next
    // resolve() starts again.
    m_id = id;
    co_return id;
}

} // namespace orva::core
