/*
 * Shows an experiment's visible parameters as slider, toggle and choice rows and sends the user's
 * changes to the controller. Controller ticks and changes lead to sync(), which rebuilds the rows
 * only when the list of visible keys differs and otherwise refreshes them in place. A dragged
 * slider goes through slid(): a live parameter is set at once, any other waits in m_pending until
 * released() sets it. LabSlider itself works in whole positions from 0 to maximum(); the scale
 * given to it turns these into parameter values and back.
 */
#include "features/lab/views/params_panel.h"

#include "core/json/json.h"
#include "features/lab/controllers/experiment_controller.h"
#include "features/lab/widgets/lab_symbol_text.h"
#include "l10n/tr.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "state/follow.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_switch.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orva::features::lab {

using experiments::LabParam;
using experiments::LabParamKind;

namespace {

bool logOf(const LabParam& p) {
    // The logarithm needs a positive lower end, so a log parameter whose minimum is missing, zero
    // or negative is treated as linear.
    return p.logScale && p.min.value_or(0) > 0;
}

QString labelKeyOf(const ExperimentController& c, const LabParam& p) {
    return p.labelKey(c.experiment().slug());
}

LabSymbolText* paramLabel(const QString& key) {
    return new LabSymbolText(ui::LiveText::ofKey(key),
                             [](const ui::AppTheme& t) { return t.text.labelLarge; });
}

} // namespace

// Maps a value to a place from 0 to 1 on the track. Linear from 0 to 10, 2.5 gives 0.25;
// logarithmic from 1 to 100, 10 gives 0.5. A missing maximum falls back to the minimum, and an
// empty or reversed range gives 0.
double labParamPositionOf(const LabParam& param, double value) {
    const double lo = param.min.value_or(0), hi = param.max.value_or(lo);
    if (!(hi > lo))
        return 0;
    double t;
    if (logOf(param)) {
        // Raised to the minimum first, since zero or a negative value has no finite logarithm.
        value = std::max(value, lo);
        t = (std::log(value) - std::log(lo)) / (std::log(hi) - std::log(lo));
    } else {
        t = (value - lo) / (hi - lo);
    }
    // Clamping would let NaN through, so a result that is not finite becomes 0 before it can reach
    // the integer slider position.
    return std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
}

// The inverse of labParamPositionOf, followed by the parameter's own coerce(). On a log scale from
// 1 to 100, position 0.5 gives a raw 10. The raw number is returned when coerce() yields nothing
// or something other than a double. The position is not clamped here, so callers pass 0 to 1.
double labParamValueOf(const LabParam& param, double position) {
    const double lo = param.min.value_or(0), hi = param.max.value_or(lo);
    const double raw = logOf(param)
                           ? std::exp(std::log(lo) + position * (std::log(hi) - std::log(lo)))
                           : lo + position * (hi - lo);
    const auto coerced = param.coerce(orva::Json(raw));
    if (coerced)
        if (const double* d = std::get_if<double>(&*coerced))
            return *d;
    return raw;
}

// Counts the steps across the range: 0 to 10 in steps of 0.5 gives 20. A result of 0 means no
// fixed divisions, and the slider then uses its continuous range; every log parameter gets that,
// since equal steps in value are not equal distances on its track.
int labParamDivisionsOf(const LabParam& param) {
    if (param.logScale || !param.step || *param.step <= 0)
        return 0;
    const double span = param.max.value_or(0) - param.min.value_or(0);
    const double d = std::round(span / *param.step);
    // The bounds are tested before the cast, so an infinite or NaN count also ends as 0 and never
    // reaches int.
    return d >= 1 && d <= 400 ? int(d) : 0;
}

bool labParamVisible(const LabParam& param, const experiments::LabValues& values) {
    if (!param.visibleWhen)
        return true;
    // A condition on a key that has no value yet hides the parameter, just as a different value
    // does.
    const auto found = values.constFind(param.visibleWhen->key);
    return found != values.constEnd() && *found == param.visibleWhen->value;
}

// --- LabSlider --------------------------------------------------------------------------------

