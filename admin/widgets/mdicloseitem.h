// The Close item of an MDI window's system menu. A window greys it while
// closing would lose what is being typed; the main frame then closes the
// window by none of its own ways either (File > Close, Ctrl+F4).
#pragma once

class QAction;
class QMdiSubWindow;

// The item, or null for a window without a system menu.
QAction *MdiCloseItem(const QMdiSubWindow *window);
// Whether the window lets itself be closed now: its Close item is not
// greyed (a window without one has nothing greyed).
bool MdiCloseEnabled(const QMdiSubWindow *window);
