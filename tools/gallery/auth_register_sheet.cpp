/*
 * Renders the registration, forgotten-password and code-reset pages in states that would otherwise
 * need a server's answer. GalleryAuthNotifier replaces the real auth notifier and gives scripted
 * replies; ResetSheetGraph wires it into a container of its own for each cell. grabResetScreen
 * mounts a screen, lets it settle, runs the cell's input steps, settles again and takes the
 * picture. authRegisterSheet passes the resulting cells to gallerySheet.
 */
#include "auth_register_sheet.h"
#include "sheet_grid.h"

#include "core/async/post_frame.h"
#include "core/network/api_exception.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "core/time/manual_clock.h"
#include "features/auth/auth_ui_state.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/register_screen.h"
#include "features/auth/reset_password_screen.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/otp_boxes.h"
#include "models/app_config_data.h"
#include "models/user.h"
#include "providers/app_config_providers.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_check_box.h"
#include "ui/screen/screen_context.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orva;
using namespace orva::ui;
using namespace orva::features::auth;

namespace {

constexpr int kResetCell = 440;
// The resend cooldown is started for this address in ResetSheetGraph, so the screens must be given
// the same one to show it.
const QString kResetSheetEmail = QStringLiteral("sara.amrani@example.com");

// Answers at once: the code "246810" is right, every other one wrong; a registration is
// refused for an address already taken and a field the form does not have.
class GalleryAuthNotifier : public providers::AuthNotifier {
public:
    // The request is ignored, so the refusal is the same whatever the form sends.
    QCoro::Task<void> registerAccount(models::RegisterRequest) override {
        return refuse(core::ApiException(
            core::ApiErrorCode::validationFailed,
            {.message = QStringLiteral("The given data was invalid."),
             .fieldErrors = {
                 {QStringLiteral("email"), {QStringLiteral("This email is already taken.")}},
                 {QStringLiteral("school"), {QStringLiteral("Unknown school.")}}}}));
    }
    // Not a coroutine itself: it picks one of two ready-made tasks. "246810" gives a task that
    // completes, while "111111" gives one that fails with otpInvalid.
    QCoro::Task<void> verifyResetCode(QString, QString code) override {
        if (code == u"246810")
            return nothing();
        return refuse(core::ApiException(core::ApiErrorCode::otpInvalid));
    }

protected:
    // Starts signed out at once, without consulting a stored session.
    QCoro::Task<providers::AuthState> build(state::Ref&) override {
        co_return providers::AuthSignedOut{};
    }

private:
    static QCoro::Task<void> nothing() { co_return; }
    // The co_await makes this a coroutine, so the exception is stored in the task and reaches
    // whoever awaits it. Without it the throw would happen in the call itself, before the caller
    // had a task. The error is taken by value so that it lives in the coroutine's own frame.
    static QCoro::Task<void> refuse(core::ApiException error) {
        co_await nothing();
        throw error;
    }
};

struct ResetSheetGraph {
    // The container keeps the clock's address and the context is built from container and frames,
    // so this declaration order, which is also the reverse of destruction, has to stay.
    core::ManualClock clock;
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    std::unique_ptr<state::ProviderContainer> container;
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<ScreenContext> context;

