/*
 * Lays out and paints a centred column of icon, title and message, and builds an error view and an
 * empty view from it, each inside a scroll area with room for a button below. The column stores no
 * texts: it holds a function that returns its options and calls it for each measurement and paint.
 * For errors, errorStateOf() turns the exception into an icon, a message and a button;
 * refreshModel() stores that result and applyModel() pushes it to the widgets. They run in that
 * order, because the column reads the stored model.
 */
#include "ui/kit/status_views.h"
#include "ui/kit/kit_scroll_bars.h"

#include "core/network/api_exception.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "ui/kit/kit_button.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace orva::ui {

namespace {

// The painted part of a status view.
class StatusColumn : public QWidget {
public:
    // refresh() already calls the options function during construction, so whatever the function
    // reads must be ready before the column is created.
    explicit StatusColumn(std::function<StatusColumnOptions()> options, QWidget* parent)
        : QWidget(parent)
        , m_options(std::move(options)) {
        QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
        p.setHeightForWidth(true);
        setSizePolicy(p);
        refresh();
        // The texts may be of another language now.
        onLanguageChange(this, [this] { refresh(); });
    }
    // The painted texts are what a screen reader reads of the view.
    void refresh() {
        const StatusColumnOptions options = m_options();
        QStringList texts;
        // Empty texts are skipped, so a column with only a message gets no leading line break in
        // its accessible name.
        for (const QString& text : {options.title, options.message})
            if (!text.isEmpty())
                texts << text;
        setAccessibleName(texts.join(QLatin1Char('\n')));
        updateGeometry();
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override {
        // Uses the same layout function as painting, with the fractional height rounded up so that
        // the last line is not cut.
        return static_cast<int>(
            std::ceil(layoutStatusColumn(w, m_options(), layoutDirection()).height));
    }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const StatusColumnOptions options = m_options();
        paintStatusColumn(p, options, layoutStatusColumn(width(), options, layoutDirection()));
    }

private:
    std::function<StatusColumnOptions()> m_options;
};

// The column and the button may come without a parent: adding them to the layout makes them
// children of the box, which then owns them. A null button leaves out the gap as well.
QWidget* statusColumnWithButton(QWidget* column, KitButton* button, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(column);
    if (button) {
        layout->addSpacing(AppSpacing::xl);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    return box;
}

} // namespace

StatusColumnState layoutStatusColumn(qreal width, const StatusColumnOptions& options,
                                     Qt::LayoutDirection direction) {
    StatusColumnState s;
    qreal y = 0;
    const qreal top = options.discSize.value_or(options.iconSize);
    if (options.discSize)
        s.disc = QRectF((width - *options.discSize) / 2, 0, *options.discSize, *options.discSize);
    // The icon is centred in the disc if there is one. For a width of 320, an icon of 40 and a
    // disc of 96, the disc starts at x 112 and the icon at (140, 28), with the text below 96 plus
    // the gap. Without a disc, top equals the icon size and the icon sits at y 0.
    s.icon = QRectF((width - options.iconSize) / 2, (top - options.iconSize) / 2, options.iconSize,
                    options.iconSize);
    y = top + options.gapAfterIcon;
    TextRequest r;
    r.maxWidth = std::max(1.0, width);
    r.direction = direction;
    r.alignment = Qt::AlignHCenter;
    if (!options.title.isEmpty()) {
        r.text = options.title;
        r.direction = paragraphDirection(r.text, direction);
        r.style = options.titleStyle;
        s.title = layoutText(r);
        s.titleOrigin = QPointF(0, y);
        y += s.title.size.height();
    }
    if (!options.message.isEmpty()) {
        // The gap separates two texts, so a message without a title starts right after the icon's
        // gap.
        if (!options.title.isEmpty())
            y += options.gapBeforeMessage;
        // The request is reused from the title, so text, direction and style must be set again
        // here; only width and alignment carry over.
        r.text = options.message;
        r.direction = paragraphDirection(r.text, direction);
        r.style = options.messageStyle;
        s.message = layoutText(r);
        s.messageOrigin = QPointF(0, y);
        y += s.message.size.height();
    }
    s.height = y;
    return s;
}

// The state must have been laid out from the same options, as the geometry comes from one and the
// colours and icon from the other.
void paintStatusColumn(QPainter& painter, const StatusColumnOptions& options,
                       const StatusColumnState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (s.disc) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(options.discColor);
        painter.drawEllipse(*s.disc);
    }
    paintMaterialIcon(painter, s.icon, options.icon, options.iconColor, options.iconSize);
    // An empty text was never laid out, which leaves its layout unset and nothing to paint.
    if (s.title.layout)
        paintText(painter, s.title, s.titleOrigin);
    if (s.message.layout)
        paintText(painter, s.message, s.messageOrigin);
    painter.restore();
}

