#pragma once
// Hands an address to the program the system keeps for its scheme (browser, mail program).
// The application reaches it only through the external URL opener of the UI layer, which
// decides what may pass.

class QUrl;

namespace orva::platform {

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // True when the system took the address.
    virtual bool openExternal(const QUrl& uri) = 0;
};

// QDesktopServices: the desktop's handler for the scheme.
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool openExternal(const QUrl& uri) override;
};

} // namespace orva::platform
