/*
 * Builds the lab's list of experiments by chapter. A private provider joins config, year, stream,
 * year line and chapters into one value; the screen follows it, copies it into members, and
 * render() picks the one kind of body that show() then builds. show() skips a kind already on
 * screen, chapters aside, so the follower forgets the kind when the content has changed.
 * Refreshing only reloads providers: its outcome comes back through the same follower. The rows
 * and headers speak as one node and put their spoken text together again when the language
 * changes.
 */
#include "features/lab/virtual_lab_screen.h"

#include "core/format/arabic.h"
#include "features/lab/views/lab_cards.h"
#include "l10n/tr.h"
#include "lab3d/experiments/kit/registry.h"
#include "providers/app_config_providers.h"
#include "providers/curriculum_providers.h"
#include "providers/session_providers.h"
#include "state/follow.h"
#include "state/provider.h"
#include "state/provider_container.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::lab {

namespace {

ui::MaterialIcon rowIcon(const QString& name) {
    return ui::MaterialIcon{name};
}

const ui::AppHue& blue() {
    return *ui::AppHues::byName(u"blue");
}

// The comma follows the language of the interface, not that of the parts.
QString joinForReader(const QStringList& parts) {
    return parts.join(l10n::Tr::isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", "));
}

// Arabic gets the ordinal as a feminine word, other languages plain digits, so 3 goes into the
// phrase as "3".
QString unitOrdinalText(qint64 number) {
    const QString ordinal = l10n::Tr::isArabicUi() ? core::ArabicOrdinal::feminineWord(number)
                                                   : QString::number(number);
    return l10n::Tr::tr(u"curriculum.unit.ordinal", {{QStringLiteral("ordinal"), ordinal}});
}

