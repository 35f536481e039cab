/*
 * Turns the running experiment's readouts, charts, table and event log into widgets and keeps them
 * current. The live card and the readouts panel both hold a reference to the controller and run
 * sync() on its uiTick and on its changed signal, pulling fresh values rather than being handed
 * them. The panel's build() makes its lasting widgets, and sync() then passes new readouts through
 * the grid to the chips by index. The card has no child widgets: sync() picks what fits, and a
 * paint lays that out with layoutLiveCard and draws it with paintLiveCard.
 */
#include "features/lab/views/readouts_panel.h"

#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/views/lab_chart_view.h"
#include "features/lab/widgets/lab_symbol_text.h"
#include "features/lab/widgets/lab_texts.h"
#include "l10n/tr.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "state/follow.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orva::features::lab {

using experiments::LabReadout;
using experiments::LabValueFormat;

namespace {

// The value with its unit as a chip or row shows it.
QString valueWithUnit(const QString& slug, const LabReadout& r) {
    QString text = labReadoutValue(slug, r);
    if (labReadoutShowsUnit(r))
        text += QLatin1Char(' ') + r.unit;
    return text;
}

// The value part comes from valueWithUnit, the same text the chip and the card draw, so what is
// read aloud cannot drift from what is shown. The label alone goes through labSpokenText.
QString spoken(const QString& slug, const LabReadout& r) {
    return labSpokenText(l10n::Tr::tr(r.labelKey(slug))) + QStringLiteral(": ") +
           valueWithUnit(slug, r);
}

// Success and warning return from inside the switch; info leaves it and takes the final return,
// which also covers a value outside the enumerators.
ui::MaterialIcon eventIcon(experiments::LabEventLevel level) {
    switch (level) {
    case experiments::LabEventLevel::success:
        return ui::MaterialIcon{QStringLiteral("check_circle")};
    case experiments::LabEventLevel::warning:
        return ui::MaterialIcon{QStringLiteral("warning_amber")};
    case experiments::LabEventLevel::info:
        break;
    }
    return ui::MaterialIcon{QStringLiteral("info")};
}

// A small icon in the level's colour.
ui::IconView* levelIcon(experiments::LabEventLevel level) {
    return new ui::IconView(eventIcon(level), 16,
                            [level](const ui::AppTheme& t) { return labEventColor(t, level); });
}

// Tabular digits share one width, so a number does not shift sideways as it changes from tick to
// tick. The style is taken by value, which leaves the theme's own copy as it was.
ui::TextStyle tabularOf(ui::TextStyle s) {
    s.tabular = true;
    return s;
}

// The card over the stage: a caption with the run's dot, "live" and the simulated time, then
// the headline readouts, the first on a brand pill.
struct LiveCardState {
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QRectF box;
    QColor ground, hairline, ink, leadFill, onLead;
    // When false, the dot, the caption box, its fonts and both caption texts stay at their
    // defaults, and paintLiveCard must not draw them.
    bool caption = false;
    QRectF dot, captionText;
    QColor dotFill;
    QFont captionFont, timeFont, valueFont, labelFont;
    Qt::Alignment startAlign, endAlign;
    QString live, time;
    struct Row {
        bool lead = false;
        QRectF valueBox, labelBox;
        QString value, label;
    };
    QList<Row> rows;
};

// Works out the geometry, colours and texts without drawing, so paintLiveCard needs neither the
// controller nor the theme. All boxes are in widget coordinates, already mirrored for right to
// left.
LiveCardState layoutLiveCard(const QSizeF& size, const ExperimentController& controller,
                             bool caption, const QList<LabReadout>& readouts,
                             Qt::LayoutDirection direction, const ui::AppTheme& t) {
    LiveCardState s;
    s.direction = direction;
    s.ground = t.scheme.surface;
    s.ground.setAlphaF(0.94);
    s.hairline = t.tokens->hairline;
    s.ink = t.scheme.onSurface;
    s.leadFill = t.scheme.primary;
    s.onLead = t.tokens->onBrand;
    // The half pixel inset centres the 1 px outline on the pixel grid and keeps it inside the
    // widget, where it would otherwise be half cut off.
    s.box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool rtl = direction == Qt::RightToLeft;
    s.startAlign = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    s.endAlign = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    const qreal width = size.width();
    const qreal inset = 10, w = width - 2 * inset;
    qreal y = inset;
    const QString slug = controller.experiment().slug();
    s.caption = caption;
    if (caption) {
        // With 11.5 px text the caption is 11.5 * 1.35 + 6 = 21.525 high. fit() and sizeHint()
        // repeat this formula, so a change here has to be made there too.
        const qreal h = 11.5 * 1.35 + 6;
        const qreal dotX = rtl ? width - inset - 7 : inset;
        s.dot = QRectF(dotX, y + h / 2 - 3.5, 7, 7);
        s.dotFill = controller.playing() ? t.tokens->success : t.tokens->textMuted;
        s.captionFont = t.text.labelSmall.withSize(11.5).withWeight(700).toFont();
        s.timeFont = tabularOf(t.text.labelSmall.withSize(11.5)).toFont();
        // The text box gives up 12 px on the dot's side: 7 for the dot and 5 for the gap. "Live"
        // and the time share this one box, drawn from opposite ends.
        s.captionText = QRectF(inset + (rtl ? 0 : 12), y, w - 12, h);
        s.live = l10n::Tr::tr(u"lab.guide.live");
        s.time =
            l10n::Tr::tr(u"lab.common.sim_time",
                         {{QStringLiteral("t"),
                           experiments::LabFormat::duration(controller.experiment().simTime())}});
        y += h + 4;
    }
    s.valueFont = tabularOf(t.text.titleMedium.withSize(15).withWeight(800)).toFont();
    s.labelFont = t.text.labelMedium.withSize(12.5).withWeight(600).toFont();
    // A row is 15 * 1.3 + 6 = 25.5 high and is followed by a 4 px gap, which makes the 29.5 that
    // fit() counts per row. The unused gap after the last row pays for the 4 px under the caption,
    // so the totals agree.
    const qreal rowH = 15 * 1.3 + 6;
    for (qsizetype i = 0; i < readouts.size(); ++i) {
        LiveCardState::Row row;
        const LabReadout& r = readouts[i];
        row.lead = i == 0;
        row.value = valueWithUnit(slug, r);
        // The lead value gets 12 px more, 6 on either side of the centred text, as room for its
        // pill.
        const qreal vw =
            QFontMetricsF(s.valueFont).horizontalAdvance(row.value) + (row.lead ? 12 : 0);
        // The value takes the end side and the label what is left, less 8 px. In a card 300 wide,
        // w is 280; a value 80 wide then starts at 210 left to right, and its label runs from 10
        // for 192 px. Right to left, the value starts at 10 and the label at 98.
        row.valueBox = QRectF(rtl ? inset : inset + w - vw, y, vw, rowH);
        row.labelBox = QRectF(rtl ? inset + vw + 8 : inset, y, w - vw - 8, rowH);
        row.label = labSymbolFlatText(l10n::Tr::tr(r.labelKey(slug)));
        s.rows.append(row);
        y += rowH + 4;
    }
    return s;
}

void paintLiveCard(QPainter& p, const LiveCardState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(s.hairline, 1));
    p.setBrush(s.ground);
    p.drawRoundedRect(s.box, ui::AppRadius::lg, ui::AppRadius::lg);
    if (s.caption) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.dotFill);
        p.drawEllipse(s.dot);
        p.setPen(s.ink);
        p.setFont(s.captionFont);
        p.drawText(s.captionText, s.startAlign, s.live);
        p.setFont(s.timeFont);
        p.drawText(s.captionText, s.endAlign, s.time);
    }
    for (const LiveCardState::Row& row : s.rows) {
        if (row.lead) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.leadFill);
            p.drawRoundedRect(row.valueBox, ui::AppRadius::sm, ui::AppRadius::sm);
            p.setPen(s.onLead);
        } else {
            p.setPen(s.ink);
        }
        p.setFont(s.valueFont);
        // A figure and its unit read left to right on any page ("0.000 V", never "V 0.000").
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(row.valueBox, Qt::AlignCenter, row.value);
        // The forced direction was for the figure alone; the label is drawn in the page's own
        // direction.
        p.setLayoutDirection(s.direction);
        // The lead row left the pen in the pill's text colour, which is meant for the brand fill
        // and not for the card's ground.
        p.setPen(s.ink);
        p.setFont(s.labelFont);
        // A label too long for its box is cut with an ellipsis instead of running into the value.
        // The measuring uses p.font(), so the label font has to be set first.
        p.drawText(
            row.labelBox, s.startAlign,
            QFontMetricsF(p.font()).elidedText(row.label, Qt::ElideRight, row.labelBox.width()));
    }
}

} // namespace

