/*
 * Draws the tinted block at the top of the home tab and builds the texts that stand on it.
 * HomeHeroStyle picks colours from the theme it is handed, so the widgets resolve them when they
 * paint or style their text and keep none of their own. HomeHero works out its outline anew at
 * each paint. HomeGreeting and HomeTodayLine take plain values in their constructors and have no
 * link to the data, so their owner builds new ones when the data changes.
 */
#include "features/home/home_hero.h"

#include "core/util/local_day.h"
#include "l10n/tr.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orva::features::home {

using l10n::Tr;

namespace {
constexpr qreal kHeroRadius = ui::AppRadius::homeHero;
// Serves as the icon's size, as the least height of the today line, and as the width taken from
// its text.
constexpr int kGoalIcon = 20;

// The block's ground with its lower corners rounded, and the thin edge along them.
struct HeroBlockState {
    // `shape` is closed and gets filled; `edge` is an open line that is only stroked.
    QPainterPath shape, edge;
    QColor ground, hairline;
};

} // namespace

ui::AppHue homeHue(QStringView name) {
    // The lookup result is dereferenced unchecked, so `name` must be a hue that AppHues knows.
    return *ui::AppHues::byName(name);
}

// --- HomeHeroStyle ------------------------------------------------------------------------

QColor HomeHeroStyle::ground(const ui::AppTheme& t) {
    // The theme only decides between the dark and light column; the colour itself comes from the
    // palette current at the time of the call.
    const auto& p = ui::AppPalette::current();
    return t.isDark() ? p.surfaceAltDark : p.brand100;
}

QColor HomeHeroStyle::hairline(const ui::AppTheme& t) {
    const auto& p = ui::AppPalette::current();
    return t.isDark() ? p.dividerDark : p.brand200;
}

QColor HomeHeroStyle::mark(const ui::AppTheme& t) {
    const auto& p = ui::AppPalette::current();
    return t.isDark() ? p.primaryLight : p.brand;
}

QColor HomeHeroStyle::wordmark(const ui::AppTheme& t) {
    const auto& p = ui::AppPalette::current();
    return t.isDark() ? p.primaryLight : p.navy;
}

QColor HomeHeroStyle::ink(const ui::AppTheme& t) {
    return t.scheme.onSurface;
}

QColor HomeHeroStyle::muted(const ui::AppTheme& t) {
    // A QColor that was never set is invalid; the text then falls back to the full ink colour.
    return t.scheme.onSurfaceVariant.isValid() ? t.scheme.onSurfaceVariant : t.scheme.onSurface;
}

// Saves and restores the painter, so a caller can go on drawing with its own pen, brush and hints.
void HomeHeroStyle::paintPanel(QPainter& p, const QRectF& box, qreal radius,
                               const ui::AppTheme& t) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hairline(t), 1));
    p.setBrush(t.scheme.surface);
    // A one-pixel pen is centred on its path, so the path is moved in by half a pixel. For a box
    // from 0 to 100 it runs at 0.5 and 99.5, and the stroke stays within the box.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

namespace {

// Goes clockwise from the top left. Each lower corner is one quadratic curve with the box's own
// corner as its control point, starting and ending kHeroRadius away from it.
HeroBlockState layoutHeroBlock(const QRectF& r, const ui::AppTheme& t) {
    HeroBlockState s;
    s.shape.moveTo(r.topLeft());
    s.shape.lineTo(r.topRight());
    s.shape.lineTo(r.right(), r.bottom() - kHeroRadius);
    s.shape.quadTo(r.bottomRight(), QPointF(r.right() - kHeroRadius, r.bottom()));
    s.shape.lineTo(r.left() + kHeroRadius, r.bottom());
    s.shape.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - kHeroRadius));
    s.shape.closeSubpath();
    // Follows only the two curves and the bottom between them, leaving the top and sides without a
    // line. The half-pixel inset keeps the stroke inside the widget, where it would otherwise be
    // cut in half.
    s.edge.moveTo(r.right() - 0.5, r.bottom() - kHeroRadius);
    s.edge.quadTo(QPointF(r.right() - 0.5, r.bottom() - 0.5),
                  QPointF(r.right() - kHeroRadius, r.bottom() - 0.5));
    s.edge.lineTo(r.left() + kHeroRadius, r.bottom() - 0.5);
    s.edge.quadTo(QPointF(r.left() + 0.5, r.bottom() - 0.5),
                  QPointF(r.left() + 0.5, r.bottom() - kHeroRadius));
    s.ground = HomeHeroStyle::ground(t);
    s.hairline = HomeHeroStyle::hairline(t);
    return s;
}

