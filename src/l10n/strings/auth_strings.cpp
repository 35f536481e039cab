// Texts of auth.
#include "l10n/strings/string_chunks.h"

namespace orva::l10n::strings {

// Rows are found by key, so their order has no effect on lookup as long as keys stay distinct; the
// "auth.login." rows sit in several places. With n = 30, "auth.reset.resend_in" reads "Resend in
// 30 s", and digits stay ASCII in Arabic too. Limits such as 8 characters, 2 characters and the
// 6-digit code are typed into the sentences, not passed in, so a changed rule means editing every
// language of each such row. The terms and privacy link labels differ in capitals from the same
// words in "auth.register.terms" in French and English, so a case-sensitive search finds them
// there only in Arabic.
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
        // Unused: this build has no Google client to configure.
        {"auth.google.debug_not_configured", "تسجيل الدخول بـ Google غير مهيأ في نسخة التطوير.", "La connexion Google n'est pas configurée dans cette version de développement.", "Google sign-in is not configured in this development build."},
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
        // Unused: there is no quick sign-in.
        {"auth.login.debug_quick", "دخول سريع (تطوير)", "Connexion rapide (dév.)", "Quick sign-in (dev)"},
        {"auth.field.email", "البريد الإلكتروني", "E-mail", "Email"},
        {"auth.field.email_hint", "name@example.com", "nom@exemple.com", "name@example.com"},
        {"auth.field.password", "كلمة المرور", "Mot de passe", "Password"},
        {"auth.login.forgot", "نسيت كلمة المرور؟", "Mot de passe oublié ?", "Forgot password?"},
        {"auth.login.submit", "تسجيل الدخول", "Se connecter", "Sign in"},
        {"auth.login.no_account", "ليس لديك حساب؟", "Tu n'as pas de compte ?", "Don't have an account?"},
        {"auth.login.create_account", "أنشئ حسابًا", "Créer un compte", "Create one"},
        {"auth.register.title", "إنشاء حساب جديد", "Créer un compte", "Create an account"},
        {"auth.register.intro", "حساب واحد لكل موادك، يحفظ تقدّمك في الدروس والتمارين.", "Un seul compte pour toutes tes matières, qui garde ta progression.", "One account for all your subjects, keeping your progress."},
        {"auth.register.google_only", "أنشئ حسابك بنقرة واحدة باستخدام Google.", "Crée ton compte en un clic avec Google.", "Create your account in one tap with Google."},
        {"auth.register.have_account", "لديك حساب؟", "Tu as déjà un compte ?", "Already have an account?"},
        {"auth.register.sign_in", "تسجيل الدخول", "Se connecter", "Sign in"},
        {"auth.register.name", "الاسم الكامل", "Nom complet", "Full name"},
        {"auth.register.password_helper", "8 أحرف على الأقل، مع حرف ورقم.", "Au moins 8 caractères, avec une lettre et un chiffre.", "At least 8 characters, with a letter and a digit."},
        // Unused: sign-up asks for the password once; the year and stream come at onboarding.
        {"auth.register.confirm", "تأكيد كلمة المرور", "Confirmer le mot de passe", "Confirm password"},
        {"auth.register.year", "السنة الدراسية", "Année scolaire", "School year"},
        {"auth.register.year_none", "اختر سنتك الدراسية", "Choisis ton année", "Choose your year"},
        {"auth.register.stream", "الشعبة", "Filière", "Stream"},
        {"auth.register.stream_hint", "تظهر الشعب المتاحة بعد اختيار السنة.", "Les filières apparaissent après le choix de l'année.", "Streams appear once you choose a year."},
        {"auth.register.submit", "إنشاء الحساب", "Créer le compte", "Create account"},
        {"auth.register.link_failed", "تعذّر فتح الرابط.", "Impossible d'ouvrir le lien.", "Could not open the link."},
        {"auth.forgot.title", "نسيت كلمة المرور", "Mot de passe oublié", "Forgot password"},
        {"auth.forgot.message", "أدخل بريدك الإلكتروني وسنرسل لك رمزًا من 6 أرقام لإعادة تعيين كلمة المرور.", "Saisis ton e-mail et nous t’enverrons un code à 6 chiffres pour réinitialiser ton mot de passe.", "Enter your email and we will send you a 6-digit code to reset your password."},
        {"auth.forgot.submit", "إرسال الرمز", "Envoyer le code", "Send code"},
        {"auth.forgot.have_code", "لديّ رمز بالفعل", "J'ai déjà un code", "I already have a code"},
        {"auth.forgot.sent", "إذا كان البريد مسجّلًا فستصلك رسالة تحتوي على الرمز.", "Si cet e-mail est inscrit, tu recevras un message contenant le code.", "If this email is registered, you will receive a message with the code."},
        {"auth.reset.title", "تعيين كلمة مرور جديدة", "Nouveau mot de passe", "Set a new password"},
        {"auth.reset.instructions", "أدخل الرمز المكوّن من 6 أرقام الذي أرسلناه إلى {email}.", "Saisis le code à 6 chiffres envoyé à {email}.", "Enter the 6-digit code we sent to {email}."},
        {"auth.reset.code_semantics", "رمز التحقق المكوّن من 6 أرقام", "Code de vérification à 6 chiffres", "6-digit verification code"},
        {"auth.reset.new_password", "كلمة المرور الجديدة", "Nouveau mot de passe", "New password"},
        {"auth.reset.confirm", "تأكيد كلمة المرور", "Confirmer le mot de passe", "Confirm password"},
        {"auth.reset.submit", "حفظ والدخول", "Enregistrer et se connecter", "Save and sign in"},
        {"auth.reset.resent", "أرسلنا رمزًا جديدًا إلى بريدك.", "Nous avons envoyé un nouveau code à ton e-mail.", "We sent a new code to your email."},
        {"auth.reset.verifying", "جارٍ التحقق من الرمز…", "Vérification du code…", "Checking the code…"},
        {"auth.reset.verified", "تم التحقق من الرمز", "Code vérifié", "Code verified"},
    };
    // clang-format on
    return rows;
}

} // namespace orva::l10n::strings
