/*
 * Connects widgets to the provider graph: a strip that opens while the network state is offline, a
 * pull-to-refresh that also re-checks the session, and a bookmark button. State comes in through
 * state::follow, which hands provider values to a render method; clicks and pulls go out to the
 * notifiers. Asynchronous work is tracked by a core::Lifetime member of the widget that started
 * it. Geometry and looks come from free functions that take the theme as an argument and are
 * worked out again when needed.
 */
#include "ui/kit/session_widgets.h"

#include "core/feedback/haptics.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/app_config_providers.h"
#include "providers/auth_notifier.h"
#include "providers/favorites_notifier.h"
#include "providers/network_status_notifier.h"
#include "state/follow.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/size_reveal.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace orva::ui {

namespace {
constexpr qreal kStripMinHeight = 36, kStripPadH = 16, kStripPadV = 4, kStripIcon = 16;
constexpr qreal kFavoriteTarget = 48, kFavoriteIcon = 24;

class OfflineStrip : public QWidget {
public:
    explicit OfflineStrip(QWidget* parent)
        : QWidget(parent) {
        // The text can wrap, so the height depends on the width; a layout has to ask
        // heightForWidth() instead of relying on one fixed height.
        QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Fixed);
        p.setHeightForWidth(true);
        setSizePolicy(p);
        onLanguageChange(this, [this] {
            setAccessibleName(l10n::Tr::tr(u"common.offline"));
            updateGeometry(); // the text wraps anew
        });
    }
    // Worked out afresh on each call and used for both measuring and painting, so the height asked
    // for matches what is drawn. The width is a parameter because a layout asks about widths the
    // widget does not have yet.
    OfflineStripState state(qreal width) const {
        return layoutOfflineStrip(width, safeAreaInsets(this), layoutDirection(), themeOf(this));
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override {
        // Rounded up so that a fractional height never cuts the strip: 36.4 becomes 37.
        return static_cast<int>(std::ceil(state(w).height));
    }
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const OfflineStripState s = state(width());
        p.fillRect(rect(), s.background);
        paintMaterialIcon(p, s.icon, {QStringLiteral("wifi_off")}, s.ink, kStripIcon);
        paintText(p, s.text, s.textOrigin);
    }
};
} // namespace

// Only the configuration fetch is guarded against overlap; recheck() is called again on each call.
// Its outcome is dropped here, as both callbacks are empty, so a failed check causes no message
// from this function.
void refreshSession(state::ProviderContainer& container, core::Lifetime& lifetime) {
    // A fetch under way is left alone.
    if (!container.read(providers::appConfigProvider).isLoading())
        container.invalidate(providers::appConfigProvider);
    // Named callback types: the tracking coroutine's frame keeps them.
    lifetime.track(container.notifierHandle(providers::authProvider)->recheck(),
                   std::function<void()>([] {}),
                   std::function<void(std::exception_ptr)>([](std::exception_ptr) {}));
}

OfflineStripState layoutOfflineStrip(qreal width, const QMargins& insets,
                                     Qt::LayoutDirection direction, const AppTheme& theme) {
    OfflineStripState s;
    s.background = theme.tokens->noticeBg;
    s.ink = theme.tokens->noticeInk;
    // With a width of 360 and no insets, inner is 328 and the text gets 328 - 16 - 8 = 304. The
    // lower bounds of 1 keep the text width positive when the strip is narrower than its padding
    // and icon.
    const qreal inner = std::max(1.0, width - insets.left() - insets.right() - 2 * kStripPadH);
    TextRequest r;
    r.text = l10n::Tr::tr(u"common.offline");
    r.style = theme.baseStyle().withSize(13).withWeight(500).withColor(s.ink);
    r.maxWidth = std::max(1.0, inner - kStripIcon - 8);
    r.direction = direction;
    s.text = layoutText(r);
    // The minimum height wins for short text: 18 high gives 18 + 8 = 26, so the box stays 36.
    // Wrapped text 40 high makes it 48. The top inset is added outside the box, so icon and text
    // are centred below it.
    const qreal box =
        std::max(kStripMinHeight, std::max(kStripIcon, s.text.size.height()) + 2 * kStripPadV);
    const qreal top = insets.top();
    s.height = top + box;
    const bool rtl = direction == Qt::RightToLeft;
    // The row is built from the start edge inwards. For a width of 360 without insets, left to
    // right puts the icon at 16..32 and the text at 40..344; right to left puts the icon at
    // 328..344 and the text at 16..320. The text origin is the left edge of its full r.maxWidth
    // box in both directions.
    const qreal startX = rtl ? width - insets.right() - kStripPadH : insets.left() + kStripPadH;
    const qreal iconX = rtl ? startX - kStripIcon : startX;
    s.icon = QRectF(iconX, top + (box - kStripIcon) / 2, kStripIcon, kStripIcon);
    const qreal textX = rtl ? iconX - 8 - r.maxWidth : iconX + kStripIcon + 8;
    s.textOrigin = QPointF(textX, top + (box - s.text.size.height()) / 2);
    return s;
}