namespace {

// The slider as a reader meets it: the parameter's value and its text, not a position.
class LabSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LabSliderAccessible(LabSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}
    LabSlider* slider() const { return static_cast<LabSlider*>(widget()); }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The value interface is a second base class, so its pointer must come from a cast to that
        // base; returning plain this as void* could point at the wrong part of the object.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? slider()->valueText() : QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return slider()->shownValue(); }
    void setCurrentValue(const QVariant& value) override {
        // Goes through setValue, so a change from a screen reader raises valueChanged and reaches
        // the panel the way a key press does. A disabled slider ignores it.
        if (slider()->isEnabled())
            slider()->setShownValue(value.toDouble());
    }
    QVariant maximumValue() const override { return slider()->scale().max; }
    QVariant minimumValue() const override { return slider()->scale().min; }
    QVariant minimumStepSize() const override { return slider()->scale().step; }
};

QAccessibleInterface* labSliderFactory(const QString& className, QObject* object) {
    // Qt asks again with the names of the base classes; only the object's own class name is
    // answered here. A null result leaves the object to other factories.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* slider = qobject_cast<LabSlider*>(object);
    return slider ? new LabSliderAccessible(slider) : nullptr;
}

} // namespace

namespace {

// The track, its filled part up to the thumb, the thumb with a surface rim, and the ring round
// the thumb.
struct LabSliderState {
    QRectF track, filled;
    QPointF thumb;
    qreal thumbRadius = 10;
    QColor active, rest, rim;
    std::optional<QRectF> ring;
    ui::BorderSide ringSide;
};

LabSliderState layoutLabSlider(const QSizeF& size, qreal position, bool enabled, bool focused,
                               const ui::AppTheme& t) {
    LabSliderState s;
    const qreal r = s.thumbRadius, y = int(size.height()) / 2.0;
    // The inset is the thumb radius plus 2, which keeps the thumb and its rim inside the widget at
    // both ends. valueAt() uses the same 12, and the two must change together or the thumb will
    // not sit under the pointer. At width 224 the track runs from 12 to 212, and position 0.5 puts
    // the thumb at 112.
    const qreal left = r + 2, right = size.width() - r - 2;
    const qreal x = left + position * (right - left);
    constexpr qreal trackHeight = 4;
    s.track = QRectF(left, y - trackHeight / 2, right - left, trackHeight);
    s.filled = QRectF(left, y - trackHeight / 2, x - left, trackHeight);
    s.thumb = QPointF(x, y);
    s.active = t.scheme.primary;
    s.rest = t.tokens->softFill;
    if (!enabled) {
        s.active = t.tokens->textTertiary;
        s.rest.setAlphaF(0.6);
    }
    s.rim = t.scheme.surface;
    if (focused)
        s.ring = QRectF(x - r - 4, y - r - 4, 2 * r + 8, 2 * r + 8);
    s.ringSide = t.controls.focusRing;
    return s;
}

void paintLabSlider(QPainter& p, const LabSliderState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    const qreal trackRadius = s.track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(s.rest);
    p.drawRoundedRect(s.track, trackRadius, trackRadius);
    p.setBrush(s.active);
    p.drawRoundedRect(s.filled, trackRadius, trackRadius);
    // The brush is still the active colour from the filled part, so the thumb takes the same fill
    // and only its rim changes.
    p.setPen(QPen(s.rim, 2));
    p.drawEllipse(s.thumb, s.thumbRadius, s.thumbRadius);
    if (s.ring)
        ui::paintFocusRing(p, *s.ring, s.ring->width() / 2, s.ringSide);
}

} // namespace