// An exception_ptr can only be examined by rethrowing it. A null error, or one that is not an
// ApiException, leaves the code empty; it then matches none of the codes compared below, which
// gives the general error icon and the retry label.
ErrorStateModel errorStateOf(const std::exception_ptr& error, bool canGoBack, bool hasRetry) {
    std::optional<core::ApiErrorCode> code;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const core::ApiException& e) {
        code = e.code();
    } catch (...) {
    }
    const bool networkLike =
        code == core::ApiErrorCode::network || code == core::ApiErrorCode::timeout;
    ErrorStateModel m;
    m.icon = {networkLike ? QStringLiteral("wifi_off") : QStringLiteral("error"),
              IconStyle::rounded};
    m.message = l10n::errorText(error);
    // A notFound error with a page to return to offers going back, and that button is enabled even
    // without a retry callback. A notFound error with nowhere to go falls back to retry, enabled
    // only if there is a callback.
    m.goesBack = code == core::ApiErrorCode::notFound && canGoBack;
    m.buttonLabel = l10n::Tr::tr(m.goesBack ? u"common.back" : u"common.retry");
    m.buttonEnabled = m.goesBack || hasRetry;
    return m;
}

CenteredScrollable::CenteredScrollable(QWidget* child, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Lets the inner widget grow to the size of the viewport. Without this the two stretches
    // around the child would have no spare height to share, and the child would not be centred.
    setWidgetResizable(true);
    useKitScrollBars(this);
    viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(AppSpacing::all(AppSpacing::xxl));
    layout->addStretch(1);
    layout->addWidget(child);
    layout->addStretch(1);
    setWidget(inner);
    inner->setAutoFillBackground(false); // setWidget turned it on
}

QSize CenteredScrollable::sizeHint() const {
    const int frame = 2 * frameWidth();
    const int line = fontMetrics().height();
    return (widget()->sizeHint() + QSize(frame, frame)).boundedTo(QSize(36 * line, 24 * line));
}

bool CenteredScrollable::viewportEvent(QEvent* event) {
    // The child's layout changed (new texts): the area's own hint changes with it.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

ErrorStateView::ErrorStateView(std::exception_ptr error, std::function<void()> onRetry,
                               QWidget* parent)
    : QWidget(parent)
    , m_error(std::move(error))
    , m_onRetry(std::move(onRetry)) {
    // Must come before the column is created, since the column's constructor calls the lambda that
    // reads m_model. Whether the page can go back is asked again when the view is first shown.
    refreshModel(parent);
    auto* column = new StatusColumn(
        [this] {
            const AppTheme& t = themeOf(this);
            StatusColumnOptions s;
            s.icon = m_model.icon;
            s.iconSize = 56;
            s.iconColor = t.colors.error;
            s.message = m_model.message;
            s.messageStyle = t.text.bodyLarge;
            return s;
        },
        nullptr);
    m_column = column;
    m_button = new KitButton(ButtonKind::outlined);
    // The message and the label are read again in the language of the moment.
    onLanguageChange(this, [this] {
        refreshModel(this);
        applyModel();
    });
    // The model and the way back are looked up at click time, so one connection serves both kinds
    // of button. If no page back is found, or it has no goBack function, the click does nothing.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_model.goesBack) {
            if (const auto b = nearestPageBack(this); b && b->goBack)
                b->goBack();
        } else if (m_onRetry) {
            m_onRetry();
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CenteredScrollable(statusColumnWithButton(column, m_button, nullptr)));
}

void ErrorStateView::refreshModel(const QWidget* from) {
    const std::optional<PageBack> back = nearestPageBack(from);
    // No page back, an empty canGoBack function and an answer of false all count as unable to go
    // back.
    const bool canGoBack = back && back->canGoBack && back->canGoBack();
    m_model = errorStateOf(m_error, canGoBack, static_cast<bool>(m_onRetry));
}

void ErrorStateView::applyModel() {
    // The constructor stores a StatusColumn in m_column, which is what the cast relies on.
    static_cast<StatusColumn*>(m_column)->refresh();
    m_button->setContent({m_model.buttonLabel, std::nullopt, false});
    m_button->setHasAction(m_model.buttonEnabled);
}

// Only the first show does the work below. Later shows return early, so a view that is hidden and
// shown again is not announced twice.
void ErrorStateView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_announced)
        return;
    // Placed on its page by now: whether it can go back is known.
    refreshModel(this);
    applyModel();
    // The message is a live region: told once, when the view appears.
    m_announced = true;
    announce(this, m_model.message, layoutDirection());
}

EmptyState::EmptyState(EmptyStateOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options)) {
    auto* column = new StatusColumn(
        [this] {
            const AppTheme& t = themeOf(this);
            // The blue entry must exist even when a hue is given, because the argument of value_or
            // is evaluated in either case.
            const AppHue hue = m_options.hue.value_or(*AppHues::byName(u"blue"));
            StatusColumnOptions s;
            s.icon = m_options.icon;
            s.iconSize = 40;
            s.iconColor = AppHueInk::brandMark(hue, t);
            s.discSize = 96;
            s.discColor = AppHueInk::brandWash(hue, t);
            // Resolved on each call and not stored, so a refresh of the column picks up the
            // current texts.
            s.title = m_options.title.resolve();
            s.titleStyle = t.text.titleMedium.withSize(17).withWeight(700);
            s.message = m_options.message.resolve();
            s.messageStyle = t.text.bodyMedium;
            return s;
        },
        nullptr);
    // A label without a callback, or the reverse, gives no button. The test also lets the click
    // handler call onAction without checking it again.
    if (!m_options.actionLabel.isEmpty() && m_options.onAction) {
        m_button = new KitButton(ButtonKind::outlined);
        m_button->setLabel(m_options.actionLabel);
        connect(m_button, &QAbstractButton::clicked, this, [this] { m_options.onAction(); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CenteredScrollable(statusColumnWithButton(column, m_button, nullptr)));
}

} // namespace orva::ui
