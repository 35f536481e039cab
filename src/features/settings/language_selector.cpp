/*
 * Shows the language choice as a column of radio rows that draw themselves, with an explanatory
 * note below. A click or key press on a row calls choose(), which only passes the locale to the
 * provider's notifier. The followed provider then reports the locale, and that callback sets
 * m_code and the rows' marks, so a change made elsewhere shows here in the same way. The card
 * behind the rows is painted by the selector, not by the card widget.
 */
#include "features/settings/language_selector.h"

#include "l10n/tr.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_text.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace orva::features::settings {

namespace {
constexpr int kLanguageRowHeight = 52;
constexpr qreal kLanguageRowRadius = ui::AppRadius::md;
} // namespace

// One radio row: the mark at the start, the language's own name after it.
class LanguageRow : public QWidget {
public:
    LanguageRow(QString code, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_code(std::move(code))
        , m_onTap(std::move(onTap)) {
        // The local copy keeps the callback alive while it runs, and an empty one is skipped. The
        // last function lets assistive technology read the current mark from m_selected.
        ui::makeTappable(this, {[this] {
                                    if (const auto tap = m_onTap)
                                        tap();
                                },
                                ui::TapRole::radio, [this] { return m_selected; }});
        setObjectName(QStringLiteral("language-") + m_code);
        setFixedHeight(kLanguageRowHeight);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // The accessible name is a stored copy of the translation and has to be set again after a
        // change of language; paintEvent() looks the title up each time.
        ui::onLanguageChange(this, [this] { setAccessibleName(title()); });
    }
    QString title() const { return l10n::Tr::tr(QStringLiteral("settings.language.") + m_code); }
    const QString& code() const { return m_code; }
    void setSelected(bool selected) {
        // The provider callback calls this on every row, so an unchanged row leaves here without a
        // repaint or a notice. Going from "ar" to "fr" gets past this check on two rows.
        if (selected == m_selected)
            return;
        // Set before the notice, since the state function given to makeTappable() reads
        // m_selected.
        m_selected = selected;
        update();
        ui::notifyTapChecked(this);
    }
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::AppTheme& theme = ui::themeOf(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal mid = height() / 2.0;
        // The centre of the mark, 16 from the start edge plus half of its 20 width. In a row 300
        // wide that is x = 26 left to right and x = 274 right to left.
        const qreal markX = rtl ? width() - 16 - 10 : 16 + 10;
        const auto& radio = theme.controls.radio;
        painter.setPen(QPen(m_selected ? radio.selected : radio.unselected, 2));
        painter.setBrush(Qt::NoBrush);
        // Radius 9 plus half of the 2-wide pen gives an outer radius of 10, which fills the 20
        // reserved for the mark.
        painter.drawEllipse(QPointF(markX, mid), 9, 9);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(radio.selected);
            painter.drawEllipse(QPointF(markX, mid), 5, 5);
        }
        ui::TextRequest r;
        r.text = title();
        r.style = theme.text.titleMedium;
        // What is left after the start margin, the mark, the gap and the end margin: 300 - 68 =
        // 232. The max() keeps a very narrow row from asking for a negative width.
        r.maxWidth = std::max(0, width() - 16 - 20 - 16 - 16);
        r.direction = rtl ? Qt::RightToLeft : Qt::LeftToRight;
        r.maxLines = 1;
        const ui::TextBox box = ui::layoutText(r);
        // The left edge of the text box. Left to right it begins after the mark, at 52; right to
        // left it begins at the end margin, 16, and at width 300 it stops at 248, which is 16
        // short of the mark.
        const qreal x = rtl ? 16 : 16 + 20 + 16;
        ui::paintText(painter, box, QPointF(x, mid - box.size.height() / 2));
        if (ui::hasKeyboardFocus(this))
            ui::paintFocusRing(painter, QRectF(rect()), kLanguageRowRadius,
                               theme.controls.focusRing);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (ui::isPressKey(event)) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A press that is dragged off the row and released outside it chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    QString m_code;
    std::function<void()> m_onTap;
    bool m_selected = false;
};

LanguageSelector::LanguageSelector(state::ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);
    m_card = new QWidget(this);
    auto* rows = new QVBoxLayout(m_card);
    rows->setContentsMargins(ui::AppSpacing::symmetric(0, ui::AppSpacing::xs));
    rows->setSpacing(0);
    for (const char* code : {"ar", "fr", "en"}) {
        const QString c = QString::fromLatin1(code);
        // The code is captured by value because c is gone after this turn of the loop, while the
        // row keeps the callback.
        auto* row = new LanguageRow(
            c, [this, c] { choose(c); }, m_card);
        rows->addWidget(row);
        m_rows << row;
    }
    column->addWidget(m_card);

    auto* note = new QHBoxLayout;
    note->setContentsMargins(ui::AppSpacing::symmetric(ui::AppSpacing::xs, 0));
    note->setSpacing(ui::AppSpacing::snug);
    // Aligned to the top so that the icon stays beside the first line when the note wraps.
    note->addWidget(new ui::IconView(
                        ui::MaterialIcon{QStringLiteral("info"), ui::IconStyle::outlined}, 16,
                        [](const ui::AppTheme& t) { return t.tokens->textTertiary; }, this),
                    0, Qt::AlignTop);
    note->addWidget(new ui::KitText(
                        ui::LiveText("settings.language.note"),
                        [](const ui::AppTheme& t) {
                            return t.text.bodySmall.withColor(t.tokens->textTertiary);
                        },
                        this),
                    1);
    column->addLayout(note);

    // Follows once the rows exist, because the callback marks them by comparing codes. A locale
    // whose code matches none of the rows leaves them all unmarked.
    state::follow(m_lifetime, container, providers::localeProvider, [this](const QLocale& locale) {
        m_code = providers::languageCode(locale);
        for (LanguageRow* row : m_rows)
            row->setSelected(row->code() == m_code);
    });
}

LanguageSelector::~LanguageSelector() = default;

void LanguageSelector::choose(const QString& code) {
    auto notifier = m_container.notifierHandle(providers::localeProvider);
    // Nothing is marked here; the rows change when the provider reports the new locale.
    m_lifetime.track(notifier->set(QLocale(code)), [] {});
}

void LanguageSelector::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // m_card is a direct child, so its geometry is already in this widget's coordinates. Qt paints
    // a parent before its children, which puts the rows on top of the decoration.
    ui::paintBoxDecoration(painter, QRectF(m_card->geometry()),
                           ui::AppSurfaces::card(ui::themeOf(this), false));
}

} // namespace orva::features::settings
