// Every catalogue screen as a screen reader meets it: each control a pupil can tap is a node
// with a control role, a name in the interface language, an action and a focusable state, and
// a target of at least 48 by 48; every choice says whether it is chosen, and one that nothing
// changes says it is read-only; no filler or text takes the focus or a press; no name is TeX or
// is read again inside its own node; a field gives its text. After a live switch of language
// the tree reads as the same screen built afresh in the new language.

#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"
#include "catalogue_looks.h"
#include "core/theme/app_motion.h"
#include "features/shell/physics_nav_bar.h"
#include "l10n/tr.h"
#include "ui/app_fonts_fixture.h"
#include "ui/manual_animation_driver.h"
#include "ui/widgets/choice_access.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace orva::test::app {
namespace {

using orva::app::CatalogueLook;
using orva::app::CatalogueStage;
using orva::app::screenCatalogue;

constexpr int kMinTarget = 48;

bool isControlRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

QString describe(QWidget* w) {
    QString out = QStringLiteral("%1 \"%2\"")
                      .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    int up = 0;
    for (const QWidget* p = w->parentWidget(); p && up < 3; p = p->parentWidget(), ++up)
        out += QStringLiteral(" in %1 \"%2\"")
                   .arg(QString::fromLatin1(p->metaObject()->className()), p->objectName());
    return out;
}

bool takesTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

// A control the pointer or the keyboard can use: a button, a field, a painted control that
// takes Tab, or one that shows the pointing hand (unless it is a row whose taps go to a control
// inside it, which is the node).
bool takesInput(QWidget* w) {
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || takesTab(w))
        return true;
    if (!w->testAttribute(Qt::WA_SetCursor) || w->cursor().shape() != Qt::PointingHandCursor)
        return false;
    const QList<QWidget*> inside = w->findChildren<QWidget*>();
    return std::none_of(inside.begin(), inside.end(), takesTab);
}

struct Audit {
    QStringList faults;
    int controls = 0;
};

QStringList actionsOf(QAccessibleInterface* node) {
    QAccessibleActionInterface* actions = node->actionInterface();
    QStringList names = actions ? actions->actionNames() : QStringList();
    names.removeAll(QAccessibleActionInterface::setFocusAction());
    return names;
}

// What a reader hears must never be TeX: no backslash, no braces, no dollar, and no script
// spelt with "_" or "^" (a reader says those as words or script characters).
bool readsAsTex(const QString& text) {
    static const QRegularExpression tex(QStringLiteral(R"([\\{}$_^])"));
    // A handle ("@orva_teacher") is no formula.
    static const QRegularExpression handle(QStringLiteral(R"(@[\w.]+)"));
    return tex.match(QString(text).remove(handle)).hasMatch();
}

// A filler, a panel or a text: a node that says nothing of what a press or the keys do on it.
bool isPlainRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Section:
    case QAccessible::Paragraph:
    case QAccessible::Whitespace:
    case QAccessible::StaticText:
    case QAccessible::Heading:
        return true;
    default:
        return false;
    }
}

// `above`: the names of the nodes this one is inside.
void auditNode(QAccessibleInterface* node, const QString& where, Audit& audit,
               QStringList above = {}, int depth = 0) {
    if (!node || !node->isValid() || depth > 60)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    const QString name = node->text(QAccessible::Name).trimmed();
    const QString description = node->text(QAccessible::Description).trimmed();
    if (isControlRole(node->role())) {
        ++audit.controls;
        if (name.isEmpty())
            audit.faults << where + QStringLiteral(": a control without a name");
        if (state.checkable && !node->actionInterface())
            audit.faults << where + QStringLiteral(": a choice without an action");
        // A choice shown but not to be changed (an answer under review) says so.
        const QStringList actions = actionsOf(node);
        if (state.checkable && !state.disabled && !state.readOnly &&
            !actions.contains(QAccessibleActionInterface::pressAction()) &&
            !actions.contains(QAccessibleActionInterface::toggleAction()))
            audit.faults << where +
                                QStringLiteral(": a choice that nothing changes, not read-only");
    } else if (isPlainRole(node->role()) && (state.focusable || !actionsOf(node).isEmpty())) {
        audit.faults
            << where + QStringLiteral(": role %1 takes the focus or a press").arg(node->role());
    }
    // What a reader can do on a node, the keyboard reaches: an action sits on a focusable node.
    if (!actionsOf(node).isEmpty() && !state.focusable && !state.disabled)
        audit.faults << where + QStringLiteral(": actions on a node the focus never reaches: ") +
                            actionsOf(node).join(u',');
    if (node->role() == QAccessible::EditableText && !node->textInterface())
        audit.faults << where + QStringLiteral(": a field that does not give its text");
    if (node->role() == QAccessible::PageTab &&
        (!node->parent() || node->parent()->role() != QAccessible::PageTabList))
        audit.faults << where + QStringLiteral(": a page tab outside a tab list");
    if (readsAsTex(name) || readsAsTex(description))
        audit.faults << where + QStringLiteral(": reads TeX: ") + name + u' ' + description;
    // A description tells what the name does not; one that repeats it is read twice.
    if (!description.isEmpty() && description == name)
        audit.faults << where + QStringLiteral(": the description repeats the name");
    if (node->role() == QAccessible::Heading && name.isEmpty())
        audit.faults << where + QStringLiteral(": an empty heading");
    if (!name.isEmpty() && above.contains(name))
        audit.faults << where + QStringLiteral(": the name is read again inside its own node");
    if (!name.isEmpty())
        above << name;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        const QString childName = child ? child->text(QAccessible::Name) : QString();
        auditNode(child, where + u'/' + childName.left(24), audit, above, depth + 1);
    }
}

