// Form fields, the error banner, the bottom bars and the app-bar title height.

#include "brand_guard.h"

#include "ui/kit/form_parts.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/two_line_title.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using KitForms = BrandGuard;

// The ltr option turns only the edit. The label keeps the right-to-left direction it gets from the
// form, so Arabic label text still reads properly above a Latin value.
TEST_F(KitForms, LtrFieldKeepsLatinTextLeftToRightInAnArabicForm) {
    QWidget form;
    form.setLayoutDirection(Qt::RightToLeft);
    TextFieldOptions options;
    options.label = QStringLiteral("البريد");
    options.ltr = true;
    auto* field = new AppTextField(options, nullptr, &form);
    // The field sits in no layout, so it is given the height it asks for at width 300. The
    // rectangles in state() are then those of a fully laid-out field.
    field->resize(300, field->heightForWidth(300));
    EXPECT_EQ(field->edit()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(field->labelText()->layoutDirection(), Qt::RightToLeft);
    // The prefix icon sits at the start edge of the form: the right.
    const TextFieldState s = field->state();
    EXPECT_GT(s.prefixIcon.left(), s.edit.right());
}

TEST_F(KitForms, AScreenReaderMeetsTheLabelOnceOnTheField) {
    TextFieldOptions options;
    options.label = QStringLiteral("Email");
    AppTextField field(options);
    EXPECT_EQ(field.edit()->accessibleName(), QStringLiteral("Email"));
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(field.labelText());
    ASSERT_NE(label, nullptr);
    // The edit already carries the label as its accessible name. Were the label widget exposed
    // too, a reader would speak "Email" twice.
    EXPECT_TRUE(label->state().invisible);
}

TEST_F(KitForms, AFourLineErrorShowsThreeAndTheValidatorRunsOnSubmitOnly) {
    TextFieldOptions options;
    options.label = QStringLiteral("Name");
    options.validator = [](const QString& s) -> std::optional<QString> {
        if (s.isEmpty())
            return QStringLiteral("required");
        return std::nullopt;
    };
    AppTextField field(options);
    field.resize(240, 200);
    field.setFieldError(QStringLiteral("one\ntwo\nthree\nfour"));
    // The text is laid out at 240 - 32 = 208. The hard line breaks alone make four lines of short
    // words, so the count doesn't hang on wrapping: three remain and the fourth is elided.
    const TextBox box = field.errorText()->layoutAt(240 - 32);
    EXPECT_EQ(box.lines, 3);
    EXPECT_TRUE(box.elided);
    field.setFieldError({});
    // The field is never shown, so isVisible() would be false in any case. isVisibleTo() asks
    // whether the error would appear if the field did. The edit is empty here, yet clearing the
    // error hasn't set off the validator.
    EXPECT_FALSE(field.errorText()->isVisibleTo(&field));
    EXPECT_FALSE(field.validate());
    EXPECT_EQ(field.errorText()->text(), QStringLiteral("required"));
    field.edit()->setText(QStringLiteral("Amel"));
    EXPECT_TRUE(field.validate());
}

TEST_F(KitForms, ALanguageChangeRereadsAShownCheckMessageAndShowsNoNewOne) {
    QString message = QStringLiteral("obligatoire");
    TextFieldOptions options;
    // Captured by reference, so assigning to message later acts as a translation that changed. It
    // is declared before the field and so outlives it.
    options.validator = [&message](const QString& s) -> std::optional<QString> {
        if (s.isEmpty())
            return message;
        return std::nullopt;
    };
    AppTextField field(options);
    field.resize(240, 200);
    // sendEvent delivers the event before it returns, so each expectation can follow directly.
    const auto languageChange = [&field] {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&field, &event);
    };
    // Untouched: the checks still wait for the submit.
    languageChange();
    EXPECT_FALSE(field.errorText()->isVisibleTo(&field));
    // From here the error on show came from the validator, which is what lets the next language
    // change ask for it again.
    EXPECT_FALSE(field.validate());
    message = QStringLiteral("required");
    languageChange();
    EXPECT_EQ(field.errorText()->text(), QStringLiteral("required"));
    // A service's message is shown as it came.
    field.setFieldError(QStringLiteral("taken"));
    // The edit is still empty, so running the validator again would give this Arabic text. "taken"
    // staying put shows that a message set from outside isn't replaced.
    message = QStringLiteral("مطلوب");
    languageChange();
    EXPECT_EQ(field.errorText()->text(), QStringLiteral("taken"));
}

TEST_F(KitForms, AnInputFormatterRewritesEachEdit) {
    TextFieldOptions options;
    options.label = QStringLiteral("Code");
    options.ltr = true;
    options.inputFormatter = core::AsciiDigitsFormatter::formatEditUpdate;
    QStringList changes;
    options.onChanged = [&changes](const QString& text) { changes << text; };
    AppTextField field(options);
    field.show();
    field.edit()->setFocus();
    QTest::keyClicks(field.edit(), QStringLiteral("1a"));
    // QTest::keyClicks passes each character through Latin-1, which has no Arabic-Indic digits. A
    // hand-made key press carries the digit as its text instead.
    QKeyEvent arabicTwo(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("٢"));
    QCoreApplication::sendEvent(field.edit(), &arabicTwo);
    QTest::keyClicks(field.edit(), QStringLiteral("3456789"));
    // The "a" is dropped, the Arabic two becomes an ASCII 2, and 3 to 6 fill the sixth place; 7, 8
    // and 9 are refused.
    EXPECT_EQ(field.edit()->text(), QStringLiteral("123456"));
    EXPECT_EQ(field.edit()->cursorPosition(), 6);
    // The last report must carry the rewritten text, not the raw text with a refused digit still
    // in it.
    EXPECT_EQ(changes.last(), QStringLiteral("123456"));
}

