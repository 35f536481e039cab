// Texts of notifications.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Hands out a read-only view of a fixed table that pairs each notification key with its Arabic,
// French and English text. The table is static, so the view stays valid after the call returns and
// needs no freeing. No row has a placeholder, so the texts can be shown as they stand.
std::span<const StringEntry> notificationsStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"notifications.title", "الإشعارات", "Notifications", "Notifications"},
        {"notifications.read_all", "تعليم الكل كمقروء", "Tout marquer comme lu", "Mark all as read"},
        {"notifications.empty", "لا إشعارات بعد", "Aucune notification pour l'instant", "No notifications yet"},
        {"notifications.more_error", "تعذّر تحميل المزيد", "Impossible d'en charger plus", "Could not load more"},
        {"notifications.more_retry", "إعادة المحاولة", "Réessayer", "Retry"},
        {"notifications.unread", "غير مقروء", "Non lue", "Unread"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
