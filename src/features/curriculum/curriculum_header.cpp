/*
 * Builds the parts that frame a list of curriculum units: a bar title, a coloured band and a
 * tappable exams card. UnitsHero carries most of the logic: setInput() stores the data, rebuild()
 * swaps only the child widgets that must change, and layoutAt() both measures and places them
 * without a Qt layout. HeroRing fills once when first shown, while placeholder widgets stand in
 * for data not there yet. Widgets that wrap one child forward heightForWidth() to it and resize it
 * themselves. The ring and bars share one accessibility factory, installed by the first of them to
 * be constructed.
 */
#include "features/curriculum/curriculum_header.h"

#include "l10n/tr.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/mathtext/content_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/theme/system_bars.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace orva::features::curriculum {

namespace {

constexpr int heroSide = 8, heroBackSlot = 48, heroRadius = ui::AppRadius::curriculumHero;
constexpr std::chrono::milliseconds heroRingFill{300};

// A box rounded at its foot only: the hero hangs from the top of the page.
QPainterPath footRounded(const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - heroRadius);
    path.quadTo(r.bottomRight(), QPointF(r.right() - heroRadius, r.bottom()));
    path.lineTo(r.left() + heroRadius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - heroRadius));
    path.closeSubpath();
    return path;
}

ui::AppHue brandHue() {
    return ui::AppHue{QStringLiteral("brand"), std::nullopt, std::nullopt, ui::HueRole::brand};
}

// Screen readers hear the ring as one progress node and skip what only shows a shape.
class CurriculumAccessible : public QAccessibleWidget {
public:
    explicit CurriculumAccessible(QWidget* w, QAccessible::Role role)
        : QAccessibleWidget(w, role) {}
    QString text(QAccessible::Text t) const override {
        if (const auto* ring = dynamic_cast<const HeroRing*>(object())) {
            if (ring->isPlaceholder())
                return {};
            if (t == QAccessible::Name)
                return ring->label();
            if (t == QAccessible::Value)
                return ring->valueText();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QObject* o = object();
        if (const auto* ring = dynamic_cast<const HeroRing*>(o); ring && ring->isPlaceholder())
            s.invisible = true;
        if (dynamic_cast<const PlaceholderBar*>(o))
            s.invisible = true;
        return s;
    }
    int childCount() const override {
        // The ring paints its own label: no child nodes.
        if (dynamic_cast<const HeroRing*>(object()))
            return 0;
        return QAccessibleWidget::childCount();
    }
};

// Returning null for other objects lets Qt go on to the other installed factories.
QAccessibleInterface* curriculumAccessibleFactory(const QString&, QObject* object) {
    if (auto* ring = dynamic_cast<HeroRing*>(object))
        return new CurriculumAccessible(ring, QAccessible::ProgressBar);
    if (auto* bar = dynamic_cast<PlaceholderBar*>(object))
        return new CurriculumAccessible(bar, QAccessible::Graphic);
    return nullptr;
}

void installCurriculumAccessible() {
    // A function-local static runs its initialiser once per process, so each ring and bar can call
    // this and the factory is still registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(curriculumAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// A widget without height-for-width falls back to its size hint, and null counts as no height, so
// callers need not test for a missing part.
int heightAt(const QWidget* w, int width) {
    if (!w)
        return 0;
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

// Decorative chevron at the end of the exams card.
class ExamsChevron : public QWidget {
public:
    explicit ExamsChevron(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The icon is picked by direction here because a box layout mirrors positions, not what a
        // widget paints.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        ui::paintMaterialIcon(p, rect(),
                              ui::MaterialIcon{rtl ? QStringLiteral("chevron_left")
                                                   : QStringLiteral("chevron_right")},
                              ui::themeOf(this).tokens->textMuted, 24);
    }
};

// The hero's ring: a surface disc centred at the top, the ring inset in it (a plain track while
// the progress is unknown), and the label under the disc.
struct HeroRingLayout {
    QRectF disc, track;
    QPointF ringAt, labelAt;
    qreal ring = 0, trackStroke = 0;
    ui::TextBox label;
};

// All positions are relative to the widget. With a width of 96 and a disc of 64 the disc starts at
// x = 16, the ring is 64 - 12 = 52 across and starts at (22, 6), and the label's top is at 70.
HeroRingLayout layoutHeroRing(int width, int disc, const QString& label,
                              Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    constexpr qreal inset = 6;
    HeroRingLayout l;
    l.disc = QRectF((width - disc) / 2.0, 0, disc, disc);
    l.ring = disc - 2 * inset;
    l.trackStroke = ui::ringStrokeWidth(l.ring);
    // A pen is centred on the outline it draws, so the rectangle shrinks by half the stroke more;
    // the track's outer edge then lies exactly 6 inside the disc.
    const qreal s = l.trackStroke / 2;
    l.track = l.disc.adjusted(inset + s, inset + s, -inset - s, -inset - s);
    l.ringAt = l.disc.topLeft() + QPointF(inset, inset);
    l.label = ui::layoutText(
        {label, theme.text.labelMedium.withWeight(700).withColor(theme.scheme.onSurface),
         qreal(width), direction, Qt::AlignHCenter, 1});
    l.labelAt = QPointF((width - l.label.size.width()) / 2, disc + 6);
    return l;
}

void paintHeroTrack(QPainter& p, const HeroRingLayout& l, const ui::AppTheme& theme) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(theme.tokens->brandSoft, l.trackStroke));
    p.drawEllipse(l.track);
}

