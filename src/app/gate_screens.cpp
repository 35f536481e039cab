/*
 * Builds the full-window messages that stand in for the app during maintenance or when an update
 * is required. Both screens fill the same centred column of icon, title, text, optional panel and
 * buttons, and differ in what they pass to it. Their retry and done buttons invalidate the app
 * configuration provider, and each screen follows that same provider to show on the button that a
 * load is running. Labels are set again on a language change and colours are looked up from the
 * theme when drawn, so an open screen follows both.
 */
#include "app/gate_screens.h"

#include "app/app_seams.h"
#include "l10n/tr.h"
#include "providers/app_config_providers.h"
#include "state/follow.h"
#include "ui/kit/gap.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace orva::app {

using l10n::Tr;

namespace {

// An unknown name yields a default hue instead of a null dereference.
ui::AppHue gateHue(const char* name) {
    const ui::AppHue* hue = ui::AppHues::byName(QString::fromLatin1(name));
    return hue ? *hue : ui::AppHue{};
}

// A material icon, optionally in a filled disc; mirrored in right-to-left layouts when asked.
class GateGlyph : public QWidget {
public:
    // The disc size fixes the widget's size even when no disc is drawn; the icon size applies only
    // to the mark inside it.
    GateGlyph(ui::MaterialIcon icon, ui::AppHue hue, qreal iconSize, qreal discSize, bool disc,
              bool mirrored, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_hue(std::move(hue))
        , m_iconSize(iconSize)
        , m_disc(disc)
        , m_mirrored(mirrored) {
        setFixedSize(QSize(qRound(discSize), qRound(discSize)));
        setAccessibleName(QString()); // decorative
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The brightness is read on each paint and not stored, so a theme change needs no more
        // than a repaint.
        const auto brightness = ui::themeOf(this).brightness;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_disc) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_hue.wash(brightness));
            p.drawEllipse(QRectF(rect()));
        }
        // Moving the origin to the right edge and then flipping the x axis maps x to width - x: in
        // a 20 px glyph, 3 lands on 17. The scale alone would draw the icon outside the widget.
        if (m_mirrored && layoutDirection() == Qt::RightToLeft) {
            p.translate(width(), 0);
            p.scale(-1, 1);
        }
        // Centres the icon: 48 in a 96 px widget leaves (96 - 48) / 2 = 24 on each side. Being
        // centred, the box covers the same area when mirrored.
        const QRectF box(QPointF(width() - m_iconSize, height() - m_iconSize) / 2,
                         QSizeF(m_iconSize, m_iconSize));
        ui::paintMaterialIcon(p, box, m_icon, m_hue.mark(brightness), m_iconSize);
    }
    // The direction is read only while painting, so a change of it has to ask for a new paint or
    // the arrow would keep pointing the old way.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LayoutDirectionChange)
            update();
        QWidget::changeEvent(event);
    }

private:
    ui::MaterialIcon m_icon;
    ui::AppHue m_hue;
    qreal m_iconSize;
    bool m_disc, m_mirrored;
};

// A soft box with a 1 px border and corner radius 16 around its layout.
class GateBox : public QWidget {
public:
    // The flag picks only the border colour: the neutral hairline when true, the soft brand colour
    // when false. The fill is the same for both.
    GateBox(bool hairline, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_hairline(hairline) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const ui::AppTokens& tokens = *ui::themeOf(this).tokens;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_hairline ? tokens.hairline : tokens.brandSoft, 1));
        p.setBrush(tokens.softFill);
        // A 1 px pen is centred on its path, so the half pixel inset puts the line wholly inside
        // the widget. At a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to
        // 1 and 99 to 100; without the inset its outer half would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }

private:
    bool m_hairline;
};

