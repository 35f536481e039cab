#pragma once
// Password digests of the demo accounts. New passwords get a salted, slow digest; digests of
// the older fixed-prefix SHA-256 form, written by earlier versions, are still recognised.

#include <QByteArrayView>
#include <QString>

#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace orva::data {

struct DemoPasswordSettings {
    // The prefix that every digest of the older form starts its input with; changing it makes
    // those digests unusable.
    QString legacySaltPrefix = QStringLiteral("kilo-vantrebe-mock|");
    // PBKDF2 rounds given to new digests; a digest keeps the count it was made with.
    int iterations = 60000;
};

// SHA-256 of the bytes as 64 lower-case hexadecimal digits.
QString sha256Hex(QByteArrayView bytes);

// The older digest: SHA-256 of prefix + e-mail (trimmed, lower case) + "|" + password (as given).
QString legacyDemoPasswordDigest(const QString& email, const QString& password,
                                 const QString& saltPrefix);

// Whether `stored` has the older unsalted form (64 lower-case hexadecimal digits).
bool isLegacyDemoPasswordDigest(const QString& stored);

// A new digest with a fresh random salt:
// "pbkdf2_sha256$<iterations>$<salt, base64>$<key, base64>".
QString demoPasswordDigest(const QString& password, const DemoPasswordSettings& settings = {});

// Whether `password` is the one `stored` was made from, in either form; `email` is the
// account's address (the older form mixes it in). A damaged digest never matches.
bool demoPasswordMatches(const QString& stored, const QString& email, const QString& password,
                         const DemoPasswordSettings& settings = {});

// A check of a password against a stored digest, as demoPasswordMatches takes it.
struct DemoPasswordCheck {
    QString stored;
    QString email;
    QString password;
};

// Digest work done on a worker thread ahead of need. The new form costs tens of thousands of
// rounds, far too long for the caller's (the UI's) thread: a call starts the work its body will
// ask for before it waits out its latency, and the accounts collect the results, waiting only
// for what is not finished yet. Work nobody started is done on the spot.
class DemoDigests {
public:
    explicit DemoDigests(DemoPasswordSettings settings = {});

    // Starts a new digest of `fresh` and the check, each when given. The work a call did not
    // collect is dropped when the last copy of the returned handle goes.
    std::shared_ptr<void> start(std::optional<QString> fresh,
                                std::optional<DemoPasswordCheck> check = std::nullopt);

    // As demoPasswordDigest and demoPasswordMatches with these settings, collecting the work
    // started for the same input.
    QString digest(const QString& password);
    bool matches(const DemoPasswordCheck& check);

    // Started work not collected yet.
    int pending() const { return static_cast<int>(m_jobs->size()); }

private:
    struct Job {
        quint64 id;
        bool check;
        QString key;
        std::shared_future<QString> result;
    };
    std::optional<QString> collect(bool check, const QString& key);

    DemoPasswordSettings m_settings;
    std::shared_ptr<std::vector<Job>> m_jobs;
    quint64 m_nextId = 1;
};

} // namespace orva::data
