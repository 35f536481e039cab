/*
 * Builds the widgets of the unit hub: the section cards, the hero band with its plates and
 * actions, and the progress card. A section card assembles a header and an optional footer from
 * the helpers below, then either is one tap area as a whole or puts each part in its own
 * HubTarget. Its spoken names and badges are made in applyLanguage(), since they are resolved to
 * plain strings and have to be made again for another language. The hero has no layout of its own:
 * its height follows from its width, and it places art and texts by hand.
 */
#include "features/unit/unit_hub_views.h"

#include "core/feedback/haptics.h"
#include "l10n/tr.h"
#include "models/curriculum.h"
#include "ui/cards/cover_image.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_text.h"
#include "ui/navigation/page_navigator.h"
#include "ui/pictures/cover_painter.h"
#include "ui/pictures/cover_view.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::unit {

namespace {

// The corners of the ring round one part of a two-part card.
constexpr qreal kHubTargetRingRadius = ui::AppRadius::md;

// Blank parts are dropped before joining, so an empty subtitle between a title and a count gives
// "title, count" and not two commas in a row. The separator follows the interface language, as
// Arabic has its own comma.
QString joinForReaders(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(l10n::Tr::isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", "));
}

// Wrapping texts get taller as the width shrinks, so the height is asked for at the real width;
// the size hint serves only widgets whose height does not depend on it.
int hubHeightAt(const QWidget* w, int width) {
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

// A small icon in the brand's ink or the tertiary text colour.
ui::IconView* hubIcon(ui::MaterialIcon icon, qreal size, bool brand) {
    return new ui::IconView(std::move(icon), size, [brand](const ui::AppTheme& t) {
        return brand ? t.tokens->brandInk : t.tokens->textTertiary;
    });
}

// Takes a LiveText, not a resolved string. The label lets the mouse through, so a click on the
// words lands on the card or target underneath.
ui::KitText* hubText(ui::LiveText text, ui::StyleOf style, int maxLines) {
    auto* label = new ui::KitText(std::move(text), std::move(style));
    label->setMaxLines(maxLines);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Lays out the icon tile, then title and subtitle, then the count. Only the middle column has a
// stretch factor, so it takes the spare width while the tile and the count keep to what they need.
QWidget* hubHeader(const HubSectionCardInput& in) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    ui::IconTileInput tile;
    tile.icon = in.icon;
    tile.hue = in.hue;
    tile.size = 48;
    tile.iconSize = 24;
    auto* icon = ui::KitPieceView::iconTile(tile);
    h->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    column->addWidget(hubText(
        in.title, [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(800); }, 2));
    // Without a subtitle no label is added at all; an empty one would still cost the column's
    // spacing.
    if (!in.subtitle.isEmpty())
        column->addWidget(hubText(
            in.subtitle,
            [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); },
            2));
    h->addLayout(column, 1);
    auto* end = new QVBoxLayout;
    end->setSpacing(ui::AppSpacing::tight);
    if (in.detailIcon)
        end->addWidget(hubIcon(*in.detailIcon, 18, false), 0, Qt::AlignHCenter);
    auto* count = hubText(
        in.count,
        [](const ui::AppTheme& t) {
            return t.text.labelMedium.withWeight(700).withColor(t.tokens->textTertiary);
        },
        2);
    count->setAlignment(Qt::AlignCenter);
    end->addWidget(count);
    // Keeps the detail icon and the count at the top when the title column is the taller one.
    end->addStretch(1);
    h->addLayout(end);
    return row;
}

