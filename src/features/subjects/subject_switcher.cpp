/*
 * Gathers the visible subjects, the active one and the configured texts into one view, and shows
 * it as a sheet of tappable rows. The sheet follows that view: each update is copied into its
 * fields and passed to render(), which refreshes the texts and rebuilds the rows when their
 * content differs. A tap goes through choose(), which closes the sheet and sets the active subject
 * id; a row does not change its own state. The open functions at the end start a reload and put
 * the sheet in a modal route.
 */
#include "features/subjects/subject_switcher.h"
#include "ui/theme/app_radius.h"
#include "ui/widgets/tap_access.h"

#include "features/subjects/subject_glyph.h"
#include "l10n/tr.h"
#include "models/app_config_data.h"
#include "providers/app_config_providers.h"
#include "providers/subject_providers.h"
#include "state/follow.h"
#include "state/provider.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_text.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::subjects {

namespace {

// The subjects offered, the active one, and the sheet's texts from the app's settings.
struct SwitcherView {
    QList<models::Subject> subjects;
    std::optional<qint64> activeId;
    std::optional<QString> sheetTitle, sheetNote;
};
// Watching all three sources here means a change in one of them yields a whole new view, so the
// sheet has a single callback to handle.
const state::Provider<SwitcherView> switcherViewProvider(state::autoDispose, [](state::Ref& ref) {
    SwitcherView view;
    view.subjects = ref.watch(providers::visibleSubjectsProvider);
    const auto active = ref.watch(providers::activeSubjectProvider);
    view.activeId = active ? std::optional(active->id) : std::nullopt;
    const auto config = ref.watch(providers::appConfigProvider);
    // Two checks are needed: the configuration may not have loaded, and a loaded value may itself
    // be empty. In both cases the titles stay unset and render() uses the app's own wording.
    if (const auto* known = config.valueOrNull(); known && *known) {
        view.sheetTitle = (*known)->subjects.sheetTitle;
        view.sheetNote = (*known)->subjects.sheetNote;
    }
    return view;
});

} // namespace

namespace detail {

namespace {
constexpr int kOptionCheck = 24;
constexpr qreal kOptionRadius = ui::AppRadius::subjectOption;

// A row's ground (brand-soft when chosen, soft under the mouse) and the check of the chosen
// row at its end.
struct SubjectOptionLayout {
    std::optional<QColor> ground;
    std::optional<QRectF> check;
};

// Gives the chosen row's ground precedence over hover, so the mouse does not change its colour.
// The check is centred in height: a row 56 high puts it at (56 - 24) / 2 = 16.
SubjectOptionLayout layoutSubjectOption(QSizeF size, bool selected, bool hovered,
                                        Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    if (!selected)
        return {hovered ? std::optional<QColor>(theme.tokens->softFill) : std::nullopt, {}};
    // The row's end is the left edge in a right-to-left layout, so x is then just the margin;
    // otherwise the margin and the icon's width are taken off the right edge.
    const qreal x = direction == Qt::RightToLeft ? ui::AppSpacing::sm
                                                 : size.width() - ui::AppSpacing::sm - kOptionCheck;
    return {theme.tokens->brandSoft,
            QRectF(x, (size.height() - kOptionCheck) / 2.0, kOptionCheck, kOptionCheck)};
}
} // namespace

// Builds the row's children once from the subject; the ground, check and focus ring are painted by
// the row itself. The selected flag is fixed for the row's life, so a new choice needs a new row,
// which the sheet's render() provides.
SubjectOption::SubjectOption(const models::Subject& subject, bool selected,
                             std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected) {
    setObjectName(QStringLiteral("switch-subject-%1").arg(subject.id));
    setAccessibleName(subject.name);
    // The checked state mirrors the selection. A click leaves it alone, because nextCheckState()
    // is overridden to do nothing.
    setCheckable(true);
    setChecked(selected);
    ui::makeClickToChoose(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::useFocusKeys(this);
    setMinimumHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::symmetric(ui::AppSpacing::sm, ui::AppSpacing::xs));
    row->setSpacing(ui::AppSpacing::md);
    row->addWidget(new SubjectTile(subject, this), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addStretch(1);
    auto* name = new ui::KitText(
        ui::LiveText::literal(subject.name),
        [](const ui::AppTheme& t) { return t.text.titleSmall.withWeight(700); }, this);
    // The button's accessible name already carries the subject's name, so the label takes the
    // hidden role.
    name->setRole(ui::TextRole::hidden);
    column->addWidget(name);
    if (subject.coefficient) {
        m_coefficient = new ui::KitText(
            ui::LiveText("subjects.coefficient", {{QStringLiteral("n"), *subject.coefficient}}),
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withColor(t.tokens->textTertiary);
            },
            this);
        m_coefficient->setRole(ui::TextRole::hidden);
        column->addWidget(m_coefficient);
    }
    column->addStretch(1);
    row->addLayout(column, 1);
    // The check is painted and not part of the layout, so its 24 pixels are reserved here to keep
    // a long name from running under it.
    row->addSpacing(selected ? kOptionCheck : 0);
    // The children cover most of the row; without this they could take the presses meant for the
    // button. It must run after the last child is added.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An empty function is not connected, as calling one would throw.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap] { onTap(); });
}

void SubjectOption::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto l = layoutSubjectOption(size(), m_selected, underMouse(), layoutDirection(), theme);
    p.setPen(Qt::NoPen);
    p.setBrush(l.ground.value_or(Qt::transparent));
    if (l.ground)
        p.drawRoundedRect(QRectF(rect()), kOptionRadius, kOptionRadius);
    if (l.check)
        ui::paintMaterialIcon(p, *l.check, ui::MaterialIcon{QStringLiteral("check_circle")},
                              theme.tokens->brandInk, kOptionCheck);
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(p, QRectF(rect()), kOptionRadius, theme.controls.focusRing);
}

} // namespace detail

