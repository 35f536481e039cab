/*
 * Runs the task form from its first values to its result. The constructor fills the members from
 * the given task or from a suggested start, then builds the fields from top to bottom. Chips and
 * pickers change those members, and refresh() copies them to the widgets. save() and remove() set
 * m_busy while the store works; success ends in closeWith(), an error in failed(), which leaves
 * the form open. showPlannerTaskSheet() wraps all this in a coroutine that returns the result.
 */
#include "features/planner/widgets/planner_task_sheet.h"

#include "core/time/clock.h"
#include "features/planner/widgets/planner_controls.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/core_providers.h"
#include "providers/planner/planner_calendar.h"
#include "providers/planner/planner_tasks_notifier.h"
#include "state/provider_container.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/time_picker.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/wrap_layout.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextOption>
#include <QVBoxLayout>

#include <memory>

namespace orva::features::planner {

using providers::PlannerText;
using providers::PlannerTime;

namespace {

constexpr int kTitleMax = 80;
constexpr int kNoteMax = 300;

// The chips are created in this order, and kindChip() and refresh() use the enum's integer value
// as the index into them. The order here therefore has to match the enum's numbering from 0.
const PlannerTaskKind kSheetKinds[] = {PlannerTaskKind::task, PlannerTaskKind::test,
                                       PlannerTaskKind::session};
// Bound to the numbering of ReminderLead in the same way, through reminderChip() and refresh().
const ReminderLead kSheetLeads[] = {ReminderLead::none, ReminderLead::tenMinutes,
                                    ReminderLead::oneHour, ReminderLead::oneDay};

ui::KitText* sheetLabel(const char* key, QWidget* parent) {
    return new ui::KitText(
        ui::LiveText(key),
        [](const ui::AppTheme& t) { return t.text.labelLarge.withColor(t.tokens->textMuted); },
        parent);
}

// Starts empty and hidden, so it takes no room in the column until refresh() gives it a text and
// shows it.
ui::KitText* sheetError(QWidget* parent) {
    auto* text = new ui::KitText(
        ui::LiveText(),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.colors.error); }, parent);
    text->hide();
    return text;
}

// Pads with a zero to two places: 7 gives "07", so 7:05 is shown as "07:05".
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString clockText(const QTime& time) {
    return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

// The note: two to four lines, then it scrolls; at most kNoteMax characters.
class PlannerNoteEdit : public QPlainTextEdit {
public:
    explicit PlannerNoteEdit(QWidget* parent = nullptr)
        : QPlainTextEdit(parent) {
        setTabChangesFocus(true);
        followDirection();
        // Typing and pasting both arrive here, so a paste that makes 310 characters is cut to 300.
        // The blocker keeps setPlainText() from sending textChanged again from inside this
        // handler. Replacing the text puts the cursor at the start, hence the move to the end.
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            QString text = toPlainText();
            if (text.size() > kNoteMax) {
                const QSignalBlocker block(this);
                text.truncate(kNoteMax);
                setPlainText(text);
                moveCursor(QTextCursor::End);
            }
        });
    }
    // Prefers three lines, between the two and four that fitLines() allows. With a line of 20 and
    // a frame of 1 the hint is 70, the minimum 50 and the maximum 90.
    QSize sizeHint() const override {
        const int line = QFontMetrics(font()).lineSpacing();
        return {QPlainTextEdit::sizeHint().width(), line * 3 + 2 * frameWidth() + 8};
    }
    void fitLines() {
        const int line = QFontMetrics(font()).lineSpacing();
        setMinimumHeight(line * 2 + 2 * frameWidth() + 8);
        setMaximumHeight(line * 4 + 2 * frameWidth() + 8);
    }

protected:
    // The height limits are computed from the font and the alignment from the direction, so each
    // has to be worked out again when its source changes.
    void changeEvent(QEvent* event) override {
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fitLines();
        else if (event->type() == QEvent::LayoutDirectionChange)
            followDirection();
    }

private:
    // The plain editor sets each line from the left edge, whatever its direction: the note
    // reads from the interface's side, as the title field does.
    void followDirection() {
        QTextOption option = document()->defaultTextOption();
        const Qt::LayoutDirection direction = layoutDirection();
        option.setTextDirection(direction);
        // Without AlignAbsolute Qt mirrors left and right in right-to-left text, and AlignRight
        // would end up on the left.
        option.setAlignment(Qt::AlignAbsolute |
                            (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
        document()->setDefaultTextOption(option);
    }
};

} // namespace