// Fills the out pointers only for the parts it builds: *bar when there is progress, *link when
// there is none, *cont when there is a continue title. The others are left untouched, so the
// caller must have them initialised before the call.
QWidget* hubFooter(const HubSectionCardInput& in, ui::ThinProgress** bar, ui::KitText** cont,
                   QWidget** link) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::AppSpacing::compact);
    // Progress decides the form of the first line: without it the action label stands beside an
    // arrow, with it the same label goes onto the bar. A progress of 0 still counts as progress
    // and shows a bar.
    if (!in.progress) {
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(ui::AppSpacing::snug);
        h->addWidget(hubText(
            in.actionLabel.value_or(ui::LiveText()),
            [](const ui::AppTheme& t) {
                return t.text.labelLarge.withWeight(700).withColor(t.tokens->brandInk);
            },
            1));
        h->addWidget(hubIcon(ui::MaterialIcon{QStringLiteral("arrow_forward")}, 18, true));
        h->addStretch(1);
        v->addWidget(line);
        *link = line;
    } else {
        ui::ThinProgressInput p;
        p.fraction = *in.progress;
        p.hue = in.hue;
        p.label = in.actionLabel;
        p.showPercent = true;
        *bar = new ui::ThinProgress(p, true);
        (*bar)->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->addWidget(*bar);
    }
    // Independent of the choice above, so the line can follow either the link or the bar.
    if (in.continueTitle) {
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(ui::AppSpacing::snug);
        h->addWidget(hubIcon(ui::MaterialIcon{QStringLiteral("play_circle")}, 20, true), 0,
                     Qt::AlignTop);
        *cont = hubText(
            ui::LiveText::literal(*in.continueTitle),
            [](const ui::AppTheme& t) { return t.text.bodyMedium.withWeight(600); }, 2);
        h->addWidget(*cont, 1);
        v->addWidget(line);
    }
    return box;
}

// Labels are resolved here to plain strings, so a row shows one language for good; applyLanguage()
// builds a fresh row instead of updating this one.
QWidget* hubBadges(const QList<HubBadge>& badges) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::sm);
    for (const HubBadge& b : badges) {
        auto* chip = ui::KitPieceView::tagChip({b.label.resolve(), b.icon, b.hue, true});
        // The badge texts are already part of headerLabel(); a name on the chip as well would have
        // them read twice.
        chip->setAccessibleName(QString());
        h->addWidget(chip);
    }
    h->addStretch(1);
    return row;
}

// Two placeholder bars where the title goes while it is unknown.
class TitleBars : public QWidget {
public:
    explicit TitleBars(QWidget* parent = nullptr)
        : QWidget(parent) {
        // Holds both bars with equal margins: 4 above, 16 for the first, 8 between, 16 for the
        // second, 4 below.
        setFixedHeight(48);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::themeOf(this).tokens->softFill);
        // The painter does not mirror by itself, so the bars are moved to the right edge by hand.
        // At a width of 300 they are 210 and 135 wide and start at x = 90 and 165 in a
        // right-to-left layout, at 0 otherwise.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal w1 = width() * 0.7, w2 = width() * 0.45;
        p.drawRoundedRect(QRectF(rtl ? width() - w1 : 0, 4, w1, 16), ui::AppRadius::sm,
                          ui::AppRadius::sm);
        p.drawRoundedRect(QRectF(rtl ? width() - w2 : 0, 28, w2, 16), ui::AppRadius::sm,
                          ui::AppRadius::sm);
    }
};

// The unit's generated cover without its centre tile (the emblem shows the glyph), motif
// softened so that the texts over it stay readable.
class UnitHeroArt : public QWidget {
public:
    explicit UnitHeroArt(ui::CoverArt art, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_art(std::move(art)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const ui::AppTheme& t = ui::themeOf(this);
        ui::CoverPainter painter{ui::CoverArt::paletteOf(m_art, t.brightness).withMotifScaled(),
                                 m_art.motif, m_art.seed, layoutDirection() == Qt::RightToLeft};
        // The image is requested for the current size and pixel ratio at each paint, so it fits
        // after a resize or a move to a screen of another density.
        p.drawImage(QPointF(0, 0), m_layer.image(painter, size(), devicePixelRatioF()));
    }

private:
    ui::CoverArt m_art;
    ui::CoverLayer m_layer;
};

// The number chip's pill in the brand colour.
class BrandPill : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::themeOf(this).scheme.primary);
        // Half the height as radius makes the ends full half circles at whatever height the chip's
        // text gives the pill.
        const qreal r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};

} // namespace

// --- HubSectionCardInput ------------------------------------------------------------------

bool HubSectionCardInput::sameAs(const HubSectionCardInput& o) const {
    // Functions cannot be compared, so onContinue counts only by being set or not, and
    // continueTarget has to tell two destinations apart. onTap is not compared at all: inputs that
    // differ in nothing else are the same.
    return icon == o.icon && hue == o.hue && title == o.title && subtitle == o.subtitle &&
           count == o.count && detailIcon == o.detailIcon && progress == o.progress &&
           actionLabel == o.actionLabel && continueTitle == o.continueTitle &&
           continueTarget == o.continueTarget && bool(onContinue) == bool(o.onContinue) &&
           badges == o.badges;
}