void paintHeroBlock(QPainter& p, const HeroBlockState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    // The fill comes first so that the hairline lies on top of it.
    p.fillPath(s.shape, s.ground);
    p.setPen(QPen(s.hairline, 1));
    // drawPath would fill even an open path if a brush were set.
    p.setBrush(Qt::NoBrush);
    p.drawPath(s.edge);
}

} // namespace

// --- HomeHero -----------------------------------------------------------------------------

HomeHero::HomeHero(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child) {
    auto* box = new QVBoxLayout(this);
    // The lowest `overlap` pixels get covered by the school-year section, so the margin adds them
    // to the visible gap.
    box->setContentsMargins(ui::AppSpacing::xl, ui::AppSpacing::lg, ui::AppSpacing::xl,
                            overlap + ui::AppSpacing::lg);
    box->addWidget(child);
}

void HomeHero::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The conversion to QRectF matters for the edges: for a widget 400 wide, right() is 400 here,
    // while QRect would give 399.
    paintHeroBlock(p, layoutHeroBlock(QRectF(rect()), ui::themeOf(this)));
}

// --- HomeGreeting -------------------------------------------------------------------------

bool HomeGreeting::isMorning(const QDateTime& time) {
    const int hour = core::LocalTime::hourOf(time);
    // Whole hours are compared, so 11:59 is still morning; 12:00 up to 3:59 gets the evening text.
    return hour >= 4 && hour <= 11;
}

QString HomeGreeting::greetingOf(const QDateTime& time, const QString& name) {
    const bool morning = isMorning(time);
    // A name made up of spaces counts as no name and gets the plain greeting.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Tr::tr(morning ? u"home.greeting.morning_plain" : u"home.greeting.evening_plain");
    return Tr::tr(morning ? u"home.greeting.morning" : u"home.greeting.evening",
                  {{QStringLiteral("name"), trimmed}});
}

QString HomeGreeting::dateLine(const QDateTime& time) {
    // Shifting from UTC by a fixed offset keeps the device's time zone out of it: 23:30 UTC on 3
    // March is already 4 March here.
    const QDate day = time.toUTC().addSecs(core::LocalTime::offsetSeconds).date();
    // QDate counts Monday as 1 and Sunday as 7, and months from 1, so the translation keys must be
    // numbered the same way.
    const QString weekday = Tr::tr(QStringLiteral("planner.weekday.%1").arg(day.dayOfWeek()));
    const QString month = Tr::tr(QStringLiteral("planner.month.%1").arg(day.month()));
    // The order of weekday, day and month is left to the translated pattern.
    QString line = Tr::tr(u"planner.date.long", {{QStringLiteral("weekday"), weekday},
                                                 {QStringLiteral("day"), qint64(day.day())},
                                                 {QStringLiteral("month"), month}});
    // Indexing an empty string is not allowed, hence the check.
    if (!line.isEmpty())
        line[0] = line[0].toUpper();
    return line;
}