void paintHeroProgress(QPainter& p, const HeroRingLayout& l, double shown,
                       const ui::AppTheme& theme) {
    p.save();
    p.translate(l.ringAt);
    ui::paintProgressRing(p, ui::layoutProgressRing(shown, l.ring, brandHue(), theme));
    p.restore();
    ui::paintText(p, l.label, l.labelAt);
}
} // namespace

// --- LiveContentText ----------------------------------------------------------------------

LiveContentText::LiveContentText(QString text, ui::StyleOf style, Qt::Alignment alignment,
                                 int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_style(std::move(style))
    , m_alignment(alignment)
    , m_maxLines(maxLines) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    build();
}

void LiveContentText::build() {
    // A view gets an already resolved style and alignment, so a new theme or direction needs a new
    // view. On the first call m_view is null and the delete does nothing.
    delete m_view;
    const ui::AppTheme& theme = ui::themeOf(this);
    Qt::Alignment align = m_alignment;
    // Only a centred title keeps the alignment it was given; anything else follows the reading
    // direction.
    if (!(align & Qt::AlignHCenter))
        align = ui::readingAlignment(layoutDirection());
    // The text is the heading node; this wrapper is not read again.
    m_view = new ui::ContentText(theme, m_text, {m_style(theme), m_maxLines, align, true}, this);
    m_view->setGeometry(rect());
    m_view->show();
    updateGeometry();
}

int LiveContentText::heightForWidth(int width) const {
    return heightAt(m_view, width);
}

QSize LiveContentText::sizeHint() const {
    return m_view->sizeHint();
}

void LiveContentText::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (m_view &&
        (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange))
        build();
}

void LiveContentText::resizeEvent(QResizeEvent*) {
    m_view->setGeometry(rect());
}

// --- PlaceholderBar -----------------------------------------------------------------------

PlaceholderBar::PlaceholderBar(int width, int height, QWidget* parent)
    : QWidget(parent) {
    installCurriculumAccessible();
    setFixedSize(width, height);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize PlaceholderBar::sizeHint() const {
    // A plain QWidget without a layout has an invalid size hint. UnitsHero::layoutAt() takes the
    // caption bar's width and height from here, so the fixed size is returned.
    return size();
}

void PlaceholderBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::themeOf(this).tokens->brandSoft);
    const qreal r = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()), r, r);
}

// --- The curriculum's bar -----------------------------------------------------------------

QWidget* curriculumTitle(const ui::LiveText& title, bool math, bool compact) {
    ui::StyleOf style = [compact](const ui::AppTheme& t) {
        return (compact ? t.text.titleMedium.withSize(17) : t.text.titleLarge.withSize(22))
            .withWeight(800)
            .withColor(t.scheme.onSurface);
    };
    // The math view takes a plain string, so the LiveText is resolved once, here. An empty title
    // goes to the KitText branch even when math is set.
    if (math && !title.isEmpty())
        return new LiveContentText(title.resolve(), style, Qt::AlignLeading, compact ? 1 : 0);
    auto* text = new ui::KitText(title, style);
    text->setRole(ui::TextRole::header);
    text->setMaxLines(compact ? 1 : 0);
    return text;
}