// Only a day after today keeps its own date; today and earlier days start from now. The minutes
// are dropped: 14:25 gives 16:00 and 21:59 gives 23:00, while 22:10 would give hour 24 and so
// moves to tomorrow at 08:00.
PlannerSheetStart plannerSheetStart(const QDateTime& now, const QDateTime& day) {
    const QDateTime today = PlannerTime::dayOf(now);
    if (PlannerTime::ymd(day) > PlannerTime::ymd(today))
        return {day.date(), QTime(18, 0)};
    const int hour = PlannerTime::wallClock(now).time().hour() + 2;
    if (hour > 23)
        return {today.addSecs(86400).date(), QTime(8, 0)};
    return {today.date(), QTime(hour, 0)};
}

ui::DatePickerOptions plannerDatePickerOptions(const QDate& shown, const QDateTime& now) {
    const QDate today = PlannerTime::dayOf(now).date();
    ui::DatePickerOptions options;
    options.initial = shown;
    // An overdue task has a date before today. Taking the earlier of the two keeps that date
    // selectable: shown 3 March on 10 March, the range begins on 3 March.
    options.first = std::min(shown, today);
    // By the calendar: 29 February gives 28 February of the next year.
    options.last = today.addYears(1);
    options.helpText = ui::LiveText("planner.form.pick_date");
    options.current = today;
    return options;
}

// Judges only what the pupil changed, so an overdue task can still get a new title or note. For a
// new task everything counts as changed.
PlannerSaveCheck checkPlannerSave(const std::optional<PlannerTask>& task, const QDateTime& due,
                                  ReminderLead reminder, const QDateTime& now) {
    PlannerSaveCheck check;
    const bool dueChanged = !task || due != task->dueAt;
    const bool reminderMatters = !task || dueChanged || reminder != task->reminder;
    // A due time equal to now already counts as past.
    check.past = dueChanged && due <= now;
    const auto lead = providers::durationOf(reminder);
    // Skipped when the due time is already past, so one wrong date does not raise two errors.
    // Otherwise the lead is taken off the due time: due 15:00 with one hour gives 14:00, which is
    // past at 14:30. With no lead there is nothing to check.
    if (!check.past && lead && reminderMatters && (!task || !task->done))
        check.reminderPast = due.addSecs(-lead->count()) <= now;
    return check;
}

