#include "auth_register_sheet.h"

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
#include "ui/screen/screen_context.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orva;
using namespace orva::ui;
using namespace orva::features::auth;

namespace {

constexpr int kResetSheetWidth = 960, kResetCell = 440, kResetMargin = 24, kResetCaption = 22;
const QString kResetSheetEmail = QStringLiteral("sara.amrani@example.com");

// Answers at once: the code "246810" is right, every other one wrong; a registration is
// refused for an address already taken and a field the form does not have.
class GalleryAuthNotifier : public providers::AuthNotifier {
public:
    QCoro::Task<void> registerAccount(models::RegisterRequest) override {
        return refuse(core::ApiException(
            core::ApiErrorCode::validationFailed,
            {.message = QStringLiteral("The given data was invalid."),
             .fieldErrors = {
                 {QStringLiteral("email"), {QStringLiteral("This email is already taken.")}},
                 {QStringLiteral("school"), {QStringLiteral("Unknown school.")}}}}));
    }
    QCoro::Task<void> verifyResetCode(QString, QString code) override {
        if (code == u"246810")
            return nothing();
        return refuse(core::ApiException(core::ApiErrorCode::otpInvalid));
    }

protected:
    QCoro::Task<providers::AuthState> build(state::Ref&) override {
        co_return providers::AuthSignedOut{};
    }

private:
    static QCoro::Task<void> nothing() { co_return; }
    static QCoro::Task<void> refuse(core::ApiException error) {
        co_await nothing();
        throw error;
    }
};

struct ResetSheetCell {
    QString caption;
    QImage picture;
};

struct ResetSheetGraph {
    core::ManualClock clock;
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    std::unique_ptr<state::ProviderContainer> container;
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<ScreenContext> context;

    ResetSheetGraph() {
        models::AppConfigData config;
        config.links.terms = QStringLiteral("https://example.com/terms");
        config.links.privacy = QStringLiteral("https://example.com/privacy");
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
        container->notifierHandle(resetCodeCooldownsProvider)
            ->start(kResetSheetEmail, std::chrono::seconds(42));
    }
};

void settleResetSheet() {
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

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
    screen->codeBoxes()->edit()->insert(code);
}

QList<ResetSheetCell> resetSheetCells(Qt::LayoutDirection dir) {
    QList<ResetSheetCell> cells;
    const QSize tall(kResetCell, 1180), page(kResetCell, 900);
    {
        ResetSheetGraph graph;
        auto* screen = new RegisterScreen(*graph.context);
        cells << ResetSheetCell{
            QStringLiteral("RegisterScreen · banner and field error"),
            grabResetScreen(tall, dir, screen, [&] {
                screen->nameField()->edit()->setText(QStringLiteral("Sara Amrani"));
                screen->emailField()->edit()->setText(kResetSheetEmail);
                screen->passwordField()->edit()->setText(QStringLiteral("orva2024"));
                screen->terms()->checkBox()->click();
                screen->submit();
            })};
    }
    {
        ResetSheetGraph graph;
        cells << ResetSheetCell{
            QStringLiteral("ForgotPasswordScreen"),
            grabResetScreen(page, dir, new ForgotPasswordScreen(*graph.context, kResetSheetEmail),
                            {})};
    }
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
        cells << ResetSheetCell{QString::fromUtf8(reset.caption),
                                grabResetScreen(page, dir, screen, [&] {
                                    pasteResetCode(screen, QString::fromLatin1(reset.code));
                                    settleResetSheet();
                                    graph.frames.drawFrame();
                                })};
    }
    return cells;
}

} // namespace

QImage authRegisterSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
        qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    setApplicationThemeHost(&host);
    QApplication::setPalette(host.theme().toPalette());
    QApplication::setLayoutDirection(direction);
    const bool reducedBefore = core::AppMotion::userReduced();
    core::AppMotion::setUserReduced(true);
    const QList<ResetSheetCell> cells = resetSheetCells(direction);
    core::AppMotion::setUserReduced(reducedBefore);

    int height = kResetMargin;
    QList<int> tops;
    for (int i = 0; i < cells.size(); i += 2) {
        tops << height;
        int row = cells[i].picture.height();
        if (i + 1 < cells.size())
            row = std::max(row, cells[i + 1].picture.height());
        height += kResetCaption + row + kResetMargin;
    }
    QImage sheet(kResetSheetWidth, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(host.theme().colors.page);
    QPainter p(&sheet);
    for (int i = 0; i < cells.size(); ++i) {
        const int column = direction == Qt::RightToLeft ? 1 - i % 2 : i % 2;
        const int x = kResetMargin + column * (kResetSheetWidth - 2 * kResetMargin - kResetCell);
        const int top = tops[i / 2];
        TextRequest r;
        r.text = cells[i].caption;
        r.style = host.theme().text.labelMedium;
        r.maxWidth = kResetCell;
        paintText(p, layoutText(r), QPointF(x, top));
        p.setPen(QPen(host.theme().colors.line, 1));
        p.drawRect(
            QRect(QPoint(x, top + kResetCaption), cells[i].picture.size()).adjusted(-1, -1, 0, 0));
        p.drawImage(QPoint(x, top + kResetCaption), cells[i].picture);
    }
    p.end();
    setApplicationThemeHost(nullptr);
    return sheet;
}