// Reads in the order title, subtitle, count, badges. The labels are resolved at the time of the
// call, so the result must be fetched again after a language change.
QString HubSectionCardInput::headerLabel() const {
    QStringList parts{title.resolve(), subtitle.resolve(), count.resolve()};
    for (const HubBadge& b : badges)
        parts << b.label.resolve();
    return joinForReaders(parts);
}

// Speaks the action, the percentage if there is progress, and the item to continue with. With none
// of the three the result is empty, and joinForReaders() then drops it from the name of a
// one-target card.
QString HubSectionCardInput::footerLabel() const {
    QStringList parts{actionLabel.value_or(ui::LiveText()).resolve()};
    if (progress)
        parts << ui::ThinProgress::percentText(*progress);
    parts << continueTitle.value_or(QString());
    return joinForReaders(parts);
}

// --- HubTarget ----------------------------------------------------------------------------

HubTarget::HubTarget(QString label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap)) {
    // The node is made before anything asks for it (a name set first would make a plain one).
    ui::makeTappable(this, {[this] { tap(); }});
    // Focus is needed for keyPressEvent() to be reached; the strong policy grants it by Tab as
    // well as by click.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(48);
    setAccessibleName(label);
    // Its texts and icons reach its edge: the ring goes over them.
    ui::ringOverChildren(this, kHubTargetRingRadius);
}

// The one way in for mouse, keyboard and the tappable node, so all of them give the same feedback.
// The haptic comes even when no callback is set.
void HubTarget::tap() {
    core::Haptics::selection();
    if (m_onTap)
        m_onTap();
}

// Acts on release and only inside the target, so a press can be taken back by dragging off before
// letting go.
void HubTarget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void HubTarget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        tap();
        return;
    }
    // Keys not handled here go to the base class, which ignores them so that the parent widget can
    // use them.
    QWidget::keyPressEvent(event);
}

// --- HubSectionCard -----------------------------------------------------------------------

HubSectionCard::HubSectionCard(HubSectionCardInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    ui::SoftCardInput card;
    card.inset = QMargins(16, 16, 16, 16);
    // Decides the whole structure below: one tap area on the card itself, or a card without a tap
    // and two targets inside it.
    const bool two = m_input.twoTargets();
    if (!two) {
        // The callback is copied into the closure, which therefore does not depend on this widget
        // or on later changes to m_input.
        const auto onTap = m_input.onTap;
        card.onTap = [onTap] {
            core::Haptics::selection();
            if (onTap)
                onTap();
        };
    }
    m_card = new ui::SoftCard(card);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    m_column = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::cozy);
    QWidget* header = hubHeader(m_input);
    // Null when the input has no footer. The branch with two targets uses it without a check, so
    // twoTargets() may hold only where hasFooter() does.
    QWidget* footer =
        m_input.hasFooter() ? hubFooter(m_input, &m_bar, &m_continue, &m_link) : nullptr;
    if (two) {
        // Both targets start with an empty name; applyLanguage() gives them the real ones.
        m_header = new HubTarget(QString(), m_input.onTap);
        auto* hv = new QVBoxLayout(m_header);
        hv->setContentsMargins(0, 0, 0, 0);
        hv->addWidget(header);
        m_footer = new HubTarget(QString(), m_input.onContinue);
        auto* fv = new QVBoxLayout(m_footer);
        fv->setContentsMargins(0, 0, 0, 0);
        fv->addWidget(footer);
        // Makes the target, not the content lying over it, receive the mouse. Its check that the
        // release is inside its own rectangle depends on that.
        header->setAttribute(Qt::WA_TransparentForMouseEvents);
        footer->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(m_header);
        column->addWidget(m_footer);
    } else {
        column->addWidget(header);
        if (footer)
            column->addWidget(footer);
    }
    m_card->setChild(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    ui::onLanguageChange(this, [this] { applyLanguage(); });
}

