/*
 * Keeps a page's back handler in a named child object of the page widget, so it goes when the page
 * does, and finds it by walking up from a view.
 */
#include "ui/widgets/page_back.h"

#include <QObject>
#include <QWidget>

namespace orva::ui {

namespace {
class PageBackHolder : public QObject {
public:
    PageBackHolder(QObject* parent, PageBack back)
        : QObject(parent)
        , value(std::move(back)) {
        setObjectName(QStringLiteral("orva.pageBack"));
    }
    PageBack value;
};
} // namespace

void setPageBack(QWidget* page, PageBack back) {
    for (QObject* child : page->children()) {
        if (child->objectName() == QLatin1String("orva.pageBack"))
            delete child;
    }
    new PageBackHolder(page, std::move(back));
}

// The innermost page with a handler wins; the caller gets a copy.
std::optional<PageBack> nearestPageBack(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        for (QObject* child : w->children()) {
            // The cast rests on the name alone, so no other child may carry it.
            if (child->objectName() == QLatin1String("orva.pageBack"))
                return static_cast<PageBackHolder*>(child)->value;
        }
    }
    return std::nullopt;
}

} // namespace orva::ui