ui::AppBarOptions curriculumBar(const ui::LiveText& title, bool math, bool compact) {
    ui::AppBarOptions bar;
    bar.titleView = curriculumTitle(title, math, compact);
    bar.hairline = true;
    return bar;
}

// --- HeroRing -----------------------------------------------------------------------------

HeroRing::HeroRing(int percent, ui::LiveText label, bool placeholder, QWidget* parent)
    : QWidget(parent)
    , m_percent(std::clamp(percent, 0, 100))
    , m_label(std::move(label))
    , m_placeholder(placeholder)
    , m_fillPending(!placeholder)
    , m_shown(0)
    , m_tween(new QVariantAnimation(this)) {
    installCurriculumAccessible();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
    // The size depends on m_placeholder, set in the initialiser list above: 64 by 64 for a
    // placeholder, otherwise 96 by 88 (64 + 6 + 18) to fit the label. UnitsHero::layoutAt() reads
    // it back through width() and height().
    setFixedSize(sizeHint());
}

QString HeroRing::valueText() const {
    // Uses the target percentage rather than the animated one, so screen readers get the final
    // value while the ring still fills.
    return ui::percentLabel(m_percent);
}

QSize HeroRing::sizeHint() const {
    return m_placeholder ? QSize(disc, disc) : QSize(disc + 32, disc + 6 + 18);
}

void HeroRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Exchanging the flag makes the fill run on the first show only; hiding and showing the ring
    // again does not replay it, and a placeholder never fills.
    if (!std::exchange(m_fillPending, false))
        return;
    m_tween->setEasingCurve(QEasingCurve::OutCubic);
    {
        // Changing the start or end value can make the animation emit valueChanged at once;
        // blocked signals keep that out of m_shown.
        const QSignalBlocker quiet(m_tween);
        m_tween->setStartValue(0.0);
        m_tween->setEndValue(double(m_percent));
    }
    if (ui::AppMotion::durationOf(heroRingFill).count() == 0) {
        m_shown = m_percent;
        update();
        return;
    }
    ui::AppMotion::start(*m_tween, heroRingFill);
}

void HeroRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    const HeroRingLayout l =
        layoutHeroRing(width(), disc, m_label.resolve(), layoutDirection(), theme);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.colors.surface);
    p.drawEllipse(l.disc);
    if (m_placeholder)
        paintHeroTrack(p, l, theme);
    else
        paintHeroProgress(p, l, m_shown, theme);
}

// --- UnitsHero ----------------------------------------------------------------------------

