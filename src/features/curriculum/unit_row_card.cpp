/*
 * Builds and paints the card of one unit. unitCardInput() turns the unit into the input of the
 * shared ImageCoverCard: a cover, a footer chosen by status, the texts and the tap handler. The
 * status from UnitStatus::of() also decides the chip's colours and icon and whether the cover
 * carries a lock. The chip's size hint and its painting both go through layoutUnitChip(), so they
 * follow the same measurements. The footers place their children by hand, mirrored for
 * right-to-left, and do so again when a child asks for a new layout.
 */
#include "features/curriculum/unit_row_card.h"

#include "l10n/tr.h"
#include "ui/cards/progress_views.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>

#include <cmath>
#include <limits>

namespace orva::features::curriculum {

namespace {

constexpr qreal unitChipIcon = 15, unitChipPadX = 10, unitChipPadY = 4, unitChipGap = 4;

struct UnitChipLayout {
    QSizeF size;
    std::optional<ui::MaterialIcon> icon;
    QRectF iconBox;
    ui::TextBox label;
    QPointF labelAt;
};

// Measures the chip and places its icon and text in the chip's own coordinates, without painting.
// A text 60 wide with an icon gives 2 * 10 + 19 + 60 = 99, and 80 without the icon. Right to left,
// the icon of that chip starts at 99 - 10 - 15 = 74 and the text at 99 - 10 - 19 - 60 = 10.
UnitChipLayout layoutUnitChip(UnitStatus status, const QString& label, qreal maxWidth,
                              Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    UnitChipLayout c;
    if (status == UnitStatus::completed)
        c.icon = ui::MaterialIcon{QStringLiteral("check_circle")};
    else if (status == UnitStatus::soon)
        c.icon = ui::MaterialIcon{QStringLiteral("schedule")};
    const qreal iconRoom = c.icon ? unitChipIcon + unitChipGap : 0;
    // An infinite maxWidth stays infinite here, which gives the natural size. With an icon, a
    // maxWidth under 39 leaves no text room; the returned size still includes padding and icon, so
    // it can exceed maxWidth.
    const qreal textRoom = std::max<qreal>(0, maxWidth - 2 * unitChipPadX - iconRoom);
    const auto colors = UnitStatusChip::colorsOf(theme, status);
    c.label = ui::layoutText(
        {label, theme.text.labelMedium.withSize(12.5).withWeight(700).withColor(colors.ink),
         textRoom, direction, Qt::AlignLeading, 1});
    const qreal h = std::max(unitChipIcon, c.label.size.height()) + 2 * unitChipPadY;
    const qreal w = 2 * unitChipPadX + iconRoom + c.label.size.width();
    c.size = QSizeF(w, h);
    const bool rtl = direction == Qt::RightToLeft;
    const qreal iconX = rtl ? w - unitChipPadX - unitChipIcon : unitChipPadX;
    c.iconBox = QRectF(iconX, (h - unitChipIcon) / 2, unitChipIcon, unitChipIcon);
    const qreal textX =
        rtl ? w - unitChipPadX - iconRoom - c.label.size.width() : unitChipPadX + iconRoom;
    c.labelAt = QPointF(textX, (h - c.label.size.height()) / 2);
    return c;
}

// Widgets whose height depends on their width are asked with the width they will get; the others
// give their size hint.
int unitHeightAt(const QWidget* w, int width) {
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

// The coming-soon chip alone, at the start of the row.
class SoonFooter : public QWidget {
public:
    explicit SoonFooter(QWidget* parent = nullptr)
        : QWidget(parent)
        , m_chip(new UnitStatusChip(UnitStatus::soon, this)) {}
    QSize sizeHint() const override { return m_chip->sizeHint(); }

protected:
    bool event(QEvent* e) override {
        // There is no QLayout here, so a chip that calls updateGeometry() makes Qt post a
        // LayoutRequest to this parent, which must place it again itself. The null argument is
        // fine because resizeEvent() ignores its parameter.
        if (e->type() == QEvent::LayoutRequest)
            resizeEvent(nullptr);
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent*) override {
        // The chip keeps its natural size unless the footer is smaller, so it doesn't stretch
        // across the row.
        const QSize s = m_chip->sizeHint().boundedTo(size());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        m_chip->setGeometry(rtl ? width() - s.width() : 0, 0, s.width(), s.height());
    }

private:
    UnitStatusChip* m_chip;
};

ui::ImageCoverCardInput unitCardInput(ui::ScreenContext& context, const models::UnitSummary& unit,
                                      std::function<void()> onTap) {
    const UnitStatus status = UnitStatus::of(unit);
    const bool soon = status == UnitStatus::soon;
    ui::ImageCoverCardInput in;
    in.layout = ui::ImageCoverLayout::horizontal;
    // Cover and footer are created without a parent and handed over as raw pointers in the input;
    // UnitRowCard reads the same two pointers back from it.
    in.cover = new UnitCover(context, unit, soon);
    in.title = unit.title;
    in.number = static_cast<int>(unit.number);
    in.description = unit.description;
    if (soon)
        in.footer = new SoonFooter;
    else
        in.footer = new ProgressFooter(status, unitPercent(unit));
    in.unavailable = soon;
    in.onTap = std::move(onTap);
    in.heroTag = UnitRowCard::heroTag(unit.id);
    in.semanticLabel = UnitRowCard::semanticLabelOf(unit);
    in.coverShare = 0.32;
    in.descriptionSize = 12;
    return in;
}

} // namespace

// --- UnitStatusChip -----------------------------------------------------------------------

UnitStatusChip::Colors UnitStatusChip::colorsOf(const ui::AppTheme& theme, UnitStatus status) {
    switch (status) {
    case UnitStatus::inProgress:
        return {theme.tokens->brandSoft, theme.tokens->brandInk};
    case UnitStatus::completed:
        return {theme.tokens->positiveBg, theme.tokens->positiveInk};
    // Both states share the neutral colours below; their chips differ by label and by the clock
    // icon that only soon gets.
    case UnitStatus::soon:
    case UnitStatus::notStarted:
        break;
    }
    return {theme.tokens->softFill, theme.scheme.onSurfaceVariant};
}

UnitStatusChip::UnitStatusChip(UnitStatus status, QWidget* parent)
    : QWidget(parent)
    , m_status(status) {
    // Lets a tap on the chip reach the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(label());
}

QString UnitStatusChip::label() const {
    // Translated on each call rather than stored, so sizing and painting pick up a new language.
    return l10n::Tr::tr(QString::fromLatin1(m_status.labelKey()));
}

QSize UnitStatusChip::sizeHint() const {
    const auto c = layoutUnitChip(m_status, label(), std::numeric_limits<qreal>::infinity(),
                                  layoutDirection(), ui::themeOf(this));
    // Rounded up, as a fraction cut off the width would leave the text less room than it measured:
    // 99.3 becomes 100.
    return {static_cast<int>(std::ceil(c.size.width())),
            static_cast<int>(std::ceil(c.size.height()))};
}

void UnitStatusChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    const auto colors = colorsOf(theme, m_status);
    // Laid out again with the real width, which may be less than the hint, so the text is fitted
    // to the space at hand.
    const auto c = layoutUnitChip(m_status, label(), width(), layoutDirection(), theme);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.background);
    // The pill fills the height but is no wider than its content. Icon and text are then shifted
    // down by half the spare height: 2.5 for a content height of 25 in a widget of 30.
    const QRectF box(0, 0, std::min<qreal>(width(), c.size.width()), height());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    if (c.icon)
        ui::paintMaterialIcon(p, c.iconBox.translated(0, (height() - c.size.height()) / 2), *c.icon,
                              colors.ink, unitChipIcon);
    ui::paintText(p, c.label, c.labelAt + QPointF(0, (height() - c.size.height()) / 2));
}

