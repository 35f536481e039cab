/*
 * Builds and runs the parts that the sign-in forms are put together from. The password field and
 * the consent row each keep their state in a member and bring their child widgets into line with
 * it. The consent row only reports a wish to change: the owner answers through setValue, and until
 * then the old value stands. The divider has no child widgets and lays out its text afresh for
 * both measuring and painting. Texts are looked up by key, so they can follow a change of
 * language.
 */
#include "features/auth/widgets/auth_fields.h"

#include "l10n/tr.h"
#include "l10n/validators.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace orva::features::auth {

using l10n::Tr;

// --- password field ----------------------------------------------------------------------

PasswordField::PasswordField(ui::TextFieldOptions options, QWidget* parent)
    : QWidget(parent) {
    // These four settings replace whatever the caller put in the options; the rest of the options
    // passes through as given.
    options.prefixIcon = ui::MaterialIcon{QStringLiteral("lock")};
    options.obscure = true;
    options.ltr = true;
    options.autofocus = false;
    // The toggle has to exist before the field, because it is handed to the field's constructor.
    m_toggle = new ui::IconButton(ui::MaterialIcon{QStringLiteral("visibility")}, 20);
    m_field = new ui::AppTextField(std::move(options), m_toggle, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    connect(m_toggle, &QAbstractButton::clicked, this, [this] {
        m_obscured = !m_obscured;
        apply();
    });
    // Brings the echo mode, icon and label into line with the initial m_obscured, through the same
    // path a click takes.
    apply();
}

QLineEdit* PasswordField::edit() const {
    return m_field->edit();
}

// The toggle is switched along with the field, so a disabled field's text can't be revealed or
// hidden.
void PasswordField::setFieldEnabled(bool enabled) {
    m_field->setEnabled(enabled);
    m_toggle->setEnabled(enabled);
}

// Derives all three visible parts from m_obscured. The icon and label tell what a click will do,
// not the present state: while the text is hidden they are "visibility" and the "show" label.
void PasswordField::apply() {
    m_field->edit()->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    m_toggle->setIcon(ui::MaterialIcon{m_obscured ? QStringLiteral("visibility")
                                                  : QStringLiteral("visibility_off")});
    m_toggle->setLabel(ui::LiveText(m_obscured ? "auth.password.show" : "auth.password.hide"));
}

// --- terms -------------------------------------------------------------------------------

ui::AppTextField* makeEmailField(ui::TextFieldOptions options, QWidget* parent) {
    options.prefixIcon = ui::MaterialIcon{QStringLiteral("alternate_email")};
    options.ltr = true;
    options.autofillHints = {QStringLiteral("email")};
    options.validator = l10n::Validators::field(core::Validators::email);
    auto* field = new ui::AppTextField(std::move(options), nullptr, parent);
    field->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    ui::onLanguageChange(field, [field] {
        field->setLabel(Tr::tr(u"auth.field.email"));
        field->setHint(Tr::tr(u"auth.field.email_hint"));
    });
    return field;
}

// Reduces a missing, empty or blank link to none, so callers test one condition. A link of three
// spaces gives none, and " a " gives "a".
static std::optional<QString> usableTermsLink(const std::optional<QString>& link) {
    if (!link || link->trimmed().isEmpty())
        return std::nullopt;
    return link->trimmed();
}

TermsCheckbox::TermsCheckbox(std::optional<QString> termsLink, std::optional<QString> privacyLink,
                             std::function<void(bool)> onChanged,
                             std::function<void(QString)> onOpenLink, QWidget* parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_check = new ui::KitCheckBox(this);
    m_check->setLabel(ui::LiveText("auth.register.terms"));
    m_label = new ui::KitText(
        ui::LiveText("auth.register.terms"),
        [](const ui::AppTheme& t) { return t.text.bodyMedium.withColor(t.scheme.onSurface); },
        this);
    // The check box above carries the same text as its label, so this copy is kept from screen
    // readers, which would otherwise meet it twice.
    m_label->setRole(ui::TextRole::hidden);
    m_labelColumn = new QVBoxLayout;
    m_labelColumn->addWidget(m_label);
    row->addWidget(m_check, 0, Qt::AlignTop);
    row->addLayout(m_labelColumn, 1);
    column->addLayout(row);
    // The line height changes with the language's font and the pupil's font.
    ui::onSettingsChange(this, [this] { alignLabel(); });
    setCursor(Qt::PointingHandCursor);
    // A click flips the box before this runs. If the callback called setValue with the new value,
    // m_value already holds it and the box stays flipped; if not, the last line puts the box back.
    // That line must therefore come after the callback.
    connect(m_check, &QAbstractButton::clicked, this, [this](bool checked) {
        if (m_enabled && m_onChanged)
            m_onChanged(checked);
        m_check->setChecked(m_value); // the owner decides through setValue
    });

    const auto terms = usableTermsLink(termsLink);
    const auto privacy = usableTermsLink(privacyLink);
    // With no usable link the constructor ends here, and m_links, m_terms and m_privacy stay null;
    // mouseReleaseEvent relies on that null.
    if (!terms && !privacy)
        return;
    m_links = new QWidget(this);
    // The two buttons wrap under each other where their labels do not fit side by side.
    auto* links = new ui::WrapLayout(m_links, 4);
    links->setContentsMargins(ui::KitCheckBox::target, 0, 0, 0);
    // This helper captures by reference because it runs only inside the constructor. The click
    // handler it connects outlives the constructor, so that one copies the link and the callback.
    const auto addLink = [&](const char16_t* key, const QString& link) {
        auto* button = new ui::KitButton(ui::ButtonKind::text, m_links);
        ui::onLanguageChange(button, [button, key] {
            button->setContent(
                {Tr::tr(key), ui::MaterialIcon{QStringLiteral("open_in_new")}, false});
        });
        connect(button, &QAbstractButton::clicked, this, [onOpenLink, link] {
            if (onOpenLink)
                onOpenLink(link);
        });
        links->addWidget(button);
        return button;
    };
    if (terms)
        m_terms = addLink(u"auth.register.terms_link", *terms);
    if (privacy)
        m_privacy = addLink(u"auth.register.privacy_link", *privacy);
    column->addWidget(m_links);
}

void TermsCheckbox::showEvent(QShowEvent* event) {
    alignLabel(); // the theme is the window's, known once shown
    QWidget::showEvent(event);
}

// The box stands level with the label's first line, the label's other lines running below.
void TermsCheckbox::alignLabel() {
    // Before the first layout the width may be zero, so at least 1 is passed.
    const ui::TextBox box = m_label->layoutAt(std::max(1, m_label->width()));
    qreal middle = box.size.height() / 2;
    if (box.layout && box.layout->lineCount() > 0) {
        const QTextLine first = box.layout->lineAt(0);
        middle = first.y() + first.height() / 2;
    }
    const int inset = std::max(0, qRound(ui::KitCheckBox::target / 2.0 - middle));
    m_labelColumn->setContentsMargins(0, inset, 0, inset);
}

// Setting the box from code emits no clicked signal, so this doesn't call m_onChanged again and
// may be used from within that callback.
void TermsCheckbox::setValue(bool value) {
    m_value = value;
    m_check->setChecked(value);
}

// m_enabled is kept besides the box's own state because mouseReleaseEvent handles clicks that
// never pass through the box. The link buttons stay usable either way.
void TermsCheckbox::setRowEnabled(bool enabled) {
    m_enabled = enabled;
    m_check->setEnabled(enabled);
}

// Makes the row around the box clickable too. Releases at or below the top of the link row are
// left out, so a near miss of a link doesn't change the consent. The opposite value is only
// proposed; m_value changes in setValue.
void TermsCheckbox::mouseReleaseEvent(QMouseEvent* event) {
    const bool onRow = !m_links || event->position().y() < m_links->y();
    if (m_enabled && onRow && event->button() == Qt::LeftButton && m_onChanged)
        m_onChanged(!m_value);
    QWidget::mouseReleaseEvent(event);
}

// --- or ----------------------------------------------------------------------------------

static constexpr qreal kOrInset = ui::AppSpacing::lg, kOrGap = ui::AppSpacing::md;

static ui::TextBox orDividerText(const QWidget* widget) {
    const auto& theme = ui::themeOf(widget);
    ui::TextRequest r;
    r.text = Tr::tr(u"auth.or");
    r.style = theme.text.bodyMedium.withColor(theme.tokens->textTertiary);
    r.style.size = 13;
    r.style.weight = 600;
    r.direction = widget->layoutDirection();
    return ui::layoutText(r);
}

OrDivider::OrDivider(QWidget* parent)
    : QWidget(parent) {
    // The height is fixed to the size hint, which depends on the translated text, hence the
    // updateGeometry on a language change.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::onLanguageChange(this, [this] {
        setAccessibleName(Tr::tr(u"auth.or"));
        updateGeometry();
    });
}

QSize OrDivider::sizeHint() const {
    const auto text = orDividerText(this);
    // Rounded up so that a fractional text height isn't cut: a text 18.2 high with insets of 20
    // would need 58.2 and get 59.
    return {200, static_cast<int>(std::ceil(text.size.height() + 2 * kOrInset))};
}

void OrDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto& theme = ui::themeOf(this);
    const auto text = orDividerText(this);
    const qreal cx = width() / 2.0, cy = height() / 2.0;
    // Half the text's width plus the gap is kept clear on either side of the centre. At width 400,
    // with a text 40 wide and a gap of 12, the lines would end at 168 and resume at 232.
    const qreal half = text.size.width() / 2 + kOrGap;
    p.setPen(QPen(theme.colors.line, 1));
    p.drawLine(QPointF(0, cy), QPointF(cx - half, cy));
    p.drawLine(QPointF(cx + half, cy), QPointF(width(), cy));
    ui::paintText(p, text, QPointF(cx - text.size.width() / 2, cy - text.size.height() / 2));
}

} // namespace orva::features::auth
