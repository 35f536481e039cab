/*
 * Turns the events of one day into a column of rows, each with a painted rail for the time and a
 * card for the activity. groupJournal first folds neighbouring repeats into runs, then rebuild()
 * makes one row per run and asks journalTitle and journalDetails for its words. The constructor
 * sets up just the empty column; the rows come from rebuild(), which runs through the callback
 * given to ui::onSettingsChange and throws the old rows away first. The same title and details
 * feed both the visible labels and the card's accessible name, so a change to either function
 * alters what is seen and what is read out.
 */
#include "features/planner/widgets/journal_timeline.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/mathtext/content_text.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace orva::features::planner {

using data::JournalEvent;
using data::JournalEventType;
using providers::PlannerText;
using providers::PlannerTime;

namespace {

// The first two add up to the rail's fixed width of 66. Left to right, the time is centred on x =
// 23 and the dot on x = 56; right to left, they are centred on x = 43 and x = 10.
constexpr int kTimeColumn = 46;
constexpr int kRailColumn = 20;
constexpr qreal kRailDot = 12;
constexpr qreal kRailRing = 2;
constexpr qreal kRailLine = 2;

// Both fields point at string literals, so the struct can be returned by value and owns nothing.
// The hue is a name that journalHue looks up, not a colour.
struct JournalLook {
    const char* hue;
    const char* icon;
};

// The switch has no default, which lets a compiler warn when a new event type is added without a
// look. Flashcards leave the switch and share the final return with any value outside the
// enumerators.
JournalLook journalLookOf(JournalEventType type) {
    switch (type) {
    case JournalEventType::lessonStudied:
        return {"blue", "menu_book"};
    case JournalEventType::lessonCompleted:
        return {"green", "check_circle"};
    case JournalEventType::exerciseSolved:
    case JournalEventType::exerciseAttempted:
        return {"blue", "edit_note"};
    case JournalEventType::quiz:
        return {"orange", "quiz"};
    case JournalEventType::dailyChallenge:
        return {"orange", "bolt"};
    case JournalEventType::mistakes:
        return {"red", "replay"};
    case JournalEventType::labRun:
        return {"green", "science"};
    case JournalEventType::flashcards:
        break;
    }
    return {"blue", "style"};
}

// A hue name that the lookup does not know gives a default AppHue instead of a null dereference,
// so a new entry in journalLookOf needs a name that AppHues has to get its colour.
ui::AppHue journalHue(JournalEventType type) {
    const ui::AppHue* hue = ui::AppHues::byName(QString::fromLatin1(journalLookOf(type).hue));
    return hue ? *hue : ui::AppHue{};
}

// Time, score and percent are left out on purpose of the comparison's result: two tries at the
// same quiz with 4 and 9 points still count as one activity.
bool sameActivity(const JournalEvent& a, const JournalEvent& b) {
    return a.type == b.type && a.refId == b.refId && a.slug == b.slug && a.title == b.title;
}

// The time, the dot and the line down to the next row's dot.
class JournalRail : public QWidget {
public:
    JournalRail(QString time, bool last, QWidget* parent)
        : QWidget(parent)
        , m_time(std::move(time))
        , m_last(last) {
        // Just the width is fixed. The row's layout stretches the rail to the height of the card
        // beside it, and paintEvent relies on that height for the connecting line.
        setFixedWidth(kTimeColumn + kRailColumn);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& theme = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The box is 28 high, so the time and the dot share the centre line y = 14 however tall
        // the card grows.
        const QRectF timeBox(rtl ? kRailColumn : 0, 0, kTimeColumn, 28);
        ui::TextRequest r;
        r.text = m_time;
        r.style = theme.text.labelMedium.withWeight(700).withColor(theme.tokens->textTertiary);
        // A clock time keeps its left-to-right order in a right-to-left interface too; there only
        // the box changes sides.
        r.direction = Qt::LeftToRight;
        r.maxLines = 1;
        const ui::TextBox time = ui::layoutText(r);
        ui::paintText(p, time,
                      QPointF(timeBox.center().x() - time.size.width() / 2,
                              timeBox.center().y() - time.size.height() / 2));
        const qreal railX = rtl ? kRailColumn / 2.0 : kTimeColumn + kRailColumn / 2.0;
        const QRectF dot(railX - kRailDot / 2, timeBox.center().y() - kRailDot / 2, kRailDot,
                         kRailDot);
        if (!m_last) {
            p.setPen(Qt::NoPen);
            p.setBrush(theme.tokens->hairline);
            p.drawRect(QRectF(railX - kRailLine / 2, dot.bottom(), kRailLine,
                              height() - dot.bottom() + ui::AppSpacing::md));
        }
        // Painted after the line, so that the ring in the surface colour covers the line's start.
        // The dot spans y = 8 to 20, and the pen of 2 reaches one further outwards.
        p.setPen(QPen(theme.colors.surface, kRailRing));
        p.setBrush(ui::AppHues::byName(u"blue")->mark(theme.brightness));
        p.drawEllipse(dot);
    }

private:
    QString m_time;
    bool m_last;
};

// The "×3" badge: its text is not read; the card says "3 times".
class JournalRepeat : public QWidget {
public:
    JournalRepeat(int count, QWidget* parent)
        : QWidget(parent)
        , m_count(count) {
        setObjectName(QStringLiteral("planner.event.repeat"));
    }
    // Rounding up keeps a fractional text width from being cut. The 4 extra units of height leave
    // 2 above and 2 below the text, since paintEvent centres it.
    QSize sizeHint() const override {
        const ui::TextBox box = label();
        return {qCeil(box.size.width()) + 2 * ui::AppSpacing::sm, qCeil(box.size.height()) + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& theme = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.tokens->brandSoft);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        const ui::TextBox box = label();
        ui::paintText(
            p, box, QPointF((width() - box.size.width()) / 2, (height() - box.size.height()) / 2));
    }

private:
    // Laid out afresh on each call instead of being cached, so that the size hint and the painting
    // both use the current theme. The fixed direction keeps the sign in front of the number.
    ui::TextBox label() const {
        const auto& theme = ui::themeOf(this);
        ui::TextRequest r;
        r.text = QStringLiteral("×") + QString::number(m_count);
        r.style = theme.text.labelSmall.withWeight(700).withColor(theme.tokens->brandInk);
        r.direction = Qt::LeftToRight;
        return ui::layoutText(r);
    }
    int m_count;
};

// The event's own title, which may carry math, in the theme of the moment.
class JournalTitleText : public QWidget {
public:
    JournalTitleText(QString text, QWidget* parent)
        : QWidget(parent)
        , m_text(std::move(text)) {
        // The title's height depends on the width it gets, so the layout has to ask
        // heightForWidth, which passes the question on to the inner view.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        build();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return m_view->hasHeightForWidth() ? m_view->heightForWidth(width)
                                           : m_view->sizeHint().height();
    }
    QSize sizeHint() const override { return m_view->sizeHint(); }
    // Lets the layout squeeze the title below its natural width, so a long one does not force the
    // whole card wider.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // The inner view receives its theme, style and alignment when it is made, so a change of style
    // or direction replaces it. The check on m_view covers an event that arrives before the first
    // build().
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (m_view && (event->type() == QEvent::StyleChange ||
                       event->type() == QEvent::LayoutDirectionChange))
            build();
    }
    void resizeEvent(QResizeEvent*) override { m_view->setGeometry(rect()); }

private:
    void build() {
        // Deleting null does nothing, which makes the first call from the constructor work like
        // later ones.
        delete m_view;
        const auto& theme = ui::themeOf(this);
        m_view = new ui::ContentText(theme, m_text,
                                     {theme.text.titleSmall.withWeight(700), 2,
                                      ui::readingAlignment(layoutDirection()), false},
                                     this);
        m_view->setGeometry(rect());
        // A child added to a parent that is already visible stays hidden until shown, which is the
        // case whenever build() runs again. The new view may also want another size, hence the
        // updateGeometry() after it.
        m_view->show();
        updateGeometry();
    }
    QString m_text;
    QWidget* m_view = nullptr;
};

} // namespace