LabSlider::LabSlider(int divisions, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , m_divisions(divisions) {
    // The static initialiser runs once per process, so the factory is installed once however many
    // sliders are made.
    static const bool accessible = [] {
        QAccessible::installFactory(labSliderFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    // valueAt() and the painting both count from the left edge, so the slider must not mirror in a
    // right-to-left language.
    setLayoutDirection(Qt::LeftToRight);
    setRange(0, divisions > 0 ? divisions : continuousSteps);
    setMinimumHeight(48);
    setFocusPolicy(Qt::StrongFocus);
    // Qt emits actionTriggered after moving sliderPosition but before taking it over as the value,
    // which leaves the slot room to move it further.
    connect(this, &QAbstractSlider::actionTriggered, this, &LabSlider::stepPastSameValue);
}

double LabSlider::shownValue() const {
    // Without a scale the shown value is the bare position from 0 to 1.
    return m_scale.valueOf ? m_scale.valueOf(position()) : position();
}

QString LabSlider::valueText() const {
    return m_scale.textOf ? m_scale.textOf(shownValue()) : QString::number(shownValue());
}

void LabSlider::setShownValue(double value) {
    const double t = m_scale.positionOf ? m_scale.positionOf(value) : value;
    setValue(int(std::lround(std::clamp(t, 0.0, 1.0) * maximum())));
}

void LabSlider::stepPastSameValue(int action) {
    // A drag is left out because the thumb has to stay where the pointer puts it.
    if (!m_scale.valueOf || action == SliderMove || action == SliderNoAction)
        return;
    const int from = value();
    int to = sliderPosition();
    const int way = to > from ? 1 : to < from ? -1 : 0;
    if (way == 0)
        return;
    // A snapped or coarse parameter holds one value over many positions: a step goes on
    // to the first position of the next value, or stays at the end.
    const double before = m_scale.valueOf(double(from) / maximum());
    while (to > minimum() && to < maximum() && m_scale.valueOf(double(to) / maximum()) == before)
        to += way;
    setSliderPosition(to);
}

double LabSlider::position() const {
    return maximum() > 0 ? double(value()) / maximum() : 0;
}

void LabSlider::setPosition(double position) {
    // This shows a value the panel already has. Without the blocker, valueChanged would send it
    // back to the controller as if the user had moved the slider, rounded to the nearest position.
    const QSignalBlocker quiet(this);
    setValue(int(std::lround(std::clamp(position, 0.0, 1.0) * maximum())));
    update();
}

int LabSlider::valueAt(qreal x) const {
    // The right end stays at least 1 beyond the left, so a very narrow widget does not divide by
    // zero. At width 224 with maximum 20, x = 62 gives 50 / 200 = 0.25 and value 5.
    const qreal left = 12, right = std::max<qreal>(left + 1, width() - 12);
    return int(std::lround(std::clamp((x - left) / (right - left), 0.0, 1.0) * maximum()));
}

void LabSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled())
        return QSlider::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // Must come before setValue: the panel's valueChanged handler asks isSliderDown() to tell a
    // drag from a single step, and would otherwise commit a parameter that should wait for the
    // release.
    setSliderDown(true);
    setValue(valueAt(event->position().x()));
    event->accept();
}

void LabSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown())
        return QSlider::mouseMoveEvent(event);
    setValue(valueAt(event->position().x()));
    event->accept();
}

void LabSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!isSliderDown())
        return QSlider::mouseReleaseEvent(event);
    // The last position is set while the slider still counts as down, so it is handled as part of
    // the drag; setSliderDown(false) then emits sliderReleased, which commits it.
    setValue(valueAt(event->position().x()));
    setSliderDown(false);
    event->accept();
}

void LabSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintLabSlider(p, layoutLabSlider(QSizeF(size()), position(), isEnabled(),
                                      ui::hasKeyboardFocus(this), ui::themeOf(this)));
}

// --- ParamsPanel ------------------------------------------------------------------------------