// --- LabReadoutChip ---------------------------------------------------------------------------

LabReadoutChip::LabReadoutChip(LabReadout readout, QString slug, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_readout(std::move(readout))
    , m_slug(std::move(slug))
    , m_compact(compact) {
    // Read from the member, because the parameter has already been moved from.
    setObjectName(QStringLiteral("lab-readout-") + m_readout.key);
    setMinimumHeight(compact ? 40 : 64);
    auto* v = new QVBoxLayout(this);
    const int pad = compact ? ui::AppSpacing::xs : ui::AppSpacing::sm;
    v->setContentsMargins(ui::AppSpacing::md, pad, ui::AppSpacing::md, pad);
    v->setSpacing(2);
    m_label = new LabSymbolText(
        ui::LiveText::ofKey(m_readout.labelKey(m_slug)), [compact](const ui::AppTheme& t) {
            return t.text.labelMedium.withWeight(600).withSize(compact ? 11 : 12);
        });
    m_label->setMaxLines(compact ? 2 : 4);
    v->addWidget(m_label);
    m_value = new ui::KitText(QString(), {});
    m_value->setStyle([compact](const ui::AppTheme& t) {
        return tabularOf(t.text.titleMedium.withWeight(800).withSize(compact ? 14 : 18));
    });
    m_value->setMaxLines(compact ? 2 : 4);
    // Hidden from screen readers because the chip's accessible name already speaks the label and
    // the value together.
    m_value->setRole(ui::TextRole::hidden);
    v->addWidget(m_value);
    v->addStretch(1);
    // Comes last, as it writes to m_value and fills the text that was created empty.
    refresh();
}

// Updates the value and the spoken text only. The visible label and the object name were set from
// the first readout, so the new one should carry the same key.
void LabReadoutChip::setReadout(const LabReadout& readout) {
    m_readout = readout;
    refresh();
}

QString LabReadoutChip::spokenText() const {
    return spoken(m_slug, m_readout);
}

void LabReadoutChip::refresh() {
    m_value->setText(valueWithUnit(m_slug, m_readout));
    // Numeric formats are pinned left to right so that the unit stays after the figure on a right
    // to left page. Plain text gets no fixed direction.
    m_value->setTextDirection(
        m_readout.format == LabValueFormat::text ? std::nullopt : std::optional(Qt::LeftToRight));
    setAccessibleName(spokenText());
}

// The value and the accessible name are finished strings made in the old language, so they have to
// be built again.
void LabReadoutChip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void LabReadoutChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::themeOf(this).tokens->softFill);
    p.drawRoundedRect(QRectF(rect()), ui::AppRadius::md, ui::AppRadius::md);
}

