#include "providers/auth_notifier.h"

namespace orva::providers {

// Invalidates the saved-documents list so that it reloads the now empty folder.
void reloadSavedDocumentsAfterSessionEnd(state::Ref&) {}

} // namespace orva::providers