PlannerTaskSheet::PlannerTaskSheet(state::ProviderContainer& container,
                                   std::optional<PlannerTask> task, const QDateTime& day,
                                   QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_task(std::move(task)) {
    // The time comes from the clock provider, as it does in save(), so the suggested start and the
    // later check use the same source.
    const QDateTime now = container.read(providers::clockProvider)->now().toUTC();
    if (m_task) {
        m_kind = m_task->kind;
        m_reminder = m_task->reminder;
        m_date = PlannerTime::dayOf(m_task->dueAt).date();
        const QTime wall = PlannerTime::wallClock(m_task->dueAt).time();
        // Only hours and minutes are kept, as in pickTime(), because the form neither shows nor
        // edits seconds.
        m_time = QTime(wall.hour(), wall.minute());
    } else {
        const PlannerSheetStart start = plannerSheetStart(now, day);
        m_date = start.date;
        m_time = start.time;
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::xl, ui::AppSpacing::sm, ui::AppSpacing::xl,
                               ui::AppSpacing::xl);
    column->setSpacing(0);
    auto* heading = new ui::KitText(
        ui::LiveText(m_task ? "planner.form.edit_title" : "planner.form.new_title"),
        [](const ui::AppTheme& t) { return t.text.titleLarge.withWeight(800); }, this);
    heading->setRole(ui::TextRole::header);
    column->addWidget(heading);
    column->addSpacing(ui::AppSpacing::lg);

    // The order of these calls is the order of the form on screen. The builders also set the
    // widget pointers that refresh() uses without a null check, m_delete excepted, so all of them
    // have to run before the first refresh().
    buildTitleField(column);
    buildKindChips(column);
    buildWhenTiles(column);
    buildReminderChips(column);
    buildNoteBox(column);
    buildActions(column);

    // Texts held as LiveText are not set again here; the plain strings of the title field and the
    // note are. refresh() is needed as well, because the tiles hold the formatted day as a
    // literal.
    ui::onLanguageChange(this, [this] {
        m_title->setLabel(l10n::Tr::tr(u"planner.form.title_label"));
        m_title->setHint(l10n::Tr::tr(u"planner.form.title_hint"));
        m_note->setPlaceholderText(l10n::Tr::tr(u"planner.form.note_hint"));
        m_note->setAccessibleName(l10n::Tr::tr(u"planner.form.note_label"));
        // A shown title message is the validator's: say it again in the new language.
        if (!m_title->errorText()->text().isEmpty())
            m_title->validate();
        refresh();
    });
}

// The title field; Enter moves on to the first kind chip.
void PlannerTaskSheet::buildTitleField(QVBoxLayout* column) {
    ui::TextFieldOptions title;
    title.label = l10n::Tr::tr(u"planner.form.title_label");
    title.hint = l10n::Tr::tr(u"planner.form.title_hint");
    title.prefixIcon = ui::MaterialIcon{QStringLiteral("edit")};
    title.maxLength = kTitleMax;
    // A title of blanks only counts as missing. The check runs when validate() is called, from
    // save() or after a change of language.
    title.validator = [](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return l10n::Tr::tr(u"planner.form.title_required");
        return std::nullopt;
    };
    // The chips do not exist yet when this is set up, so the first one is looked up at the moment
    // of submitting. value(0) gives null for an empty list instead of failing.
    title.onSubmitted = [this](const QString&) {
        if (QWidget* next = m_kindChips.value(0))
            next->setFocus(Qt::TabFocusReason);
    };
    m_title = new ui::AppTextField(std::move(title), nullptr, this);
    m_title->setObjectName(QStringLiteral("planner.form.title"));
    if (m_task)
        m_title->edit()->setText(m_task->title);
    column->addWidget(m_title);
    column->addSpacing(ui::AppSpacing::lg);
}

// The kind label and its wrapping row of chips.
void PlannerTaskSheet::buildKindChips(QVBoxLayout* column) {
    column->addWidget(sheetLabel("planner.form.kind", this));
    column->addSpacing(ui::AppSpacing::sm);
    auto* kinds = new QWidget(this);
    auto* kindRow = new ui::WrapLayout(kinds, ui::AppSpacing::sm);
    for (const PlannerTaskKind kind : kSheetKinds) {
        auto* chip = new PlannerChoiceChip(
            plannerKindIcon(kind), ui::LiveText::ofKey("planner.kind." + providers::wire(kind)),
            kinds);
        chip->setObjectName("planner.form.kind." + providers::wire(kind));
        ui::makeClickToChoose(chip);
        // The click only records the kind. refresh() then sets the checked state of every kind
        // chip from m_kind, which leaves exactly the chosen one checked, even when it is clicked
        // twice.
        connect(chip, &QAbstractButton::clicked, this, [this, kind] {
            m_kind = kind;
            refresh();
        });
        kindRow->addWidget(chip);
        m_kindChips << chip;
    }
    column->addWidget(kinds);
    column->addSpacing(ui::AppSpacing::lg);
}

// The date and time tiles, with the error shown under them when the due time has passed.
void PlannerTaskSheet::buildWhenTiles(QVBoxLayout* column) {
    column->addWidget(sheetLabel("planner.form.when", this));
    column->addSpacing(ui::AppSpacing::sm);
    auto* dateTile =
        new PlannerActionTile(ui::MaterialIcon{QStringLiteral("calendar_today")}, this);
    dateTile->setObjectName(QStringLiteral("planner.form.date"));
    connect(dateTile, &QAbstractButton::clicked, this, [this] { pickDate(); });
    m_dateTile = dateTile;
    column->addWidget(dateTile);
    column->addSpacing(ui::AppSpacing::sm);
    auto* timeTile = new PlannerActionTile(ui::MaterialIcon{QStringLiteral("schedule")}, this);
    timeTile->setObjectName(QStringLiteral("planner.form.time"));
    connect(timeTile, &QAbstractButton::clicked, this, [this] { pickTime(); });
    m_timeTile = timeTile;
    column->addWidget(timeTile);
    // One message serves both tiles, since date and time together make the due time; refresh()
    // marks both tiles when it is shown.
    m_dateError = sheetError(this);
    m_dateError->setObjectName(QStringLiteral("planner.form.date_error"));
    m_dateError->setContentsMargins(ui::AppTextField::inset, ui::AppTextField::errorGap,
                                    ui::AppTextField::inset, 0);
    column->addWidget(m_dateError);
    column->addSpacing(ui::AppSpacing::lg);
}

// The reminder chips, their error and the note for systems that cannot notify.
void PlannerTaskSheet::buildReminderChips(QVBoxLayout* column) {
    column->addWidget(sheetLabel("planner.form.reminder", this));
    column->addSpacing(ui::AppSpacing::sm);
    auto* leads = new QWidget(this);
    auto* leadRow = new ui::WrapLayout(leads, ui::AppSpacing::sm);
    for (const ReminderLead lead : kSheetLeads) {
        auto* chip = new PlannerChoiceChip(
            ui::MaterialIcon{lead == ReminderLead::none ? QStringLiteral("notifications_off")
                                                        : QStringLiteral("notifications_active")},
            ui::LiveText::ofKey("planner.reminder." + providers::wire(lead)), leads);
        chip->setObjectName("planner.form.reminder." + providers::wire(lead));
        ui::makeClickToChoose(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, lead] {
            m_reminder = lead;
            // A new lead can only settle the reminder error. An error on the due time stays,
            // because the date and time have not changed; the pickers clear both.
            m_reminderPastError = false;
            refresh();
        });
        leadRow->addWidget(chip);
        m_reminderChips << chip;
    }
    column->addWidget(leads);
    m_reminderError = sheetError(this);
    m_reminderError->setObjectName(QStringLiteral("planner.form.reminder_error"));
    m_reminderError->setContentsMargins(0, ui::AppTextField::errorGap, 0, 0);
    column->addWidget(m_reminderError);
    // refresh() shows this only while a lead other than none is chosen and the notifier reports
    // that reminders are not supported. The choice is still saved.
    m_unsupported = new ui::KitText(
        ui::LiveText("planner.form.reminder_unsupported"),
        [](const ui::AppTheme& t) { return t.text.bodySmall.withColor(t.tokens->textMuted); },
        this);
    m_unsupported->setContentsMargins(0, ui::AppSpacing::sm, 0, 0);
    column->addWidget(m_unsupported);
    column->addSpacing(ui::AppSpacing::lg);
}