void UnitStatusChip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange) {
        // A new language changes the text and its width, and a new style can change font and
        // colours, so name, size hint and pixels are all renewed. updateGeometry() is also what
        // makes the footer place the chip again.
        setAccessibleName(label());
        updateGeometry();
        update();
    }
}

// --- ClockLock ----------------------------------------------------------------------------

ClockLock::ClockLock(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(disc, disc);
}

void ClockLock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::AppTheme& theme = ui::themeOf(this);
    p.setPen(QPen(theme.tokens->hairline, 1));
    p.setBrush(theme.colors.surface);
    // The 1 px outline is centred on the ellipse's edge, so the half-pixel inset keeps it inside
    // the widget instead of being clipped.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // Centres the 24 px icon on the disc: (46 - 24) / 2 = 11 from each side.
    ui::paintMaterialIcon(p, QRectF((disc - 24) / 2.0, (disc - 24) / 2.0, 24, 24),
                          ui::MaterialIcon{QStringLiteral("lock_clock")}, theme.tokens->textMuted,
                          24);
}

// --- ProgressFooter -----------------------------------------------------------------------

ProgressFooter::ProgressFooter(UnitStatus status, int percent, QWidget* parent)
    : QWidget(parent)
    , m_chip(new UnitStatusChip(status, this)) {
    // Out-of-range input is clamped, so 130 becomes 1.0 and -5 becomes 0. Text and bar both take
    // this one fraction and can't disagree.
    const double fraction = std::clamp(percent, 0, 100) / 100.0;
    m_percent = new ui::KitText(
        ui::LiveText::literal(ui::ThinProgress::percentText(fraction)), [](const ui::AppTheme& t) {
            return t.text.labelLarge.withSize(13).withWeight(900).withColor(t.tokens->brandInk);
        });
    m_percent->setParent(this);
    // Keeps number and percent sign in the same order when the interface runs right to left.
    m_percent->setTextDirection(Qt::LeftToRight);
    m_percent->setMaxLines(1);
    ui::ThinProgressInput bar;
    bar.fraction = fraction;
    bar.hue = *ui::AppHues::byName(u"blue");
    bar.height = 6;
    m_bar = new ui::ThinProgress(bar, true, this);
}

