/*
 * Lays out and paints the page behind the sign-in forms: a brand header with a sheet beneath it,
 * both inside one scroll page. AuthPage puts the pieces together and takes the caller's body into
 * the sheet, while the header turns the optional back callback into app bar options. Backgrounds,
 * the logo tile and the icons are painted by hand, with colours looked up at each paint, so a
 * repaint picks up the current theme. AuthIntro stands apart from the page and sets a painted icon
 * circle above a given text.
 */
#include "features/auth/widgets/auth_page.h"

#include "l10n/tr.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orva::features::auth {

using l10n::Tr;

ui::KitButton* addAuthSwitchRow(QBoxLayout& column, const char* promptKey, const char* actionKey,
                                QWidget* parent) {
    auto* row = new QHBoxLayout;
    // Equal stretches at both ends keep the prompt and its button together in the middle of the
    // row.
    row->addStretch(1);
    row->addWidget(new ui::KitText(
                       ui::LiveText(promptKey),
                       [](const ui::AppTheme& t) { return t.text.bodyMedium; }, parent),
                   0, Qt::AlignVCenter);
    auto* button = new ui::KitButton(ui::ButtonKind::text, parent);
    // The closure keeps the action's text unresolved and resolves it again at each language
    // change.
    ui::onLanguageChange(
        button, [button, action = ui::LiveText(actionKey)] { button->setLabel(action.resolve()); });
    row->addWidget(button);
    row->addStretch(1);
    column.addLayout(row);
    return button;
}

namespace {

// The demo pill's side padding and icon; the intro's icon circle; the header's bar inset, which
// with the bar's own 4 puts its buttons at the header's 16.
constexpr int kPillPad = ui::AppSpacing::md, kPillIcon = 14, kIntroCircle = 72;
constexpr int kBarInset = ui::AppSpacing::md;

// The logo tile: an open book on the surface colour.
class AuthLogoTile : public QWidget {
public:
    explicit AuthLogoTile(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(60, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& theme = ui::themeOf(this);
        const auto& brand = ui::AppPalette::current();
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::AppRadius::lg,
                            ui::AppRadius::lg);
        p.fillPath(tile, theme.scheme.surface);
        p.setPen(QPen(theme.isDark() ? brand.dividerDark : brand.brandPale, 1));
        p.drawPath(tile);
        // An icon of 32 in a tile of 60 leaves (60 - 32) / 2 = 14 on each side.
        ui::paintMaterialIcon(p, QRectF(14, 14, 32, 32),
                              ui::MaterialIcon{QStringLiteral("menu_book")},
                              theme.isDark() ? brand.primaryLight : brand.brand, 32);
    }
};

// "Demo mode" on a hairline-bordered stadium.
class AuthDemoPill : public QWidget {
public:
    explicit AuthDemoPill(QWidget* parent)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kPillPad + kPillIcon + ui::AppSpacing::xs, ui::AppSpacing::xs,
                                kPillPad, ui::AppSpacing::xs);
        row->setSpacing(0);
        auto* text = new ui::KitText(
            ui::LiveText("common.demo_mode"),
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withSize(12).withWeight(700).withColor(t.scheme.onSurface);
            },
            this);
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& theme = ui::themeOf(this);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(theme.tokens->hairline, 1));
        p.setBrush(theme.scheme.surface);
        // A radius of half the height turns the short sides into half circles, whatever height the
        // text gives the pill.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF icon(rtl ? width() - kPillPad - kPillIcon : kPillPad,
                          (height() - kPillIcon) / 2.0, kPillIcon, kPillIcon);
        ui::paintMaterialIcon(p, icon,
                              ui::MaterialIcon{QStringLiteral("science"), ui::IconStyle::outlined},
                              theme.tokens->brandInk, kPillIcon);
    }
};

// The sheet of the page: the surface colour with rounded top corners.
class AuthSheet : public QWidget {
public:
    explicit AuthSheet(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath sheet;
        const QRectF r = rect();
        // The shape reaches one corner radius below the widget, where painting is clipped, so the
        // lower corners never show. With a radius of 24 and a height of 300 it would end at 324,
        // its lower curves starting just at the visible edge.
        sheet.addRoundedRect(r.adjusted(0, 0, 0, ui::AppRadius::xl), ui::AppRadius::xl,
                             ui::AppRadius::xl);
        p.fillPath(sheet, ui::themeOf(this).scheme.surface);
    }
};

} // namespace

// The header and the page behind it both fill themselves with this colour, so no seam shows
// between them. The widget passed in serves only to find the theme.
QColor AuthHeader::ground(const QWidget* context) {
    const auto& brand = ui::AppPalette::current();
    return ui::themeOf(context).isDark() ? brand.surfaceAltDark : brand.brand100;
}

