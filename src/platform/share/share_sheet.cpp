#include "platform/share/share_sheet.h"

namespace orva::platform {

namespace {

// Linux desktops have no common share service (the portals offer none) and this build has no
// Windows share contract: every share is refused with a clear reason.
class UnavailableShareSheet final : public ShareSheet {
public:
    QCoro::Task<void> share(QString, QString) override {
        throw ShareUnavailable();
        co_return;
    }
};

} // namespace

std::shared_ptr<ShareSheet> makeSystemShareSheet() {
    return std::make_shared<UnavailableShareSheet>();
}

} // namespace orva::platform