// Sets up the title, the row holder and the note empty; their content comes from render().
SubjectSwitcherSheet::SubjectSwitcherSheet(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, ui::AppSpacing::lg);
    column->setSpacing(0);
    m_title = new ui::KitText(
        {}, [](const ui::AppTheme& t) { return t.text.titleLarge; }, this);
    m_title->setRole(ui::TextRole::header);
    column->addWidget(m_title);
    column->addSpacing(ui::AppSpacing::md);
    m_list = new QWidget(this);
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    column->addWidget(m_list);
    column->addSpacing(ui::AppSpacing::sm);
    m_note = new ui::KitText(
        {},
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textTertiary); },
        this);
    column->addWidget(m_note);

    auto& container = context.container;
    // Followed after the widgets are made, because the callback ends in render(), which uses the
    // title, the note and the row holder.
    state::follow(m_lifetime, container, switcherViewProvider, [this](const SwitcherView& view) {
        m_subjects = view.subjects;
        m_activeId = view.activeId;
        m_sheetTitle = view.sheetTitle;
        m_sheetNote = view.sheetNote;
        render();
    });
}

SubjectSwitcherSheet::~SubjectSwitcherSheet() = default;

QString SubjectSwitcherSheet::titleText() const {
    return m_title->text();
}

QString SubjectSwitcherSheet::noteText() const {
    return m_note->text();
}

QList<detail::SubjectOption*> SubjectSwitcherSheet::options() const {
    // Looks at direct children alone, so a row that render() has detached no longer counts even
    // while it awaits deletion.
    return m_list->findChildren<detail::SubjectOption*>(Qt::FindDirectChildrenOnly);
}

// The texts are set on each call, but the rows are rebuilt only when their key differs, which
// spares the focus and hover of rows that stay the same.
void SubjectSwitcherSheet::render() {
    // The configuration's own wording is shown as it is; the app's follows the language.
    m_title->setText(m_sheetTitle ? ui::LiveText::literal(*m_sheetTitle)
                                  : ui::LiveText("subjects.switcher.title"));
    m_note->setText(m_sheetNote ? ui::LiveText::literal(*m_sheetNote)
                                : ui::LiveText("subjects.switcher.by_admin"));
    QStringList shown;
    // One line per subject holds what its row depends on: id 3, \"Algebra\", icon \"sigma\",
    // coefficient 5, active gives 3|Algebra|sigma|5|1. A missing coefficient is written as -1.
    // Anything new that a row shows must be added here, or a change to it would not reach the
    // screen.
    for (const models::Subject& s : m_subjects)
        shown << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(s.id)
                     .arg(s.name, s.icon.value_or(QString()))
                     .arg(s.coefficient.value_or(-1))
                     .arg(m_activeId == s.id);
    const QString key = shown.join(QLatin1Char('\n'));
    // An empty list on the first call equals the initial empty key, and there are no rows to
    // remove then.
    if (key == m_shownKey)
        return;
    m_shownKey = key;
    // Deletion is deferred because this can run inside a row's own click: choose() sets the active
    // id, which can bring a new view here. Detaching takes the old row out of the layout at once.
    for (detail::SubjectOption* old : options()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    for (const models::Subject& subject : m_subjects) {
        // The id is copied into the callback, since the subject reference ends with the loop step
        // and m_subjects is replaced on the next view.
        const qint64 id = subject.id;
        m_list->layout()->addWidget(new detail::SubjectOption(
            subject, m_activeId == id, [this, id] { choose(id); }, m_list));
    }
}

// Closes the route first if the sheet sits in one; without a route the choice is still made.
void SubjectSwitcherSheet::choose(qint64 id) {
    if (ui::ModalRoute* route = ui::routeOf(this))
        route->close();
    // Publishes at once; choosing the active subject changes nothing.
    auto active = m_context.container.notifierHandle(providers::activeSubjectIdProvider);
    m_lifetime.track(active->set(id), [] {});
}

ui::ModalRoute* openSubjectSwitcher(QWidget* anchor, ui::ScreenContext& context) {
    // The reload is not awaited, so the sheet opens at once with the list at hand and is updated
    // through its followed view.
    context.container.notifierHandle(providers::mySubjectsProvider)->refresh();
    return ui::openSheet(anchor, new SubjectSwitcherSheet(context), true);
}

QCoro::Task<void> showSubjectSwitcher(QWidget* anchor, ui::ScreenContext& context) {
    // The anchor and context are used up before the wait begins, so this coroutine does not touch
    // them after the sheet closes.
    ui::ModalRoute* route = openSubjectSwitcher(anchor, context);
    co_await ui::awaitRoute(route);
}

} // namespace orva::features::subjects