// The note label and its boxed editor.
void PlannerTaskSheet::buildNoteBox(QVBoxLayout* column) {
    column->addWidget(sheetLabel("planner.form.note_label", this));
    column->addSpacing(ui::AppSpacing::sm);
    // The local pointer keeps the derived type, because fitLines() is not part of QPlainTextEdit,
    // which is the type of m_note.
    auto* note = new PlannerNoteEdit;
    note->setObjectName(QStringLiteral("planner.form.note"));
    m_note = note;
    // Filling in the stored note also sends textChanged, so the limit applies here too: a note
    // longer than kNoteMax appears cut.
    if (m_task && m_task->note)
        m_note->setPlainText(*m_task->note);
    auto* noteBox = new ui::InputBox(m_note, this);
    // The editor's constructor sets no height limits, so they are set here once; later font
    // changes renew them through changeEvent().
    note->fitLines();
    column->addWidget(noteBox);
    column->addSpacing(ui::AppSpacing::lg);
}

// The failure banner, cancel and save side by side, and delete under them for a known task.
void PlannerTaskSheet::buildActions(QVBoxLayout* column) {
    // Not driven by refresh(): failed() sets and shows the banner, and the next save or confirmed
    // delete hides it.
    m_failure = new ui::FormErrorBanner(QString(), this);
    m_failure->hide();
    column->addWidget(m_failure);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(ui::AppSpacing::md);
    m_cancel = new ui::KitButton(ui::ButtonKind::outlined, this);
    m_cancel->setLabel(ui::LiveText("planner.cancel"));
    m_cancel->setObjectName(QStringLiteral("planner.cancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeWith(std::nullopt); });
    m_save = new ui::KitButton(ui::ButtonKind::filled, this);
    m_save->setLabel(ui::LiveText("planner.form.save"));
    m_save->setObjectName(QStringLiteral("planner.form.save"));
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_save, 1);
    column->addSpacing(ui::AppSpacing::sm);
    column->addLayout(buttons);
    // A new task has nothing to delete, so m_delete stays null and refresh() has to test it before
    // use.
    if (m_task) {
        m_delete = new ui::KitButton(ui::ButtonKind::text, this);
        m_delete->setContent({l10n::Tr::tr(u"planner.form.delete"),
                              ui::MaterialIcon{QStringLiteral("delete_outline")}});
        m_delete->setLabel(ui::LiveText("planner.form.delete"));
        m_delete->setLook([](const ui::AppTheme& t) {
            auto look = ui::buttonLookOf(ui::ButtonKind::text, t);
            look.foreground = ui::dangerRed();
            return look;
        });
        m_delete->setObjectName(QStringLiteral("planner.form.delete"));
        connect(m_delete, &QAbstractButton::clicked, this, [this] { remove(); });
        column->addSpacing(ui::AppSpacing::sm);
        column->addWidget(m_delete, 0, Qt::AlignHCenter);
    }
}

PlannerTaskSheet::~PlannerTaskSheet() = default;

// Relies on the chips standing in enum order; a value without a chip gives null.
QWidget* PlannerTaskSheet::kindChip(PlannerTaskKind kind) const {
    return m_kindChips.value(static_cast<int>(kind));
}

QWidget* PlannerTaskSheet::reminderChip(ReminderLead lead) const {
    return m_reminderChips.value(static_cast<int>(lead));
}

// Joins the chosen day and wall-clock time into the one moment that save() checks and stores.
QDateTime PlannerTaskSheet::dueAt() const {
    return PlannerTime::at(PlannerTime::dayFromDate(m_date), m_time.hour(), m_time.minute());
}

// Copies the members to the widgets and changes none of them, so it can be called after any change
// of state. Handlers set their members first and call this last.
void PlannerTaskSheet::refresh() {
    const PlannerText text = PlannerText::current();
    const QString day = text.dayLong(PlannerTime::dayFromDate(m_date));
    const QString clock = clockText(m_time);
    static_cast<PlannerActionTile*>(m_dateTile)
        ->setValue(ui::LiveText::literal(day),
                   ui::LiveText("planner.form.date_semantics", {{QStringLiteral("date"), day}}));
    static_cast<PlannerActionTile*>(m_timeTile)
        ->setValue(ui::LiveText::literal(clock),
                   ui::LiveText("planner.form.time_semantics", {{QStringLiteral("time"), clock}}));
    static_cast<PlannerActionTile*>(m_dateTile)->setHasError(m_pastError);
    static_cast<PlannerActionTile*>(m_timeTile)->setHasError(m_pastError);
    // Chip i stands for enum value i, so comparing the index with the current value checks one
    // chip and clears the others.
    for (int i = 0; i < m_kindChips.size(); ++i)
        static_cast<QAbstractButton*>(m_kindChips[i])->setChecked(i == static_cast<int>(m_kind));
    for (int i = 0; i < m_reminderChips.size(); ++i)
        static_cast<QAbstractButton*>(m_reminderChips[i])
            ->setChecked(i == static_cast<int>(m_reminder));

    // Read before the texts change, so that a message is announced only when it goes from hidden
    // to shown; a second refresh() with the same error stays silent. isVisibleTo() asks about the
    // label within the sheet and works even while the sheet itself is not on screen.
    const bool dateErrorWas = m_dateError->isVisibleTo(this);
    const bool reminderErrorWas = m_reminderError->isVisibleTo(this);
    m_dateError->setText(m_pastError ? ui::LiveText("planner.form.past") : ui::LiveText());
    m_dateError->setVisible(m_pastError);
    m_reminderError->setText(m_reminderPastError ? ui::LiveText("planner.form.reminder_past")
                                                 : ui::LiveText());
    m_reminderError->setVisible(m_reminderPastError);
    if (m_pastError && !dateErrorWas)
        ui::announce(this, m_dateError->text(), layoutDirection());
    if (m_reminderPastError && !reminderErrorWas)
        ui::announce(this, m_reminderError->text(), layoutDirection());
    const bool supported =
        m_container.notifierHandle(providers::plannerTasksProvider)->remindersSupported();
    m_unsupported->setVisible(m_reminder != ReminderLead::none && !supported);

    // Cancel is disabled together with save, so the form is not cancelled by its button while the
    // store is still working.
    for (QWidget* w : {static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_cancel)})
        w->setEnabled(!m_busy);
    if (m_delete)
        m_delete->setEnabled(!m_busy);
}

