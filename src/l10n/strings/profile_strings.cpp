// Texts of the profile page, its sheets and the account deletion.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Supplies the profile texts from one static table: account details, security, sign-out everywhere
// and deletion. Keys are flat strings, not a tree: "profile.password" is a label itself and also
// the start of "profile.password.change", so the table can't be turned into nested objects
// unchanged. Some texts state behaviour that is enforced elsewhere and must be kept in step with
// it: the helper promises at least 8 characters with a letter and a digit, a password change signs
// out the other devices, while signing out everywhere includes this one. Only the avatar row has a
// slot, {name}, needed in all three languages.
std::span<const StringEntry> profileStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"profile.avatar_semantics", "الصورة الشخصية لـ {name}", "Photo de profil de {name}", "Profile picture of {name}"},
        {"profile.title", "الملف الشخصي", "Profil", "Profile"},
        {"profile.device_account", "حساب على هذا الجهاز (بدون بريد)", "Compte de cet appareil (sans e-mail)", "Account on this device (no e-mail)"},
        {"profile.section.account", "الحساب", "Compte", "Account"},
        {"profile.name", "الاسم", "Nom", "Name"},
        {"profile.phone", "رقم الهاتف", "Téléphone", "Phone"},
        {"profile.birth_date", "تاريخ الميلاد", "Date de naissance", "Date of birth"},
        {"profile.email", "البريد الإلكتروني", "E-mail", "Email"},
        {"profile.email.verified", "مؤكَّد", "Vérifié", "Verified"},
        {"profile.email.unverified", "غير مؤكَّد", "Non vérifié", "Not verified"},
        {"profile.google", "حساب Google", "Compte Google", "Google account"},
        {"profile.google.linked", "مرتبط", "Associé", "Linked"},
        {"profile.google.unlinked", "غير مرتبط", "Non associé", "Not linked"},
        {"profile.year", "السنة الدراسية", "Année scolaire", "School year"},
        {"profile.section.security", "الأمان", "Sécurité", "Security"},
        {"profile.password", "كلمة المرور", "Mot de passe", "Password"},
        {"profile.password.change", "تغيير كلمة المرور", "Changer le mot de passe", "Change password"},
        {"profile.password.set", "تعيين كلمة مرور", "Définir un mot de passe", "Set a password"},
        {"profile.logout_all", "تسجيل الخروج من جميع الأجهزة", "Se déconnecter de tous les appareils", "Sign out of all devices"},
        {"profile.logout_all.hint", "يُنهي جلساتك على كل الأجهزة، بما فيها هذا الجهاز", "Met fin à tes sessions sur tous les appareils, y compris celui-ci", "Ends your sessions on every device, this one included"},
        {"profile.section.manage", "إدارة الحساب", "Gestion du compte", "Account management"},
        {"profile.delete", "حذف الحساب", "Supprimer le compte", "Delete account"},
        {"profile.delete.hint", "حذف حسابك وكل بياناتك نهائيًا", "Supprimer définitivement ton compte et toutes tes données", "Permanently delete your account and all your data"},
        {"profile.name.saved", "تم تحديث اسمك.", "Ton nom a été mis à jour.", "Your name has been updated."},
        {"profile.password.saved", "تم حفظ كلمة المرور الجديدة.", "Ton nouveau mot de passe est enregistré.", "Your new password has been saved."},
        {"profile.success", "تم", "C'est fait", "Done"},
        {"profile.logout_all.title", "تسجيل الخروج من جميع الأجهزة؟", "Se déconnecter de tous les appareils ?", "Sign out of all devices?"},
        {"profile.logout_all.message", "ستحتاج إلى تسجيل الدخول مرة أخرى على كل أجهزتك.", "Tu devras te reconnecter sur tous tes appareils.", "You will need to sign in again on all your devices."},
        {"profile.logout_all.confirm", "تسجيل الخروج", "Se déconnecter", "Sign out"},
        {"profile.delete.done", "تم حذف حسابك.", "Ton compte a été supprimé.", "Your account has been deleted."},
        {"profile.name.edit", "تعديل الاسم", "Modifier le nom", "Edit name"},
        {"profile.name.hint", "اسمك كما سيظهر في التطبيق", "Ton nom tel qu'il apparaîtra dans l'application", "Your name as it will appear in the app"},
        {"profile.password.change_hint", "سيتم تسجيل الخروج من أجهزتك الأخرى بعد التغيير.", "Tes autres appareils seront déconnectés après le changement.", "Your other devices will be signed out after the change."},
        {"profile.password.set_hint", "حسابك مرتبط بـ Google فقط. عيّن كلمة مرور لتتمكن من الدخول بالبريد الإلكتروني أيضًا.", "Ton compte est lié à Google uniquement. Définis un mot de passe pour te connecter aussi par e-mail.", "Your account only uses Google. Set a password to sign in with your email too."},
        {"profile.password.current", "كلمة المرور الحالية", "Mot de passe actuel", "Current password"},
        {"profile.password.new", "كلمة المرور الجديدة", "Nouveau mot de passe", "New password"},
        {"profile.password.helper", "8 أحرف على الأقل، منها حرف ورقم", "Au moins 8 caractères, dont une lettre et un chiffre", "At least 8 characters, including a letter and a digit"},
        {"profile.password.confirm", "تأكيد كلمة المرور", "Confirmer le mot de passe", "Confirm password"},
        {"profile.password.show", "إظهار كلمة المرور", "Afficher le mot de passe", "Show password"},
        {"profile.password.hide", "إخفاء كلمة المرور", "Masquer le mot de passe", "Hide password"},
        {"profile.delete.title", "حذف الحساب نهائيًا؟", "Supprimer définitivement le compte ?", "Delete your account permanently?"},
        {"profile.delete.message", "سيتم حذف حسابك وتقدّمك ونتائجك نهائيًا ولا يمكن التراجع عن ذلك.", "Ton compte, ta progression et tes résultats seront supprimés définitivement. Cette action est irréversible.", "Your account, progress and results will be deleted permanently. This cannot be undone."},
        {"profile.delete.password", "كلمة المرور للتأكيد", "Mot de passe pour confirmer", "Password to confirm"},
        {"profile.delete.checkbox", "أفهم أن هذا الإجراء نهائي", "Je comprends que cette action est définitive", "I understand this action is permanent"},
        {"profile.delete.confirm", "حذف نهائي", "Supprimer définitivement", "Delete permanently"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