HomeGreeting::HomeGreeting(const QString& firstName, const QDateTime& time, QWidget* below,
                           QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::xs);
    // Both texts are computed once as literals, in the language and at the time of construction.
    // They change only when HomeScreen builds a new greeting.
    m_date = new ui::KitText(ui::LiveText::literal(dateLine(time)), [](const ui::AppTheme& t) {
        return t.text.labelLarge.withWeight(600).withColor(t.tokens->brandInk);
    });
    m_date->setMaxLines(1);
    m_date->setObjectName(QStringLiteral("home.date"));
    m_greeting = new ui::KitText(
        ui::LiveText::literal(greetingOf(time, firstName)), [](const ui::AppTheme& t) {
            return t.text.headlineSmall.withWeight(800).withColor(HomeHeroStyle::ink(t));
        });
    m_greeting->setMaxLines(2);
    m_greeting->setRole(ui::TextRole::header);
    m_greeting->setObjectName(QStringLiteral("home.greeting"));
    column->addWidget(m_date);
    column->addWidget(m_greeting);
    if (below) {
        column->addSpacing(ui::AppSpacing::xs);
        column->addWidget(below);
        // Changing a widget's parent hides it, and a layout gives no room to a hidden widget.
        below->show(); // it may come from an earlier greeting
    }
}

// --- HomeTodayLine ------------------------------------------------------------------------

bool HomeTodayLine::doneOf(const QList<models::StreakDay>& week) {
    // The last entry stands for today; an empty week counts as not done.
    return !week.isEmpty() && week.constLast().active;
}

HomeTodayLine* HomeTodayLine::of(const QList<models::StreakDay>& week, QWidget* parent) {
    return new HomeTodayLine(doneOf(week), parent);
}

HomeTodayLine::HomeTodayLine(bool done, QWidget* parent)
    : QWidget(parent)
    , m_done(done) {
    // Points at a string literal, so the language callback below can keep it after the constructor
    // returns.
    const char* key = done ? "home.goal.done" : "home.goal.todo";
    m_icon = new ui::IconView(
        ui::MaterialIcon{done ? QStringLiteral("check_circle") : QStringLiteral("circle"),
                         done ? ui::IconStyle::filled : ui::IconStyle::outlined},
        kGoalIcon,
        [done](const ui::AppTheme& t) {
            return done ? t.tokens->success : HomeHeroStyle::muted(t);
        },
        this);
    m_text = new ui::KitText(
        ui::LiveText(key),
        [](const ui::AppTheme& t) {
            return t.text.bodyMedium.withWeight(600).withColor(HomeHeroStyle::muted(t));
        },
        this);
    m_text->setMaxLines(2);
    // The line itself carries the same words as its accessible name, so the text is kept from
    // being read a second time.
    m_text->setRole(ui::TextRole::hidden);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Agrees with hasHeightForWidth(), so that a layout gives a wrapped text its second line.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ui::onLanguageChange(this,
                         [this, key] { setAccessibleName(Tr::tr(QString::fromLatin1(key))); });
}

int HomeTodayLine::textWidth(int width) const {
    // At 320 the icon leaves 300, less the gap; a very narrow line yields 0 rather than a negative
    // width.
    return std::max(0, width - kGoalIcon - ui::AppSpacing::sm);
}

int HomeTodayLine::heightForWidth(int width) const {
    return std::max(kGoalIcon, m_text->heightForWidth(textWidth(width)));
}

QSize HomeTodayLine::sizeHint() const {
    // 320 is only a nominal width; layouts get the real height from heightForWidth.
    return {320, heightForWidth(320)};
}

void HomeTodayLine::resizeEvent(QResizeEvent*) {
    // The icon stays level with the text's first line, however large the text is.
    const qreal line = m_text->layoutAt(1e6).size.height();
    // At a width of 1e6 nothing wraps, so `line` is the height of a single line. A line of 32 puts
    // the icon at 6; a line of 16 would give -2 and is held at 0.
    const int top = std::max(0, int((line - kGoalIcon) / 2));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int tw = textWidth(width());
    m_icon->move(rtl ? width() - kGoalIcon : 0, top);
    // The text takes the side away from the icon, and both swap sides in right-to-left layouts.
    m_text->setGeometry(rtl ? 0 : width() - tw, 0, tw, m_text->heightForWidth(tw));
}

// No layout manages the icon and text, so changes in them arrive here. updateGeometry() lets the
// parent ask for the height again, and the direct resizeEvent call places the children even if the
// size stays the same; it takes null because it ignores its argument.
bool HomeTodayLine::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::LayoutDirectionChange ||
        event->type() == QEvent::StyleChange) {
        updateGeometry();
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

} // namespace orva::features::home
