#pragma once
// The only ways the application asks a question, shows a notice or opens a bottom sheet:
// showConfirmDialog, showInfoDialog and showAppSheet. The dialogs share one card: a tinted
// disc with the icon, the title, the message (scrolling when long) and the buttons.

#include "l10n/app_strings.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_icons.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace orva::ui {

struct AppTheme;
class KitButton;
class ModalRoute;
struct ModalRouteOptions;

struct ModalAction {
    QString label;
    bool filled = false;
    QVariant result; // what the route closes with
};

struct ModalCardOptions {
    MaterialIcon icon;
    QColor accent;
    QString title, message;
    QList<ModalAction> actions;
    // Stacked in any case; side by side only while every label fits its share of the row.
    bool stacked = false;
};

struct ModalCardState {
    QRectF disc, icon;
    TextBox title, message;
    QPointF titleOrigin, messageOrigin;
    QList<QRectF> buttons; // one per action, in the order of the actions
    qreal height = 0;      // of the whole content, insets included
};

// Filled actions first (in their order), then the others: the order of stacked buttons.
QList<int> filledFirst(const QList<ModalAction>& actions);
ModalCardState layoutModalCard(qreal width, const ModalCardOptions& options,
                               Qt::LayoutDirection direction, const AppTheme& theme);

// A card's options as they read in the theme and language of the moment.
using ModalCardSource = std::function<ModalCardOptions(const AppTheme&)>;

class ModalCard : public QWidget {
    Q_OBJECT
public:
    explicit ModalCard(ModalCardOptions options, QWidget* parent = nullptr);
    // Reads its options again after each change of language, theme, brand or font.
    explicit ModalCard(ModalCardSource source, QWidget* parent = nullptr);
    const ModalCardOptions& options() const { return m_options; }
    // The buttons in the order of the actions.
    const QList<KitButton*>& buttons() const { return m_buttons; }
    // The button Enter presses: the last filled one, else the last.
    KitButton* defaultButton() const;
    QScrollArea* scroller() const { return m_scroller; }
    // Its rectangle in a route of this size: centred, at most 380 wide, 20 from the edges.
    QRect place(const QSize& route) const;

Q_SIGNALS:
    void chosen(const QVariant& result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    ModalCardSource m_source;
    ModalCardOptions m_options;
    QScrollArea* m_scroller;
    QList<KitButton*> m_buttons;
};

struct ConfirmDialogOptions {
    QString title{}, message{}, confirmLabel{};
    std::optional<QString> cancelLabel{}; // none: "common.cancel"
    bool danger = false;
    std::optional<MaterialIcon> icon{}; // none: help, or warning with danger
    bool stacked = false;
};

// A confirm dialog's texts as text keys (UTF-16 literals), read again after each change of
// language by the options function `confirmDialogOf` makes.
struct ConfirmDialogKeys {
    const char16_t* title = u"";
    const char16_t* message = u"";
    const char16_t* confirmLabel = u"";
    const char16_t* cancelLabel = nullptr; // none: "common.cancel"
    bool danger = false;
    std::optional<MaterialIcon> icon{};
    l10n::TrArgs messageArgs{}; // the message's placeholders
};
std::function<ConfirmDialogOptions()> confirmDialogOf(ConfirmDialogKeys keys);

struct InfoDialogOptions {
    MaterialIcon icon{};
    QString title{}, message{};
    std::optional<QColor> accent{};       // none: the brand's primary
    std::optional<QString> buttonLabel{}; // none: "common.got_it"
};

// The card of a confirm dialog as the dialog shows it.
ModalCardOptions confirmCardOptions(const ConfirmDialogOptions& options, const AppTheme& theme);

// Open the dialog and return its route (close results: true/false, or none).
// How a card opens over its context, as every dialog of the kit does: the dialog barrier, the
// card placed by `place`, scaled and faded in over the transition.
ModalRouteOptions cardRouteOptions(QWidget* context,
                                   std::function<QRect(const QSize& route, QWidget& card)> place);
// Colours, fonts and the default labels follow live changes; the texts given stay as given,
// unless they come from a function, which is read again after each change.
ModalRoute* openConfirmDialog(QWidget* context, const ConfirmDialogOptions& options);
ModalRoute* openConfirmDialog(QWidget* context, std::function<ConfirmDialogOptions()> options);
ModalRoute* openInfoDialog(QWidget* context, const InfoDialogOptions& options);
ModalRoute* openInfoDialog(QWidget* context, std::function<InfoDialogOptions()> options);

// True only when the confirm button closed it.
QCoro::Task<bool> showConfirmDialog(QWidget* context, ConfirmDialogOptions options);
QCoro::Task<bool> showConfirmDialog(QWidget* context,
                                    std::function<ConfirmDialogOptions()> options);
QCoro::Task<void> showInfoDialog(QWidget* context, InfoDialogOptions options);
QCoro::Task<void> showInfoDialog(QWidget* context, std::function<InfoDialogOptions()> options);
// The value the sheet was closed with (ModalRoute::close on routeOf(content)), or none.
QCoro::Task<QVariant> showAppSheet(QWidget* context, std::function<QWidget*()> builder,
                                   bool scrollControlled = true);

} // namespace orva::ui