// A pill: icon and label in a colour pair of the theme.
class StatePill : public QWidget {
public:
    // The key is kept as a bare pointer and looked up at each measure and paint, so it must
    // outlive the pill; the callers pass string literals.
    StatePill(QString iconName, const char* key, bool positive)
        : m_icon(std::move(iconName))
        , m_key(key)
        , m_positive(positive) {
        setObjectName(positive ? QStringLiteral("lab-row-done") : QStringLiteral("lab-row-update"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // As tall as its text, not as the row.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // 10 before, 13 for the icon, 4 between and 10 after make text + 37: a 60 px label gives 97. A
    // 100 px label would need 137, is held to 120, and is elided to the 83 left.
    QSize sizeHint() const override {
        const QFontMetricsF fm(style().toFont());
        const int w =
            int(std::ceil(fm.horizontalAdvance(l10n::Tr::tr(QString::fromLatin1(m_key))))) + 13 +
            4 + 20;
        return {std::min(120, w), int(std::ceil(fm.height())) + 8};
    }

protected:
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        // The width follows the translated label and the size policy is fixed, so the layout has
        // to ask for the size again.
        if (e->type() == QEvent::LanguageChange)
            updateGeometry();
    }
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& t = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor bg = m_positive ? t.tokens->positiveBg : t.tokens->brandSoft;
        const QColor fg = m_positive ? t.tokens->positiveInk : t.tokens->brandInk;
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        // Mirrored by hand, as painting works in plain widget coordinates. The text has width - 37
        // in both directions, starting at 27 after the icon or at 10 before it.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF iconBox(rtl ? width() - 10 - 13 : 10, (height() - 13) / 2.0, 13, 13);
        ui::paintMaterialIcon(p, iconBox, rowIcon(m_icon), fg, 13);
        p.setPen(fg);
        p.setFont(style().toFont());
        const QRectF text =
            rtl ? QRectF(10, 0, width() - 37, height()) : QRectF(27, 0, width() - 37, height());
        p.drawText(text, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   QFontMetricsF(p.font()).elidedText(l10n::Tr::tr(QString::fromLatin1(m_key)),
                                                      Qt::ElideRight, text.width()));
    }

private:
    ui::TextStyle style() const {
        return ui::themeOf(this).text.labelSmall.withSize(11.5).withWeight(800);
    }
    QString m_icon;
    const char* m_key;
    bool m_positive;
};

class Chevron : public QWidget {
public:
    Chevron() {
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("lab-row-chevron"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The arrow points the way the text runs, so right-to-left takes the other icon rather
        // than a flipped painter.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        ui::paintMaterialIcon(
            p, QRectF(rect()),
            rowIcon(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right")),
            ui::themeOf(this).tokens->textMuted, 22);
    }
};

// The brand square with the unit's number, always left to right.
class NumberSquare : public QWidget {
public:
    explicit NumberSquare(qint64 n)
        : m_n(n) {
        setFixedSize(28, 28);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ui::AppTheme& t = ui::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(t.scheme.primary);
        p.drawRoundedRect(QRectF(rect()), ui::AppRadius::sm, ui::AppRadius::sm);
        p.setPen(t.tokens->onBrand);
        p.setFont(t.text.labelLarge.withSize(14).withWeight(800).toFont());
        // QString::number ignores the locale, so the digits are 0 to 9 in Arabic too.
        p.drawText(QRectF(rect()), Qt::AlignCenter, QString::number(m_n));
    }

private:
    qint64 m_n;
};

// Number square, title and count; one header node for screen readers.
QWidget* chapterHeader(const providers::LabChapter& chapter) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("lab-chapter-header"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    const qint64 number = chapter.unit.number;
    h->addWidget(new NumberSquare(number), 0, Qt::AlignTop);
    h->addSpacing(ui::AppSpacing::md);
    auto* title =
        new ui::KitText(ui::LiveText::literal(chapter.unit.title), [](const ui::AppTheme& t) {
            return t.text.titleMedium.withSize(16).withWeight(800);
        });
    // Set whatever the language of the interface: the title is content, not a translated string.
    title->setTextDirection(Qt::RightToLeft);
    title->setRole(ui::TextRole::hidden);
    h->addWidget(title, 1);
    h->addSpacing(ui::AppSpacing::sm);
    const qint64 count = chapter.experiments.size();
    auto* countText = new ui::KitText(QString(), {});
    countText->setStyle([](const ui::AppTheme& t) {
        return t.text.labelMedium.withSize(13).withWeight(600).withColor(t.tokens->textTertiary);
    });
    countText->setMaxLines(1);
    countText->setRole(ui::TextRole::hidden);
    h->addWidget(countText, 0, Qt::AlignTop);
    // A copy, since the handler below lives as long as the row, while the chapter belongs to a
    // list that the next value may replace.
    const QString unitTitle = chapter.unit.title;
    // The count starts out empty and is filled here, along with the spoken name. Outside Arabic,
    // unit 2 with title T and 3 experiments reads as the ordinal phrase for 2, then ": T, " and
    // the counted phrase.
    ui::onLanguageChange(row, [row, countText, number, count, unitTitle] {
        const QString counted = l10n::Tr::trCount(u"experiments", count);
        countText->setText(counted);
        row->setAccessibleName(
            unitOrdinalText(number) + QStringLiteral(": ") + unitTitle +
            (l10n::Tr::isArabicUi() ? QStringLiteral("، ") : QStringLiteral(", ")) + counted);
    });
    return row;
}

// Both callers pass 0 for the margin, because the page's column already holds the side margins.
QWidget* chaptersSkeleton(int margin) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(margin, ui::AppSpacing::md, margin, 0);
    v->setSpacing(ui::AppSpacing::md);
    // The sizes follow the real list: a 28 px number square, and cards of 72, the least height of
    // an experiment's card, so that little jumps when the data comes.
    for (int c = 0; c < 2; ++c) {
        auto* head = new QHBoxLayout;
        head->setSpacing(ui::AppSpacing::md);
        head->addWidget(new ui::SkeletonBox(28, 28, ui::AppRadius::sm));
        auto* bar = new ui::SkeletonBox(18, std::nullopt, ui::AppRadius::skeletonLine);
        // Stretches of 7 and 3 give the bar seven tenths of the width left beside the square.
        head->addWidget(bar, 7);
        head->addStretch(3);
        v->addLayout(head);
        v->addWidget(new ui::SkeletonBox(72, std::nullopt, ui::AppRadius::lg));
        v->addWidget(new ui::SkeletonBox(72, std::nullopt, ui::AppRadius::lg));
    }
    return box;
}

// The first load's placeholder: a bar for the year line over two skeleton chapters.
QWidget* labListSkeleton() {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, ui::AppSpacing::md, 0, 0);
    auto* yearBar = new QHBoxLayout;
    // With stretches of 55 and 45 the bar takes a little over half of the line, as a short text
    // would.
    yearBar->addWidget(new ui::SkeletonBox(16, std::nullopt, ui::AppRadius::skeletonLine), 55);
    yearBar->addStretch(45);
    v->addLayout(yearBar);
    v->addWidget(chaptersSkeleton(0));
    auto* s = new ui::Skeleton(box);
    s->setObjectName(QStringLiteral("lab-skeleton"));
    return s;
}