void PlannerTaskSheet::pickDate() {
    if (m_busy)
        return;
    const QDateTime now = m_container.read(providers::clockProvider)->now();
    // The first function captures locals by reference, so it has to run before track() returns. A
    // dismissed picker gives no date and leaves the form as it was; an exception from the picker
    // is ignored in the same way.
    m_lifetime.track(
        [&] { return ui::showAppDatePicker(this, plannerDatePickerOptions(m_date, now)); },
        [this](const std::optional<QDate>& picked) {
            if (!picked)
                return;
            m_date = *picked;
            // Both errors depend on the due time, so both are withdrawn until the next save()
            // checks again.
            m_pastError = m_reminderPastError = false;
            refresh();
        },
        [](std::exception_ptr) {});
}

void PlannerTaskSheet::pickTime() {
    if (m_busy)
        return;
    m_lifetime.track(
        [&] {
            return ui::showAppTimePicker(
                this, {.initial = m_time, .helpText = ui::LiveText("planner.form.pick_time")});
        },
        [this](const std::optional<QTime>& picked) {
            if (!picked)
                return;
            // Seconds are dropped, so the stored time matches the hours and minutes shown on the
            // tile.
            m_time = QTime(picked->hour(), picked->minute());
            m_pastError = m_reminderPastError = false;
            refresh();
        },
        [](std::exception_ptr) {});
}

