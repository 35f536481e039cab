/*
 * Builds the account card and its parts: the avatar, the chips and the small icons. Two plain
 * functions work out the year line and the initial; the painted parts look up their colours in the
 * theme at each paint instead of storing them. The card assembles its content, wraps it in a
 * surface that takes the tap, and only then follows the demo controls, which show or hide a chip.
 * That change and a language change both end in describe(), which rebuilds the accessible name
 * from stored fields.
 */
#include "ui/cards/account_views.h"

#include "l10n/tr.h"
#include "models/user.h"
#include "providers/backend_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/pictures/app_network_image.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace orva::ui {

using l10n::Tr;

// None when the year is missing or blank, even if a stream is set. A year "3" with a stream
// "Science" gives "3 • Science"; with a blank stream it gives just "3".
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
    // Cuts at a grapheme boundary, not after one QChar, so a letter with combining marks or a
    // character stored as a surrogate pair stays whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    // toNextBoundary returns -1 when it finds no boundary; one QChar is taken then.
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
        // Mouse events go to whatever lies beneath, as if the disc were not there.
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
        // Leaves 64 percent of the disc for the letter: 35.84 of 56.
        const QRectF inner =
            box.adjusted(m_size * 0.18, m_size * 0.18, -m_size * 0.18, -m_size * 0.18);
        if (m_initial.isEmpty()) {
            const qreal icon = m_size * 0.5;
            // Half the disc, centred: on a disc of 56 the icon runs from 14 to 42.
            paintMaterialIcon(p, QRectF(box.center() - QPointF(icon, icon) / 2, QSizeF(icon, icon)),
                              MaterialIcon{QStringLiteral("person")}, theme.tokens->brandInk, icon);
            return;
        }
        QFont font = theme.baseStyle().withSize(m_size * 0.42).withWeight(800).toFont();
        // Scaled down to fit the inner box.
        const QFontMetricsF metrics(font);
        const qreal wide = metrics.horizontalAdvance(m_initial);
        // Shrinks in proportion: on a disc of 56 the font starts at 23.52, and an initial 44 wide
        // gets int(23.52 * 35.84 / 44) = 19 pixels. The floor of 1 is there because Qt rejects a
        // pixel size of 0.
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
    AccountIconView(MaterialIcon icon, qreal size, ColorOf color, bool chevron, QWidget* parent)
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
        // The chevron is picked on a copy at paint time, so a change of direction is followed
        // while m_icon stays as given.
        MaterialIcon icon = m_icon;
        if (m_chevron)
            icon.ligature = layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                                 : QStringLiteral("chevron_right");
        paintMaterialIcon(p, QRectF(rect()), icon, m_color(themeOf(this)), m_size);
    }

private:
    MaterialIcon m_icon;
    qreal m_size;
    ColorOf m_color;
    bool m_chevron;
};

} // namespace

QWidget* accountIcon(const MaterialIcon& icon, qreal size, ColorOf color, QWidget* parent) {
    return new AccountIconView(icon, size, std::move(color), false, parent);
}

UserAvatar::UserAvatar(ScreenContext& context, const models::AppUser& user, qreal size,
                       QWidget* parent)
    : QWidget(parent)
    , m_initial(avatarInitial(user.name))
    , m_size(size) {
    setFixedSize(QSize(qRound(size), qRound(size)));
    // The name is captured by value, since `user` is a reference that may be gone by the time the
    // language changes.
    onLanguageChange(this, [this, name = user.name.trimmed()] {
        setAccessibleName(Tr::tr(u"profile.avatar_semantics", {{QStringLiteral("name"), name}}));
    });
    const QString address = user.avatarUrl ? user.avatarUrl->trimmed() : QString();
    // Made without a parent because its place depends on the address: directly in the avatar when
    // there is none, otherwise handed to the picture as its fallback.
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
    // Half the side turns the square picture into a circle.
    options.cornerRadius = size / 2;
    m_picture = new AppNetworkImage(context, std::move(options), nullptr, this);
    m_picture->setFixedSize(QSize(qRound(size), qRound(size)));
    m_picture->setFallback(m_disc);
}

bool UserAvatar::showsInitials() const {
    // Any state of the picture other than ImageShown::picture counts as initials, so the answer
    // can change while the avatar lives.
    return !m_picture || m_picture->shown() != ImageShown::picture;
}