// Inside a control that reads as one node (a tile with its switch): folded into it.
bool foldedIntoAncestor(const QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(p);
        if (node && isControlRole(node->role()) && node->childCount() == 0)
            return true;
    }
    return false;
}

// A row of painted choices: each choice is a node of its own.
void auditPaintedChoices(QAccessibleInterface* row, const QString& who, Audit& audit) {
    for (int i = 0; i < row->childCount(); ++i) {
        QAccessibleInterface* choice = row->child(i);
        const QString at = who + QStringLiteral(" choice %1").arg(i);
        if (!choice || !isControlRole(choice->role())) {
            audit.faults << at + QStringLiteral(": no control");
            continue;
        }
        if (choice->text(QAccessible::Name).trimmed().isEmpty())
            audit.faults << at + QStringLiteral(": no name");
        if (!choice->state().checkable)
            audit.faults << at + QStringLiteral(": no chosen state");
        if (!choice->actionInterface() || choice->actionInterface()->actionNames().isEmpty())
            audit.faults << at + QStringLiteral(": no action");
        const QRect r = choice->rect();
        if (r.width() < kMinTarget || r.height() < kMinTarget)
            audit.faults << at + QStringLiteral(": target %1×%2").arg(r.width()).arg(r.height());
    }
}

void auditWidgets(QWidget& window, Audit& audit) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || !w->isEnabled() || !takesInput(w) || foldedIntoAncestor(w))
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w);
        const QString who = describe(w);
        if (!node) {
            audit.faults << who + QStringLiteral(": no node");
            continue;
        }
        if (node->state().invisible)
            continue; // hidden from readers on purpose
        // A document the keys scroll: read by its name (the page in view).
        if (node->role() == QAccessible::Document) {
            if (node->text(QAccessible::Name).trimmed().isEmpty())
                audit.faults << who + QStringLiteral(": a document without a name");
            continue;
        }
        // A tree the keys walk (a mind map): read by its items, each named and reached.
        if (node->role() == QAccessible::Tree) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* item = node->child(i);
                if (!item || item->text(QAccessible::Name).trimmed().isEmpty() ||
                    !item->state().focusable)
                    audit.faults
                        << who + QStringLiteral(": tree item %1 unnamed or unreached").arg(i);
            }
            if (node->childCount() == 0)
                audit.faults << who + QStringLiteral(": a tree without items");
            continue;
        }
        // A dialog that the keys drive itself (a picker's grid): read by its name and value.
        if (node->role() == QAccessible::Dialog) {
            if (node->text(QAccessible::Name).trimmed().isEmpty() ||
                node->text(QAccessible::Description).trimmed().isEmpty())
                audit.faults << who + QStringLiteral(": a dialog without its name and value");
            continue;
        }
        if ((node->role() == QAccessible::Grouping || node->role() == QAccessible::PageTabList) &&
            node->childCount() > 0 && !node->child(0)->object()) {
            auditPaintedChoices(node, who, audit);
            continue;
        }
        if (!isControlRole(node->role()))
            audit.faults << who + QStringLiteral(": role %1 is no control").arg(node->role());
        if (node->text(QAccessible::Name).trimmed().isEmpty())
            audit.faults << who + QStringLiteral(": no name");
        if (!node->state().focusable)
            audit.faults << who + QStringLiteral(": not focusable");
        const bool editable = node->role() == QAccessible::EditableText;
        if (!editable &&
            (!node->actionInterface() || node->actionInterface()->actionNames().isEmpty()))
            audit.faults << who + QStringLiteral(": no action");
        if (!editable && (w->width() < kMinTarget || w->height() < kMinTarget))
            audit.faults << who + QStringLiteral(": target %1×%2").arg(w->width()).arg(w->height());
    }
}

