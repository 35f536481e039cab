/*
 * Puts the end-of-run card together once, in its constructor, from what the controller's
 * experiment offers at that moment; afterwards only the save line follows the controller. The card
 * starts out transparent and 12 px low, and the first show event runs the animation that brings it
 * in. Where motion is welcome, that same event throws confetti on a widget parented to the window,
 * which is why the destructor has to remove it separately. Ending the lifetime stops the save
 * updates before the child widgets go.
 */
#include "features/lab/views/result_card.h"

#include "core/async/app_lifecycle.h"
#include "features/lab/controllers/lab_runtime_providers.h"
#include "features/lab/views/experiment_parts.h"
#include "features/lab/views/lab_cards.h"
#include "features/lab/views/lab_chart_view.h"
#include "features/lab/views/params_panel.h"
#include "features/lab/views/readouts_panel.h"
#include "features/lab/widgets/lab_texts.h"
#include "l10n/tr.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "models/app_config_data.h"
#include "providers/app_config_providers.h"
#include "providers/curriculum_providers.h"
#include "providers/session_providers.h"
#include "providers/usage_providers.h"
#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/blocks/block_views.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/confetti_burst.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace orva::features::lab {

namespace {

ui::MaterialIcon resultIcon(const char* name) {
    return ui::MaterialIcon{QString::fromLatin1(name)};
}

} // namespace

// --- ResultCard -------------------------------------------------------------------------------

ResultCard::ResultCard(std::shared_ptr<ExperimentController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller)) {
    setObjectName(QStringLiteral("lab-result"));
    const experiments::LabExperiment& e = m_controller->experiment();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ui::SoftCard({});
    outer->addWidget(card);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::AppSpacing::lg);
    auto* head = new QHBoxLayout;
    head->setSpacing(ui::AppSpacing::md);
    head->addWidget(new ui::IconView(resultIcon("emoji_events"), 28,
                                     [](const ui::AppTheme& t) { return t.scheme.primary; }));
    auto* title =
        new ui::KitText(ui::LiveText("lab.common.finished_title"),
                        [](const ui::AppTheme& t) { return t.text.titleLarge.withWeight(800); });
    title->setRole(ui::TextRole::header);
    head->addWidget(title, 1);
    v->addLayout(head);
    // The order comes from summaryReadoutKeys(), not from readouts(). With keys a, x, b and
    // readouts b, a the grid shows a, b: x has no match and is dropped without a gap. m_keys
    // records the matches alone, so it stays in step with the grid.
    QList<experiments::LabReadout> summary;
    for (const QString& key : e.summaryReadoutKeys())
        for (const experiments::LabReadout& r : e.readouts())
            if (r.key == key) {
                summary << r;
                m_keys << key;
            }
    if (!summary.isEmpty())
        v->addWidget(new LabReadoutGrid(summary, e.slug()));
    if (!e.charts().isEmpty())
        v->addWidget(new LabChartView(e.charts().first(), 140, true));
    m_saveRow = new QWidget;
    auto* saveLine = new QHBoxLayout(m_saveRow);
    saveLine->setContentsMargins(0, 0, 0, 0);
    saveLine->setSpacing(ui::AppSpacing::sm);
    auto* saveIcon = new ui::IconView(resultIcon("cloud_done"), 18, [](const ui::AppTheme& t) {
        return t.scheme.onSurfaceVariant;
    });
    saveIcon->setObjectName(QStringLiteral("lab-save-icon"));
    saveLine->addWidget(saveIcon);
    m_save =
        new ui::KitText(ui::LiveText(), [](const ui::AppTheme& t) { return t.text.bodyMedium; });
    saveLine->addWidget(m_save, 1);
    v->addWidget(m_saveRow);
    // The card has a self-test button only when the detail carries a quiz; otherwise m_selfTest
    // stays null. The click handler keeps its own copy, because this local is gone by the time of
    // a click.
    if (const auto quiz = m_controller->detail().quiz) {
        m_selfTest = new ui::KitButton(ui::ButtonKind::primary);
        m_selfTest->setObjectName(QStringLiteral("lab-self-test"));
        m_selfTest->setContent({QString(), resultIcon("quiz")});
        m_selfTest->setLabel(ui::LiveText("lab.common.self_test"));
        connect(m_selfTest, &QAbstractButton::clicked, this,
                [this, q = *quiz] { openLabQuiz(*this, m_lifetime, q); });
        v->addWidget(m_selfTest);
    }
    m_replay = new ui::KitButton(ui::ButtonKind::outlined);
    m_replay->setObjectName(QStringLiteral("lab-result-replay"));
    m_replay->setContent({QString(), resultIcon("replay")});
    m_replay->setLabel(ui::LiveText("lab.common.replay"));
    // The handler holds a shared handle, so the controller lives at least as long as this
    // connection.
    connect(m_replay, &QAbstractButton::clicked, this, [c = m_controller] { c->replay(); });
    v->addWidget(m_replay);
    card->setChild(body);
    // The entrance: the card fades in while it rises 12 px into place.
    m_fade = new QGraphicsOpacityEffect(card);
    // Fully transparent until the first show event starts the entrance.
    m_fade->setOpacity(0);
    card->setGraphicsEffect(m_fade);
    m_entrance = new QVariantAnimation(this);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    m_entrance->setEasingCurve(QEasingCurve::OutCubic);
    // One eased value drives both effects: at 0.25 the opacity is 0.25 and the top margin (1 -
    // 0.25) * 12 = 9 px; at 1 the card is opaque and the margin is 0.
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this, outer](const QVariant& v) {
        const qreal t = v.toReal();
        m_fade->setOpacity(t);
        outer->setContentsMargins(0, qRound((1 - t) * 12), 0, 0);
    });
    // The same margin the animation gives at 0, so the card does not jump on the first frame. It
    // replaces the zero margins set at the top.
    outer->setContentsMargins(0, 12, 0, 0);
    // syncSave() writes to m_saveRow and m_save, so both must be built before the follow begins.
    state::follow(m_lifetime, m_controller->saveState, [this](LabSaveState s) { syncSave(s); });
}

