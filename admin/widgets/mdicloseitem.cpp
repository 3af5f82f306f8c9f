// The Close item of an MDI window; see mdicloseitem.h.
#include "admin/widgets/mdicloseitem.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

QAction *MdiCloseItem(const QMdiSubWindow *window)
{
    const QMenu *menu = window ? window->systemMenu() : nullptr;
    if (!menu || menu->actions().isEmpty())
        return nullptr;
    // Qt puts Close last, below a separator; its key differs from one
    // desktop's key scheme to another's, so the place is what tells it.
    return menu->actions().last();
}

bool MdiCloseEnabled(const QMdiSubWindow *window)
{
    const QAction *close = MdiCloseItem(window);
    return !close || close->isEnabled();
}
