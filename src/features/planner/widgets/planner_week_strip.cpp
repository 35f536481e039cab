/*
 * Shows the seven days of a week as tappable cells, with arrows to the neighbouring weeks, the
 * date range between them and a legend for the dots. Data enters through setInput; refresh lets
 * cellsOf make one model per day and hands these to the cells, which take their geometry and
 * colours from layoutDayCell when they paint. A tap reports the cell's day and an arrow reports -1
 * or 1. Neither moves the selection by itself: the strip changes when setInput is called again.
 */
#include "features/planner/widgets/planner_week_strip.h"

#include "l10n/tr.h"
#include "providers/planner/planner_calendar.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::planner {

using providers::PlannerText;
using providers::PlannerTime;

namespace {

// layoutDayCell stacks a label 16 high, this circle and the dots: 16 + 38 + 6 = 60. That leaves 12
// of kCellHeight for two xs gaps and the space above and below.
constexpr qreal kCircle = 38;
constexpr qreal kDot = 6;
constexpr qreal kDotGap = 3;
constexpr qreal kTodayRing = 1.6;
constexpr int kCellHeight = 72;

// One day of the strip: a button for screen readers, named by its date and what it holds.
class PlannerDayCell : public QWidget {
public:
    PlannerDayCell(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(kCellHeight);
        // The radio state is read from m_model at the time of asking, so setModel has to store the
        // new model before it announces a change.
        ui::makeTappable(this, {[this] {
                                    if (const auto tap = m_onTap)
                                        tap();
                                },
                                ui::TapRole::radio, [this] { return m_model.selected; }});
    }
    void setModel(const PlannerDayCellModel& model) {
        // Compared before m_model is overwritten, since the old state is gone after that. Cells
        // are reused from week to week, so the names below move along with the model.
        const bool selectedChanged = model.selected != m_model.selected;
        m_model = model;
        setObjectName(PlannerWeekStrip::dayKey(model.day));
        const PlannerText text = PlannerText::current();
        QStringList parts{text.dayLong(model.day)};
        if (model.today)
            parts << text.tr(u"planner.today");
        if (model.activity)
            parts << text.tr(u"planner.week.has_activity");
        if (model.tasks)
            parts << text.tr(u"planner.week.has_tasks");
        // The date comes first, then what applies: today with tasks but no activity gives three
        // parts. Selection is left out because the radio role reports it.
        setAccessibleName(parts.join(text.separator()));
        if (selectedChanged)
            ui::notifyTapChecked(this);
        update();
    }
    const PlannerDayCellModel& model() const { return m_model; }
    QSize sizeHint() const override { return {ui::AppSpacing::tapTarget, kCellHeight}; }

protected:
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the rectangle test lets a user slide off the cell to cancel.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (ui::isPressKey(event) && m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        const auto& theme = ui::themeOf(this);
        const PlannerDayCellState s =
            PlannerWeekStrip::layoutDayCell(QSizeF(size()), m_model, theme);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::TextRequest label;
        label.text = PlannerText::current().weekdayShort(m_model.day);
        label.style =
            theme.text.labelSmall.withColor(s.labelColor).withWeight(s.labelBold ? 700 : 500);
        label.direction = layoutDirection();
        label.alignment = Qt::AlignHCenter;
        label.maxLines = 1;
        ui::TextBox box = ui::layoutText(label);
        p.save();
        // Scaled down to fit the cell.
        const qreal scale = box.size.width() > width() ? width() / box.size.width() : 1.0;
        // The origin moves to the top centre of the label so that scaling shrinks the text evenly
        // from both sides. In a cell 48 wide, a text 60 wide gets scale 0.8 and starts at -30 *
        // 0.8 = -24 from the centre, just filling the cell. restore() then undoes this for the
        // circle and dots.
        p.translate(s.label.center().x(), s.label.top());
        p.scale(scale, scale);
        ui::paintText(p, box, QPointF(-box.size.width() / 2, 0));
        p.restore();

        p.setPen(Qt::NoPen);
        p.setBrush(s.circleFill);
        p.drawEllipse(s.circle);
        // A stroke is centred on its path, so the path is pulled in by half the pen: it measures
        // 38 - 1.6 = 36.4 across, and the ring's outer edge is level with the 38 of the circle.
        if (s.ring) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(*s.ring, kTodayRing));
            p.drawEllipse(s.circle.adjusted(kTodayRing / 2, kTodayRing / 2, -kTodayRing / 2,
                                            -kTodayRing / 2));
        }
        ui::TextRequest number;
        number.text = QString::number(m_model.day.date().day());
        number.style = theme.text.titleSmall.withColor(s.numberColor).withWeight(700);
        number.maxLines = 1;
        const ui::TextBox digits = ui::layoutText(number);
        ui::paintText(p, digits,
                      s.circle.center() - QPointF(digits.size.width(), digits.size.height()) / 2);
        // The ring's pen may still be set and would outline the dots.
        p.setPen(Qt::NoPen);
        for (const auto& [dot, color] : s.dots) {
            p.setBrush(color);
            p.drawEllipse(dot);
        }
        if (ui::hasKeyboardFocus(this))
            ui::paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), ui::AppRadius::md,
                               theme.controls.focusRing);
    }