// Title and message are translation keys, not finished text, which lets LiveText look them up.
ui::EmptyStateOptions labEmptyOptions(const char* title, const char* message, const char* iconName,
                                      std::optional<ui::AppHue> hue) {
    ui::EmptyStateOptions o;
    o.title = ui::LiveText(title);
    o.message = ui::LiveText(message);
    o.icon = rowIcon(QString::fromLatin1(iconName));
    o.hue = std::move(hue);
    return o;
}

} // namespace

// Keeps the content near 640 px wide and centred, with at least 16 at each side: 1000 gives 180,
// 400 gives 16. A width of 0, before the first layout, also gives 16.
int labListMargin(int width) {
    return std::max(16, (width - 640) / 2);
}

// No line without a user, a school year or a year name that is more than spaces. The stream is
// optional: "Year 3" with stream "Science" gives "Year 3 • Science", and a blank stream leaves
// "Year 3" without the dot.
std::optional<QString> labYearLine(const std::optional<models::AppUser>& user) {
    if (!user || !user->schoolYear)
        return std::nullopt;
    const QString year = user->schoolYear->name.trimmed();
    if (year.isEmpty())
        return std::nullopt;
    const QString stream = user->stream ? user->stream->name.trimmed() : QString();
    return stream.isEmpty() ? year : year + QStringLiteral(" • ") + stream;
}

// The table is built once, at the first call. A slug it does not hold gets the general icon, so an
// experiment that is new to the app still has a tile.
QString labRowIcon(const QString& slug) {
    static const QHash<QString, QString> icons{
        {QStringLiteral("rc-circuit"), QStringLiteral("battery_charging_full")},
        {QStringLiteral("rl-circuit"), QStringLiteral("electric_bolt")},
        {QStringLiteral("rlc-oscillations"), QStringLiteral("ssid_chart")},
        {QStringLiteral("free-fall-drag"), QStringLiteral("south")},
        {QStringLiteral("projectile-motion"), QStringLiteral("sports_baseball")},
        {QStringLiteral("satellite-orbit"), QStringLiteral("satellite_alt")},
        {QStringLiteral("simple-pendulum"), QStringLiteral("timer")},
        {QStringLiteral("spring-oscillator"), QStringLiteral("compress")},
        {QStringLiteral("refraction-snell"), QStringLiteral("flare")},
        {QStringLiteral("prism-dispersion"), QStringLiteral("looks")},
        {QStringLiteral("calorimetry"), QStringLiteral("thermostat")},
        {QStringLiteral("reaction-kinetics"), QStringLiteral("science")},
        {QStringLiteral("acid-base-titration"), QStringLiteral("colorize")},
        {QStringLiteral("temperature-effect"), QStringLiteral("thermostat")},
        {QStringLiteral("ph-measurement"), QStringLiteral("water_drop")},
        {QStringLiteral("radioactive-decay"), QStringLiteral("grain")},
    };
    return icons.value(slug, QStringLiteral("science"));
}

// --- ExperimentRow ----------------------------------------------------------------------------