AuthHeader::AuthHeader(bool demo, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, ui::AppSpacing::xxl);
    column->setSpacing(0);

    // The kit's bar, clear over the brand ground; its buttons keep the header's inset.
    ui::AppBarOptions options;
    options.overGround = true;
    // An empty callback means a page with nowhere to go back to, and the bar then gets no leading
    // button. With a callback, going back is always possible, so canGoBack answers true without
    // looking at anything else. The test must come before the move, which empties onBack.
    if (onBack) {
        options.canGoBack = [] { return true; };
        options.onBack = std::move(onBack);
    } else {
        options.leading = ui::AppBarLeading::none;
    }
    if (demo)
        options.actions << new AuthDemoPill(nullptr);
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(kBarInset, 0, kBarInset, 0);
    barRow->addWidget(new ui::AppBar(std::move(options), this));
    column->addLayout(barRow);

    // The brand block: one node for screen readers.
    auto* brandBlock = new QWidget(this);
    // The name is set on the block as a whole and follows the language. The title and tagline
    // inside are hidden from screen readers, so the brand isn't read out piece by piece.
    ui::onLanguageChange(brandBlock, [brandBlock] {
        brandBlock->setAccessibleName(Tr::tr(u"auth.login.header_semantics"));
    });
    auto* brandRow = new QHBoxLayout(brandBlock);
    brandRow->setContentsMargins(0, 0, 0, 0);
    brandRow->setSpacing(ui::AppSpacing::md);
    // This stretch and the one after the names centre the tile and the names as one group.
    brandRow->addStretch(1);
    brandRow->addWidget(new AuthLogoTile(brandBlock));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* title = new ui::KitText(
        ui::LiveText("common.app_name"),
        [](const ui::AppTheme& t) {
            return t.text.displaySmall.withFamily(t.headingFamily)
                .withSize(28)
                .withWeight(800)
                .withColor(t.isDark() ? t.colors.text : ui::AppPalette::current().navy);
        },
        brandBlock);
    // The title and the tagline are each held to one line, so a long translation can't make the
    // header taller by wrapping.
    title->setMaxLines(1);
    title->setRole(ui::TextRole::hidden);
    auto* tagline = new ui::KitText(
        ui::LiveText("common.tagline"),
        [](const ui::AppTheme& t) {
            return t.text.bodyMedium.withSize(14).withWeight(500).withColor(
                t.scheme.onSurfaceVariant);
        },
        brandBlock);
    tagline->setMaxLines(1);
    tagline->setRole(ui::TextRole::hidden);
    names->addWidget(title);
    names->addWidget(tagline);
    brandRow->addLayout(names);
    brandRow->addStretch(1);
    // The side margins sit on this outer row rather than on the brand block, because the header's
    // own column has none and the bar above uses a different inset.
    auto* brandLine = new QHBoxLayout;
    brandLine->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, 0);
    brandLine->addWidget(brandBlock);
    column->addLayout(brandLine);
}

void AuthHeader::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ground(this));
}

AuthPage::AuthPage(QWidget* body, bool demo, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , m_body(body) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The brand header scrolls with the form, so the frame has no bar of its own.
    ui::ScrollPageOptions options;
    // Without page margins the header and the sheet run from edge to edge; the sheet sets its own
    // margins around the body.
    options.margins = {};
    // The scroll page leaves its background unpainted, so the ground filled in
    // AuthPage::paintEvent shows through.
    options.paintsPage = false;
    auto* page = new ui::ScrollPage(options, this);
    m_scroll = page->scrollArea();
    outer->addWidget(page);

    QWidget* content = page->body();
    QVBoxLayout* column = page->column();
    column->addWidget(new AuthHeader(demo, std::move(onBack), content));
    // The sheet stretches, so that it always reaches the bottom edge.
    auto* sheet = new AuthSheet(content);
    auto* sheetColumn = new QHBoxLayout(sheet);
    sheetColumn->setContentsMargins(
        ui::AppSpacing::symmetric(ui::AppSpacing::xl, ui::AppSpacing::xxl));
    // The body now belongs to the sheet and is destroyed with it; m_body only points to it.
    body->setParent(sheet);
    // If the sheet has 600 within its margins, the body takes 480 and (600 - 480) / 2 = 60 stays
    // free on each side. On a narrower sheet the cap has no effect and the body can use the full
    // width.
    body->setMaximumWidth(480);
    // Centred by its width cap alone: aligned by its hint, the body would narrow or widen as
    // content (an error banner) comes and goes, moving the side margins.
    sheetColumn->addWidget(body, 1, Qt::AlignTop);
    column->addWidget(sheet, 1);
}

void AuthPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), AuthHeader::ground(this));
}

AuthIntro::AuthIntro(ui::MaterialIcon icon, QWidget* text, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon)) {
    auto* column = new QVBoxLayout(this);
    // The circle is painted and not a widget, so the top margin keeps its height and a gap free.
    // paintEvent draws into that strip, and both must go on using kIntroCircle or the text would
    // run into the circle.
    column->setContentsMargins(0, kIntroCircle + ui::AppSpacing::lg, 0, 0);
    column->setSpacing(0);
    text->setParent(this);
    column->addWidget(text, 0, Qt::AlignHCenter);
    // Not fixed: a fixed height is the text's one-line height, and a long text must wrap.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void AuthIntro::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& theme = ui::themeOf(this);
    // The hue is looked up by name and may come back null. Then nothing is painted, but the strip
    // above the text stays reserved.
    const ui::AppHue* blue = ui::AppHues::byName(u"blue");
    if (!blue)
        return;
    const ui::AppHue& hue = *blue;
    // The circle is centred across the width and touches the top: at width 300 it starts at (300 -
    // 72) / 2 = 114.
    const QRectF circle((width() - kIntroCircle) / 2.0, 0, kIntroCircle, kIntroCircle);
    p.setPen(Qt::NoPen);
    p.setBrush(hue.wash(theme.brightness));
    p.drawEllipse(circle);
    // 17 is half of the icon's 34, so the icon shares the circle's centre: that lies at y 36, and
    // the icon runs from 19 to 53.
    ui::paintMaterialIcon(p, QRectF(circle.center() - QPointF(17, 17), QSizeF(34, 34)), m_icon,
                          hue.mark(theme.brightness), 34);
}

} // namespace orva::features::auth