ParamsPanel::ParamsPanel(ExperimentController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller) {
    setObjectName(QStringLiteral("lab-params"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ui::AppSpacing::lg);
    state::follow(m_lifetime, controller.uiTick, [this](int) { sync(); });
    connect(&controller, &ExperimentController::changed, this, [this] { sync(); });
    // The accessible names are set as finished translations in refreshRow, so they have to be
    // written again in the new language.
    ui::onLanguageChange(this, [this] {
        for (Row& row : m_rows)
            refreshRow(row);
    });
}

ParamsPanel::~ParamsPanel() {
    // The tick handler captures this, so its lifetime is ended before the panel's members are
    // destroyed.
    m_lifetime.end();
}

// The value to show, by priority: one still being dragged, then the experiment's, then the
// default, then 0. The pending value comes first so that a tick during a drag does not put the old
// number back in the label.
double ParamsPanel::currentOf(const LabParam& param) const {
    if (const auto pending = m_pending.constFind(param.key); pending != m_pending.constEnd())
        return *pending;
    const auto& values = m_controller.experiment().values();
    const auto found = values.constFind(param.key);
    if (found != values.constEnd())
        if (const double* d = std::get_if<double>(&*found))
            return *d;
    if (const double* d = std::get_if<double>(&param.defaultValue))
        return *d;
    return 0;
}

void ParamsPanel::sync() {
    // Set while slid() passes on a live value. A rebuild at that moment would clear m_rows under
    // its loop and remove the slider being dragged.
    if (m_syncing)
        return;
    const experiments::LabExperiment& e = m_controller.experiment();
    QList<LabParam> visible;
    QStringList keys;
    for (const LabParam& p : e.params())
        if (labParamVisible(p, e.values())) {
            visible << p;
            keys << p.key;
        }
    // The comparison includes order. As long as the keys match, the widgets stay, and with them
    // the keyboard focus and any drag in progress.
    if (keys != m_keys || m_rows.isEmpty() != keys.isEmpty())
        rebuild(visible);
    for (Row& row : m_rows)
        refreshRow(row);
}

void ParamsPanel::rebuild(const QList<LabParam>& visible) {
    m_keys.clear();
    m_rows.clear();
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // A rebuild can start from a signal of one of these very widgets, such as a chip's
            // click that changes which parameters are visible, so deletion waits for the event
            // loop. Hiding keeps the old row from showing until then.
            w->deleteLater();
        }
        // A layout item does not own its widget, so the two are disposed of separately.
        delete item;
    }
    // The note was in the column just emptied and is about to be deleted, so the pointer must not
    // survive.
    m_note = nullptr;
    m_rows.reserve(visible.size());
    for (const LabParam& p : visible) {
        m_keys << p.key;
        m_rows.append(Row{p});
        Row& row = m_rows.last();
        switch (p.kind) {
        case LabParamKind::slider:
            m_column->addWidget(sliderRow(row));
            break;
        case LabParamKind::toggle:
            m_column->addWidget(toggleRow(row));
            break;
        case LabParamKind::choice:
            m_column->addWidget(choiceRow(row));
            break;
        }
    }
    // Looks at all parameters, hidden ones included: one live slider on show still gets the note
    // if a hidden parameter is not live.
    const auto& all = m_controller.experiment().params();
    const bool anyFixed =
        std::any_of(all.begin(), all.end(), [](const LabParam& p) { return !p.live; });
    if (!visible.isEmpty() && anyFixed) {
        m_note = new ui::KitText(
            ui::LiveText("lab.common.params_reset_note"), [](const ui::AppTheme& t) {
                return t.text.bodySmall.withSize(12).withColor(t.tokens->textTertiary);
            });
        m_note->setObjectName(QStringLiteral("lab-params-note"));
        m_column->addWidget(m_note);
    }
    setVisible(!visible.isEmpty());
    updateGeometry();
}

QWidget* ParamsPanel::sliderRow(Row& row) {
    const LabParam& p = row.param;
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::AppSpacing::xs);
    auto* head = new QHBoxLayout;
    head->setSpacing(ui::AppSpacing::sm);
    head->addWidget(paramLabel(labelKeyOf(m_controller, p)), 1);
    row.value = new ui::KitText(QString(), {});
    row.value->setStyle([](const ui::AppTheme& t) {
        ui::TextStyle s = t.text.labelLarge.withWeight(700);
        // Equal digit widths keep the number from jittering while the slider moves.
        s.tabular = true;
        return s;
    });
    row.value->setTextDirection(Qt::LeftToRight);
    row.value->setRole(ui::TextRole::hidden);
    row.value->setContentsMargins(ui::AppSpacing::sm, ui::AppSpacing::xs, ui::AppSpacing::sm,
                                  ui::AppSpacing::xs);
    row.value->setAutoFillBackground(false);
    row.value->setObjectName(QStringLiteral("lab-param-value"));
    head->addWidget(row.value);
    v->addLayout(head);
    row.slider = new LabSlider(labParamDivisionsOf(p));
    row.slider->setObjectName(QStringLiteral("lab-param-") + p.key);
    // The callbacks hold their own copy of the parameter, because the row it comes from goes away
    // with the next rebuild.
    row.slider->setScale(
        {[p](double t) { return labParamValueOf(p, t); },
         [p](double v) { return labParamPositionOf(p, v); },
         [p](double v) { return experiments::LabFormat::withUnit(p.unit, p.decimals, v); },
         p.min.value_or(0), p.max.value_or(0), p.step.value_or(0)});
    // The handlers capture the key and look the row up when they run; a reference to the row would
    // dangle once m_rows is cleared.
    const QString key = p.key;
    connect(row.slider, &QSlider::valueChanged, this, [this, key] {
        auto* s = sliderOf(key);
        if (s && s->isSliderDown())
            slid(key);
        else
            released(key); // keyboard steps land at once
    });
    // A live parameter has followed the finger already.
    if (!p.live)
        connect(row.slider, &QSlider::sliderReleased, this, [this, key] { released(key); });
    v->addWidget(row.slider);
    return box;
}