// Sets the spoken names and rebuilds the badges from m_input. It can run any number of times, as
// each run replaces what the one before it made.
void HubSectionCard::applyLanguage() {
    const QString header = m_input.headerLabel();
    const QString footer = m_input.footerLabel();
    // The two targets are created together, so the header alone tells which form the card has.
    // With one tap area, both texts become a single name on the card.
    if (m_header) {
        m_header->setAccessibleName(header);
        m_footer->setAccessibleName(footer);
    } else {
        m_card->setAccessibleName(joinForReaders({header, footer}));
    }
    if (m_input.badges.isEmpty())
        return;
    QWidget* badges = hubBadges(m_input.badges);
    if (m_badges) {
        // replaceWidget() keeps the row's place in the column and hands back the old layout item,
        // which the caller owns and has to delete. The old widget itself is not deleted by it and
        // goes separately, once control is back in the event loop.
        delete m_column->replaceWidget(m_badges, badges);
        m_badges->deleteLater();
    } else {
        m_column->addWidget(badges);
    }
    m_badges = badges;
}

// --- HeroPlate ----------------------------------------------------------------------------

HeroPlate::HeroPlate(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child) {
    // Reparenting gives the plate ownership of the child. There is no layout, so sizeHint() and
    // resizeEvent() do its work.
    child->setParent(this);
}

// At least 48 each way, larger where the child is: a 24 by 24 icon gives 48 by 48, a control of
// 120 by 36 gives 120 by 48.
QSize HeroPlate::sizeHint() const {
    return m_child->sizeHint().expandedTo(QSize(48, 48));
}

void HeroPlate::resizeEvent(QResizeEvent*) {
    m_child->setGeometry(rect());
}

// The plate is inset from the widget: 48 by 48 leaves 43 by 43 with a radius of 21.5, a circle.
// The half pixels put the 1 wide outline exactly on a pixel row, from 2 to 3, so that it stays
// sharp.
void HeroPlate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& t = ui::themeOf(this);
    p.setPen(QPen(t.tokens->hairline, 1));
    p.setBrush(t.colors.surface);
    // A stadium: round for an icon, a pill for a wider control.
    const QRectF plate = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    p.drawRoundedRect(plate, plate.height() / 2, plate.height() / 2);
}

// --- HeroActions --------------------------------------------------------------------------

HeroActions::HeroActions(const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent) {
    // The bar keeps 4 from the edge and centres its 56: 8 more at the side and the top.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::sm, ui::AppSpacing::sm, ui::AppSpacing::sm, 0);
    row->setSpacing(ui::AppSpacing::sm);
    for (QWidget* action : actions)
        row->addWidget(action);
}

// --- UnitHero -----------------------------------------------------------------------------