int ProgressFooter::heightForWidth(int width) const {
    // Must use the same row height and gap of 8 as resizeEvent(), or the bar is cut off. A chip of
    // 25, a text of 18 and a bar of 6 give 25 + 8 + 6 = 39.
    const int row = std::max(m_chip->sizeHint().height(), m_percent->sizeHint().height());
    return row + 8 + unitHeightAt(m_bar, width);
}

QSize ProgressFooter::sizeHint() const {
    // 200 is just a nominal width; a layout that honours height-for-width asks again with the real
    // one.
    return {200, heightForWidth(200)};
}

void ProgressFooter::resizeEvent(QResizeEvent*) {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int w = width();
    const QSize percent = m_percent->sizeHint();
    // The percent keeps its full width and the chip gives way: at width 200 with a percent 40
    // wide, the chip gets at most 152. The 1000 only leaves the height unrestricted in practice.
    const QSize chip =
        m_chip->sizeHint().boundedTo(QSize(std::max(0, w - percent.width() - 8), 1000));
    const int row = std::max(chip.height(), percent.height());
    m_chip->setGeometry(rtl ? w - chip.width() : 0, (row - chip.height()) / 2, chip.width(),
                        chip.height());
    m_percent->setGeometry(rtl ? 0 : w - percent.width(), (row - percent.height()) / 2,
                           percent.width(), percent.height());
    m_bar->setGeometry(0, row + 8, w, unitHeightAt(m_bar, w));
}

bool ProgressFooter::event(QEvent* event) {
    // Chip and percent can change size without this widget being resized, for example after a
    // language change, so the row is placed again.
    if (event->type() == QEvent::LayoutRequest)
        resizeEvent(nullptr);
    return QWidget::event(event);
}

// --- UnitCover ----------------------------------------------------------------------------

UnitCover::UnitCover(ui::ScreenContext& context, const models::UnitSummary& unit, bool soon,
                     QWidget* parent)
    : QWidget(parent)
    , m_image(new ui::CoverImage(
          context,
          ui::CoverImageInput::unit(unit.color, unit.coverImageUrl, unit.domain, unit.icon, 18.0),
          this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Created after the image, so it is stacked above it. m_lock stays null for a unit that isn't
    // coming soon.
    if (soon)
        m_lock = new ClockLock(this);
}

void UnitCover::resizeEvent(QResizeEvent*) {
    constexpr int inset = 6;
    // A cover of 160 by 120 gives an image of 148 by 108, and the lock, centred on the whole
    // cover, sits at (57, 37).
    m_image->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
    if (m_lock)
        m_lock->move((width() - m_lock->width()) / 2, (height() - m_lock->height()) / 2);
}

// --- UnitRowCard --------------------------------------------------------------------------

UnitRowCard::UnitRowCard(ui::ScreenContext& context, const models::UnitSummary& unit,
                         std::function<void()> onTap, QWidget* parent)
    : UnitRowCard(unitCardInput(context, unit, std::move(onTap)), unit, parent) {}

// Takes the finished input as a named value so that the base class and the two pointers use the
// same widgets. The static_cast holds because unitCardInput() always puts a UnitCover in the
// input. The unit is copied, so the card doesn't depend on the caller's list.
UnitRowCard::UnitRowCard(const ui::ImageCoverCardInput& input, const models::UnitSummary& unit,
                         QWidget* parent)
    : ui::ImageCoverCard(input, parent)
    , m_unit(unit)
    , m_cover(static_cast<UnitCover*>(input.cover))
    , m_footer(input.footer) {
    // The label in the input was translated once, when the card was built, so it is composed again
    // from the stored unit.
    ui::onLanguageChange(this, [this] { card()->setAccessibleName(semanticLabelOf(m_unit)); });
}

QString UnitRowCard::heroTag(qint64 unitId) {
    return QStringLiteral("unit-") + QString::number(unitId);
}

QString UnitRowCard::statusTextOf(const models::UnitSummary& unit) {
    const UnitStatus status = UnitStatus::of(unit);
    QString text = l10n::Tr::tr(QString::fromLatin1(status.labelKey()));
    // A unit at 40 gets its label followed by " 40%"; a coming-soon unit gets the label alone.
    if (status != UnitStatus::soon)
        text += QLatin1Char(' ') + QString::number(unitPercent(unit)) + QLatin1Char('%');
    return text;
}

QString UnitRowCard::semanticLabelOf(const models::UnitSummary& unit) {
    QStringList parts{unitOrdinal(unit.number), unit.title};
    // A missing or blank description adds no part, so the joined label has no doubled separator.
    const QString description = unit.description.value_or(QString()).trimmed();
    if (!description.isEmpty())
        parts << description;
    parts << statusTextOf(unit);
    return parts.join(l10n::Tr::isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", "));
}

} // namespace orva::features::curriculum