QWidget* ParamsPanel::toggleRow(Row& row) {
    // The whole row is the control (a switch alone is smaller than a finger); the switch
    // only shows the value.
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("lab-param-row-") + row.param.key);
    box->setMinimumHeight(48);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    h->addWidget(paramLabel(labelKeyOf(m_controller, row.param)), 1);
    row.toggle = new ui::KitSwitch;
    row.toggle->setObjectName(QStringLiteral("lab-param-") + row.param.key);
    // The row box takes the focus, so the keyboard stops once per toggle instead of twice.
    row.toggle->setFocusPolicy(Qt::NoFocus);
    const QString key = row.param.key;
    row.toggle->setOnToggled([this, key](bool on) { m_controller.setParam(key, orva::Json(on)); });
    ui::KitSwitch* toggle = row.toggle;
    box->setFocusPolicy(Qt::StrongFocus);
    ui::ringOverChildren(box, ui::AppRadius::md);
    // A tap asks for the opposite of what the switch shows; the switch itself is brought up to
    // date by refreshRow.
    ui::makeTappable(box, {[this, key, toggle] {
                               if (toggle->isEnabled())
                                   m_controller.setParam(key, orva::Json(!toggle->isChecked()));
                           },
                           ui::TapRole::checkBox, [toggle] { return toggle->isChecked(); }});
    ui::onLanguageChange(box, [box, k = labelKeyOf(m_controller, row.param)] {
        box->setAccessibleName(l10n::Tr::tr(k));
    });
    h->addWidget(row.toggle, 0, Qt::AlignVCenter);
    return box;
}

QWidget* ParamsPanel::choiceRow(Row& row) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::AppSpacing::sm);
    v->addWidget(paramLabel(labelKeyOf(m_controller, row.param)));
    auto* chips = new QWidget;
    auto* wrap = new ui::WrapLayout(chips, ui::AppSpacing::sm);
    const QString slug = m_controller.experiment().slug();
    // A choice parameter without options gives a row with a label and no chips.
    for (const QString& option : row.param.options.value_or(QStringList())) {
        auto* chip = new ui::KitButton(ui::ButtonKind::outlined);
        chip->setLabel(ui::LiveText::ofKey(row.param.optionKey(slug, option)));
        // refreshRow reads the option back from this name, so the prefix and the 8 characters it
        // skips there must stay in step.
        chip->setObjectName(QStringLiteral("lab-opt-") + option);
        chip->setCheckable(true);
        ui::makeClickToChoose(chip);
        const QString key = row.param.key;
        connect(chip, &QAbstractButton::clicked, this, [this, chip, key, option] {
            // One of several: pressing the chosen one again keeps it chosen (the value does
            // not change, so no refresh would check it back).
            chip->setChecked(true);
            m_controller.setParam(key, experiments::labValueToJson(option));
        });
        wrap->addWidget(chip);
        row.chips << chip;
    }
    v->addWidget(chips);
    return box;
}