// --- LabReadoutGrid ---------------------------------------------------------------------------

LabReadoutGrid::LabReadoutGrid(QList<LabReadout> readouts, QString slug, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("lab-readout-grid"));
    // The chips are plain children without a layout; place() sets their geometry by hand. Their
    // number is fixed from here on.
    for (const LabReadout& r : readouts)
        m_chips << new LabReadoutChip(r, slug, false, this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Pairs readouts with chips by position, so the order must stay the one given at construction.
// Readouts beyond the last chip are ignored, and chips beyond the last readout keep what they
// show.
void LabReadoutGrid::setReadouts(const QList<LabReadout>& readouts) {
    for (qsizetype i = 0; i < std::min(readouts.size(), m_chips.size()); ++i)
        m_chips[i]->setReadout(readouts[i]);
}

int LabReadoutGrid::rows() const {
    const int columns = columnsFor(width());
    // Division rounded up: five chips in two columns give (5 + 2 - 1) / 2 = 3 rows.
    return int((m_chips.size() + columns - 1) / columns);
}

// Adds up the row heights exactly as place() lays them out, and the two must change together or
// the last row is cut off or followed by empty space. At width 360 with 8 px gaps, two columns
// give cells of (360 - 8) / 2 = 176. A row is as high as its tallest chip, and the gap is added
// before every row but the first.
int LabReadoutGrid::heightForWidth(int width) const {
    const int columns = columnsFor(width);
    const int cell = (width - (columns - 1) * ui::AppSpacing::sm) / columns;
    int h = 0;
    for (qsizetype i = 0; i < m_chips.size(); i += columns) {
        int row = 0;
        for (qsizetype j = i; j < std::min(m_chips.size(), i + columns); ++j)
            row = std::max(row, std::max(m_chips[j]->minimumHeight(),
                                         m_chips[j]->layout()->totalHeightForWidth(cell)));
        h += row + (i ? ui::AppSpacing::sm : 0);
    }
    return h;
}

QSize LabReadoutGrid::sizeHint() const {
    return {360, heightForWidth(360)};
}

void LabReadoutGrid::resizeEvent(QResizeEvent*) {
    place(width());
}

// A change of direction need not change the size, so no resize event can be relied on to mirror
// the chips.
void LabReadoutGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        place(width());
}

