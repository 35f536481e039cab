#include "ui/cards/account_views.h"

#include "l10n/tr.h"
#include "models/user.h"
#include "providers/backend_providers.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/pictures/app_network_image.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace orva::ui {

using l10n::Tr;

std::optional<QString> yearLine(const models::AppUser& user) {
    const QString year = user.schoolYear ? user.schoolYear->name.trimmed() : QString();
    if (year.isEmpty())
        return std::nullopt;
    const QString stream = user.stream ? user.stream->name.trimmed() : QString();
    return stream.isEmpty() ? year : year + QStringLiteral(" • ") + stream;
}

QString avatarInitial(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1);
}

namespace {

// The brand-soft disc with the initial or the person icon.
class InitialsDisc : public QWidget {
public:
    InitialsDisc(QString initial, qreal size, QWidget* parent)
        : QWidget(parent)
        , m_initial(std::move(initial))
        , m_size(size) {
        setFixedSize(QSize(qRound(size), qRound(size)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& theme = themeOf(this);
        const QRectF box(0, 0, m_size, m_size);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.tokens->brandSoft);
        p.drawEllipse(box);
        const QRectF inner =
            box.adjusted(m_size * 0.18, m_size * 0.18, -m_size * 0.18, -m_size * 0.18);
        if (m_initial.isEmpty()) {
            const qreal icon = m_size * 0.5;
            paintMaterialIcon(p, QRectF(box.center() - QPointF(icon, icon) / 2, QSizeF(icon, icon)),
                              MaterialIcon{QStringLiteral("person")}, theme.tokens->brandInk, icon);
            return;
        }
        QFont font = theme.baseStyle().withSize(m_size * 0.42).withWeight(800).toFont();
        // Scaled down to fit the inner box.
        const QFontMetricsF metrics(font);
        const qreal wide = metrics.horizontalAdvance(m_initial);
        if (wide > inner.width())
            font.setPixelSize(std::max(1, int(m_size * 0.42 * inner.width() / wide)));
        p.setFont(font);
        p.setPen(theme.tokens->brandInk);
        p.drawText(box, Qt::AlignCenter, m_initial);
    }

private:
    QString m_initial;
    qreal m_size;
};

// One icon in a fixed square; the chevron mirrors with the direction.
class AccountIconView : public QWidget {
public:
    AccountIconView(MaterialIcon icon, qreal size, QColor color, bool chevron, QWidget* parent)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_size(size)
        , m_color(std::move(color))
        , m_chevron(chevron) {
        setFixedSize(QSize(qRound(size), qRound(size)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        MaterialIcon icon = m_icon;
        if (m_chevron)
            icon.ligature = layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                                 : QStringLiteral("chevron_right");
        paintMaterialIcon(p, QRectF(rect()), icon, m_color, m_size);
    }

private:
    MaterialIcon m_icon;
    qreal m_size;
    QColor m_color;
    bool m_chevron;
};

} // namespace

QWidget* accountIcon(const MaterialIcon& icon, qreal size, const QColor& color, QWidget* parent) {
    return new AccountIconView(icon, size, color, false, parent);
}

UserAvatar::UserAvatar(ScreenContext& context, const models::AppUser& user, qreal size,
                       QWidget* parent)
    : QWidget(parent)
    , m_initial(avatarInitial(user.name))
    , m_size(size) {
    setFixedSize(QSize(qRound(size), qRound(size)));
    setAccessibleName(
        Tr::tr(u"profile.avatar_semantics", {{QStringLiteral("name"), user.name.trimmed()}}));
    const QString address = user.avatarUrl ? user.avatarUrl->trimmed() : QString();
    m_disc = new InitialsDisc(m_initial, size, nullptr);
    if (address.isEmpty()) {
        m_disc->setParent(this);
        return;
    }
    NetworkImageOptions options;
    options.source = address;
    options.fit = ImageFit::cover;
    options.hue = *AppHues::byName(u"blue");
    options.fallbackGlyph = QStringLiteral("flask");
    options.width = size;
    options.height = size;
    options.cornerRadius = size / 2;
    m_picture = new AppNetworkImage(context, std::move(options), nullptr, this);
    m_picture->setFixedSize(QSize(qRound(size), qRound(size)));
    m_picture->setFallback(m_disc);
}

bool UserAvatar::showsInitials() const {
    return !m_picture || m_picture->shown() != ImageShown::picture;
}

InfoChip::InfoChip(const QString& text, const QColor& background, const QColor& foreground,
                   std::optional<MaterialIcon> icon, QWidget* parent)
    : QWidget(parent)
    , m_background(background) {
    const auto& theme = themeOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 3, 10, 3);
    row->setSpacing(4);
    if (icon)
        row->addWidget(new AccountIconView(*icon, 14, foreground, false, this), 0,
                       Qt::AlignVCenter);
    m_text = new KitText(text, theme.baseStyle().withSize(12).withWeight(700).withColor(foreground),
                         this);
    auto style = m_text->style();
    style.lineHeight = 1.35;
    m_text->setStyle(style);
    m_text->setMaxLines(2);
    row->addWidget(m_text, 1);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString InfoChip::text() const {
    return m_text->text();
}

void InfoChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    const QRectF box = QRectF(rect());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

ProfileCard::ProfileCard(ScreenContext& context, const models::AppUser& user,
                         std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    const auto& theme = themeOf(this);
    const bool demo = context.container.read(providers::demoControlsProvider) != nullptr;
    const QString name = user.name.trimmed();
    const QString year = yearLine(user).value_or(Tr::tr(u"more.profile.no_year"));

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new UserAvatar(context, user, 56, content), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* title = new KitText(name, theme.text.titleLarge.withSize(18).withWeight(800), content);
    title->setMaxLines(2);
    title->setObjectName(QStringLiteral("profile_card.name"));
    column->addWidget(title);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(
        new InfoChip(year, theme.tokens->brandSoft, theme.tokens->brandInk, std::nullopt, content));
    if (demo)
        chips->addWidget(new InfoChip(Tr::tr(u"common.demo_mode"), theme.tokens->softFill,
                                      theme.scheme.onSurfaceVariant,
                                      MaterialIcon{QStringLiteral("science")}, content));
    chips->addStretch(1);
    column->addLayout(chips);
    row->addLayout(column, 1);
    row->addWidget(new AccountIconView({}, 24, theme.tokens->textMuted, true, content), 0,
                   Qt::AlignVCenter);

    m_semantics =
        cardSemantics({name, year, demo ? std::optional(Tr::tr(u"common.demo_mode")) : std::nullopt,
                       Tr::tr(u"more.profile.open")});
    CardSurfaceInput input;
    input.semanticLabel = m_semantics;
    input.onTap = std::move(onTap);
    input.inset = QMargins(16, 16, 16, 16);
    auto* card = makeCardSurface(input, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

} // namespace orva::ui