// Checks everything before it stops, so an empty title and a past date are reported together after
// one press. Nothing reaches the store unless all checks pass. The guard ignores presses while a
// change is running or once the sheet is closing.
void PlannerTaskSheet::save() {
    if (m_busy || m_closed)
        return;
    const bool titleValid = m_title->validate();
    const QDateTime now = m_container.read(providers::clockProvider)->now().toUTC();
    const QDateTime due = dueAt();
    const PlannerSaveCheck check = checkPlannerSave(m_task, due, m_reminder, now);
    m_pastError = check.past;
    m_reminderPastError = check.reminderPast;
    m_failure->hide();
    refresh();
    if (!titleValid || check.past || check.reminderPast)
        return;
    // Set before the store is called, so a second press returns at the guard above and cannot add
    // the task twice. On success it stays set, as the sheet closes; failed() clears it.
    m_busy = true;
    refresh();
    auto tasks = m_container.notifierHandle(providers::plannerTasksProvider);
    const QString title = m_title->edit()->text();
    const QString note = m_note->toPlainText();
    // A new task passes title and note on as typed, while the edit further down trims both itself.
    if (!m_task) {
        auto adding = tasks->add(
            {.title = title, .kind = m_kind, .dueAt = due, .note = note, .reminder = m_reminder});
        m_lifetime.track(
            std::move(adding),
            [this](const PlannerTask& stored) {
                // Here now is a task, not a time: the notifier's current version of the stored
                // one. If byId() finds none, the value that add() returned is used.
                const auto now =
                    m_container.notifierHandle(providers::plannerTasksProvider)->byId(stored.id);
                closeWith(
                    PlannerSheetResult{PlannerSheetResult::Kind::saved, now.value_or(stored)});
            },
            [this](std::exception_ptr error) { failed(error); });
        return;
    }
    const QString trimmedNote = note.trimmed();
    // Starts from the original task, so fields the form does not show are carried over by
    // copyWith(). A note of blanks trims to an empty string and sets clearNote, which marks the
    // note for removal.
    const PlannerTask edited = m_task->copyWith({.title = title.trimmed(),
                                                 .kind = m_kind,
                                                 .dueAt = due,
                                                 .note = trimmedNote,
                                                 .clearNote = trimmedNote.isEmpty(),
                                                 .reminder = m_reminder});
    m_lifetime.track(
        tasks->edit(edited),
        [this, edited] {
            // Prefers the version the notifier now holds over the copy sent to it, which is only
            // the fallback.
            const auto now =
                m_container.notifierHandle(providers::plannerTasksProvider)->byId(edited.id);
            closeWith(PlannerSheetResult{PlannerSheetResult::Kind::saved, now.value_or(edited)});
        },
        [this](std::exception_ptr error) { failed(error); });
}