void LabReadoutGrid::place(int width) {
    m_columns = columnsFor(width);
    const int cell = (width - (m_columns - 1) * ui::AppSpacing::sm) / m_columns;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    for (qsizetype i = 0; i < m_chips.size(); i += m_columns) {
        int row = 0;
        const qsizetype end = std::min(m_chips.size(), i + m_columns);
        for (qsizetype j = i; j < end; ++j)
            row = std::max(row, std::max(m_chips[j]->minimumHeight(),
                                         m_chips[j]->layout()->totalHeightForWidth(cell)));
        for (qsizetype j = i; j < end; ++j) {
            const int col = int(j - i);
            const int x = col * (cell + ui::AppSpacing::sm);
            // Right to left mirrors the column within the full width. With width 360 and cells of
            // 176, column 0 lands at 184 and column 1 at 0.
            m_chips[j]->setGeometry(rtl ? width - x - cell : x, y, cell, row);
        }
        y += row + ui::AppSpacing::sm;
    }
}

// --- LiveReadoutCard --------------------------------------------------------------------------

LiveReadoutCard::LiveReadoutCard(ExperimentController& controller, qreal maxHeight, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_maxHeight(maxHeight) {
    setObjectName(QStringLiteral("lab-live-card"));
    // The card lies over the stage, so pointer events have to pass through it to what is below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    state::follow(m_lifetime, controller.uiTick, [this](int) { sync(); });
    connect(&controller, &ExperimentController::changed, this, [this] { sync(); });
    ui::onLanguageChange(this, [this] { sync(); });
}

// Ends the lifetime given to the uiTick follow, whose callback captures this card and must not run
// once it is gone.
LiveReadoutCard::~LiveReadoutCard() {
    m_lifetime.end();
}

// Takes the first three primary readouts in the experiment's order; later primary ones are left
// out even when there is room.
QList<LabReadout> LiveReadoutCard::readoutsOf(const ExperimentController& controller) {
    QList<LabReadout> out;
    for (const LabReadout& r : controller.experiment().readouts())
        if (r.primary && out.size() < 3)
            out << r;
    return out;
}

// The 20 is the 10 px inset above and below. At scale 1 the caption needs 21.525 and a row 29.5. A
// height of 120 leaves 100, so the caption stays and 78.475 / 29.5 gives two rows. A height of 60
// leaves 40, and 40 - 21.525 is less than a row, so the caption is dropped and one row is kept.
LiveReadoutCard::Fit LiveReadoutCard::fit(int candidates, qreal maxHeight, qreal scale) {
    const qreal available = maxHeight - 20;
    const qreal caption = 11.5 * scale * 1.35 + 6;
    const qreal row = 15 * scale * 1.3 + 10;
    Fit f;
    f.caption = candidates == 0 || available - caption >= row;
    // Returns before the clamp, whose lower bound of 1 would be above an upper bound of 0, which
    // std::clamp does not allow.
    if (candidates == 0)
        return f;
    const qreal room = f.caption ? available - caption : available;
    // At least one row is kept however low the height, so a headline readout is given up after the
    // caption.
    f.rows = std::clamp(int(std::floor(room / row)), 1, candidates);
    return f;
}

void LiveReadoutCard::setMaxHeight(qreal maxHeight) {
    m_maxHeight = maxHeight;
    sync();
}

// Chooses the fit first, then the rows, then the spoken text. sizeHint() reads both m_fit and
// m_rows, so updateGeometry() has to follow them.
void LiveReadoutCard::sync() {
    const QList<LabReadout> all = readoutsOf(m_controller);
    m_fit = fit(int(all.size()), m_maxHeight);
    m_rows = all.mid(0, m_fit.rows);
    const QString slug = m_controller.experiment().slug();
    QStringList parts{
        l10n::Tr::tr(u"lab.guide.live"),
        l10n::Tr::tr(u"lab.common.sim_time",
                     {{QStringLiteral("t"),
                       experiments::LabFormat::duration(m_controller.experiment().simTime())}})};
    for (const LabReadout& r : m_rows)
        parts << spoken(slug, r);
    setAccessibleName(parts.join(QStringLiteral("، ")));
    updateGeometry();
    // The parent is told as well, because its own size may depend on the card. The call is queued
    // to run after the current event, and with host as its context Qt drops it if the parent is
    // destroyed first.
    if (QWidget* host = parentWidget())
        QMetaObject::invokeMethod(
            host, [host] { host->updateGeometry(); }, Qt::QueuedConnection);
    update();
}

// Uses the parts chosen in sync(), each rounded up to whole pixels: a caption and three rows ask
// for 20 + 22 + 3 * 30 = 132.
QSize LiveReadoutCard::sizeHint() const {
    const int caption = m_fit.caption ? int(std::ceil(11.5 * 1.35 + 6)) : 0;
    const int rows = int(m_rows.size()) * int(std::ceil(15 * 1.3 + 10));
    return {300, 20 + caption + rows};
}

void LiveReadoutCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The rows are those stored by the last sync(), while the time and the playing state are read
    // from the controller at paint time.
    paintLiveCard(p, layoutLiveCard(QSizeF(size()), m_controller, m_fit.caption, m_rows,
                                    layoutDirection(), ui::themeOf(this)));
}