UnitsHero::UnitsHero(UnitsHeroInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

std::pair<QColor, QColor> UnitsHero::bandColors(bool dark) {
    if (dark) {
        const QColor c = ui::AppPalette::current().surfaceDark;
        return {c, c};
    }
    const ui::GradientOptions band = ui::AppGradients::brandBand(Qt::LeftToRight);
    return {band.startColor, band.endColor};
}

void UnitsHero::setInput(UnitsHeroInput input) {
    // An equal input returns early, so repeated updates leave the widgets and a running fill
    // alone.
    if (input == m_input)
        return;
    m_input = std::move(input);
    rebuild();
}

void UnitsHero::rebuild() {
    // Only the parts whose kind changed are built again, so a running ring keeps its fill.
    const bool wantTitle = !m_input.title.isEmpty();
    // The cast gives null when there is no title yet, so the test below covers both a missing
    // title and a changed text; an unchanged one keeps its widget.
    auto* currentTitle = dynamic_cast<LiveContentText*>(m_title);
    if (!wantTitle || !currentTitle || currentTitle->text() != m_input.title) {
        delete m_title;
        m_title = nullptr;
        if (wantTitle) {
            m_title = new LiveContentText(
                m_input.title,
                [](const ui::AppTheme& t) {
                    return t.text.titleLarge.withSize(22).withWeight(800).withColor(
                        t.scheme.onSurface);
                },
                Qt::AlignHCenter, 0, this);
            // A child created after its parent was shown stays hidden until shown explicitly; the
            // other parts built below need show() for the same reason.
            m_title->show();
        }
    }
    if (wantTitle) {
        delete m_titleBar;
        m_titleBar = nullptr;
    } else if (!m_titleBar) {
        // An empty title gets a bar whether or not the input is loading, unlike the caption, whose
        // bar appears only while loading.
        m_titleBar = new PlaceholderBar(160, 22, this);
        m_titleBar->show();
    }

    const bool caption = m_input.caption && !m_input.caption->isEmpty();
    if (caption) {
        delete m_captionBar;
        m_captionBar = nullptr;
        if (!m_caption) {
            m_caption = new ui::KitText(*m_input.caption, [](const ui::AppTheme& t) {
                return t.text.bodyMedium.withWeight(600).withColor(t.tokens->textMuted);
            });
            m_caption->setParent(this);
            m_caption->setMaxLines(1);
            m_caption->show();
        } else {
            m_caption->setText(*m_input.caption);
        }
    } else {
        delete m_caption;
        m_caption = nullptr;
        // A bar already there while loading matches neither branch and is kept.
        if (m_input.loading && !m_captionBar) {
            m_captionBar = new PlaceholderBar(110, 14, this);
            m_captionBar->show();
        } else if (!m_input.loading) {
            delete m_captionBar;
            m_captionBar = nullptr;
        }
    }

    const bool wantRing = m_input.percent.has_value();
    // A known percentage wins over loading, so a placeholder ring appears only when there is no
    // value.
    const bool wantPlaceholder = !wantRing && m_input.loading;
    // HeroRing stores a clamped value, so the input is clamped before comparing: 120 matches a
    // ring at 100 and keeps it. From 40 to 60 a new ring is built, which fills from 0 again. When
    // neither kind is wanted, keep is false and the ring goes.
    const bool keep = m_ring && ((wantRing && !m_ring->isPlaceholder() &&
                                  m_ring->percent() == std::clamp(*m_input.percent, 0, 100)) ||
                                 (wantPlaceholder && m_ring->isPlaceholder()));
    if (!keep) {
        delete m_ring;
        m_ring = nullptr;
        if (wantRing || wantPlaceholder) {
            m_ring = new HeroRing(m_input.percent.value_or(0), m_input.progressLabel,
                                  wantPlaceholder, this);
            m_ring->show();
        }
    }
    updateGeometry();
    // Replacing children need not change the band's size, so no resize event can be relied on to
    // place them.
    layoutAt(width(), true);
    update();
}

// Walks down the band with y and returns its full height. With place false it only measures, so
// heightForWidth() and the real placement share the same arithmetic. With no safe area, a title up
// to 48 high and only a labelled ring below it, y goes 8, 56, 64, 152 and the result is 152 + 56 =
// 208.
int UnitsHero::layoutAt(int width, bool place) {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = ui::safeAreaInsets(this).top() + heroSide;
    const int slot = heroSide + heroBackSlot + heroSide;
    // Each side gives up 8 + 48 + 8 = 64, so 360 leaves 232 for the title; taking it from both
    // sides keeps the title centred.
    const int titleW = std::max(0, width - 2 * slot);
    const int titleH = m_title ? heightAt(m_title, titleW) : (m_titleBar ? 22 : 0);
    const int rowH = std::max(heroBackSlot, titleH);
    if (place) {
        if (m_title)
            m_title->setGeometry(slot, y + (rowH - titleH) / 2, titleW, titleH);
        if (m_titleBar)
            m_titleBar->move((width - m_titleBar->width()) / 2, y + (rowH - titleH) / 2);
    }
    y += rowH + 8;
    QWidget* captionView = m_caption ? static_cast<QWidget*>(m_caption) : m_captionBar;
    if (captionView || m_ring) {
        const int ringW = m_ring ? m_ring->width() : 0;
        const int gap = captionView && m_ring ? 16 : 0;
        // Margins of 16 on both sides come off first: in 360 with a ring of 96 and a gap of 16,
        // the caption may take up to 216.
        const int room = std::max(0, width - 32 - ringW - gap);
        const int captionW = captionView ? std::min(room, captionView->sizeHint().width()) : 0;
        const int captionH = captionView ? heightAt(captionView, std::max(captionW, 1)) : 0;
        const int ringH = m_ring ? m_ring->height() : 0;
        const int row = std::max(captionH, ringH);
        if (place) {
            // A caption of 150, the gap of 16 and a ring of 96 make 262, so in 360 the group
            // starts at x = 49. Left to right, the ring lands at 215; right to left, the ring is
            // at 49 and the caption at 161.
            int x = (width - (captionW + gap + ringW)) / 2;
            // Reading order: the caption first, then the ring.
            const int captionX = rtl ? width - x - captionW : x;
            const int ringX = rtl ? x : x + captionW + gap;
            if (captionView)
                captionView->setGeometry(captionX, y + (row - captionH) / 2, captionW, captionH);
            if (m_ring)
                m_ring->move(ringX, y + (row - ringH) / 2);
        }
        y += row;
    }
    return y + bottomRoom;
}

int UnitsHero::heightForWidth(int width) const {
    // The cast changes nothing in the widget: with place false layoutAt() only reads.
    return const_cast<UnitsHero*>(this)->layoutAt(width, false);
}

QSize UnitsHero::sizeHint() const {
    return {360, heightForWidth(360)};
}

void UnitsHero::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    const auto [start, end] = bandColors(theme.isDark());
    const QRectF box(rect());
    // The whole shape is filled with the hairline colour, then the gradient covers a shape one
    // pixel shorter, which leaves a thin line along the curved foot.
    p.fillPath(footRounded(box), theme.tokens->hairline);
    const ui::GradientOptions band = ui::diagonalGradient(start, end, layoutDirection());
    const QRectF inner = box.adjusted(0, 0, 0, -1);
    p.fillPath(footRounded(inner), band.toGradient(inner));
}

