#include "providers/auth_notifier.h"
#include "providers/downloads_notifier.h"

namespace orva::providers {

// Invalidates the saved-documents list so that it reloads the now empty folder.
void reloadSavedDocumentsAfterSessionEnd(state::Ref& ref) {
    ref.invalidate(downloadsProvider);
}

} // namespace orva::providers