    ResetSheetGraph() {
        models::AppConfigData config;
        config.links.terms = QStringLiteral("https://example.com/terms");
        config.links.privacy = QStringLiteral("https://example.com/privacy");
        // The auth provider is overridden with a factory and not a value, so each container
        // creates and owns its own GalleryAuthNotifier.
        container = std::make_unique<state::ProviderContainer>(QList<state::Override>{
            providers::localStoreProvider.overrideWithValue(
                std::shared_ptr<core::LocalStore>(store)),
            providers::clockProvider.overrideWithValue(&clock),
            providers::appConfigProvider.overrideWithValue(
                std::optional<models::AppConfigData>(config)),
            providers::authProvider.overrideWith(
                [] { return std::make_unique<GalleryAuthNotifier>(); }),
        });
        context = std::make_unique<ScreenContext>(ScreenContext{*container, frames});
        // Needs the finished container. Nothing here advances the manual clock, so a countdown
        // read from it stays at 42 seconds however long rendering takes.
        container->notifierHandle(resetCodeCooldownsProvider)
            ->start(kResetSheetEmail, std::chrono::seconds(42));
    }
};

// Handling one event can post others, such as a layout request after a text change, so one pass
// may not be enough. The fixed count also ends when a running animation keeps posting events.
void settleResetSheet() {
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

// Takes over the screen: the layout makes it a child of the local window, which deletes it on
// return, so callers may use their pointer only inside drive. The attribute lets the window be
// shown and laid out without appearing on the desktop. drive may be empty.
QImage grabResetScreen(QSize size, Qt::LayoutDirection dir, QWidget* screen,
                       const std::function<void()>& drive) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setLayoutDirection(dir);
    window.resize(size);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    window.show();
    settleResetSheet();
    if (drive)
        drive();
    settleResetSheet();
    return window.grab().toImage();
}

void pasteResetCode(ResetPasswordScreen* screen, const QString& code) {
    // insert() adds the whole code at the cursor in a single edit, as a paste would, and respects
    // the field's validator and length limit.
    screen->codeBoxes()->edit()->insert(code);
}

QList<SheetCell> resetSheetCells(Qt::LayoutDirection dir) {
    QList<SheetCell> cells;
    const QSize tall(kResetCell, 1180), page(kResetCell, 900);
    {
        ResetSheetGraph graph;
        auto* screen = new RegisterScreen(*graph.context);
        cells << SheetCell{QStringLiteral("RegisterScreen · banner and field error"),
                           grabResetScreen(tall, dir, screen, [&] {
                               // The form is completed and the terms are ticked before submitting,
                               // so that the refusal comes from the notifier and not from a check
                               // on empty input.
                               screen->nameField()->edit()->setText(QStringLiteral("Sara Amrani"));
                               screen->emailField()->edit()->setText(kResetSheetEmail);
                               screen->passwordField()->edit()->setText(QStringLiteral("orva2024"));
                               screen->terms()->checkBox()->click();
                               screen->submit();
                           })};
    }
    {
        ResetSheetGraph graph;
        cells << SheetCell{
            QStringLiteral("ForgotPasswordScreen"),
            grabResetScreen(page, dir, new ForgotPasswordScreen(*graph.context, kResetSheetEmail),
                            {})};
    }
    // One code for each state: three digits leave the entry unfinished, the second code is the one
    // the notifier accepts, and the third is complete but refused. Captions contain a non-ASCII
    // dot and so are read as UTF-8.
    const struct {
        const char* caption;
        const char* code;
    } resets[] = {
        {"ResetPasswordScreen · entering", "246"},
        {"ResetPasswordScreen · verified", "246810"},
        {"ResetPasswordScreen · rejected", "111111"},
    };
    for (const auto& reset : resets) {
        ResetSheetGraph graph;
        auto* screen = new ResetPasswordScreen(*graph.context, kResetSheetEmail);
        cells << SheetCell{QString::fromUtf8(reset.caption),
                           grabResetScreen(page, dir, screen, [&] {
                               pasteResetCode(screen, QString::fromLatin1(reset.code));
                               // Lets the answer to the code arrive before the frame is drawn.
                               // Post-frame work waits in the manual scheduler until drawFrame()
                               // is called, so without that call it would be missing from the
                               // picture; grabResetScreen then settles once more.
                               settleResetSheet();
                               graph.frames.drawFrame();
                           })};
    }
    return cells;
}

} // namespace

QImage authRegisterSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    // The direction goes in twice: to the page itself and to the screens inside its cells.
    return gallerySheet(host, direction, [&] { return resetSheetCells(direction); });
}