private:
    std::function<void()> m_onTap;
    PlannerDayCellModel m_model;
};

// The two dots explained; hidden from screen readers (each cell says the same).
class PlannerWeekLegend : public QWidget {
public:
    explicit PlannerWeekLegend(QWidget* parent)
        : QWidget(parent) {
        setAccessibleName(QString());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return {ui::AppSpacing::tapTarget * 4, 20}; }

protected:
    // Works in two passes: the first lays out the labels and adds up the total width, the second
    // paints from the x that centres that total. entries and labels share an index, so the order
    // can be swapped without mixing up colours and texts.
    void paintEvent(QPaintEvent*) override {
        const auto& theme = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const PlannerText text = PlannerText::current();
        const QList<QPair<QColor, QString>> entries{
            {PlannerWeekStrip::activityDot(theme), text.tr(u"planner.week.legend.activity")},
            {PlannerWeekStrip::taskDot(theme), text.tr(u"planner.week.legend.tasks")}};
        QList<ui::TextBox> labels;
        qreal total = 0;
        for (const auto& [color, label] : entries) {
            ui::TextRequest r;
            r.text = label;
            r.style = theme.text.labelSmall.withColor(theme.tokens->textMuted);
            r.direction = layoutDirection();
            r.maxLines = 1;
            r.maxWidth = width() / 2.0 - kDot - ui::AppSpacing::lg;
            labels << ui::layoutText(r);
            total += kDot + ui::AppSpacing::snug + labels.back().size.width();
        }
        // Counted once, for the single gap between the two entries; the gap added to x after the
        // last entry is not used.
        total += ui::AppSpacing::lg;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        qreal x = (width() - total) / 2;
        // Right-to-left swaps on two levels: activity moves to the right-hand place, and inside an
        // entry the label goes to the left of its dot.
        QList<int> order{0, 1};
        if (rtl)
            order = {1, 0};
        for (int i : order) {
            const ui::TextBox& label = labels[i];
            const qreal midY = height() / 2.0;
            if (!rtl) {
                p.setPen(Qt::NoPen);
                p.setBrush(entries[i].first);
                p.drawEllipse(QRectF(x, midY - kDot / 2, kDot, kDot));
                ui::paintText(
                    p, label,
                    QPointF(x + kDot + ui::AppSpacing::snug, midY - label.size.height() / 2));
            } else {
                ui::paintText(p, label, QPointF(x, midY - label.size.height() / 2));
                p.setPen(Qt::NoPen);
                p.setBrush(entries[i].first);
                p.drawEllipse(QRectF(x + label.size.width() + ui::AppSpacing::snug, midY - kDot / 2,
                                     kDot, kDot));
            }
            x += kDot + ui::AppSpacing::snug + label.size.width() + ui::AppSpacing::lg;
        }
    }
};

} // namespace

QString PlannerWeekStrip::dayKey(const QDateTime& day) {
    return QStringLiteral("planner.week.") + PlannerTime::ymd(day);
}

QColor PlannerWeekStrip::taskDot(const ui::AppTheme& theme) {
    const ui::BrandPalette& palette = ui::AppPalette::current();
    return theme.isDark() ? palette.primaryLight : palette.brand;
}

QColor PlannerWeekStrip::activityDot(const ui::AppTheme& theme) {
    return theme.tokens->success;
}

QColor PlannerWeekStrip::hairline(const ui::AppTheme& theme) {
    return theme.tokens->hairline;
}

// Days are matched by their ymd text and not as QDateTime values, so activityDays and taskDays
// must hold keys in that same form. The week is the one around the selected day; if today lies
// outside it, no cell is marked as today.
QList<PlannerDayCellModel> PlannerWeekStrip::cellsOf(const PlannerWeekInput& input) {
    QList<PlannerDayCellModel> cells;
    const QString selected = PlannerTime::ymd(input.selected);
    const QString today = PlannerTime::ymd(input.today);
    for (const QDateTime& day : PlannerTime::weekOf(input.selected)) {
        const QString key = PlannerTime::ymd(day);
        cells << PlannerDayCellModel{day, key == selected, key == today,
                                     input.activityDays.contains(key),
                                     input.taskDays.contains(key)};
    }
    return cells;
}

