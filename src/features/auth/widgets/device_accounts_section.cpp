/*
 * Shows remembered accounts as a boxed list in which each row has one button to pick the account
 * and another to remove it. setAccounts() stores the list and rebuild() throws away the old rows
 * and makes new ones from it; a change of language, style or layout direction runs rebuild() again
 * on the same list. Clicks go out through the two actions given to the constructor, and the
 * section changes nothing in its own list on a click. The enabled state is kept in m_enabled,
 * apart from the buttons, because the buttons do not survive a rebuild.
 */
#include "features/auth/widgets/device_accounts_section.h"

#include "core/storage/asset_bundle.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace orva::features::auth {

using l10n::Tr;

// Cuts at the first grapheme boundary, not after one QChar, so an "e" followed by a combining
// accent (two QChars) stays whole: the boundary is 2 and left(2) is upper-cased. An empty name has
// no next boundary and gives -1, which the check turns into 0 and so into an empty letter.
QString deviceAccountLetter(const core::DeviceAccount& account) {
    const QString name = account.displayName();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 0).toUpper();
}

namespace {

constexpr qreal kPickRingRadius = ui::AppRadius::md;

// The round letter picture at the start of a row, with a small badge when `google` is set. It
// handles no mouse events, so Qt passes a click on it up to the pick area that holds it.
class AccountAvatar : public QWidget {
public:
    AccountAvatar(QString letter, bool google, QWidget* parent)
        : QWidget(parent)
        , m_letter(std::move(letter))
        , m_google(google) {
        setFixedSize(44, 44); // 42 and the badge's 2 beyond it
        setAccessibleName({});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& theme = ui::themeOf(this);
        const QRectF avatar(0, 0, 42, 42);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.tokens->brandSoft);
        p.drawEllipse(avatar);
        ui::TextRequest r;
        r.text = m_letter;
        r.style =
            theme.text.titleMedium.withSize(17).withWeight(800).withColor(theme.tokens->brandInk);
        r.style.lineHeight = 1.2;
        // The text is laid out first because its size is needed for centring: a letter 12 wide and
        // 20 high starts at (21 - 6, 21 - 10), which is (15, 11).
        const auto text = ui::layoutText(r);
        ui::paintText(p, text,
                      avatar.center() - QPointF(text.size.width(), text.size.height()) / 2);
        if (!m_google)
            return;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Sits at the bottom end corner: x runs from 24 to 44 in a left-to-right layout and from 0
        // to 20 in a right-to-left one. The y range of 24 to 44 is what makes the widget 44 high
        // instead of 42.
        const QRectF badge(rtl ? 0 : 24, 24, 20, 20);
        p.setPen(QPen(theme.tokens->hairline, 1));
        p.setBrush(theme.scheme.surface);
        p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
        // Loaded when a badge is first painted and then shared by all avatars until the program
        // ends. A failed load is kept too, as an empty array, and is not tried again.
        static const QByteArray mark = core::AssetBundle(core::AssetBundle::applicationRoot())
                                           .tryLoad(QStringLiteral("assets/icons/google_g.svg"))
                                           .value_or(QByteArray());
        ui::paintSvgIcon(p, badge.adjusted(3, 3, -3, -3), mark, theme.scheme.onSurface);
    }

private:
    QString m_letter;
    bool m_google;
};

// The tappable area of a row: one button node for screen readers.
class AccountPickArea : public QAbstractButton {
public:
    explicit AccountPickArea(QWidget* parent)
        : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(60);
        ui::useFocusKeys(this);
    }
    // The size follows the layout that rebuild() puts on the button; 200 by 60 is used only while
    // there is none.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(200, 60); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const ui::AppTheme& theme = ui::themeOf(this);
        if (isDown()) {
            QColor ink = theme.scheme.onSurface;
            ink.setAlphaF(0.08);
            p.fillRect(rect(), ink);
        }
        if (ui::hasKeyboardFocus(this))
            ui::paintFocusRing(p, QRectF(rect()), kPickRingRadius, theme.controls.focusRing);
    }
};

// The rounded box holding the rows.
class AccountsBox : public QWidget {
public:
    explicit AccountsBox(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& tokens = *ui::themeOf(this).tokens;
        // A pen of 1 is centred on the path, so the half-pixel inset below keeps the whole outline
        // inside the widget.
        p.setPen(QPen(tokens.hairline, 1));
        p.setBrush(tokens.softFill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::AppRadius::lg,
                          ui::AppRadius::lg);
    }
};

} // namespace

DeviceAccountsSection::DeviceAccountsSection(Action onPick, Action onRemove, QWidget* parent)
    : QWidget(parent)
    , m_onPick(std::move(onPick))
    , m_onRemove(std::move(onRemove)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    auto* title = new ui::KitText(
        ui::LiveText("auth.accounts.title"),
        [](const ui::AppTheme& t) {
            return t.text.titleSmall.withWeight(700).withColor(t.tokens->textMuted);
        },
        this);
    title->setRole(ui::TextRole::header);
    column->addWidget(title);
    m_box = new AccountsBox(this);
    m_rows = new QVBoxLayout(m_box);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addWidget(m_box);
    // Hidden explicitly, so showing the parent does not bring up a title over an empty box;
    // rebuild() shows the section once there are accounts.
    setVisible(false);
}

void DeviceAccountsSection::setAccounts(const QList<core::DeviceAccount>& accounts) {
    // The same list again keeps the existing rows, and with them the keyboard focus and any press
    // in progress. The row count is checked as well, so a list that has not been built yet still
    // goes through rebuild().
    if (accounts == m_accounts && m_rows->count() > 0)
        return;
    m_accounts = accounts;
    rebuild();
}

void DeviceAccountsSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The rows hold texts, colours and an alignment of the moment: built again.
    const auto type = event->type();
    if ((type == QEvent::LanguageChange || type == QEvent::StyleChange ||
         type == QEvent::LayoutDirectionChange) &&
        !m_accounts.isEmpty())
        rebuild();
}

void DeviceAccountsSection::setSectionEnabled(bool enabled) {
    m_enabled = enabled;
    // The search is recursive, so it reaches the pick and remove buttons nested inside the rows.
    for (QAbstractButton* b : m_box->findChildren<QAbstractButton*>())
        b->setEnabled(enabled);
}

QWidget* DeviceAccountsSection::rowOf(const QString& email) const {
    // Finds the button by the object name given in rebuild(). The two prefixes differ before the
    // address starts, so a search for a pick button cannot return a remove button.
    return m_box->findChild<QWidget*>(QStringLiteral("device-account:") + email);
}

QWidget* DeviceAccountsSection::removeButtonOf(const QString& email) const {
    return m_box->findChild<QWidget*>(QStringLiteral("device-account-remove:") + email);
}

void DeviceAccountsSection::rebuild() {
    // takeAt() hands the item over to the caller and does not touch its widget, so both are
    // deleted here. Every entry of m_rows is a widget, either a row or the holder of a rule, and
    // the loop ends when takeAt(0) returns null.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    setVisible(!m_accounts.isEmpty());
    const auto& theme = ui::themeOf(this);
    for (qsizetype i = 0; i < m_accounts.size(); ++i) {
        const core::DeviceAccount account = m_accounts[i];
        // Rules go between rows only: three accounts give five entries, row, rule, row, rule, row.
        if (i > 0) {
            auto* rule = new QWidget(m_box);
            rule->setFixedHeight(1);
            rule->setContentsMargins(ui::AppSpacing::symmetric(ui::AppSpacing::lg, 0));
            // A plain QWidget child does not fill its background unless told to, and without the
            // fill the line would not show.
            rule->setAutoFillBackground(true);
            QPalette pal = rule->palette();
            pal.setColor(QPalette::Window, theme.tokens->hairline);
            rule->setPalette(pal);
            // The holder's layout insets the line from the box edges, since an auto-filled
            // background covers a widget edge to edge.
            auto* holder = new QWidget(m_box);
            auto* h = new QHBoxLayout(holder);
            h->setContentsMargins(ui::AppSpacing::symmetric(ui::AppSpacing::lg, 0));
            h->addWidget(rule);
            m_rows->addWidget(holder);
        }
        const QString name = account.displayName();
        auto* row = new QWidget(m_box);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, ui::AppSpacing::xs, 0);
        rowLayout->setSpacing(0);

        auto* pick = new AccountPickArea(row);
        pick->setObjectName(QStringLiteral("device-account:") + account.email);
        // The name and the address are both in the button's accessible name, so the two texts
        // below get the hidden role and are not read out a second time.
        pick->setAccessibleName(
            Tr::tr(account.google ? u"auth.accounts.semantics_google" : u"auth.accounts.semantics",
                   {{QStringLiteral("name"), name}, {QStringLiteral("email"), account.email}}));
        auto* pickLayout = new QHBoxLayout(pick);
        pickLayout->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::sm, ui::AppSpacing::xs,
                                       ui::AppSpacing::sm);
        pickLayout->setSpacing(ui::AppSpacing::md);
        pickLayout->addWidget(
            new AccountAvatar(deviceAccountLetter(account), account.google, pick));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(ui::AppSpacing::tight);
        auto* nameText = new ui::KitText(name, theme.text.titleSmall.withWeight(700), pick);
        nameText->setMaxLines(1);
        nameText->setRole(ui::TextRole::hidden);
        auto* emailText = new ui::KitText(
            account.email, theme.text.bodySmall.withColor(theme.tokens->textTertiary), pick);
        emailText->setMaxLines(1);
        emailText->setRole(ui::TextRole::hidden);
        // An address reads left to right in any language, so its side is chosen separately from
        // the layout direction. That choice is fixed when the row is built, which is why a
        // direction change needs a rebuild.
        emailText->setTextDirection(Qt::LeftToRight);
        emailText->setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight
                                                                     : Qt::AlignLeft);
        texts->addWidget(nameText);
        texts->addWidget(emailText);
        pickLayout->addLayout(texts, 1);
        // The handler holds its own copy of the account, so it depends neither on the loop index
        // nor on later changes to m_accounts. An empty action is skipped, as calling an empty
        // std::function throws.
        connect(pick, &QAbstractButton::clicked, this, [this, account] {
            if (m_enabled && m_onPick)
                m_onPick(account);
        });
        rowLayout->addWidget(pick, 1);

        // A sibling of the pick area, not a child of it, so a click here does not also pick the
        // account.
        auto* remove = new ui::IconButton(ui::MaterialIcon{QStringLiteral("close")}, 20, row);
        remove->setObjectName(QStringLiteral("device-account-remove:") + account.email);
        remove->setColor([](const ui::AppTheme& t) { return t.tokens->textTertiary; });
        remove->setLabel(ui::LiveText("auth.accounts.remove", {{QStringLiteral("name"), name}}));
        connect(remove, &QAbstractButton::clicked, this, [this, account] {
            if (m_enabled && m_onRemove)
                m_onRemove(account);
        });
        rowLayout->addWidget(remove, 0, Qt::AlignVCenter);
        m_rows->addWidget(row);
    }
    // New buttons start out enabled; this puts back the state last set, for instance when the
    // language changes while the section is disabled.
    setSectionEnabled(m_enabled);
}

} // namespace orva::features::auth