OfflineBanner::OfflineBanner(state::ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_reveal(new SizeReveal(new OfflineStrip(nullptr), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_reveal);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The subscription is tied to m_lifetime, which is declared last and so destroyed first,
    // before the other members that render() uses.
    state::follow(m_lifetime, container, providers::networkStatusProvider,
                  [this](const providers::NetworkState& s) { render(s.online); });
}

OfflineBanner::~OfflineBanner() = default;

void OfflineBanner::render(bool online) {
    // m_online is empty until the first value arrives, which tells the initial state from a real
    // change. A first value of false opens the strip without animation or announcement; a later
    // true closes it and is announced; a repeated value announces nothing.
    const bool first = !m_online;
    const bool changed = m_online && *m_online != online;
    m_online = online;
    m_offline = !online;
    m_reveal->setOpen(!online, !first && !AppMotion::reducedOf());
    if (changed)
        announce(this,
                 l10n::Tr::tr(online ? u"widgets.offline.semantics_hidden"
                                     : u"widgets.offline.semantics_shown"),
                 layoutDirection());
}

SessionRefreshIndicator::SessionRefreshIndicator(state::ProviderContainer& container,
                                                 QAbstractScrollArea* child, Refresh onRefresh,
                                                 qreal edgeOffset, QWidget* parent)
    : PullToRefresh(child, std::move(onRefresh), parent) {
    setEdgeOffset(edgeOffset);
    // The lambda keeps a reference to the container, so the container must outlive this indicator.
    // The session check is tracked by m_sessionTasks, apart from the caller's own refresh.
    setBeforeRefresh([this, &container] { refreshSession(container, m_sessionTasks); });
}

// The tooltip names what a click would do, not the present state: a saved item has the filled
// bookmark and the text for removing it.
FavoriteLook favoriteLookOf(bool saved, const AppTheme& theme) {
    if (saved)
        return {{QStringLiteral("bookmark"), IconStyle::filled},
                theme.scheme.primary,
                l10n::Tr::tr(u"session.favorite.remove")};
    return {{QStringLiteral("bookmark"), IconStyle::rounded},
            theme.scheme.onSurfaceVariant,
            l10n::Tr::tr(u"session.favorite.add")};
}

FavoriteButton::FavoriteButton(state::ProviderContainer& container, models::FavoriteType type,
                               qint64 id, std::optional<QString> title, QWidget* parent)
    : QAbstractButton(parent)
    , m_container(container)
    , m_type(type)
    , m_id(id)
    , m_title(std::move(title)) {
    // Needed before render() runs, because Qt ignores setChecked() on a button that is not
    // checkable. A click alone leaves the check mark as it was; render() moves it once the
    // provider reports the new value.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    useFocusKeys(this);
    connect(this, &QAbstractButton::clicked, this, [this] { toggle(); });
    makeClickToChoose(this, TapRole::checkBox);
    // Rendering the stored state again is enough, since favoriteLookOf() looks its text up on each
    // call.
    onLanguageChange(this, [this] { render(m_saved); }); // its name and tip
    state::follow(m_lifetime, container, providers::isFavoriteProvider({id, type}),
                  [this](bool saved) { render(saved); });
}

FavoriteButton::~FavoriteButton() = default;

void FavoriteButton::render(bool saved) {
    m_saved = saved;
    setChecked(saved);
    const FavoriteLook look = favoriteLookOf(saved, themeOf(this));
    setToolTip(look.tooltip);
    setAccessibleName(look.tooltip);
    update();
}

void FavoriteButton::toggle() {
    // Both texts are read before the request starts, so the answer is told in the language of the
    // click even if the language changes during the wait.
    const QString savedText = l10n::Tr::tr(u"session.favorite.saved");
    const QString removedText = l10n::Tr::tr(u"session.favorite.removed");
    core::Haptics::selection();
    // Taken before the wait: the page may be gone when the answer comes.
    QPointer<SnackBarHost> host = SnackBarHost::existing(this);
    // Captures the guarded host pointer and not the button, so telling the result touches no
    // member of the button. If the host has been destroyed, the message is dropped. Hiding the
    // current message first lets the new one take its place.
    auto tell = [host](const QString& text) {
        if (!host)
            return;
        host->hideCurrent();
        host->show(text);
    };
    // Started under the button's lifetime: when the button goes, the wait for the service ends
    // with it instead of staying suspended, holding the backend.
    m_lifetime.track(
        [this] {
            return m_container.notifierHandle(providers::favoritesProvider)
                ->toggle(m_type, m_id, m_title);
        },
        std::function<void(bool)>([tell, savedText, removedText](bool nowSaved) {
            tell(nowSaved ? savedText : removedText);
        }),
        std::function<void(std::exception_ptr)>(
            [tell](std::exception_ptr error) { tell(l10n::errorText(error)); }));
}

QSize FavoriteButton::sizeHint() const {
    return {static_cast<int>(kFavoriteTarget), static_cast<int>(kFavoriteTarget)};
}

void FavoriteButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const AppTheme& theme = themeOf(this);
    // Only m_saved is kept between paints; the colour is taken from the theme each time, so a
    // repaint is enough to show a new theme.
    const FavoriteLook look = favoriteLookOf(m_saved, theme);
    paintIconButton(p, layoutIconButton(QSizeF(size()), look.icon, kFavoriteIcon, look.color,
                                        isEnabled(), hasKeyboardFocus(this), layoutDirection(),
                                        theme));
}

} // namespace orva::ui