// One caption with its version below. Both texts take the hidden role because the panel around
// them carries an accessible name that already states the two versions in one sentence.
QWidget* versionCell(ui::LiveText label, const QString& version, bool highlighted) {
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::tight);
    auto* caption = new ui::KitText(
        std::move(label),
        [](const ui::AppTheme& t) {
            return t.text.labelSmall.withColor(t.tokens->textTertiary).withWeight(600);
        },
        cell);
    caption->setAlignment(Qt::AlignHCenter);
    caption->setRole(ui::TextRole::hidden);
    column->addWidget(caption);
    auto* value = new ui::KitText(
        ui::LiveText::literal(version),
        [highlighted](const ui::AppTheme& t) {
            // The required version stands out in the brand ink. The other takes the body text
            // colour, or the theme's general text colour when that style sets none.
            const QColor color =
                highlighted ? t.tokens->brandInk : t.text.bodyLarge.color.value_or(t.colors.text);
            return ui::AppTypography::tabular(t.text.titleMedium.withWeight(800).withColor(color));
        },
        cell);
    value->setObjectName(highlighted ? QStringLiteral("update-required-version")
                                     : QStringLiteral("update-current-version"));
    value->setAlignment(Qt::AlignHCenter);
    // Keeps a version such as "2.4.1 (118)" in its written order inside a right-to-left layout,
    // where the brackets and number groups could otherwise change places.
    value->setTextDirection(Qt::LeftToRight);
    value->setRole(ui::TextRole::hidden);
    column->addWidget(value);
    return cell;
}

QWidget* makeVersionsPanel(const QString& current, const QString& minimum) {
    auto* box = new GateBox(false);
    box->setObjectName(QStringLiteral("update-versions"));
    // The lambda outlives this function, so it holds its own copies of the two versions and can
    // compose the sentence again in a new language.
    ui::onLanguageChange(box, [box, current, minimum] {
        box->setAccessibleName(
            Tr::tr(u"startup.update.versions_semantics",
                   {{QStringLiteral("current"), current}, {QStringLiteral("min"), minimum}}));
    });
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(ui::AppSpacing::symmetric(ui::AppSpacing::lg, ui::AppSpacing::md));
    row->setSpacing(0);
    row->addWidget(versionCell("startup.update.current", current, false));
    row->addSpacing(ui::AppSpacing::lg);
    // The arrow is mirrored in right-to-left layouts because the row's order turns round as well:
    // it has to keep pointing from the current version to the required one.
    row->addWidget(new GateGlyph(ui::MaterialIcon{QStringLiteral("arrow_forward")}, gateHue("blue"),
                                 20, 20, false, true),
                   0, Qt::AlignVCenter);
    row->addSpacing(ui::AppSpacing::lg);
    row->addWidget(versionCell("startup.update.required", minimum, true));
    // Maximum makes the size hint the upper limit, so the box stays as wide as its contents and
    // does not stretch across the column.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return box;
}

QWidget* makeNoStoreNote() {
    auto* box = new GateBox(true);
    box->setObjectName(QStringLiteral("update-no-store"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
    row->setSpacing(ui::AppSpacing::md);
    // Aligned to the top so that the icon stays level with the start of the note when the text
    // takes more height than the icon.
    row->addWidget(new GateGlyph(ui::MaterialIcon{QStringLiteral("info")}, gateHue("blue"), 20, 20,
                                 false, false),
                   0, Qt::AlignTop);
    row->addWidget(new ui::KitText("startup.update.no_store",
                                   [](const ui::AppTheme& t) { return t.text.bodyMedium; }),
                   1);
    return box;
}

// The button is returned without a parent; the layout it is added to later gives it one. The label
// is captured by value and resolved again for each language, so the text is never fixed at
// creation.
ui::KitButton* outlinedGateButton(const QString& name, ui::LiveText label, const char* icon) {
    auto* button = new ui::KitButton(ui::ButtonKind::outlined);
    button->setObjectName(name);
    button->setContent({{}, ui::MaterialIcon{QString::fromLatin1(icon)}, false});
    ui::onLanguageChange(button, [button, label] { button->setLabel(label.resolve()); });
    return button;
}

} // namespace

// The panel and the action buttons come in without a parent. Adding them to the column's layout
// makes the column their parent, so they are deleted together with this view.
GateMessageView::GateMessageView(GateMessage message, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QWidget;
    column->setMaximumWidth(440);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    items->addWidget(new GateGlyph(message.icon, message.hue, 48, 96, true, false), 0,
                     Qt::AlignHCenter);
    items->addWidget(ui::verticalGap(ui::AppSpacing::xxl));
    m_title = new ui::KitText(
        std::move(message.title),
        [](const ui::AppTheme& t) { return t.text.headlineMedium.withWeight(800); }, column);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setRole(ui::TextRole::header);
    items->addWidget(m_title);
    items->addWidget(ui::verticalGap(ui::AppSpacing::md));
    m_message = new ui::KitText(
        std::move(message.message),
        [](const ui::AppTheme& t) {
            // Takes the size of the large body style but the colour of the medium one, falling
            // back to the theme's text colour when the medium style sets none.
            return t.text.bodyLarge.withColor(t.text.bodyMedium.color.value_or(t.colors.text));
        },
        column);
    m_message->setAlignment(Qt::AlignHCenter);
    items->addWidget(m_message);
    // The gap belongs to the panel: with no panel both are left out, and only the gap before the
    // buttons follows the text.
    if (message.panel) {
        items->addWidget(ui::verticalGap(ui::AppSpacing::xl));
        items->addWidget(message.panel, 0, Qt::AlignHCenter);
    }
    items->addWidget(ui::verticalGap(ui::AppSpacing::section));
    for (int i = 0; i < message.actions.size(); ++i) {
        // The gap goes before each button except the first, so the column has no empty space after
        // the last one.
        if (i > 0)
            items->addWidget(ui::verticalGap(ui::AppSpacing::md));
        items->addWidget(message.actions[i]);
    }

    // The row centres the column without making it narrow. With stretches of 1, 100 and 1 the
    // column takes nearly the whole width until it reaches its 440 limit, and the rest is then
    // split evenly: of 1000 px, 560 remain and each side gets 280. Aligning the column to the
    // centre would hold it to its size hint instead.
    auto* centred = new QWidget;
    auto* row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ui::CenteredScrollable(centred, this));
}