// The tree as lines of role, name, description and checked state, for comparing two builds.
void dumpNode(QAccessibleInterface* node, QStringList& out, int depth = 0) {
    if (!node || !node->isValid() || depth > 60 || node->state().invisible)
        return;
    const QAccessible::State s = node->state();
    if (isControlRole(node->role()) || node->role() == QAccessible::Heading ||
        node->role() == QAccessible::StaticText)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(node->role())
                   .arg(node->text(QAccessible::Name), node->text(QAccessible::Description))
                   .arg(s.checkable ? (s.checked ? "checked" : "unchecked") : "");
    for (int i = 0; i < node->childCount(); ++i)
        dumpNode(node->child(i), out, depth + 1);
}

class ScreenAccess : public ::testing::TestWithParam<qsizetype> {
protected:
    static void SetUpTestSuite() {
        ui::test::ensureAppFonts();
        if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
            qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    }
    void TearDown() override {
        l10n::Tr::setLanguage(u"ar");
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        core::AppMotion::setUserReduced(false);
    }
    void finish(CatalogueStage& stage) {
        for (int i = 0; i < 4; ++i) {
            m_clock.advanceBy(400);
            stage.settle();
        }
    }
    void expectAccessible(const CatalogueLook& look, const char* what) {
        CatalogueStage stage(screenCatalogue()[GetParam()], look);
        finish(stage);
        Audit audit;
        auditWidgets(stage.window(), audit);
        auditNode(QAccessible::queryAccessibleInterface(&stage.window()), QStringLiteral("window"),
                  audit);
        EXPECT_TRUE(audit.faults.isEmpty()) << what << ":\n"
                                            << audit.faults.join(u'\n').toStdString();
    }
    QStringList tree(CatalogueStage& stage) {
        QStringList out;
        dumpNode(QAccessible::queryAccessibleInterface(&stage.window()), out);
        return out;
    }

    ui::ManualAnimationDriver m_clock;
};

TEST_P(ScreenAccess, everyControlIsNamedActionableFocusableAndLargeEnough) {
    expectAccessible(arabicLightLook(), "Arabic");
    expectAccessible(frenchDarkLook(), "French");
}

