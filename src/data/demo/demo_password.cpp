/*
 * Creates and checks password digests, and lets the slow derivation start early on worker threads.
 * New digests are text of the form scheme, iterations, salt and key joined by "$"; an older form
 * is recognised by its shape and checked by its own rule. DemoDigests keeps started work in a job
 * list: start adds jobs, and digest or matches later takes the fitting result or computes it on
 * the spot. The list has no lock, so these calls and the release of the handle from start belong
 * on one thread.
 */
#include "data/demo/demo_password.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <system_error>
#include <thread>

namespace orva::data {

namespace {

const QString kScheme = QStringLiteral("pbkdf2_sha256");
constexpr int kSaltBytes = 16;
// Also the length required of a stored key, so changing it makes the existing PBKDF2 digests fail
// to match.
constexpr int kKeyBytes = 32;
// A stored count above this is damage, not a setting: checking it would stall the UI.
constexpr int kMaxIterations = 5'000'000;

QByteArray pbkdf2(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every pair of bytes; it stays 0 only when all are equal.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Salt and iteration count come from the stored text, not the settings, so digests made under
// another count still match. Malformed text counts as no match.
bool matchesPbkdf2(const QString& stored, const QString& password) {
    // Base64 has no "$", so the salt and key can't add parts to the split.
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    return sameBytes(pbkdf2(password, salt.decoded, iterations), key.decoded);
}

} // namespace

// Exactly 64 lowercase hex digits. A PBKDF2 digest contains "$" and so can't be mistaken for this
// form.
bool isLegacyDemoPasswordDigest(const QString& stored) {
    if (stored.size() != 64)
        return false;
    for (const QChar c : stored)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

QString sha256Hex(QByteArrayView bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString legacyDemoPasswordDigest(const QString& email, const QString& password,
                                 const QString& saltPrefix) {
    // The email is trimmed and lowercased, so its case and outer spaces don't matter, while the
    // password is taken exactly as given.
    const QString input = saltPrefix + email.trimmed().toLower() + u'|' + password;
    return sha256Hex(input.toUtf8());
}

QString demoPasswordDigest(const QString& password, const DemoPasswordSettings& settings) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills the salt as four 32-bit words. The salt size must stay a multiple of 4, or the last
    // bytes would be left uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / sizeof(quint32));
    // The same range that the check accepts, so a digest made here is never refused for its count.
    const int iterations = std::clamp(settings.iterations, 1, kMaxIterations);
    return kScheme + u'$' + QString::number(iterations) + u'$' +
           QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(pbkdf2(password, salt, iterations).toBase64());
}

// The email and settings matter only for the older form; the newer one carries all it needs
// besides the password.
bool demoPasswordMatches(const QString& stored, const QString& email, const QString& password,
                         const DemoPasswordSettings& settings) {
    if (isLegacyDemoPasswordDigest(stored))
        return sameBytes(
            stored.toLatin1(),
            legacyDemoPasswordDigest(email, password, settings.legacySaltPrefix).toLatin1());
    return matchesPbkdf2(stored, password);
}

namespace {

// The null separators keep the fields apart: without them "ab" with "c" and "a" with "bc" would
// give the same key.
QString checkKey(const DemoPasswordCheck& check) {
    return check.stored + QChar(0) + check.email + QChar(0) + check.password;
}

// The work on a thread of its own; an empty future when no thread could be made.
template <class F> std::shared_future<QString> runOnWorker(F work) {
    std::packaged_task<QString()> task(std::move(work));
    std::shared_future<QString> result = task.get_future().share();
    try {
        // The thread is never joined, so the work must own its data; the callers capture copies
        // for that reason. An exception in the work is kept in the future and rethrown by get.
        std::thread(std::move(task)).detach();
    } catch (const std::system_error&) {
        return {};
    }
    return result;
}

} // namespace

DemoDigests::DemoDigests(DemoPasswordSettings settings)
    : m_settings(std::move(settings))
    , m_jobs(std::make_shared<std::vector<Job>>()) {}

// Either argument may be absent. The caller must hold the returned handle until the result has
// been collected, because releasing its last copy drops the jobs.
std::shared_ptr<void> DemoDigests::start(std::optional<QString> fresh,
                                         std::optional<DemoPasswordCheck> check) {
    std::vector<quint64> ids;
    if (fresh) {
        auto result = runOnWorker([password = *fresh, settings = m_settings] {
            return demoPasswordDigest(password, settings);
        });
        // Without a thread no job is listed, and the later call does the work itself.
        if (result.valid()) {
            m_jobs->push_back({m_nextId, false, *fresh, std::move(result)});
            ids.push_back(m_nextId++);
        }
    }
    // The older form is one round: it is checked on the spot.
    if (check && !isLegacyDemoPasswordDigest(check->stored)) {
        auto result = runOnWorker([check = *check, settings = m_settings] {
            return demoPasswordMatches(check.stored, check.email, check.password, settings)
                       ? QStringLiteral("1")
                       : QString();
        });
        if (result.valid()) {
            m_jobs->push_back({m_nextId, true, checkKey(*check), std::move(result)});
            ids.push_back(m_nextId++);
        }
    }
    // Holds no password: only which jobs to drop, and the list only while it exists. A dropped
    // job's thread finishes on its own.
    std::weak_ptr<std::vector<Job>> jobs = m_jobs;
    // The pointer is null but still owns the deleter, which is all it is for; testing the handle
    // as a condition gives false. Ids already collected are simply not found.
    return std::shared_ptr<void>(nullptr, [jobs, ids](void*) {
        if (const auto list = jobs.lock())
            std::erase_if(*list, [&](const Job& job) {
                return std::find(ids.begin(), ids.end(), job.id) != ids.end();
            });
    });
}

std::optional<QString> DemoDigests::collect(bool check, const QString& key) {
    const auto found = std::find_if(m_jobs->begin(), m_jobs->end(), [&](const Job& job) {
        return job.check == check && job.key == key;
    });
    if (found == m_jobs->end())
        return std::nullopt;
    // The future is copied before the erase destroys its job. Each job serves one call, and get
    // waits if the worker is still busy.
    const std::shared_future<QString> result = found->result;
    m_jobs->erase(found);
    return result.get();
}

QString DemoDigests::digest(const QString& password) {
    if (auto started = collect(false, password))
        return *started;
    return demoPasswordDigest(password, m_settings);
}

bool DemoDigests::matches(const DemoPasswordCheck& check) {
    // The worker reports a match as "1" and a mismatch as empty text, so an empty result is a
    // finished check, unlike a missing one.
    if (auto started = collect(true, checkKey(check)))
        return !started->isEmpty();
    return demoPasswordMatches(check.stored, check.email, check.password, m_settings);
}

} // namespace orva::data
