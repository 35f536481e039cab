#pragma once
// What the settings screen may do to the demo backend's local data. The demo backend provides
// the implementation; the service backend has none.

#include <qcoro/qcorotask.h>

namespace orva::data {

class DemoControls {
public:
    virtual ~DemoControls() = default;
    // Removes the stored progress and activity of every local demo account (the accounts and
    // the seed content stay), once the seed has loaded.
    virtual QCoro::Task<> resetDemoData() = 0;
};

} // namespace orva::data
