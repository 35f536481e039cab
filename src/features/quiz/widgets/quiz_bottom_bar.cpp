/*
 * Lays out a verdict area, a status row and two buttons in one column and fills them from a single
 * parts value. setParts stores that value first, since the click handlers read their callbacks
 * from it at click time. For the verdict it drops the card, updates the present one or builds a
 * new one. limitVerdictHeight caps a new card's scroller by the window's height, and resizes and
 * the card's own layout requests run the same cap again.
 */
#include "features/quiz/widgets/quiz_bottom_bar.h"

#include "features/quiz/widgets/motion_size.h"
#include "features/quiz/widgets/verdict_card.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {

constexpr std::chrono::milliseconds bottomBarMotion{240};
constexpr qreal bottomBarHintIcon = 18;
// Share of the window's height: a window 810 px high allows 340 px, since 340.2 is truncated.
constexpr double verdictHeightShare = 0.42;

} // namespace

QuizBottomBar::QuizBottomBar(QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::md, ui::AppSpacing::lg,
                               ui::AppSpacing::md);
    // No spacing here: the status row and the verdict holder carry their own bottom margins, so
    // neither leaves a gap while absent.
    column->setSpacing(0);

    m_verdictArea =
        new MotionSize(nullptr, bottomBarMotion, Qt::AlignBottom | Qt::AlignHCenter, this);
    column->addWidget(m_verdictArea);

    m_hintRow = new QWidget(this);
    auto* hint = new QHBoxLayout(m_hintRow);
    hint->setContentsMargins(0, 0, 0, ui::AppSpacing::sm);
    hint->setSpacing(ui::AppSpacing::sm);
    m_hintIcon = new ui::IconView({}, bottomBarHintIcon, {}, m_hintRow);
    hint->addWidget(m_hintIcon);
    m_hintText = new ui::KitText(m_hintRow);
    m_hintText->setStyle([](const ui::AppTheme& t) { return t.text.bodySmall; });
    hint->addWidget(m_hintText, 1);
    m_hintRow->hide();
    column->addWidget(m_hintRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(ui::AppSpacing::md);
    m_previous = new ui::KitButton(ui::ButtonKind::outlined, this);
    // Reads m_parts at the click, so a later setParts takes effect without a new connection.
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_parts.onPrevious)
            m_parts.onPrevious();
    });
    m_primary = new ui::PrimaryButton(ui::LiveText(), {}, std::nullopt, this);
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        // Busy blocks the action even while onPrimary is set; the previous button has no such
        // check.
        if (m_parts.onPrimary && !m_parts.busy)
            m_parts.onPrimary();
    });
    buttons->addWidget(m_previous, 1);
    buttons->addWidget(m_primary, 2);
    column->addLayout(buttons);
}

void QuizBottomBar::setParts(QuizBottomBarParts parts) {
    m_parts = std::move(parts);
    m_previous->setLabel(m_parts.previousLabel);
    m_previous->setHasAction(static_cast<bool>(m_parts.onPrevious));
    m_primary->setLabel(m_parts.primaryLabel);
    m_primary->setBusy(m_parts.busy);
    m_primary->setHasAction(static_cast<bool>(m_parts.onPrimary));

    if (m_parts.hint) {
        m_hintText->setText(ui::LiveText::literal(*m_parts.hint));
        if (m_parts.hintIsWarning) {
            m_hintIcon->setIcon({QStringLiteral("warning")});
            m_hintIcon->setColor([](const ui::AppTheme& t) { return t.tokens->warning; });
        } else {
            m_hintIcon->setIcon({QStringLiteral("hourglass_empty")});
            m_hintIcon->setColor([](const ui::AppTheme& t) { return t.scheme.primary; });
        }
    }
    m_hintRow->setVisible(m_parts.hint.has_value());

    if (!m_parts.verdict) {
        if (m_card) {
            // Pointers and key are cleared together, so limitVerdictHeight returns early and the
            // next verdict builds a new card even under the same key.
            m_verdictArea->setChild(nullptr);
            m_card = nullptr;
            m_scroller = nullptr;
            m_cardKey.reset();
        }
        return;
    }
    // Keys 7, 7, 8 build a card, update it, then build another; the reused card keeps its scroller
    // and event filter.
    if (m_card && m_cardKey == m_parts.verdictKey) {
        m_card->setVerdict(*m_parts.verdict);
        return;
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, ui::AppSpacing::md);
    m_card = new VerdictCard(*m_parts.verdict, true);
    m_scroller = ui::kitScrollArea(m_card, holder);
    m_card->installEventFilter(this);
    column->addWidget(m_scroller);
    m_cardKey = m_parts.verdictKey;
    m_verdictArea->setChild(holder);
    // The card stands above the buttons: Tab meets it first.
    ui::placeTabOrderAfter(holder, m_previous);
    ui::placeTabOrderAfter(m_previous, m_primary);
    limitVerdictHeight();
}

void QuizBottomBar::limitVerdictHeight() {
    if (!m_scroller || !m_card)
        return;
    const QWidget* screen = window();
    const int limit = static_cast<int>(screen->height() * verdictHeightShare);
    const int width =
        m_scroller->viewport()->width() > 0 ? m_scroller->viewport()->width() : this->width();
    // A wrapping card's height depends on the width, so it is asked for that width; otherwise the
    // size hint serves.
    const int wanted =
        m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : m_card->sizeHint().height();
    // With a limit of 340, a card wanting 200 gets 200, and one wanting 500 gets 340 and scrolls.
    m_scroller->setFixedHeight(qMin(wanted, limit));
    m_verdictArea->refit();
}

bool QuizBottomBar::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: the request goes on to the base class, so the card still lays itself out.
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        limitVerdictHeight();
    return QWidget::eventFilter(watched, event);
}

void QuizBottomBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can change how the card wraps, and with it the wanted height.
    limitVerdictHeight();
}

void QuizBottomBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ui::AppTheme& theme = ui::themeOf(this);
    painter.fillRect(rect(), theme.colors.page);
    painter.fillRect(QRect(0, 0, width(), ui::AppSpacing::hairline), theme.colors.line);
}

} // namespace orva::features::quiz