MaintenanceScreen::MaintenanceScreen(ui::ScreenContext& context, std::optional<QString> message,
                                     QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("MaintenanceScreen"));
    // A missing, empty or blank notice ends up as the same empty string, which selects the
    // translated standard text below. Any other notice is passed as a literal and so stays the
    // same in each language.
    const QString trimmed = message.value_or(QString()).trimmed();
    // Pressing only invalidates the provider; the busy state is not set here but comes back
    // through the follow at the end of the constructor. The context is kept by reference and must
    // outlive the screen.
    m_retry = new ui::PrimaryButton(
        QString(), [this] { m_context.container.invalidate(providers::appConfigProvider); },
        ui::MaterialIcon{QStringLiteral("refresh")});
    m_retry->setObjectName(QStringLiteral("maintenance-retry"));
    ui::onLanguageChange(m_retry, [this] { m_retry->setLabel(Tr::tr(u"common.retry")); });
    // The server's own notice is shown as it is.
    m_view = new GateMessageView({ui::MaterialIcon{QStringLiteral("construction")},
                                  gateHue("amber"),
                                  "startup.maintenance.title",
                                  trimmed.isEmpty() ? ui::LiveText("startup.maintenance.message")
                                                    : ui::LiveText::literal(trimmed),
                                  nullptr,
                                  {m_retry}},
                                 this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_view);
    // Registered after the button exists, since the callback uses it. The button is busy during
    // any load of the configuration, also one that was not started by pressing it.
    state::follow(m_lifetime, context.container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      m_retry->setBusy(v.isLoading());
                  });
}

// Reads the label and not the constructor's argument, so it also covers the case where the
// standard text took the place of a blank notice.
QString MaintenanceScreen::shownMessage() const {
    return m_view->message()->text();
}