// --- ReadoutsPanel ----------------------------------------------------------------------------

ReadoutsPanel::ReadoutsPanel(ExperimentController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller) {
    setObjectName(QStringLiteral("lab-readouts"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ui::AppSpacing::lg);
    // Runs before the subscriptions, so the widgets exist by the time a tick calls sync().
    build();
    state::follow(m_lifetime, controller.uiTick, [this](int) { sync(); });
    connect(&controller, &ExperimentController::changed, this, [this] { sync(); });
}

ReadoutsPanel::~ReadoutsPanel() {
    m_lifetime.end();
}

void ReadoutsPanel::build() {
    const experiments::LabExperiment& e = m_controller.experiment();
    const QString slug = e.slug();
    // With nothing to measure or do, the panel hides and builds nothing. The widget pointers stay
    // null, which sync() checks for.
    if (e.readouts().isEmpty() && e.charts().isEmpty() && !e.table() && e.actions().isEmpty()) {
        setVisible(false);
        return;
    }
    if (!e.readouts().isEmpty()) {
        m_grid = new LabReadoutGrid(e.readouts(), slug);
        m_column->addWidget(m_grid);
    }
    if (!e.actions().isEmpty()) {
        auto* box = new QWidget;
        auto* wrap = new ui::WrapLayout(box, ui::AppSpacing::sm);
        for (const experiments::LabAction& a : e.actions()) {
            auto* b = new ui::KitButton(ui::ButtonKind::filled);
            // Two icon names are recognised; any other name falls back to the touch icon.
            const char* iconName = a.icon == QLatin1String("playlist_add") ? "playlist_add"
                                   : a.icon == QLatin1String("water_drop") ? "water_drop"
                                                                           : "touch_app";
            b->setContent({QString(), ui::MaterialIcon{QString::fromLatin1(iconName)}});
            b->setLabel(ui::LiveText::ofKey(QStringLiteral("lab.") + slug +
                                            QStringLiteral(".action.") + a.id));
            b->setObjectName(QStringLiteral("lab-action-") + a.id);
            // A copy for the click handler, which outlives the loop and its reference to the
            // action.
            const QString id = a.id;
            connect(b, &QAbstractButton::clicked, this,
                    [this, id] { m_controller.performAction(id); });
            wrap->addWidget(b);
        }
        m_column->addWidget(box);
    }
    if (!e.charts().isEmpty()) {
        m_chartBox = new QWidget;
        auto* v = new QVBoxLayout(m_chartBox);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(ui::AppSpacing::sm);
        if (e.charts().size() > 1) {
            // Tabs are made only for two or more charts. With one chart m_tabs stays null and
            // showChart() takes index 0.
            m_tabs = new ui::TabController(int(e.charts().size()), 0, this);
            QStringList labels;
            for (const auto& c : e.charts())
                labels << c.y.label;
            auto* tabs = new ui::AppSegmentedTabs(m_tabs, labels, ui::AppSegmentedStyle::soft);
            tabs->setLayoutDirection(Qt::LeftToRight);
            m_tabsView = tabs;
            m_column->addWidget(tabs);
            connect(m_tabs, &ui::TabController::changed, this, [this] { showChart(); });
        }
        m_column->addWidget(m_chartBox);
        showChart();
    }
    // A table without columns gets no view, so m_table stays null.
    if (const experiments::LabTable* table = e.table(); table && !table->columns.isEmpty()) {
        m_table = new LabTableView(*table, slug);
        m_column->addWidget(m_table);
    }
    m_log = new QWidget;
    m_log->setObjectName(QStringLiteral("lab-event-log"));
    auto* logColumn = new QVBoxLayout(m_log);
    logColumn->setContentsMargins(0, 0, 0, 0);
    logColumn->setSpacing(ui::AppSpacing::sm);
    auto* head = new ui::KitButton(ui::ButtonKind::text);
    head->setObjectName(QStringLiteral("lab-event-log-head"));
    head->setContent({QString(), ui::MaterialIcon{QStringLiteral("expand_more")}});
    head->setLabel(ui::LiveText("lab.common.events_log"));
    connect(head, &QAbstractButton::clicked, this, [this] {
        m_logOpen = !m_logOpen;
        // No real count equals -1, so the sync() below cannot stop early and the rows are redone
        // for the new open state.
        m_logShown = -1;
        sync();
    });
    logColumn->addWidget(head, 0, Qt::AlignLeading);
    m_logRows = new QVBoxLayout;
    m_logRows->setSpacing(ui::AppSpacing::sm);
    logColumn->addLayout(m_logRows);
    m_column->addWidget(m_log);
    sync();
}

// Replaces the title and the chart view with those of the selected tab. Deleting a layout item
// does not delete its widget, so the widget is released separately, through the event loop.
// m_chart is set again before returning, so sync() does not reach the old view.
void ReadoutsPanel::showChart() {
    if (!m_chartBox)
        return;
    auto* v = static_cast<QVBoxLayout*>(m_chartBox->layout());
    while (QLayoutItem* item = v->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const experiments::LabExperiment& e = m_controller.experiment();
    const int i = m_tabs ? m_tabs->index() : 0;
    // The index is kept within the list. The list had at least one chart when m_chartBox was made,
    // which the upper bound of the clamp relies on.
    const experiments::LabChart& chart = e.charts()[std::clamp(i, 0, int(e.charts().size()) - 1)];
    auto* title =
        new LabSymbolText(ui::LiveText::ofKey(chart.titleKey(e.slug())),
                          [](const ui::AppTheme& t) { return t.text.labelLarge.withWeight(700); });
    v->addWidget(title);
    m_chart = new LabChartView(chart, 220, false);
    v->addWidget(m_chart);
}

void ReadoutsPanel::sync() {
    const experiments::LabExperiment& e = m_controller.experiment();
    if (m_grid)
        m_grid->setReadouts(e.readouts());
    if (m_chart)
        m_chart->refresh();
    if (m_table)
        m_table->refresh();
    if (!m_log)
        return;
    const QList<experiments::LabEvent> log = m_controller.eventLog();
    m_log->setVisible(!log.isEmpty());
    // A closed log counts as zero rows, so closing it goes through the same rebuild as a new
    // event.
    const int shown = m_logOpen ? int(log.size()) : 0;
    // This runs on every tick, and comparing counts avoids remaking the row widgets each time. An
    // open log going from three events to four is cleared and all four rows are built again.
    if (shown == m_logShown)
        return;
    m_logShown = shown;
    while (QLayoutItem* item = m_logRows->takeAt(0)) {
        // A row is a nested layout, and its icon and text belong to the log widget, not to that
        // layout. They have to be released one by one, or they would stay on screen after the row
        // is deleted.
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (inner->widget())
                    inner->widget()->deleteLater();
                delete inner;
            }
        }
        delete item;
    }
    for (int i = 0; i < shown; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(ui::AppSpacing::sm);
        row->addWidget(levelIcon(log[i].level), 0, Qt::AlignTop);
        row->addWidget(new LabSymbolText(ui::LiveText::literal(labEventText(e.slug(), log[i])),
                                         [](const ui::AppTheme& t) { return t.text.bodyMedium; }),
                       1);
        m_logRows->addLayout(row);
    }
}

} // namespace orva::features::lab