void ParamsPanel::refreshRow(Row& row) {
    const LabParam& p = row.param;
    // A parameter that is not live is locked while the experiment plays; a live one can be changed
    // at any time.
    const bool enabled = p.live || !m_controller.playing();
    const auto& values = m_controller.experiment().values();
    if (row.slider) {
        const double value = currentOf(p);
        const QString text = experiments::LabFormat::withUnit(p.unit, p.decimals, value);
        row.value->setText(text);
        row.slider->setEnabled(enabled);
        // During a drag the thumb belongs to the pointer; placing it from the value could pull it
        // away to a snapped position.
        if (!row.slider->isSliderDown())
            row.slider->setPosition(labParamPositionOf(p, value));
        row.slider->setAccessibleName(l10n::Tr::tr(labelKeyOf(m_controller, p)));
    }
    if (row.toggle) {
        const auto found = values.constFind(p.key);
        // A missing value, or one that is not a bool, shows as off.
        const bool* on = found != values.constEnd() ? std::get_if<bool>(&*found) : nullptr;
        row.toggle->setChecked(on && *on);
        row.toggle->setEnabled(enabled);
        if (QWidget* box = row.toggle->parentWidget()) {
            // The box is the tap and focus target, so it has to be disabled along with the switch.
            box->setEnabled(enabled);
            ui::notifyTapChecked(box);
        }
    }
    for (ui::KitButton* chip : row.chips) {
        // Drops the 8 characters of "lab-opt-": "lab-opt-red" gives "red".
        const QString option = chip->objectName().mid(8);
        const auto found = values.constFind(p.key);
        const QString* chosen =
            found != values.constEnd() ? std::get_if<QString>(&*found) : nullptr;
        // When the key is missing or holds no string, none of the chips is selected.
        const bool selected = chosen && *chosen == option;
        chip->setLook([selected](const ui::AppTheme& t) {
            return ui::buttonLookOf(selected ? ui::ButtonKind::filled : ui::ButtonKind::outlined,
                                    t);
        });
        chip->setEnabled(enabled);
        chip->setCheckable(true);
        chip->setChecked(selected);
    }
}

void ParamsPanel::slid(const QString& key) {
    for (Row& row : m_rows) {
        // A run that starts during a drag disables a slider that is not live, and its further
        // moves are then ignored.
        if (row.param.key != key || !row.slider || !row.slider->isEnabled())
            continue;
        const double v = labParamValueOf(row.param, row.slider->position());
        if (row.param.live) {
            m_syncing = true;
            m_controller.setParam(key, orva::Json(v));
            m_syncing = false;
        } else {
            m_pending.insert(key, v);
        }
        // Updates the number beside the slider, which is needed here because sync() was held off
        // for a live value and a pending one has not reached the controller.
        refreshRow(row);
    }
}

void ParamsPanel::released(const QString& key) {
    for (Row& row : m_rows) {
        if (row.param.key != key || !row.slider || !row.slider->isEnabled())
            continue;
        const double v = labParamValueOf(row.param, row.slider->position());
        // Removed before setParam, so that a refresh it sets off reads the experiment's value and
        // not the one left from the drag.
        m_pending.remove(key);
        m_controller.setParam(key, orva::Json(v));
        // Leaves at once: if setParam leads to a rebuild, m_rows has been cleared and the loop
        // must not go on.
        return;
    }
}

// Null when the parameter is hidden at the moment or is of another kind, so callers have to check.
// The pointer holds only until the next rebuild.
LabSlider* ParamsPanel::sliderOf(const QString& key) const {
    for (const Row& r : m_rows)
        if (r.param.key == key)
            return r.slider;
    return nullptr;
}

ui::KitSwitch* ParamsPanel::switchOf(const QString& key) const {
    for (const Row& r : m_rows)
        if (r.param.key == key)
            return r.toggle;
    return nullptr;
}

QList<ui::KitButton*> ParamsPanel::chipsOf(const QString& key) const {
    for (const Row& r : m_rows)
        if (r.param.key == key)
            return r.chips;
    return {};
}

// Gives the text as displayed, unit included, and an empty string for a parameter that has no
// slider row.
QString ParamsPanel::valueTextOf(const QString& key) const {
    for (const Row& r : m_rows)
        if (r.param.key == key && r.value)
            return r.value->text();
    return {};
}

bool ParamsPanel::showsNote() const {
    return m_note != nullptr;
}

} // namespace orva::features::lab