ExperimentRow::ExperimentRow(models::ExperimentSummary summary, std::function<void()> onTap,
                             QWidget* parent)
    : QWidget(parent)
    , m_summary(std::move(summary)) {
    setObjectName(QStringLiteral("lab-row-") + m_summary.slug);
    const bool supported = experiments::ExperimentRegistry::supports(m_summary.slug);
    // A slug the registry does not support wins over past runs: with 3 runs it still shows the
    // update badge, not done. This must be set before spokenLabel() is called below, which reads
    // it.
    m_status = !supported ? Status::update : m_summary.runsCount > 0 ? Status::done : Status::open;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ui::SoftCardInput in;
    in.inset = QMargins(14, 14, 14, 14);
    in.radius = ui::AppRadius::labListCard;
    in.minHeight = 72;
    // Handed over whatever the status, so a row with the update badge can be tapped as well.
    in.onTap = std::move(onTap);
    // One label for the whole card, pill included. It is a finished string, which is why
    // changeEvent sets it anew.
    in.semanticLabel = spokenLabel();
    auto* card = new ui::SoftCard(in);
    outer->addWidget(card);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    ui::IconTileInput tile;
    tile.icon = rowIcon(labRowIcon(m_summary.slug));
    tile.hue = blue();
    tile.size = 44;
    tile.iconSize = 22;
    h->addWidget(ui::KitPieceView::iconTile(tile));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title =
        new ui::KitText(ui::LiveText::literal(m_summary.title),
                        [](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(700); });
    title->setTextDirection(Qt::RightToLeft);
    column->addWidget(title);
    // A missing subtitle and one of spaces alone are treated alike: no second line. spokenLabel()
    // has the same test, so what is read out matches what is seen.
    const QString sub = m_summary.subtitle.value_or(QString()).trimmed();
    if (!sub.isEmpty()) {
        auto* subtitle = new ui::KitText(ui::LiveText::literal(sub), [](const ui::AppTheme& t) {
            return t.text.bodyMedium.withSize(13).withColor(t.tokens->textMuted);
        });
        subtitle->setTextDirection(Qt::RightToLeft);
        column->addWidget(subtitle);
    }
    h->addLayout(column, 1);
    // The end of the row shows one thing: a badge for update or done, else the chevron.
    switch (m_status) {
    case Status::update:
        h->addWidget(
            new StatePill(QStringLiteral("system_update"), "lab.common.update_badge", false), 0,
            Qt::AlignVCenter);
        break;
    case Status::done:
        h->addWidget(new StatePill(QStringLiteral("check_circle"), "lab.common.done", true), 0,
                     Qt::AlignVCenter);
        break;
    case Status::open:
        h->addWidget(new Chevron);
        break;
    }
    card->setChild(row);
}

// Title, subtitle if any, then the state: "A, B" with the word for done after it. An open
// experiment adds no state, as the chevron says nothing in words.
QString ExperimentRow::spokenLabel() const {
    QStringList parts{m_summary.title};
    const QString sub = m_summary.subtitle.value_or(QString()).trimmed();
    if (!sub.isEmpty())
        parts << sub;
    if (m_status == Status::update)
        parts << l10n::Tr::tr(u"lab.common.update_badge");
    else if (m_status == Status::done)
        parts << l10n::Tr::tr(u"lab.common.done");
    return joinForReader(parts);
}

// Only the spoken label needs work here: title and subtitle are not translated, and the pill looks
// up its own label.
void ExperimentRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        if (auto* card = findChild<ui::SoftCard*>())
            card->setAccessibleName(spokenLabel());
}

// --- VirtualLabScreen -------------------------------------------------------------------------

namespace {

// What the list shows: the chapters are followed only once the lab is on and the year known.
struct LabList {
    state::AsyncValue<std::optional<models::AppConfigData>> config;
    std::optional<qint64> year;
    std::optional<qint64> stream;
    std::optional<QString> yearLine;
    std::optional<state::AsyncValue<QList<providers::LabChapter>>> chapters;
};
const state::Provider<LabList> labListProvider(state::autoDispose, [](state::Ref& ref) {
    LabList list;
    list.config = ref.watch(providers::appConfigProvider);
    list.year = ref.watch(providers::myYearIdProvider);
    list.stream = ref.watch(providers::myStreamIdProvider);
    list.yearLine = labYearLine(ref.watch(providers::currentUserProvider));
    const auto* config = list.config.valueOrNull();
    // A failed config counts as settled and does not turn the lab off; nor does a loaded but empty
    // one. Only config data with the lab feature false does.
    const bool settled = config || list.config.hasError();
    const bool off = config && *config && !(*config)->features.lab;
    // Watched under a condition, so the chapters stay untouched while the config loads, when the
    // lab is off or when no year is known. The stream may be empty in the key; the year may not.
    if (settled && !off && list.year)
        list.chapters = ref.watch(providers::labChaptersProvider({list.stream, *list.year}));
    return list;
});

} // namespace