// A choice's action is a tap: it runs what a click runs (a chip applies its kind, a bookmark
// saves), never a flip of the shown state alone. Among siblings that are one of several (radio
// buttons), one at most is chosen.
TEST_P(ScreenAccess, aChoicesActionClicksItAndOneOfSeveralIsChosenOnce) {
    CatalogueStage stage(screenCatalogue()[GetParam()], arabicLightLook());
    finish(stage);
    QWidget& window = stage.window();
    QStringList faults;
    QHash<QWidget*, int> chosenRadios;
    QList<QPointer<QAbstractButton>> choices;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->isCheckable())
            choices << b;
    for (const QPointer<QAbstractButton>& b : choices) {
        if (!b || !b->isVisibleTo(&window))
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(b.data());
        if (!node || node->state().invisible)
            continue;
        if (node->role() == QAccessible::RadioButton && node->state().checked)
            ++chosenRadios[b->parentWidget()];
    }
    for (auto it = chosenRadios.cbegin(); it != chosenRadios.cend(); ++it)
        if (it.value() > 1)
            faults << describe(it.key()) + QStringLiteral(": %1 of several chosen").arg(it.value());
    for (const QPointer<QAbstractButton>& b : choices) {
        if (!b || !b->isVisibleTo(&window) || !b->isEnabled())
            continue;
        // A choice of a row is pressed through the row, as its tap is.
        if (dynamic_cast<ui::ChoiceRowAccess*>(b->parentWidget()))
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(b.data());
        if (!node || node->state().invisible)
            continue;
        const QStringList actions = actionsOf(node);
        const QString action = actions.contains(QAccessibleActionInterface::toggleAction())
                                   ? QAccessibleActionInterface::toggleAction()
                                   : actions.value(0);
        if (action.isEmpty())
            continue;
        const QString who = describe(b.data());
        QSignalSpy clicked(b.data(), &QAbstractButton::clicked);
        node->actionInterface()->doAction(action);
        if (clicked.isEmpty())
            faults << who + QStringLiteral(": its action ") + action +
                          QStringLiteral(" is no click");
        finish(stage);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_P(ScreenAccess, namesFollowALiveLanguageSwitch) {
    CatalogueStage switched(screenCatalogue()[GetParam()], arabicLightLook());
    finish(switched);
    switched.switchTo(frenchDarkLook());
    finish(switched);
    CatalogueStage built(screenCatalogue()[GetParam()], frenchDarkLook());
    finish(built);
    finish(built);
    const QStringList after = tree(switched);
    const QStringList fresh = tree(built);
    QStringList stale;
    for (const QString& line : after)
        if (!fresh.contains(line))
            stale << line;
    EXPECT_TRUE(stale.isEmpty()) << "read after the switch, not in a fresh French build:\n"
                                 << stale.join(u'\n').toStdString();
}

// Named catalogue screens, for what only some of them show.
class ScreenReading : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ui::test::ensureAppFonts();
        if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
            qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    }
    void TearDown() override {
        l10n::Tr::setLanguage(u"ar");
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    std::unique_ptr<CatalogueStage> show(const QString& name) {
        for (const auto& screen : screenCatalogue()) {
            if (screen.name != name)
                continue;
            auto stage = std::make_unique<CatalogueStage>(screen, frenchDarkLook());
            for (int i = 0; i < 4; ++i) {
                m_clock.advanceBy(400);
                stage->settle();
            }
            return stage;
        }
        ADD_FAILURE() << "no catalogue screen " << name.toStdString();
        return nullptr;
    }
    static void collect(QAccessibleInterface* node, QAccessible::Role role, QStringList& out,
                        int depth = 0) {
        if (!node || !node->isValid() || depth > 60 || node->state().invisible)
            return;
        if (node->role() == role)
            out << node->text(QAccessible::Name);
        for (int i = 0; i < node->childCount(); ++i)
            collect(node->child(i), role, out, depth + 1);
    }

    ui::ManualAnimationDriver m_clock;
};

// A page's title, a quiz's title and a question's stem are read as headings.
TEST_F(ScreenReading, titlesAreHeadings) {
    const struct {
        const char* screen;
        const char* heading;
    } cases[] = {
        {"UnitSectionPage · lessons, over a page", "الظواهر الكهربائية"},
        {"UnitScreen · error", "الوحدة الثالثة"},
        {"UnitsScreen · loaded", "السنة الثانية ثانوي"},
        {"SummaryScreen · sheet and PDF bar", "قانون أوم"},
        {"QuizIntroScreen · with a draft", "الحركة المستقيمة المنتظمة"},
        {"QuizPlayerScreen · answering", "ما الذي يغيّر كمية حركة الجسم؟"},
    };
    for (const auto& c : cases) {
        const auto stage = show(QString::fromUtf8(c.screen));
        if (!stage)
            continue;
        QStringList headings;
        collect(QAccessible::queryAccessibleInterface(&stage->window()), QAccessible::Heading,
                headings);
        EXPECT_TRUE(headings.contains(QString::fromUtf8(c.heading)))
            << c.screen << ": " << headings.join(QStringLiteral(" | ")).toStdString();
    }
}

// The shell's bottom bar is a list of page tabs, each read once by its name.
TEST_F(ScreenReading, theBottomBarIsAListOfPageTabs) {
    const auto stage = show(QStringLiteral("PhysicsShell · home"));
    ASSERT_TRUE(stage);
    auto* bar = stage->window().findChild<features::shell::PhysicsNavBar*>();
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    ASSERT_EQ(list->childCount(), ui::kAppTabCount);
    int chosen = 0;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* tab = list->child(i);
        const QString name = tab->text(QAccessible::Name);
        EXPECT_EQ(tab->role(), QAccessible::PageTab) << i;
        EXPECT_FALSE(name.isEmpty()) << i;
        EXPECT_NE(tab->text(QAccessible::Description), name) << i;
        EXPECT_TRUE(actionsOf(tab).contains(QAccessibleActionInterface::pressAction())) << i;
        chosen += tab->state().checked ? 1 : 0;
    }
    EXPECT_EQ(chosen, 1);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ScreenAccess,
                         ::testing::Range<qsizetype>(0, screenCatalogue().size()),
                         catalogueScreenName);

} // namespace
} // namespace orva::test::app