// Stacks label, circle and dots and centres the stack vertically. In a cell 72 high the top is (72
// - 60 - 2 * xs) / 2 = 6 - xs. A cell lower than the stack gives a negative top, so it overflows
// equally above and below.
PlannerDayCellState PlannerWeekStrip::layoutDayCell(const QSizeF& size,
                                                    const PlannerDayCellModel& cell,
                                                    const ui::AppTheme& theme) {
    PlannerDayCellState s;
    const qreal labelHeight = 16;
    const qreal top =
        (size.height() - (labelHeight + ui::AppSpacing::xs + kCircle + ui::AppSpacing::xs + kDot)) /
        2;
    s.label = QRectF(0, top, size.width(), labelHeight);
    s.labelBold = cell.selected || cell.today;
    s.labelColor = s.labelBold ? theme.colors.text : theme.tokens->textMuted;
    s.circle = QRectF((size.width() - kCircle) / 2, s.label.bottom() + ui::AppSpacing::xs, kCircle,
                      kCircle);
    s.circleFill = cell.selected ? theme.scheme.primary : QColor(Qt::transparent);
    s.numberColor = cell.selected ? theme.scheme.onPrimary : theme.colors.text;
    // Today is ringed only while another day is selected; once selected it has the filled circle
    // instead.
    if (cell.today && !cell.selected)
        s.ring = taskDot(theme);
    QList<QColor> dots;
    if (cell.activity)
        dots << activityDot(theme);
    if (cell.tasks)
        dots << taskDot(theme);
    // Two dots take 2 * 6 + 3 = 15, so in a cell 48 wide they start at 16.5 and 25.5. One dot
    // takes 6 and has no gap; the max keeps the gap count from becoming -1 when there are none.
    const qreal rowWidth = dots.size() * kDot + std::max<qsizetype>(0, dots.size() - 1) * kDotGap;
    qreal x = (size.width() - rowWidth) / 2;
    const qreal y = s.circle.bottom() + ui::AppSpacing::xs;
    for (const QColor& color : dots) {
        s.dots.append({QRectF(x, y, kDot, kDot), color});
        x += kDot + kDotGap;
    }
    return s;
}

PlannerWeekStrip::PlannerWeekStrip(OnSelect onSelect, OnWeek onWeek, QWidget* parent)
    : QWidget(parent)
    , m_onSelect(std::move(onSelect))
    , m_onWeek(std::move(onWeek)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    m_previous = new ui::IconButton(ui::MaterialIcon{QStringLiteral("chevron_left")}, 24, this);
    m_previous->setLabel(ui::LiveText("planner.week.previous"));
    m_previous->setObjectName(QStringLiteral("planner.week.previous"));
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_onWeek)
            m_onWeek(-1);
    });
    m_next = new ui::IconButton(ui::MaterialIcon{QStringLiteral("chevron_right")}, 24, this);
    m_next->setLabel(ui::LiveText("planner.week.next"));
    m_next->setObjectName(QStringLiteral("planner.week.next"));
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_onWeek)
            m_onWeek(1);
    });
    m_range = new ui::KitText(QString(), ui::TextStyle{}, this);
    m_range->setStyle([](const ui::AppTheme& t) { return t.text.titleSmall.withWeight(700); });
    m_range->setAlignment(Qt::AlignHCenter);
    m_range->setMaxLines(2);
    header->addWidget(m_previous);
    header->addWidget(m_range, 1);
    header->addWidget(m_next);
    column->addLayout(header);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        auto* cell = new PlannerDayCell(
            [this, i] {
                // Looks the day up at the time of the tap, so the cell reports the week now shown.
                // The cell joins m_cells after this lambda is made, which works because the lambda
                // runs later. The cast relies on this loop filling m_cells with PlannerDayCell
                // objects.
                if (m_onSelect)
                    m_onSelect(static_cast<PlannerDayCell*>(m_cells[i])->model().day);
            },
            this);
        row->addWidget(cell, 1);
        m_cells << cell;
    }
    column->addLayout(row);
    column->addWidget(new PlannerWeekLegend(this));
    // The spoken names and the range are stored as finished text and must be rebuilt in the new
    // language; the weekday labels and the legend fetch theirs while painting.
    ui::onLanguageChange(this, [this] { refresh(); });
}

void PlannerWeekStrip::setInput(PlannerWeekInput input) {
    m_input = std::move(input);
    refresh();
}

void PlannerWeekStrip::refresh() {
    // A language change can arrive before the first setInput, when there is no valid day to take a
    // week from.
    if (!m_input.selected.isValid())
        return;
    const QList<PlannerDayCellModel> cells = cellsOf(m_input);
    // Bounded by both lists, so a difference in length cannot lead to a read past either end.
    for (int i = 0; i < cells.size() && i < m_cells.size(); ++i)
        static_cast<PlannerDayCell*>(m_cells[i])->setModel(cells[i]);
    m_range->setText(ui::LiveText::literal(
        PlannerText::current().weekRange(PlannerTime::weekStart(m_input.selected))));
}

} // namespace orva::features::planner