// Gives a link only when there is one to open, which is what decides between the store button and
// the note. Surrounding spaces are removed first. Strict mode then rejects malformed text, such as
// a percent sign without two hex digits, where the tolerant mode would try to repair it.
std::optional<QUrl> storeUriOf(const std::optional<QString>& storeUrl) {
    const QString text = storeUrl.value_or(QString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl uri(text, QUrl::StrictMode);
    if (!uri.isValid())
        return std::nullopt;
    return uri;
}

// A missing or blank value has no @ and is turned down by the same test, so it needs no check of
// its own. The trimmed text is returned.
std::optional<QString> supportEmailOf(const std::optional<QString>& email) {
    const QString text = email.value_or(QString()).trimmed();
    if (!text.contains(QLatin1Char('@')))
        return std::nullopt;
    return text;
}

// With a usable store link the actions are the store button and the done button. Without one they
// are the note, a contact button if there is a support address, and the done button. A support
// address is therefore not offered while the store link works.
UpdateRequiredScreen::UpdateRequiredScreen(ui::ScreenContext& context, UpdateRequiredInput input,
                                           QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_input(std::move(input)) {
    setObjectName(QStringLiteral("UpdateRequiredScreen"));
    QList<QWidget*> actions;
    if (const auto store = storeUriOf(m_input.storeUrl)) {
        // The link is copied into the lambda because the local optional is gone by the time the
        // button is pressed. The failure text is looked up at the press, in the language then in
        // use.
        m_store = new ui::PrimaryButton(
            QString(), [this, uri = *store] { open(uri, Tr::tr(u"startup.update.open_failed")); },
            ui::MaterialIcon{QStringLiteral("open_in_new")});
        m_store->setObjectName(QStringLiteral("update-store-button"));
        ui::onLanguageChange(m_store,
                             [this] { m_store->setLabel(Tr::tr(u"startup.update.update_now")); });
        actions << m_store;
    } else {
        m_noStore = makeNoStoreNote();
        actions << m_noStore;
        if (const auto email = supportEmailOf(m_input.supportEmail)) {
            m_contact = outlinedGateButton(QStringLiteral("update-contact-button"),
                                           "startup.update.contact", "mail");
            // The mail subject and the failure text are translated at the click, not when the
            // button is made. The failure text includes the address, so the pupil can still write
            // to it by other means.
            connect(m_contact, &QAbstractButton::clicked, this, [this, address = *email] {
                open(supportMailto(address, Tr::tr(u"startup.update.mail_subject")),
                     Tr::tr(u"startup.update.mail_failed", {{QStringLiteral("email"), address}}));
            });
            actions << m_contact;
        }
    }
    m_done =
        outlinedGateButton(QStringLiteral("update-done-button"), "startup.update.done", "refresh");
    // Asks for the configuration again; this screen does not compare versions itself.
    connect(m_done, &QAbstractButton::clicked, this,
            [this] { m_context.container.invalidate(providers::appConfigProvider); });
    actions << m_done;
    // Reads the versions from the member, as the constructor's parameter has already been moved
    // from.
    m_versions = makeVersionsPanel(m_input.currentVersion, m_input.requiredVersion);
    auto* view =
        new GateMessageView({ui::MaterialIcon{QStringLiteral("system_update")}, gateHue("blue"),
                             "startup.update.title", "startup.update.message", m_versions, actions},
                            this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(view);
    state::follow(m_lifetime, context.container, providers::appConfigProvider,
                  [this](const state::AsyncValue<std::optional<models::AppConfigData>>& v) {
                      // Qt 6.4's kit button has no spinner in place of an icon: the icon says
                      // it is waiting and the button cannot be pressed.
                      const bool loading = v.isLoading();
                      // setContent replaces the whole content, so the current label is read back
                      // and passed in again. Leaving it out would blank the text that the language
                      // handler had set.
                      m_done->setContent(
                          {m_done->content().label,
                           ui::MaterialIcon{loading ? QStringLiteral("progress_activity")
                                                    : QStringLiteral("refresh")},
                           false});
                      m_done->setEnabled(!loading);
                  });
}

// Opens a link outside the app and reports only a failure. The failure text arrives already
// translated, so it keeps the language of the moment of the press even if the language changes
// during the wait.
void UpdateRequiredScreen::open(const QUrl& uri, const QString& failureText) {
    // The messenger is taken before the wait: the screen may be gone when the answer comes.
    QPointer<ui::SnackBarHost> messenger = ui::SnackBarHost::of(this);
    const auto opener = m_context.container.read(ui::externalUrlOpenerProvider);
    // The callback captures the guarded messenger and the text but not the screen. If the
    // messenger has been destroyed, or none was found, a failure passes without a message.
    m_lifetime.track(opener(uri), [messenger, failureText](bool opened) {
        if (!opened && messenger)
            messenger->show(failureText);
    });
}

} // namespace orva::app