// Compares each event with the last group alone, so runs do not join across a different activity:
// A, A, B, A gives (2, A), (1, B), (1, A). The group keeps the run's first event, which is the
// newest as long as the input is newest first. An empty list gives no groups.
QList<QPair<int, JournalEvent>> groupJournal(const QList<JournalEvent>& events) {
    QList<QPair<int, JournalEvent>> groups;
    for (const JournalEvent& e : events) {
        if (!groups.isEmpty() && sameActivity(groups.back().second, e))
            ++groups.back().first;
        else
            groups.append({1, e});
    }
    return groups;
}

QString journalTitle(const JournalEvent& event, const PlannerText& text) {
    if (event.type == JournalEventType::dailyChallenge || event.type == JournalEventType::mistakes)
        return text.eventTitle(event.type);
    // A title that is present but empty counts as missing and falls through to the generic one.
    if (event.title && !event.title->isEmpty())
        return *event.title;
    return text.eventTitle(event.type);
}

// The order of appending is the order in which the items are drawn and read out. A subtitle equal
// to the title is dropped, as it would say the same thing twice on one card.
QStringList journalDetails(const JournalEvent& event, const PlannerText& text) {
    QStringList items;
    // Isolated, so that the line reads in the interface's direction whatever the unit's name.
    if (event.subtitle && event.subtitle != event.title)
        items << QChar(0x2068) + *event.subtitle + QChar(0x2069);
    switch (event.type) {
    case JournalEventType::lessonStudied:
        // Progress is shown for a lesson that is partly done: 40 gives an item, while 0, 100 and a
        // missing percent give none.
        if (event.percent && *event.percent > 0 && *event.percent < 100)
            items << text.tr(
                u"planner.event.progress",
                {{QStringLiteral("p"), PlannerText::ltr(core::formatPercent(*event.percent, 0))}});
        break;
    case JournalEventType::quiz:
    case JournalEventType::dailyChallenge:
    case JournalEventType::mistakes:
        // Needs both numbers and a maximum above zero, so 7 of 10 gives "7/10" and a maximum of 0
        // gives no score at all. The percent below is independent and may appear with or without
        // it.
        if (event.score && event.maxScore && *event.maxScore > 0)
            items << text.tr(u"planner.event.score",
                             {{QStringLiteral("score"),
                               PlannerText::ltr(core::formatNumber(*event.score) + u'/' +
                                                core::formatNumber(*event.maxScore))}});
        if (event.percent)
            items << PlannerText::ltr(core::formatPercent(*event.percent, 0));
        // An absent result is treated like a failed one: neither adds an item.
        if (event.passed.value_or(false))
            items << text.tr(u"planner.event.passed");
        break;
    case JournalEventType::labRun: {
        if (event.finished.value_or(false))
            items << text.tr(u"planner.event.lab_finished");
        const qint64 seconds = event.seconds.value_or(0);
        // Shorter runs get no duration, so "0 minutes" cannot appear. From there it rounds to the
        // nearest minute: 60 and 89 seconds give 1, 90 gives 2.
        if (seconds > 59)
            items << l10n::Tr::trCount(text.language(), u"minutes",
                                       qint64(std::llround(double(seconds) / 60.0)));
        break;
    }
    case JournalEventType::flashcards:
        // The counted phrase is built first, with the plural form for the number, and then placed
        // into the surrounding sentence.
        items << text.tr(
            u"planner.event.cards",
            {{QStringLiteral("cards"), l10n::Tr::trCount(text.language(), u"cards", event.count)}});
        break;
    // Completed lessons and exercises have nothing to add beyond the subtitle.
    default:
        break;
    }
    return items;
}