TEST_F(KitForms, StickyCtaAndBottomBarKeepClearOfTheBottomInset) {
    QWidget window;
    window.resize(360, 640);
    auto* layout = new QVBoxLayout(&window);
    int pressed = 0;
    auto* cta = new StickyCta(QStringLiteral("Start"), [&pressed] { ++pressed; });
    auto* bar = new BottomActionBar(new QWidget);
    layout->addWidget(cta);
    layout->addWidget(bar);
    window.show();
    // Set after the window is shown, so both bars have to follow an inset that changes while they
    // are up.
    setSafeAreaInsets(&window, QMargins(0, 24, 0, 30));
    // The bottom margin is 12 + 30 = 42 in both bars. The top inset of 24 is not added to either.
    EXPECT_EQ(cta->layout()->contentsMargins(), QMargins(16, 8, 16, 42));
    EXPECT_EQ(bar->layout()->contentsMargins(), QMargins(16, 12, 16, 42));
    EXPECT_EQ(cta->button()->height(), 56);
    cta->setBusy(true);
    QTest::mouseClick(cta->button(), Qt::LeftButton);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(cta->button()->state().spinnerRect.has_value());
}

// The accessibility update handler is a plain function and can't capture, so it reaches the
// running test's list through this pointer. While it is null nothing is recorded.
QStringList* g_formAlerts = nullptr;
void recordFormAlerts(QAccessibleEvent* e) {
    if (g_formAlerts && e->type() == QAccessible::Alert)
        if (auto* r = qobject_cast<LiveRegion*>(e->object()))
            g_formAlerts->append(r->text());
}

TEST_F(KitForms, ErrorBannerAnnouncesWhenShownAndWhenItsTextChanges) {
    QStringList alerts;
    g_formAlerts = &alerts;
    QAccessible::installUpdateHandler(recordFormAlerts);
    {
        // "Wrong password" is replaced before the banner is shown, so it is never announced.
        // Showing announces the message held at that moment, and a change while visible announces
        // again. The block destroys the banner with the handler still installed, so an alert on
        // the way out would also be caught.
        FormErrorBanner banner(QStringLiteral("Wrong password"));
        banner.setMessage(QStringLiteral("Check your email"));
        banner.show();
        banner.setMessage(QStringLiteral("Too many tries"));
    }
    QAccessible::installUpdateHandler(nullptr);
    g_formAlerts = nullptr;
    EXPECT_EQ(alerts,
              (QStringList{QStringLiteral("Check your email"), QStringLiteral("Too many tries")}));
}

TEST_F(KitForms, WholeToolbarHeightFitsTheTitle) {
    const AppTheme& t = themeOf(nullptr);
    ToolbarTitleRequest q;
    q.title = QStringLiteral("Ohm");
    q.windowWidth = 400;
    EXPECT_EQ(wholeToolbarHeight(t, q), 64);
    q.minHeight = 56;
    EXPECT_EQ(wholeToolbarHeight(t, q), 56);

    // Three wrapped lines: three line heights plus 24.
    q.title = QStringLiteral("قانون أوم في الدارات الكهربائية المستمرة وتطبيقاته العملية");
    // Of 208, 56 and 32 are taken beside the title, leaving the 120 that the direct layout below
    // uses as its width.
    q.windowWidth = 56 + 32 + 120;
    TextRequest r;
    r.text = q.title;
    r.style = t.controls.appBar.title;
    r.maxWidth = 120;
    r.direction = Qt::RightToLeft;
    r.alignment = Qt::AlignHCenter;
    const TextBox box = layoutText(r);
    // Without a cap the title must need at least three lines, or the limit of three set next would
    // prove nothing.
    ASSERT_GE(box.lines, 3);
    q.titleMaxLines = 3;
    r.maxLines = 3;
    EXPECT_DOUBLE_EQ(wholeToolbarHeight(t, q), layoutText(r).size.height() + 24);

    ToolbarTitleRequest scaled = q;
    scaled.titleMaxLines.reset();
    scaled.textScale = 2.0;
    ToolbarTitleRequest capped = scaled;
    capped.textScale = 1.34;
    // Scales of 2.0 and 1.34 give the same height, so the title has stopped growing by 1.34.
    EXPECT_DOUBLE_EQ(wholeToolbarHeight(t, scaled), wholeToolbarHeight(t, capped));

    ToolbarTitleRequest narrow;
    narrow.title = QStringLiteral("Ohm");
    narrow.windowWidth = 60;
    narrow.actionsWidth = 96;
    ToolbarTitleRequest one = narrow;
    one.windowWidth = 56 + 96 + 32 + 1;
    // The narrow window would leave the title 60 - 56 - 96 - 32 = -124. It must measure like a
    // window of 185, which leaves exactly 1.
    EXPECT_DOUBLE_EQ(wholeToolbarHeight(t, narrow), wholeToolbarHeight(t, one));
}

} // namespace
} // namespace orva::ui