// The page is built before the follower is set up, since the follower's render() fills the page's
// column.
VirtualLabScreen::VirtualLabScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("virtual-lab-screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ui::AppBarOptions bar;
    bar.title = ui::LiveText("lab.common.title");
    bar.leading = ui::AppBarLeading::none;
    ui::ScrollPageOptions options;
    options.appBar = bar;
    options.margins = QMargins(16, 0, 16, 24);
    options.refresh = [this] { return refresh(); };
    options.session = &context.container;
    m_page = new ui::ScrollPage(options);
    layout->addWidget(m_page);
    state::follow(m_lifetime, context.container, labListProvider, [this](const LabList& list) {
        // A new year line or chapter list is shown even where the body keeps its
        // kind.
        const bool lineChanged =
            list.yearLine != m_yearLine && (m_body == Body::chapters || m_body == Body::loading);
        // Forgetting the kind gets past the early return in show(); otherwise a second, different
        // error would leave the first on screen.
        if (lineChanged || list.chapters != m_chapters)
            m_body.reset();
        m_config = list.config;
        m_year = list.year;
        m_stream = list.stream;
        m_yearLine = list.yearLine;
        m_chapters = list.chapters;
        // The year is there whenever chapters are, as the provider asks for them only with one.
        // Without chapters the last key stays, and refresh() goes on using it.
        if (list.chapters)
            m_key = providers::YearKey{list.stream, *list.year};
        // Comes last, as render() reads the members and not the value passed in.
        render();
    });
}

VirtualLabScreen::~VirtualLabScreen() {
    // Ends the running tasks and the following while the members they use still exist.
    m_tasks.end();
    m_lifetime.end();
}

// Looked up at each call, because show() clears the column and builds new rows. Bodies other than
// the chapters give an empty list.
QList<ExperimentRow*> VirtualLabScreen::rows() const {
    return m_page->body()->findChildren<ExperimentRow*>();
}

// Top and bottom margins are the page's and are kept. The check saves a needless layout pass: up
// to 673 px wide the side margin stays at 16, while going from 1000 to 1200 moves it from 180 to
// 280.
void VirtualLabScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int m = labListMargin(width());
    const QMargins now = m_page->column()->contentsMargins();
    if (now.left() != m)
        m_page->column()->setContentsMargins(m, now.top(), m, now.bottom());
}

// The order of the tests is the rule: config, then year, then chapters. A lab that is off says so
// even to a pupil without a year, and a failed config lets the later tests decide.
void VirtualLabScreen::render() {
    const auto* config = m_config.valueOrNull();
    if (!config && !m_config.hasError())
        return show(Body::skeleton);
    if (config && *config && !(*config)->features.lab)
        return show(Body::disabled);
    if (!m_year)
        return show(Body::noYear);
    // With a settled config, the lab on and a year known, the provider has set the chapters, so
    // this only guards the dereference below.
    if (!m_chapters)
        return;
    const auto& v = *m_chapters;
    if (v.hasError() && (!v.isLoading() || !v.valueOrNull()))
        return show(Body::error);
    if (v.hasError())
        return show(Body::error);
    // Errors have been dealt with by now, so no value means the first load is under way. A reload
    // that still holds a list goes on showing it.
    const auto* list = v.valueOrNull();
    if (!list)
        return show(Body::loading);
    if (list->isEmpty())
        return show(Body::empty);
    show(Body::chapters);
}

// Does nothing until a value with chapters has set a key. Used both by the page's own refresh and
// by the retry of the error view.
QCoro::Task<void> VirtualLabScreen::refresh() {
    if (!m_key)
        co_return;
    // Copied, because the follower may change m_key while this waits for the reload.
    const providers::YearKey key = *m_key;
    auto guard = m_lifetime.guard();
    // The two go before the reload; in the other order the chapters could be put together from
    // what these still hold.
    m_context.container.invalidate(providers::yearExperimentsProvider(key));
    m_context.container.invalidate(providers::yearProvider(key));
    try {
        // Awaited so that the task lasts as long as the reload. The list itself is not taken from
        // here: it arrives through the followed provider.
        co_await m_context.container.reload(providers::labChaptersProvider(key));
    } catch (...) { // the view shows it
    }
}

// Nothing is taken back from the experiment's page. The task goes into m_tasks, which the
// destructor ends.
void VirtualLabScreen::open(const models::ExperimentSummary& summary) {
    const ui::AppPage page = ui::Routes::experiment(summary.slug, summary.title);
    m_tasks.track([&] { return ui::AppNav::open(*this, page); }, [](const QVariant&) {});
}