// The events are fixed for the widget's lifetime; there is no setter, so another day's journal
// needs a new timeline.
JournalTimeline::JournalTimeline(QList<JournalEvent> events, QWidget* parent)
    : QWidget(parent)
    , m_events(std::move(events)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    ui::onSettingsChange(this, [this] { rebuild(); });
}

// The search goes down through the rows, as the cards are not direct children. It depends on the
// object name that rebuild() gives each card.
QList<QWidget*> JournalTimeline::cards() const {
    return findChildren<QWidget*>(QStringLiteral("planner.event.card"));
}

void JournalTimeline::rebuild() {
    // The cast relies on the constructor having installed a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // takeAt hands the item over to the caller, and deleting the item does not delete its widget,
    // so both go. Deleting a row takes its rail and card with it.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const PlannerText text = PlannerText::current();
    const auto groups = groupJournal(m_events);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const auto& [count, event] = groups[i];
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        // The last row, which is also the first when there is one group, gets no line below its
        // dot.
        line->addWidget(new JournalRail(PlannerTime::clock(event.at), i + 1 == groups.size(), row));

        auto* content = new QWidget;
        auto* inner = new QHBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(ui::AppSpacing::md);
        inner->addWidget(ui::KitPieceView::iconTile({.icon = ui::MaterialIcon{QLatin1String(
                                                         journalLookOf(event.type).icon)},
                                                     .hue = journalHue(event.type),
                                                     .size = 38},
                                                    content),
                         0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(ui::AppSpacing::xs);
        auto* tags = new QHBoxLayout;
        tags->setSpacing(ui::AppSpacing::snug);
        tags->addWidget(ui::KitPieceView::tagChip(
            {.label = text.eventLabel(event.type), .hue = journalHue(event.type)}, content));
        if (count > 1)
            tags->addWidget(new JournalRepeat(count, content));
        tags->addStretch(1);
        texts->addLayout(tags);
        const QString title = journalTitle(event, text);
        // A title of the event's own may carry math and needs the richer view; the generic wording
        // is plain text and gets an ordinary label.
        const bool ownTitle = title != text.eventTitle(event.type);
        if (ownTitle) {
            texts->addWidget(new JournalTitleText(title, content));
        } else {
            auto* generic = new ui::KitText(content);
            generic->setText(title);
            generic->setStyle(
                [](const ui::AppTheme& t) { return t.text.titleSmall.withWeight(700); });
            // The card's accessible name already contains the title, so this label takes the
            // hidden role to avoid its being read twice. The details label does the same.
            generic->setRole(ui::TextRole::hidden);
            texts->addWidget(generic);
        }
        const QStringList details = journalDetails(event, text);
        // Without details no label is added, so the card has no blank line or extra spacing at its
        // foot.
        if (!details.isEmpty()) {
            auto* small = new ui::KitText(content);
            small->setText(details.join(QStringLiteral(" · ")));
            small->setStyle([](const ui::AppTheme& t) {
                return t.text.bodySmall.withColor(t.tokens->textMuted);
            });
            small->setRole(ui::TextRole::hidden);
            texts->addWidget(small);
        }
        inner->addLayout(texts, 1);

        auto* card = new ui::SoftCard(
            {.inset = ui::AppSpacing::all(ui::AppSpacing::cozy), .radius = ui::AppRadius::lg});
        card->setChild(content);
        card->setObjectName(QStringLiteral("planner.event.card"));
        // Puts everything the card shows into one name, in the order label, repeat count, title,
        // details. The count is spoken in words because the badge itself is silent.
        QStringList spoken{text.eventLabel(event.type)};
        if (count > 1)
            spoken << text.tr(u"planner.event.repeat", {{QStringLiteral("n"), count}});
        spoken << title << details;
        card->setAccessibleName(spoken.join(text.separator()));
        ui::makeTappable(card, {});
        line->addWidget(card, 1);
        column->addWidget(row);
    }
}

} // namespace orva::features::planner
