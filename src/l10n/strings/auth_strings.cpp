// Texts of auth.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

std::span<const StringEntry> authStrings() {
    // clang-format off
    static constexpr StringEntry rows[] = {
        // key, Arabic, French, English
        {"auth.login.header_semantics", "الأستاذة هلفان — تعلم . طبق . تفوق", "الأستاذة هلفان — Apprends . Pratique . Excelle", "الأستاذة هلفان — Learn . Practise . Excel"},
        {"auth.password.show", "إظهار كلمة المرور", "Afficher le mot de passe", "Show password"},
        {"auth.password.hide", "إخفاء كلمة المرور", "Masquer le mot de passe", "Hide password"},
        {"auth.register.terms", "أوافق على شروط الاستخدام وسياسة الخصوصية", "J'accepte les conditions d'utilisation et la politique de confidentialité", "I accept the terms of use and the privacy policy"},
        {"auth.register.terms_link", "شروط الاستخدام", "Conditions d'utilisation", "Terms of use"},
        {"auth.register.privacy_link", "سياسة الخصوصية", "Politique de confidentialité", "Privacy policy"},
        {"auth.or", "أو", "ou", "or"},
        {"auth.error.too_many_wait", "محاولات كثيرة. انتظر {n} ثانية ثم أعد المحاولة.", "Trop de tentatives. Patiente {n} secondes puis réessaie.", "Too many attempts. Wait {n} seconds, then try again."},
        {"auth.reset.resend_prompt", "لم يصلك الرمز؟", "Tu n'as pas reçu le code ?", "Didn't get the code?"},
        {"auth.reset.resend_in", "إعادة الإرسال بعد {n} ث", "Renvoyer dans {n} s", "Resend in {n} s"},
        {"auth.reset.resend", "إعادة الإرسال", "Renvoyer", "Resend"},
        {"auth.google.continue", "المتابعة باستخدام Google", "Continuer avec Google", "Continue with Google"},
        {"auth.google.linked", "تم ربط حساب Google بحسابك.", "Ton compte Google a été associé à ton compte.", "Your Google account is now linked to your account."},
        {"auth.accounts.title", "حسابات هذا الجهاز", "Comptes de cet appareil", "Accounts on this device"},
        {"auth.accounts.semantics_google", "{name}، {email}، حساب Google. انقر لتسجيل الدخول بـ Google", "{name}, {email}, compte Google. Touche pour te connecter avec Google", "{name}, {email}, Google account. Tap to sign in with Google"},
        {"auth.accounts.semantics", "{name}، {email}. انقر لتعبئة البريد الإلكتروني", "{name}, {email}. Touche pour remplir l'e-mail", "{name}, {email}. Tap to fill in the email"},
        {"auth.accounts.remove", "إزالة {name} من هذا الجهاز", "Retirer {name} de cet appareil", "Remove {name} from this device"},
        {"auth.device_login.sheet_title", "أكمل معلوماتك", "Complète tes informations", "Tell us about you"},
        {"auth.device_login.sheet_subtitle", "نحتاج إلى اسمك وتاريخ ميلادك لإنشاء حسابك على هذا الجهاز.", "Ton nom et ta date de naissance suffisent pour créer ton compte sur cet appareil.", "Your name and date of birth are all we need to set up your account on this device."},
        {"auth.device_login.name", "الاسم الكامل", "Nom complet", "Full name"},
        {"auth.device_login.phone", "رقم الهاتف (اختياري)", "Téléphone (facultatif)", "Phone (optional)"},
        {"auth.device_login.birth_date", "تاريخ الميلاد", "Date de naissance", "Date of birth"},
        {"auth.device_login.birth_required", "أدخل تاريخ ميلادك", "Indique ta date de naissance", "Enter your date of birth"},
        {"auth.device_login.birth_pick", "اختر تاريخ ميلادك", "Choisis ta date de naissance", "Pick your date of birth"},
        {"auth.device_login.submit", "الدخول", "Entrer", "Continue"},
        {"auth.device_login.name_required", "اكتب اسمك (حرفان على الأقل)", "Écris ton nom (2 caractères au moins)", "Write your name (2 characters at least)"},
        {"auth.device_login.button", "الدخول بدون حساب", "Entrer sans compte", "Continue without an account"},
        {"auth.device_login.hint", "حساب على هذا الجهاز فقط، دون بريد ولا كلمة مرور", "Un compte sur cet appareil uniquement, sans e-mail ni mot de passe", "An account on this device only — no e-mail, no password"},
        {"auth.login.welcome", "مرحبًا بك", "Bienvenue", "Welcome"},
        {"auth.login.subtitle", "سجّل الدخول لمتابعة تعلمك", "Connecte-toi pour continuer à apprendre", "Sign in to continue learning"},
        {"auth.login.unavailable", "تسجيل الدخول غير متاح حاليًا. حاول لاحقًا.", "La connexion est indisponible pour le moment. Réessaie plus tard.", "Sign-in is not available right now. Try again later."},
        {"auth.field.email", "البريد الإلكتروني", "E-mail", "Email"},
        {"auth.field.email_hint", "name@example.com", "nom@exemple.com", "name@example.com"},
        {"auth.field.password", "كلمة المرور", "Mot de passe", "Password"},
        {"auth.login.forgot", "نسيت كلمة المرور؟", "Mot de passe oublié ?", "Forgot password?"},
        {"auth.login.submit", "تسجيل الدخول", "Se connecter", "Sign in"},
        {"auth.login.no_account", "ليس لديك حساب؟", "Tu n'as pas de compte ?", "Don't have an account?"},
        {"auth.login.create_account", "أنشئ حسابًا", "Créer un compte", "Create one"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
