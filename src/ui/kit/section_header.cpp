/*
 * Builds a section's title row from child widgets in a horizontal layout, and a primary button
 * driven by a replaceable callback. Both treat an empty std::function as no action: they pass that
 * fact to setHasAction and check again when a click arrives. The row's callback is fixed at
 * construction, while the button's can be swapped later through setOnPressed.
 */
#include "ui/kit/section_header.h"

#include "ui/kit/kit_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>

namespace orva::ui {

namespace {
class AccentBar : public QWidget {
public:
    explicit AccentBar(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(4, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(themeOf(this).scheme.primary);
        // The radius of 2 is half the 4-pixel width, so both ends of the bar are full half
        // circles.
        p.drawRoundedRect(QRectF(rect()), 2, 2);
    }
};
} // namespace

SectionHeader::SectionHeader(const QString& title, bool accent, QString actionLabel,
                             std::function<void()> onAction, QWidget* parent)
    : QWidget(parent) {
    const AppTheme& t = themeOf(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(0);
    if (accent) {
        row->addWidget(new AccentBar(this), 0, Qt::AlignVCenter);
        row->addSpacing(8);
    }
    m_title = new KitText(
        LiveText::literal(title), [](const AppTheme& theme) { return theme.text.titleLarge; },
        this);
    m_title->setRole(TextRole::header);
    // The stretch factor of 1 gives the title all the spare width, which pushes the action button
    // to the end edge.
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    if (!actionLabel.isEmpty()) {
        m_action = new KitButton(ButtonKind::text, this);
        ButtonLook look = buttonLookOf(ButtonKind::text, t);
        look.foreground = t.tokens->brandInk;
        m_action->setLook(look);
        m_action->setContent({actionLabel, std::nullopt, false});
        m_action->setHasAction(static_cast<bool>(onAction));
        // The lambda holds its own copy of the callback, since the constructor's argument is gone
        // by the time of a click.
        connect(m_action, &QAbstractButton::clicked, this, [onAction] {
            if (onAction)
                onAction();
        });
        row->addWidget(m_action, 0, Qt::AlignVCenter);
    }
}

PrimaryButton::PrimaryButton(const QString& label, std::function<void()> onPressed,
                             std::optional<MaterialIcon> icon, QWidget* parent)
    : KitButton(ButtonKind::primary, parent) {
    setContent({label, std::move(icon), false});
    setOnPressed(std::move(onPressed));
    // Connected once: the handler reads m_onPressed at click time, so a callback set later takes
    // effect without reconnecting.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed && !isBusy())
            m_onPressed();
    });
}

void PrimaryButton::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    setHasAction(static_cast<bool>(m_onPressed));
}

} // namespace orva::ui