InfoChip::InfoChip(LiveText text, ColorOf background, ColorOf foreground,
                   std::optional<MaterialIcon> icon, QWidget* parent)
    : QWidget(parent)
    , m_background(std::move(background)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpacing::symmetric(AppSpacing::compact, AppSpacing::nudge));
    row->setSpacing(AppSpacing::xs);
    if (icon)
        row->addWidget(new AccountIconView(*icon, 14, foreground, false, this), 0,
                       Qt::AlignVCenter);
    // `foreground` is copied into both the icon and the text style, so the two take their colour
    // from one function.
    m_text = new KitText(
        std::move(text),
        [foreground](const AppTheme& t) {
            auto style = t.baseStyle().withSize(12).withWeight(700).withColor(foreground(t));
            style.lineHeight = 1.35;
            return style;
        },
        this);
    m_text->setMaxLines(2);
    row->addWidget(m_text, 1);
    // Its height follows its width: two lines when the row is narrower than its text.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

QString InfoChip::text() const {
    return m_text->text();
}

void InfoChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background(themeOf(this)));
    const QRectF box = QRectF(rect());
    // Half the height rounds the ends fully, whether the text takes one line or two.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

// `user` is read only during construction: the name and year line are copied into fields for
// describe(), so the card does not follow later changes to it.
ProfileCard::ProfileCard(ScreenContext& context, const models::AppUser& user,
                         std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_name(user.name.trimmed())
    , m_year(yearLine(user)) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::cozy);
    row->addWidget(new UserAvatar(context, user, 56, content), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(AppSpacing::snug);
    auto* title = new KitText(
        LiveText::literal(m_name),
        [](const AppTheme& t) { return t.text.titleLarge.withSize(18).withWeight(800); }, content);
    title->setMaxLines(2);
    title->setObjectName(QStringLiteral("profile_card.name"));
    column->addWidget(title);
    // A chip that does not fit beside the other goes under it, whole.
    auto* chips = new WrapLayout(nullptr, AppSpacing::sm);
    chips->setLineSpacing(AppSpacing::xs);
    // A missing year still gets a chip, with a translated notice instead. describe() falls back to
    // the same key, so the label seen and the accessible name agree.
    m_yearChip = new InfoChip(
        m_year ? LiveText::literal(*m_year) : LiveText("more.profile.no_year"),
        [](const AppTheme& t) { return t.tokens->brandSoft; },
        [](const AppTheme& t) { return t.tokens->brandInk; }, std::nullopt, content);
    chips->addWidget(m_yearChip);
    m_demoChip = new InfoChip(
        LiveText("common.demo_mode"), [](const AppTheme& t) { return t.tokens->softFill; },
        [](const AppTheme& t) { return t.scheme.onSurfaceVariant; },
        MaterialIcon{QStringLiteral("science")}, content);
    chips->addWidget(m_demoChip);
    column->addLayout(chips);
    row->addLayout(column, 1);
    // The icon is left empty because the chevron flag makes the view choose its own glyph.
    row->addWidget(
        new AccountIconView(
            {}, 24, [](const AppTheme& t) { return t.tokens->textMuted; }, true, content),
        0, Qt::AlignVCenter);

    CardSurfaceInput input;
    input.onTap = std::move(onTap);
    input.inset = AppSpacing::all(AppSpacing::lg);
    m_card = makeCardSurface(input, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    // Comes after the chip and the card are made, since the callback uses both and would meet
    // unset pointers if it ran at once.
    state::follow(m_lifetime, context.container, providers::demoControlsProvider,
                  [this](const std::shared_ptr<data::DemoControls>& controls) {
                      // Kept in a field because a language change rebuilds the description without
                      // the controls at hand.
                      m_demo = controls != nullptr;
                      m_demoChip->setVisible(m_demo);
                      describe();
                  });
    onLanguageChange(this, [this] { describe(); });
}

// Passes the parts in reading order: name, year line or its notice, demo mode, then the open
// action. Outside demo mode that part is an empty optional, not an empty string.
void ProfileCard::describe() {
    m_semantics = cardSemantics({m_name, m_year.value_or(Tr::tr(u"more.profile.no_year")),
                                 m_demo ? std::optional(Tr::tr(u"common.demo_mode")) : std::nullopt,
                                 Tr::tr(u"more.profile.open")});
    m_card->setAccessibleName(m_semantics);
}

} // namespace orva::ui
