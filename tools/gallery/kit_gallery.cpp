/*
 * Renders a catalogue of interface components in fixed states, one captioned picture per cell, for
 * a single sheet. kitSheet passes gallerySheet a callback that runs kitCells; there, widgets are
 * placed in a window by grabOne, by stacked or by a setup lambda given straight to
 * grabGalleryWindow. States a live window cannot easily hold, such as several focused controls at
 * once, are painted by SessionSamples and FocusedSamples from computed layouts. Inputs are
 * constants and animations are switched off on the tracks, so that a grab shows final values.
 * Objects that widgets refer to are declared outside the setup lambdas, so they last through the
 * grab.
 */
#include "kit_gallery.h"
#include "sheet_grid.h"

#include "core/network/api_exception.h"
#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "providers/network_status_notifier.h"
#include "state/provider_container.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/async_value_view.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/progress_track.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/session_widgets.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/kit/time_picker.h"
#include "ui/kit/two_line_title.h"
#include "ui/pictures/menu_tile.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/pull_to_refresh.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orva;
using namespace orva::ui;

namespace {

// Used both for the windows that are grabbed and for the sheet grid, so a picture and its cell
// have the same width.
constexpr int kCellWidth = 440;

// One widget filling a window of this size.
QImage grabOne(QSize size, Qt::LayoutDirection dir, const std::function<QWidget*()>& build) {
    // The widget is the layout's only item, so it is offered the whole window less the 16 px
    // margins: a 440 by 380 window leaves 408 by 348.
    return grabGalleryWindow(size, dir, [&](QWidget& window) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(build());
    });
}

// Unlike grabOne, this lets the caller add several widgets, which keep their natural heights from
// the top down.
QImage stacked(QSize size, Qt::LayoutDirection dir, const std::function<void(QVBoxLayout&)>& add) {
    return grabGalleryWindow(size, dir, [&](QWidget& window) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(14);
        add(*layout);
        // Added after the caller's widgets, so that spare height collects below them instead of
        // being shared out between them.
        layout->addStretch(1);
    });
}

