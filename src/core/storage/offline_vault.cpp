/*
 * Does the whole write within the call, on the calling thread, without suspending.
 */
#include "core/storage/offline_vault.h"

#include "core/storage/atomic_file.h"

namespace orva::core {

QCoro::Task<> OfflineVault::writeFile(QString file, QByteArray bytes) {
    writeFileAtomically(file, bytes);
    co_return;
}

} // namespace orva::core
