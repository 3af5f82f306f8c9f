// Typed text taken in before any way out; see typedtext.h.
#include "admin/widgets/typedtext.h"

#include "admin/widgets/typedtextholder.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

// The widgets of `window` that hold typed text, the window first. A holder
// inside another speaks through it (a page that takes its grid's cell in
// and then checks it), so only the outermost are listed.
QList<QPointer<QWidget>> holdersIn(const QWidget *window)
{
    QList<QPointer<QWidget>> holders;
    const auto isHolder = [](const QWidget *widget) {
        return dynamic_cast<const TypedTextHolder *>(widget) != nullptr;
    };
    const auto insideHolder = [&](const QWidget *widget) {
        for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
            if (isHolder(up))
                return true;
        return isHolder(window);
    };
    if (isHolder(window))
        holders.append(const_cast<QWidget *>(window));
    for (QWidget *child : window->findChildren<QWidget *>())
        if (isHolder(child) && !insideHolder(child))
            holders.append(child);
    return holders;
}

} // namespace

bool TypedText::IsHeldIn(const QWidget *window)
{
    for (const QPointer<QWidget> &holder : holdersIn(window))
        if (dynamic_cast<const TypedTextHolder *>(holder.data())->HoldsTypedText())
            return true;
    return false;
}

bool TypedText::TakeIn(QWidget *window)
{
    // A check's message runs a loop of its own, in which a widget may go.
    for (const QPointer<QWidget> &holder : holdersIn(window))
        if (holder && !dynamic_cast<TypedTextHolder *>(holder.data())->TakeTypedText())
            return false;
    return true;
}