// The burst pointer is null when no confetti was thrown or the window has already deleted it;
// deleting null does nothing.
ResultCard::~ResultCard() {
    m_lifetime.end();
    delete m_burst.data(); // it lies over the page, not in this card
}

// m_burst is typed as a plain QWidget. The cast holds because showEvent() is the one place that
// sets it, and it stores a ConfettiBurst. Callers must expect null.
ui::ConfettiBurst* ResultCard::confetti() const {
    return static_cast<ui::ConfettiBurst*>(m_burst.data());
}

// Qt sends a show event each time the card reappears; m_shown limits the entrance and the confetti
// to the first.
void ResultCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // This has to come before the reduced-motion exit: the opacity starts at 0, so without the
    // animation the card would stay invisible.
    ui::AppMotion::start(*m_entrance, ui::AppMotion::transition);
    // A celebration only where motion is welcome; from the card's top centre, over the page.
    if (ui::AppMotion::reducedOf())
        return;
    // Stays true after the burst is gone, when confetti() already returns null.
    m_confetti = true;
    ui::ConfettiSettings burst;
    burst.particlesPerEmission = 60;
    burst.emissionFrequency = 0; // one throw
    burst.gravity = 0.3;
    burst.minBlastForce = 5;
    burst.maxBlastForce = 20;
    burst.drag = 0.05;
    burst.emissionTime = std::chrono::milliseconds(1200);
    QWidget* over = window();
    const QPoint top = mapTo(over, QPoint(width() / 2, 0));
    auto* thrown = new ui::ConfettiBurst(over, ui::ConfettiBurst::defaultSeed, burst);
    m_burst = thrown;
    // As wide as the window but centred on the card, from the card's top down to the window's
    // bottom. In a 1000 x 800 window with the card's top centre at (300, 200) this gives x -200, y
    // 200, width 1000, height 600. The minimum of 1 keeps the height positive when the card begins
    // below the window's edge.
    thrown->setGeometry(top.x() - over->width() / 2, top.y(), over->width(),
                        std::max(1, over->height() - top.y()));
    thrown->raise();
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    thrown->show();
}

QStringList ResultCard::summaryKeysShown() const {
    return m_keys;
}

// isHidden() reads the row's own flag, so the text is available even while the card is not on
// screen. The check matters because a hidden row keeps its last text.
QString ResultCard::saveText() const {
    return m_saveRow->isHidden() ? QString() : m_save->text();
}

// A state other than saving, saved or queued has no text and hides the row. Saving and saved share
// one icon; queued alone gets the crossed-out cloud.
void ResultCard::syncSave(LabSaveState s) {
    const char* key = s == LabSaveState::saving   ? "lab.common.run_saving"
                      : s == LabSaveState::saved  ? "lab.common.run_saved"
                      : s == LabSaveState::queued ? "lab.common.run_queued"
                                                  : nullptr;
    m_saveRow->setVisible(key != nullptr);
    if (!key)
        return;
    m_save->setText(ui::LiveText(key));
    if (auto* i = m_saveRow->findChild<ui::IconView*>())
        i->setIcon(resultIcon(s == LabSaveState::queued ? "cloud_off" : "cloud_done"));
}

} // namespace orva::features::lab
