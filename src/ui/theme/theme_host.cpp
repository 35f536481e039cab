#include "ui/theme/theme_host.h"

#include "core/theme/app_palette.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/live_change.h"

#include <QApplication>
#include <QPalette>
#include <QVariantAnimation>
#include <QWidget>

#include <utility>

namespace orva::ui {

ThemeHost::ThemeHost(models::FontSettings fonts, Brightness brightness, QObject* parent)
    : QObject(parent)
    , m_fonts(fonts)
    , m_brightness(brightness)
    , m_theme(std::make_shared<const AppTheme>(AppTheme::build(brightness, fonts))) {}

ThemeHost::~ThemeHost() {
    if (m_hooked)
        core::AppPalette::setRefreshHook({});
}

void ThemeHost::setFonts(const models::FontSettings& fonts) {
    if (fonts == m_fonts)
        return;
    m_fonts = fonts;
    restyle();
}

void ThemeHost::setBrightness(Brightness brightness) {
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
    restyle();
}

void ThemeHost::restyle() {
    auto target = std::make_shared<const AppTheme>(AppTheme::build(m_brightness, m_fonts));
    if (!m_animated || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        apply(std::move(target), true);
        return;
    }
    if (!m_transition) {
        m_transition = std::make_unique<QVariantAnimation>();
        m_transition->setStartValue(0.0);
        m_transition->setEndValue(1.0);
        m_transition->setEasingCurve(AppMotion::themeCurve());
        connect(m_transition.get(), &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { onTransitionValue(v.toDouble()); });
        connect(m_transition.get(), &QAbstractAnimation::finished, this, [this] {
            m_from.reset();
            apply(std::exchange(m_target, nullptr), true);
        });
    }
    // A change during a transition starts from the frame on screen.
    m_from = m_theme;
    m_target = std::move(target);
    AppMotion::start(*m_transition, AppMotion::themeChange);
    // The first frame already shows the change, rather than the one after the next tick.
    constexpr int kFrameMs = 16;
    if (m_transition->state() == QAbstractAnimation::Running && m_transition->duration() > kFrameMs)
        m_transition->setCurrentTime(kFrameMs);
}

void ThemeHost::onTransitionValue(double t) {
    if (!m_from || !m_target)
        return;
    // The standard widgets' palette changes once, at the end; the painted components follow
    // every frame.
    apply(std::make_shared<const AppTheme>(AppTheme::lerp(*m_from, *m_target, t)), false);
}

void ThemeHost::apply(std::shared_ptr<const AppTheme> theme, bool withPalette) {
    m_theme = std::move(theme);
    Q_EMIT themeChanged();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The palette change and the updates below are coalesced into one paint per window.
    if (withPalette) {
        QApplication::setPalette(m_theme->toPalette());
        // Widgets that keep something measured from the theme (sizes of a font, a laid-out
        // row) redo it once the change has settled; every frame before only repaints.
        broadcastThemeChange();
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible())
            continue;
        // A window's own update() keeps its children's pixels (Qt repaints only what they do
        // not cover), and an unchanged palette reaches no one: mark each widget.
        window->update();
        const auto children = window->findChildren<QWidget*>();
        for (QWidget* child : children)
            child->update();
    }
}

void ThemeHost::installAsRefreshHook() {
    m_hooked = true;
    core::AppPalette::setRefreshHook([this] { restyle(); });
}

} // namespace orva::ui