// Asks first and deletes only after a yes. m_busy is not set while the question is open, so the
// state is tested again when the answer arrives: a save may have started or the sheet may be
// closing by then.
void PlannerTaskSheet::remove() {
    if (m_busy || m_closed || !m_task)
        return;
    const PlannerTask task = *m_task;
    m_lifetime.track(
        [&] { return confirmPlannerDelete(this, task); },
        [this, task](bool confirmed) {
            if (!confirmed || m_busy || m_closed)
                return;
            m_busy = true;
            m_failure->hide();
            refresh();
            auto tasks = m_container.notifierHandle(providers::plannerTasksProvider);
            m_lifetime.track(
                tasks->remove(task.id),
                [this](const std::optional<PlannerTask>& removed) {
                    // No task came back, so nothing was deleted by this call; the sheet closes as
                    // if cancelled instead of reporting a deletion.
                    if (!removed) {
                        closeWith(std::nullopt);
                        return;
                    }
                    closeWith(PlannerSheetResult{PlannerSheetResult::Kind::deleted, *removed});
                },
                [this](std::exception_ptr error) { failed(error); });
        },
        [](std::exception_ptr) {});
}

// Clears m_busy before refresh(), which enables the buttons again. The entered values are left
// alone, so the pupil can try again from the same form.
void PlannerTaskSheet::failed(std::exception_ptr error) {
    // The store refused the change (nobody signed in): say why and let the pupil go on.
    m_busy = false;
    m_failure->setMessage(l10n::errorText(error));
    m_failure->show();
    refresh();
}

// m_closed is set at once, though the closing itself is queued. Further calls in between, and
// save() or remove(), therefore return early, and the first result wins.
void PlannerTaskSheet::closeWith(std::optional<PlannerSheetResult> result) {
    if (m_closed)
        return;
    m_closed = true;
    // After the event that asked for it has returned.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            // The exchange empties m_onClose before calling it, so it cannot run twice. It comes
            // before route->close() because showPlannerTaskSheet() reads the result as soon as the
            // route has ended.
            if (auto onClose = std::exchange(m_onClose, nullptr))
                onClose(result);
            if (ui::ModalRoute* route = ui::routeOf(this))
                route->close();
        },
        Qt::QueuedConnection);
}

QCoro::Task<std::optional<PlannerSheetResult>>
showPlannerTaskSheet(QWidget* context, state::ProviderContainer& container,
                     std::optional<PlannerTask> task, QDateTime day) {
    // Shared between this coroutine and the sheet's callback, so it lives as long as either needs
    // it. It starts without a result, and a sheet dismissed without closeWith() leaves it that
    // way.
    auto outcome = std::make_shared<std::optional<PlannerSheetResult>>();
    // The container is captured by reference and the sheet keeps that reference too, so it has to
    // outlive the sheet. Task and day are copied.
    std::function<QWidget*()> build = [&container, task, day, outcome]() -> QWidget* {
        auto* sheet = new PlannerTaskSheet(container, task, day);
        sheet->setOnClose(
            [outcome](std::optional<PlannerSheetResult> result) { *outcome = std::move(result); });
        return sheet;
    };
    co_await ui::showAppSheet(context, build);
    co_return *outcome;
}

// The title is put into the arguments when this is called, so the question names the task as it
// was then. The two added characters are Unicode's first strong isolate and its closing mark: the
// title takes its direction from its own letters without reordering the sentence around it.
std::function<ui::ConfirmDialogOptions()> plannerDeleteDialog(const PlannerTask& task) {
    return ui::confirmDialogOf(
        {.title = u"planner.delete.title",
         .message = u"planner.delete.message",
         .confirmLabel = u"planner.delete.confirm",
         .cancelLabel = u"planner.cancel",
         .danger = true,
         // Isolated: an Arabic title keeps a French sentence in order.
         .messageArgs = {{QStringLiteral("title"), QChar(0x2068) + task.title + QChar(0x2069)}}});
}

// The task is taken by value because a coroutine keeps such parameters in its frame while it
// waits. remove() passes a local that is gone before the pupil answers, so a reference would
// dangle.
QCoro::Task<bool> confirmPlannerDelete(QWidget* context, PlannerTask task) {
    std::function<ui::ConfirmDialogOptions()> options = plannerDeleteDialog(task);
    co_return co_await ui::showConfirmDialog(context, options);
}

} // namespace orva::features::planner
