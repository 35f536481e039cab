// Messages of the service error codes ("errors." + wire code).
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// errorText() builds these keys from "errors." and the wire form of the code, so a suffix here
// must match that form exactly; a key with no row resolves to the key itself, which the user would
// then see. A row is used only when the service sent no message, and for a validation failure only
// when no field has one either. "errors.unknown" is also asked for by name, for a null pointer or
// a failure that is not an ApiException, so it has to stay. errorText() passes no arguments, so
// these texts hold no placeholders; the wait with a number of seconds is
// "auth.error.too_many_wait".
std::span<const StringEntry> errorsStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"errors.unauthenticated", "انتهت جلستك. سجّل الدخول من جديد.", "Ta session a expiré. Reconnecte-toi.", "Your session has ended. Please sign in again."},
        {"errors.forbidden", "ليست لديك صلاحية للقيام بهذا الإجراء.", "Tu n'as pas l'autorisation d'effectuer cette action.", "You are not allowed to do this."},
        {"errors.account_disabled", "تم تعطيل حسابك. تواصل مع الدعم.", "Ton compte a été désactivé. Contacte le support.", "Your account has been disabled. Contact support."},
        {"errors.device_mismatch", "هذا الحساب مرتبط بجهاز آخر. سجّل الدخول من جديد.", "Ce compte est lié à un autre appareil. Reconnecte-toi.", "This account is linked to another device. Please sign in again."},
        {"errors.not_found", "العنصر المطلوب غير موجود.", "L'élément demandé est introuvable.", "The requested item was not found."},
        {"errors.method_not_allowed", "طريقة الطلب غير مسموحة.", "Méthode de requête non autorisée.", "Request method not allowed."},
        {"errors.validation_failed", "البيانات المدخلة غير صالحة.", "Les données saisies ne sont pas valides.", "The data you entered is not valid."},
        {"errors.invalid_credentials", "البريد الإلكتروني أو كلمة المرور غير صحيحة.", "E-mail ou mot de passe incorrect.", "Incorrect email or password."},
        {"errors.google_token_invalid", "تعذّر التحقق من حساب Google. أعد المحاولة.", "Impossible de vérifier le compte Google. Réessaie.", "Could not verify the Google account. Try again."},
        {"errors.google_email_unverified", "بريد حساب Google غير مؤكَّد.", "L'e-mail du compte Google n'est pas vérifié.", "The Google account email is not verified."},
        {"errors.google_not_configured", "تسجيل الدخول بـ Google غير متاح حاليًا.", "La connexion avec Google est indisponible pour le moment.", "Google sign-in is not available right now."},
        {"errors.otp_invalid", "الرمز غير صحيح. أعد المحاولة.", "Code incorrect. Réessaie.", "Incorrect code. Try again."},
        {"errors.otp_expired", "انتهت صلاحية الرمز. اطلب رمزًا جديدًا.", "Le code a expiré. Demande un nouveau code.", "The code has expired. Request a new one."},
        {"errors.too_many_requests", "محاولات كثيرة. انتظر قليلًا ثم أعد المحاولة.", "Trop de tentatives. Patiente un peu puis réessaie.", "Too many attempts. Wait a moment and try again."},
        {"errors.server_error", "حدث خطأ في الخادم. حاول لاحقًا.", "Erreur du serveur. Réessaie plus tard.", "Server error. Try again later."},
        {"errors.maintenance", "التطبيق في صيانة مؤقتة. حاول لاحقًا.", "L'application est en maintenance. Réessaie plus tard.", "The app is under maintenance. Try again later."},
        {"errors.network", "لا يوجد اتصال بالإنترنت.", "Pas de connexion Internet.", "No internet connection."},
        {"errors.timeout", "انتهت مهلة الاتصال بالخادم.", "Le serveur met trop de temps à répondre.", "The server took too long to respond."},
        {"errors.unknown", "حدث خطأ غير متوقع.", "Une erreur inattendue s'est produite.", "An unexpected error occurred."},
        {"errors.google_config", "تسجيل الدخول بـ Google غير مهيّأ على هذا الجهاز.", "La connexion Google n'est pas configurée sur cet appareil.", "Google sign-in is not set up on this device."},
        {"errors.google_failed", "تعذّر تسجيل الدخول بـ Google. حاول مجددًا.", "La connexion avec Google a échoué. Réessaie.", "Google sign-in failed. Try again."},
        {"errors.not_downloadable", "لا يسمح الأستاذ بتحميل هذا الملف؛ يمكنك عرضه في التطبيق فقط.", "Le professeur ne permet pas de télécharger ce fichier ; tu peux seulement le consulter dans l'application.", "The teacher does not allow downloading this file; you can only view it in the app."},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