// Chapters are built anew at each call, even if shown already; the other kinds stay as they are
// until the follower resets m_body or the kind changes.
void VirtualLabScreen::show(Body body) {
    if (m_body == body && body != Body::chapters)
        return;
    m_body = body;
    m_page->clearColumn();
    QVBoxLayout* column = m_page->column();
    column->setSpacing(0);
    // Set here as well as in resizeEvent, so that a new body has the margin for the present width
    // without waiting for a resize.
    const int margin = labListMargin(width());
    const QMargins now = column->contentsMargins();
    column->setContentsMargins(margin, now.top(), margin, now.bottom());
    switch (body) {
    case Body::skeleton:
        column->addWidget(labListSkeleton());
        break;
    case Body::disabled:
        column->addWidget(labDisabledState());
        break;
    case Body::noYear:
        column->addWidget(noYearState());
        break;
    // m_chapters can be read without a test: render() picks this kind only from a chapters value
    // that has an error.
    case Body::error: {
        auto* view = new ui::ErrorStateView(
            m_chapters->error(), [this] { m_tasks.track([&] { return refresh(); }, [] {}); });
        column->addWidget(view);
        break;
    }
    case Body::empty: {
        auto* view = new ui::EmptyState(
            labEmptyOptions("lab.common.empty_title", "lab.common.empty_body", "science", blue()));
        view->setObjectName(QStringLiteral("lab-empty"));
        column->addWidget(view);
        break;
    }
    case Body::loading:
    // Both kinds start with the year line, so it keeps its place when the list takes over from the
    // skeleton.
    case Body::chapters:
        addYearLine(column);
        if (body == Body::loading)
            column->addWidget(new ui::Skeleton(chaptersSkeleton(0)));
        else
            addChapterSections(column);
        break;
    }
    // Takes the height left over, so a short body stays at the top instead of being spread out.
    column->addStretch(1);
}

// No school year chosen: the state whose action opens the choice of year.
QWidget* VirtualLabScreen::noYearState() {
    ui::EmptyStateOptions o =
        labEmptyOptions("lab.common.no_year_title", "lab.common.no_year_body", "school", blue());
    o.actionLabel = ui::LiveText("lab.common.no_year_action");
    // The result is dropped: a year that reaches myYearIdProvider comes back through the followed
    // provider, and render() then leaves this state.
    o.onAction = [this] {
        const ui::AppPage page = ui::Routes::onboarding();
        m_tasks.track([&] { return ui::AppNav::open(*this, page); }, [](const QVariant&) {});
    };
    auto* view = new ui::EmptyState(o);
    view->setObjectName(QStringLiteral("lab-no-year"));
    return view;
}

// The pupil's year line over the list, when there is one.
void VirtualLabScreen::addYearLine(QVBoxLayout* column) {
    if (!m_yearLine)
        return;
    auto* line = new ui::KitText(ui::LiveText::literal(*m_yearLine), [](const ui::AppTheme& t) {
        return t.text.bodyLarge.withWeight(600);
    });
    line->setTextDirection(Qt::RightToLeft);
    line->setObjectName(QStringLiteral("lab-year-line"));
    // The same gap at the top as over the bar in the first skeleton.
    line->setContentsMargins(0, ui::AppSpacing::md, 0, 0);
    column->addWidget(line);
}

// One section per chapter: its header over a row per experiment.
void VirtualLabScreen::addChapterSections(QVBoxLayout* column) {
    // render() has checked that the list exists and is not empty. The reference holds while the
    // sections are built, as m_chapters does not change meanwhile.
    const QList<providers::LabChapter>& chapters = *m_chapters->valueOrNull();
    for (qsizetype c = 0; c < chapters.size(); ++c) {
        const providers::LabChapter& chapter = chapters[c];
        auto* section = new QWidget;
        section->setObjectName(QStringLiteral("lab-chapter-") + QString::number(chapter.unit.id));
        auto* v = new QVBoxLayout(section);
        // The first section sits closer to the year line; later ones get twice the gap, to set the
        // chapters apart.
        v->setContentsMargins(0, c == 0 ? 12 : 24, 0, 0);
        v->setSpacing(0);
        v->addWidget(chapterHeader(chapter));
        v->addSpacing(ui::AppSpacing::md);
        for (qsizetype i = 0; i < chapter.experiments.size(); ++i) {
            // Gaps go between rows only: three rows have two, with none after the last. A chapter
            // without experiments is left with its header alone.
            if (i)
                v->addSpacing(ui::AppSpacing::sm);
            // A copy for the tap handler, which outlives this loop and may outlive the list, since
            // the next value replaces m_chapters.
            const models::ExperimentSummary e = chapter.experiments[i];
            v->addWidget(new ExperimentRow(e, [this, e] { open(e); }));
        }
        column->addWidget(section);
    }
}

} // namespace orva::features::lab