UnitHero::UnitHero(ui::ScreenContext& context, UnitHeroInput input, QWidget* parent)
    : QWidget(parent) {
    // Chooses the background: the unit's picture if it has a URL that is not blank, else the
    // generated cover, and a plain brand ground while there is no unit.
    if (input.unit) {
        const models::UnitDetail& u = *input.unit;
        if (!u.coverImageUrl.value_or(QString()).trimmed().isEmpty()) {
            m_art = new ui::CoverImage(
                context, ui::CoverImageInput::unit(u.color, u.coverImageUrl, u.domain, u.icon, 0.0),
                this);
        } else {
            m_art = new UnitHeroArt(ui::CoverArt::unit(u.color, u.domain, u.icon), this);
        }
        m_art->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_paintedGround = false;
    } else {
        m_art = new QWidget(this); // the brand ground is painted by the band
        m_paintedGround = true;
        m_art->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // With reduced motion the art gets no hero tag.
    if (input.heroTag && !ui::AppMotion::reducedOf())
        ui::setHeroTag(m_art, *input.heroTag);

    // Created after the art, which puts it above the art among the siblings.
    m_column = new QWidget(this);
    auto* v = new QVBoxLayout(m_column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::AppSpacing::compact);
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(ui::AppSpacing::md);
    m_chipPlate = new BrandPill;
    auto* plate = new QHBoxLayout(m_chipPlate);
    plate->setContentsMargins(ui::AppSpacing::symmetric(ui::AppSpacing::md, ui::AppSpacing::xs));
    m_chip = new ui::KitText(input.chipText, [](const ui::AppTheme& t) {
        return t.text.labelLarge.withWeight(800).withColor(t.tokens->onBrand);
    });
    m_chip->setMaxLines(1);
    m_chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    plate->addWidget(m_chip);
    chipRow->addWidget(m_chipPlate, 0, Qt::AlignVCenter);
    chipRow->addStretch(1);
    // The emblem is drawn from the unit's colour, domain and icon, so asking for it is not enough
    // while the unit is missing.
    if (input.emblem && input.unit) {
        m_emblem = new ui::CoverTile(
            72, ui::CoverArt::unit(input.unit->color, input.unit->domain, input.unit->icon), 0.5);
        chipRow->addWidget(m_emblem);
    }
    v->addLayout(chipRow);
    // The title is separate from the unit, so it can already be shown while the unit is still
    // missing; the bars appear only when there is no title either.
    if (input.title) {
        m_title = hubText(
            ui::LiveText::literal(*input.title),
            [](const ui::AppTheme& t) { return t.text.headlineSmall.withWeight(800); }, 3);
        m_title->setRole(ui::TextRole::header);
        v->addWidget(m_title);
    } else {
        m_bars = new TitleBars;
        v->addWidget(m_bars);
    }
    if (!input.stats.isEmpty()) {
        m_stats = hubText(
            input.stats,
            [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.tokens->textMuted); },
            2);
        v->addWidget(m_stats);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes a parent layout ask heightForWidth(); without the flag it would not take the wrapping
    // of the title into account.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The first three numbers add up to 64, the column's top in resizeEvent(), and 40 is its 20 margin
// on both sides; the two methods must change together. At a width of 360 the column is measured at
// 320, and if it needs 150 the band is 64 + 150 + 20 = 234 high plus the overlap.
int UnitHero::heightForWidth(int width) const {
    // The app bar's room, the column, and room for the cards that rise over the lower edge.
    return 8 + 48 + 8 + hubHeightAt(m_column, std::max(0, width - 40)) + 20 + overlap;
}

// Does not read the event, which lets event() call it with null. The art fills the band and is
// pushed to the bottom of the stack, so the column stays on top of it.
void UnitHero::resizeEvent(QResizeEvent*) {
    const int w = width();
    m_art->setGeometry(rect());
    m_art->lower();
    m_column->setGeometry(20, 64, std::max(0, w - 40), hubHeightAt(m_column, std::max(0, w - 40)));
    update();
}

bool UnitHero::event(QEvent* event) {
    // Arrives when the column's content wants another size. As the hero has no layout, it must
    // pass the new height on to its own parent with updateGeometry() and place its children again
    // itself.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        resizeEvent(nullptr);
    } else if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

void UnitHero::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& t = ui::themeOf(this);
    // Paints only while there is no unit: the art is then an empty widget and the brand colour
    // shows through it. Otherwise the art covers the band.
    if (m_paintedGround)
        p.fillRect(rect(), t.scheme.primary);
}

// --- UnitProgressCard ---------------------------------------------------------------------

UnitProgressCard::UnitProgressCard(int percent, qint64 done, qint64 total, QWidget* parent)
    : QWidget(parent) {
    ui::SoftCardInput in;
    in.inset = QMargins(20, 16, 20, 16);
    auto* card = new ui::SoftCard(in);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    auto* column = new QVBoxLayout;
    column->setSpacing(ui::AppSpacing::tight);
    column->addWidget(
        new ui::KitText(ui::LiveText("unit.hub.progress.title"),
                        [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(800); }));
    // A unit without lessons gets no line of counts, rather than "0 of 0".
    if (total > 0)
        column->addWidget(new ui::KitText(
            ui::LiveText("unit.hub.progress.detail",
                         {{QStringLiteral("done"), done}, {QStringLiteral("total"), total}}),
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withColor(t.tokens->textTertiary);
            }));
    column->addStretch(1);
    h->addLayout(column, 1);
    // The hue lookup is dereferenced without a check, so the name has to be one that AppHues
    // knows.
    auto* ring = new ui::ProgressRing(percent, *ui::AppHues::byName(u"blue"), 64, true);
    // The ring itself is the context of the callback, which captures only the ring; the spoken
    // name is looked up again for each language.
    ui::onLanguageChange(
        ring, [ring] { ring->setAccessibleName(l10n::Tr::tr(u"unit.hub.progress.title")); });
    h->addWidget(ring);
    card->setChild(row);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

} // namespace orva::features::unit