void UnitsHero::resizeEvent(QResizeEvent*) {
    layoutAt(width(), true);
}

void UnitsHero::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A desktop window has no system bars; the style is kept for the platform layer.
    ui::SystemBars::of(ui::themeOf(this).isDark());
}

bool UnitsHero::event(QEvent* event) {
    // With no layout installed, a child's updateGeometry() reaches the visible band as a
    // LayoutRequest; a title rebuilt for a new theme comes in this way. The event still goes on to
    // QWidget afterwards.
    if (event->type() == ui::safeAreaChanged() || event->type() == QEvent::LanguageChange ||
        event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        layoutAt(width(), true);
    }
    return QWidget::event(event);
}

// --- YearExamsCard ------------------------------------------------------------------------

YearExamsCard::YearExamsCard(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    ui::SoftCardInput input;
    input.onTap = std::move(onTap);
    input.inset = {16, 14, 16, 14};
    input.radius = ui::AppRadius::yearExamsCard;
    m_card = new ui::SoftCard(input, this);
    m_card->setObjectName(QStringLiteral("curriculum.exams_card"));
    // Read as its title and subtitle, the card being one node.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::cozy);
    ui::IconTileInput tile;
    tile.icon = ui::MaterialIcon{QStringLiteral("description")};
    tile.hue = *ui::AppHues::byName(u"blue");
    tile.size = 48;
    row->addWidget(ui::KitPieceView::iconTile(tile), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::tight);
    auto* title =
        new ui::KitText(ui::LiveText("curriculum.units.exams.title"), [](const ui::AppTheme& t) {
            return t.text.titleMedium.withSize(15).withWeight(800).withColor(t.scheme.onSurface);
        });
    title->setMaxLines(2);
    auto* subtitle =
        new ui::KitText(ui::LiveText("curriculum.units.exams.subtitle"), [](const ui::AppTheme& t) {
            return t.text.bodySmall.withSize(13).withColor(t.tokens->textMuted);
        });
    subtitle->setMaxLines(2);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    // Made without a parent: adding it to a layout installed on content makes content its parent.
    row->addWidget(new ExamsChevron(nullptr), 0, Qt::AlignVCenter);
    m_card->setChild(content);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int YearExamsCard::heightForWidth(int width) const {
    // The card fills this widget exactly, see resizeEvent(), so its height for a width is the
    // answer for both.
    return m_card->heightForWidth(width);
}

QSize YearExamsCard::sizeHint() const {
    return {360, heightForWidth(360)};
}

void YearExamsCard::resizeEvent(QResizeEvent*) {
    m_card->setGeometry(rect());
}

} // namespace orva::features::curriculum
