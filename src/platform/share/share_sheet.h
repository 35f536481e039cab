#pragma once
// The system's share sheet: hands a text and a subject to whatever the desktop offers for
// sharing. Where the desktop has none the call fails with ShareUnavailable, so the caller can
// say so instead of pretending it shared.

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <stdexcept>

namespace orva::platform {

class ShareUnavailable : public std::runtime_error {
public:
    ShareUnavailable()
        : std::runtime_error("no share sheet on this system") {}
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Completes when the sheet is closed; whether the pupil shared is not reported.
    virtual QCoro::Task<void> share(QString text, QString subject) = 0;
};

// The share sheet of this system, or one that throws ShareUnavailable where there is none.
std::shared_ptr<ShareSheet> makeSystemShareSheet();

} // namespace orva::platform