// The favourite button's two looks and a refreshing pull indicator, painted side by side.
class SessionSamples : public QWidget {
public:
    // A plain painted widget has no size hint. Without a fixed height the stretch below it in the
    // cell would squeeze it to nothing.
    SessionSamples() { setFixedHeight(110); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& t = themeOf(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Turns a distance from the start edge into a left x for a 48 px box. In a 440 px widget,
        // 8 stays 8 left to right and becomes 440 - 8 - 48 = 384 right to left.
        auto at = [&](qreal fromStart) { return rtl ? width() - fromStart - 48 : fromStart; };
        // The unsaved look sits nearest the start edge at 8 and the saved one at 64, which leaves
        // 8 px between the two 48 px boxes.
        for (bool saved : {false, true}) {
            const FavoriteLook look = favoriteLookOf(saved, t);
            paintMaterialIcon(p, QRectF(at(saved ? 64 : 8), 8, 48, 48), look.icon, look.color, 24);
        }
        // The indicator's geometry and colours come from the layout function, and only the
        // painting is done here. No timer drives the spinner; its last argument is a constant, so
        // repeated grabs show the same arc.
        const PullIndicatorState s = layoutPullIndicator(QSizeF(size()), 0, 100, true, 0, t);
        p.setPen(QPen(t.colors.line, 1));
        p.setBrush(s.discColor);
        p.drawEllipse(s.disc);
        paintSpinner(p, s.spinner, s.spinnerColor, s.stroke, 0.35);
    }
};

// Every focusable kit control as it looks under keyboard focus (a window holds one focus at a
// time, so these are painted from their layouts).
class FocusedSamples : public QWidget {
public:
    // Equal to the height left inside its 472 px cell after two 16 px margins. The lowest sample,
    // the card, ends at 340 + 88 = 428, so a new sample below it needs both numbers raised.
    FocusedSamples() { setFixedHeight(440); }

protected:
    void paintEvent(QPaintEvent*) override {
        using l10n::Tr;
        QPainter p(this);
        const AppTheme& t = themeOf(this);
        const Qt::LayoutDirection dir = layoutDirection();
        const bool rtl = dir == Qt::RightToLeft;
        const qreal w = width();
        // The paint functions draw from their own origin, so the painter is moved for each one.
        // save and restore also stop pens, brushes or clips set by one sample from leaking into
        // the next.
        const auto at = [&](qreal x, qreal y, const std::function<void()>& paint) {
            p.save();
            p.translate(x, y);
            paint();
            p.restore();
        };
        // The layout is given only the size of the box, and its position is applied afterwards by
        // at(). Moving a button therefore never changes how its label is fitted.
        const auto button = [&](ButtonKind kind, const QString& label, QRectF box) {
            const ButtonLook look = buttonLookOf(kind, t);
            const ButtonState s =
                layoutButton(box.size(), look, kind, {label}, true, false, true, dir, t);
            at(box.x(), box.y(), [&] { paintButton(p, s, 0); });
        };
        button(ButtonKind::primary, Tr::tr(u"common.start"), QRectF(0, 0, w, 52));
        // The other three side by side from the start edge.
        qreal x = 0;
        // Each pair ties a button kind to a translation key, and x runs along the row as the total
        // width used so far, gaps included.
        for (const auto& [kind, key] : {std::pair{ButtonKind::filled, u"common.save"},
                                        std::pair{ButtonKind::outlined, u"common.cancel"},
                                        std::pair{ButtonKind::text, u"common.see_all"}}) {
            const QString label = Tr::tr(key);
            const QSizeF size = buttonSizeFor(buttonLookOf(kind, t), kind, {label});
            // Right to left, the button is measured back from the far edge. With w = 408 and
            // widths of 100 and 80, the first starts at 308; x is then 108, so the second starts
            // at 408 - 108 - 80 = 220 and ends 8 px before the first.
            button(kind, label, QRectF(QPointF(rtl ? w - x - size.width() : x, 64), size));
            x += size.width() + 8;
        }
        // Layout and painting are separate calls here too, so no MenuTile widget has to exist or
        // hold real focus.
        const MenuTileState tile =
            layoutMenuTile(w, {MaterialIcon{QStringLiteral("settings")}, Tr::tr(u"settings.title")},
                           std::nullopt, true, dir, t);
        at(0, 130, [&] { paintMenuTile(p, tile); });
        SegmentedTabsInput tabs;
        tabs.labels = {Tr::tr(u"common.open"), Tr::tr(u"common.download"), Tr::tr(u"common.share")};
        // Counted from zero, so the middle of the three tabs is drawn focused.
        tabs.focused = 1;
        at(0, 214, [&] { paintSegmentedTabs(p, layoutSegmentedTabs(w, tabs, dir, t)); });
        CategoryChipsInput chips;
        chips.labels = {Tr::tr(u"common.see_all"), Tr::tr(u"common.edit")};
        chips.insets = {};
        // The first chip, again counted from zero.
        chips.focused = 0;
        at(0, 270, [&] { paintCategoryChips(p, layoutCategoryChips(w, chips, dir, t)); });
        SoftCardInput card;
        // A callback that does nothing still counts as set, so the card is laid out with a tap
        // action.
        card.onTap = [] {};
        const SoftCardState soft = layoutSoftCard(QSizeF(w, 88), card, true, dir, t);
        // The body has to be painted first, because the overlay is drawn on top of it.
        at(0, 340, [&] {
            paintSoftCardBody(p, soft);
            paintSoftCardOverlay(p, soft, {}, 0, Qt::transparent);
        });
    }
};

// Appends the cells in the order in which they are handed to the sheet. Labels are looked up with
// Tr::tr while the cells are being built, so the language must already be chosen when this runs.
// The captions are plain literals and stay the same in any language.
QList<SheetCell> kitCells(Qt::LayoutDirection dir) {
    using l10n::Tr;
    QList<SheetCell> cells;
    const QSize phone(kCellWidth, 380);
    cells << SheetCell{QStringLiteral("AsyncValueView · SkeletonList"), grabOne(phone, dir, [] {
                           // The value is set to loading before the grab, so there is no data to
                           // build from and the builder's null result is not needed.
                           auto* v =
                               new AsyncValueView<QString>([](const QString&) { return nullptr; });
                           v->setValue(state::AsyncValue<QString>::loading());
                           return v;
                       })};
    // The error is wrapped directly, with no throw, and the retry callback is empty because nobody
    // presses it.
    cells << SheetCell{
        QStringLiteral("ErrorStateView · network"), grabOne(phone, dir, [] {
            return new ErrorStateView(
                std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network)), [] {});
        })};
    cells << SheetCell{QStringLiteral("EmptyState"), grabOne(phone, dir, [] {
                           // The fields are filled by position. The empty fourth pair of braces
                           // keeps its place so that the button label and callback land in the
                           // fields after it.
                           return new EmptyState({LiveText("common.offline"),
                                                  LiveText("errors.unknown"),
                                                  {QStringLiteral("bookmark")},
                                                  {},
                                                  LiveText("common.retry"),
                                                  [] {}});
                       })};
    cells << SheetCell{
        QStringLiteral("SectionHeader · PrimaryButton · tracks"),
        stacked(phone, dir, [](QVBoxLayout& l) {
            l.addWidget(
                new SectionHeader(Tr::tr(u"common.offline"), true, Tr::tr(u"common.retry"), [] {}));
            l.addWidget(new PrimaryButton(
                Tr::tr(u"common.retry"), [] {}, MaterialIcon{QStringLiteral("arrow_forward")}));
            // The same label as the button above, this time busy, so the two looks can be
            // compared.
            auto* busy = new PrimaryButton(Tr::tr(u"common.retry"), [] {});
            busy->setBusy(true);
            l.addWidget(busy);
            auto* track = new SegmentedTrack;
            // Animation is turned off before the values are set. In the other order the change
            // could start a transition and the grab would catch it part of the way.
            track->setAnimate(false);
            // Covers a finished, a half-finished and an untouched segment in one track.
            track->setValues({1, 1, 0.5, 0, 0});
            l.addWidget(track);
            auto* many = new SegmentedTrack;
            many->setAnimate(false);
            // With parentheses this is thirteen copies of 0.4. Braces would make a list of just
            // two numbers, 13 and 0.4.
            many->setValues(QList<double>(13, 0.4));
            l.addWidget(many);
            auto* bar = new AppProgressBar(6);
            bar->setAnimate(false);
            bar->setValue(0.3);
            l.addWidget(bar);
        })};
    cells << SheetCell{QStringLiteral("AppTextField · FormErrorBanner · TwoLineTitle"),
                       stacked(QSize(kCellWidth, 470), dir, [](QVBoxLayout& l) {
                           l.addWidget(new TwoLineTitle(Tr::tr(u"common.offline")));
                           TextFieldOptions email;
                           email.label = Tr::tr(u"common.retry");
                           email.prefixIcon = {QStringLiteral("mail")};
                           // Asks for left-to-right text even when the sheet runs right to left,
                           // as suits a mail address.
                           email.ltr = true;
                           email.hint = QStringLiteral("name@example.com");
                           email.caption = Tr::tr(u"common.loading");
                           l.addWidget(new AppTextField(email));
                           TextFieldOptions pass;
                           pass.label = Tr::tr(u"common.cancel");
                           pass.prefixIcon = {QStringLiteral("lock")};
                           pass.obscure = true;
                           auto* field = new AppTextField(pass);
                           // An obscured field needs some text, or there would be nothing to mask
                           // in the picture.
                           field->edit()->setText(QStringLiteral("secret"));
                           field->setFieldError(Tr::tr(u"errors.unknown"));
                           l.addWidget(field);
                           l.addWidget(new FormErrorBanner(Tr::tr(u"common.offline")));
                       })};
    cells << SheetCell{QStringLiteral("ScrollPage · AppBar · IconButton · KitCheckBox"),
                       grabGalleryWindow(QSize(kCellWidth, 300), dir, [](QWidget& w) {
                           // Gives the window a way back before the page is built inside it. The
                           // first callback answers true and the second does nothing.
                           setPageBack(&w, {[] { return true; }, [] {}});
                           auto* l = new QVBoxLayout(&w);
                           l->setContentsMargins(0, 0, 0, 0);
                           auto options = ScrollPageOptions::titled(LiveText("settings.title"));
                           auto* share = new IconButton(MaterialIcon{QStringLiteral("share")});
                           share->setLabel(LiveText("common.retry"));
                           // The action goes into the options before the page is constructed from
                           // them.
                           options.appBar->actions << share;
                           auto* page = new ScrollPage(options);
                           // One row for each state of the box, with the text taking the spare
                           // width through its stretch of 1.
                           for (const bool checked : {false, true}) {
                               auto* row = new QHBoxLayout;
                               auto* box = new KitCheckBox;
                               box->setChecked(checked);
                               row->addWidget(box);
                               row->addWidget(
                                   new KitText(LiveText("common.got_it"),
                                               [](const AppTheme& t) { return t.text.bodyMedium; }),
                                   1, Qt::AlignVCenter);
                               page->column()->addLayout(row);
                           }
                           // Checked as well as disabled, so the dimmed look is shown with its
                           // mark. It is added on its own, without a label row.
                           auto* disabled = new KitCheckBox;
                           disabled->setChecked(true);
                           disabled->setEnabled(false);
                           page->column()->addWidget(disabled);
                           page->column()->addStretch(1);
                           l->addWidget(page);
                       })};
    // 472 is the 440 px of FocusedSamples plus the two 16 px margins that grabOne adds.
    cells << SheetCell{QStringLiteral("Keyboard focus: KitButton · MenuTile · tabs · chips · card"),
                       grabOne(QSize(kCellWidth, 472), dir, [] { return new FocusedSamples; })};
    cells << SheetCell{
        QStringLiteral("StickyCta · BottomActionBar"),
        grabGalleryWindow(QSize(kCellWidth, 470), dir, [](QWidget& w) {
            auto* l = new QVBoxLayout(&w);
            l->setContentsMargins(0, 0, 0, 0);
            // The stretch comes first here, which pushes both bars to the bottom of the window.
            l->addStretch(1);
            l->addWidget(new StickyCta(
                Tr::tr(u"common.retry"), [] {}, MaterialIcon{QStringLiteral("play_arrow")}));
            // The bar takes a single widget, so the button is wrapped in a row. Zero margins there
            // leave the padding to the bar itself.
            auto* row = new QWidget;
            auto* rl = new QHBoxLayout(row);
            rl->setContentsMargins(0, 0, 0, 0);
            rl->addWidget(new PrimaryButton(Tr::tr(u"common.got_it"), [] {}));
            l->addWidget(new BottomActionBar(row));
        })};
    {
        // The container is declared outside the lambda because the banner takes it by reference
        // and must not outlive it. false is reported before the banner exists, so that state is
        // already there when the banner is built.
        state::ProviderContainer container;
        container.notifierHandle(providers::networkStatusProvider)->report(false);
        cells << SheetCell{QStringLiteral("OfflineBanner · FavoriteButton · pull indicator"),
                           grabGalleryWindow(QSize(kCellWidth, 200), dir, [&container](QWidget& w) {
                               auto* l = new QVBoxLayout(&w);
                               l->setContentsMargins(0, 0, 0, 0);
                               l->addWidget(new OfflineBanner(container));
                               l->addWidget(new SessionSamples);
                               l->addStretch(1);
                           })};
    }
    // Taller than the phone size, to leave room for a dialog, picker or sheet together with the
    // window around it.
    const QSize tall(kCellWidth, 620);
    cells << SheetCell{QStringLiteral("showConfirmDialog · danger"),
                       grabGalleryWindow(tall, dir, [](QWidget& w) {
                           ConfirmDialogOptions s{.title = Tr::tr(u"common.offline"),
                                                  .message = Tr::tr(u"errors.unknown"),
                                                  .confirmLabel = Tr::tr(u"common.retry")};
                           // Set after the designated initialisers, so the other options keep
                           // their defaults; the stacked cell below does the same with its own
                           // flag.
                           s.danger = true;
                           openConfirmDialog(&w, s);
                       })};
    cells << SheetCell{QStringLiteral("showConfirmDialog · stacked"),
                       grabGalleryWindow(tall, dir, [](QWidget& w) {
                           ConfirmDialogOptions s{.title = Tr::tr(u"common.retry"),
                                                  .message = Tr::tr(u"common.offline"),
                                                  .confirmLabel = Tr::tr(u"common.retry")};
                           s.stacked = true;
                           openConfirmDialog(&w, s);
                       })};
    cells << SheetCell{QStringLiteral("showInfoDialog"),
                       grabGalleryWindow(tall, dir, [](QWidget& w) {
                           // A QColor made from a plain number ignores the alpha byte, so this
                           // colour is opaque although its top byte is zero.
                           openInfoDialog(&w, {{QStringLiteral("check_circle")},
                                               Tr::tr(u"common.got_it"),
                                               Tr::tr(u"common.offline"),
                                               QColor(0x16A34A)});
                       })};
    // Fixed dates, including the one that counts as today, keep the picture the same whatever day
    // it is made. The initial day, the 14th, differs from today, the 20th, so the two marks do not
    // fall on one cell.
    const DatePickerOptions birth{.initial = QDate(2009, 3, 14),
                                  .first = QDate(1940, 1, 1),
                                  .last = QDate(2025, 6, 14),
                                  .helpText = LiveText("auth.device_login.birth_date"),
                                  .current = QDate(2009, 3, 20)};
    cells << SheetCell{QStringLiteral("showAppDatePicker · today ringed"),
                       grabGalleryWindow(tall, dir, [&birth](QWidget& w) {
                           // Works on a copy, because the years cell below still needs the full
                           // range from 1940. With the first day moved to 5 March, the 1st to the
                           // 4th fall out of range in the month shown.
                           DatePickerOptions o = birth;
                           o.first = QDate(2009, 3, 5); // the days before are disabled
                           openDatePicker(&w, o);
                       })};
    cells << SheetCell{QStringLiteral("showAppDatePicker · years"),
                       grabGalleryWindow(tall, dir, [&birth](QWidget& w) {
                           // The picker opens on its days, so the year list has to be switched on
                           // afterwards. The cast is unchecked: it relies on the route's content
                           // being a DatePickerCard, and a different content type would make the
                           // call undefined.
                           auto* route = openDatePicker(&w, birth);
                           static_cast<DatePickerCard*>(route->content())->toggleYears();
                       })};
    cells << SheetCell{QStringLiteral("showAppTimePicker"),
                       grabGalleryWindow(tall, dir, [](QWidget& w) {
                           // An afternoon time, so the hour is past twelve.
                           openTimePicker(&w, {.initial = QTime(17, 45)});
                       })};
    cells << SheetCell{QStringLiteral("SnackBar with action"),
                       grabGalleryWindow(QSize(kCellWidth, 160), dir, [](QWidget& w) {
                           // The last two arguments give the bar its action: a label and an empty
                           // callback.
                           SnackBarHost::of(&w)->show(Tr::tr(u"session.favorite.removed"), false,
                                                      Tr::tr(u"common.cancel"), [] {});
                       })};
    cells << SheetCell{QStringLiteral("showAppSheet · SnackBar"),
                       grabGalleryWindow(tall, dir, [](QWidget& w) {
                           auto* content = new QWidget;
                           auto* l = new QVBoxLayout(content);
                           l->setContentsMargins(16, 0, 16, 16);
                           l->addWidget(new SectionHeader(Tr::tr(u"common.offline")));
                           l->addWidget(new PrimaryButton(Tr::tr(u"common.got_it"), [] {}));
                           // The sheet is opened before the snack bar is shown on the same window,
                           // so one picture holds both.
                           openSheet(&w, content, true);
                           SnackBarHost::of(&w)->show(Tr::tr(u"errors.unknown"));
                       })};
    return cells;
}

} // namespace

// The cells are made inside the callback, not before the call, so gallerySheet decides when the
// widgets are built and grabbed.
QImage kitSheet(ThemeHost& host, Qt::LayoutDirection direction) {
    return gallerySheet(
        host, direction, [&] { return kitCells(direction); }, SheetGrid{2, kCellWidth});
}
