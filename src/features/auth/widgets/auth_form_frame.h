#pragma once
// What the sign-in and registration screens share: their column under the heading and the
// error banner, laid on an AuthPage; the "or" rule, the Google section and the line shown when
// no way in is on; the error on show and the Google sign-in status they follow.

#include "core/async/lifetime.h"
#include "features/auth/auth_ui_state.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace orva::ui {
class AuthErrorBanner;
class KitText;
class PrimaryButton;
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::auth {

class GoogleAuthSection;
class OrDivider;

// A column on `widget` with no margins or spacing: the forms space their parts with gaps.
QVBoxLayout* authColumn(QWidget* widget);

// The form's submit button labelled `labelKey`, added to `column`.
ui::PrimaryButton* addAuthSubmit(QVBoxLayout& column, QStringView labelKey,
                                 std::function<void()> onPressed, QWidget* parent);

class AuthFrame {
public:
    // Builds the column with its heading; the screen adds the rest, then calls place().
    // `render` redraws the screen; `showError` takes a failed Google sign-in.
    AuthFrame(QWidget& screen, ui::ScreenContext& context, const char* titleKey,
              const char* subtitleKey, std::function<void()> render,
              std::function<void(std::exception_ptr)> showError);
    AuthFrame(const AuthFrame&) = delete;
    AuthFrame& operator=(const AuthFrame&) = delete;

    QWidget* content() const { return m_content; }
    QVBoxLayout& column() const { return *m_column; }
    ui::KitText* subtitle() const { return m_subtitle; }
    ui::AuthErrorBanner* banner() const { return m_banner; }
    OrDivider* divider() const { return m_divider; }
    GoogleAuthSection* google() const { return m_google; }
    ui::KitText* unavailable() const { return m_unavailable; }

    // The parts below go into the column at the screen's call, in its order.
    // A gap of `size`; the screen hides it along with what it sets apart.
    QWidget* addGap(int size);
    void addDivider();
    // `onStart` runs when a Google sign-in starts, once the shown error is cleared.
    void addGoogle(std::function<void()> onStart);
    // "Signing in is not available": when the configuration turns every way in off.
    ui::KitText* addUnavailable();
    // Fills the screen with the page holding the column; `onBack`, if any, behind its arrow.
    void place(std::function<void()> onBack);

    void followGoogleStatus(core::Lifetime& lifetime);
    // None while the status loads or after it failed.
    std::optional<GoogleSignInStatus> googleStatus() const { return m_googleStatus; }
    bool googleShown() const;
    bool googleBusy() const { return m_googleBusy; }

    std::exception_ptr error() const { return m_error; }
    void setError(std::exception_ptr error) { m_error = std::move(error); }
    // The last refusal asks to wait before trying again.
    bool coolingDown() const;
    // The banner and its gap show `shown`; both hide without it.
    void showBanner(const std::exception_ptr& shown) const;

    // Hands the outcome of `task` to the screen, with `busy` cleared first.
    void track(core::Lifetime& lifetime, QCoro::Task<void> task, bool& busy);

private:
    QWidget& m_screen;
    ui::ScreenContext& m_context;
    std::function<void()> m_render;
    std::function<void(std::exception_ptr)> m_showError;
    QWidget* m_content;
    QVBoxLayout* m_column;
    ui::KitText* m_subtitle;
    QWidget* m_bannerGap;
    ui::AuthErrorBanner* m_banner;
    OrDivider* m_divider = nullptr;
    GoogleAuthSection* m_google = nullptr;
    ui::KitText* m_unavailable = nullptr;

    std::exception_ptr m_error;
    bool m_googleBusy = false;
    std::optional<GoogleSignInStatus> m_googleStatus;
};

} // namespace orva::features::auth
