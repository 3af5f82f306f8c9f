// The System Parameters window's frame; see configsystemparamchildwnd.h.
#include "admin/config/params/configsystemparamchildwnd.h"

#include "admin/config/params/closeboxcover.h"
#include "admin/config/params/configsystemparamdoc.h"
#include "admin/config/params/configsystemparamleftview.h"
#include "admin/config/params/configsystemparamrightview.h"
#include "admin/widgets/htmlhelp.h"
#include "admin/widgets/mdicloseitem.h"
#include "admin/widgets/spreadsheet.h"
#include "admin/widgets/typedtext.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStyleOptionTitleBar>

// Members initialise in their declared order, and m_document is declared before m_splitter, m_left
// and m_right, so *m_document is already set when each view receives it; moving the document's
// declaration below the views in the header would hand them an empty pointer.
CConfigSystemParamChildWnd::CConfigSystemParamChildWnd(std::unique_ptr<CConfigSystemParamDoc> document,
                                                       CServerCommandChannel *applicationChannel,
                                                       QWidget *parent)
    : QMdiSubWindow(parent), m_document(std::move(document)), m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_left(new CConfigSystemParamLeftView(*m_document, applicationChannel, m_splitter)),
      m_right(new CConfigSystemParamRightView(*m_document, m_splitter))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The policy the window starts with is kept so that EnableClose(true) can give it back after a
    // greyed Close has set Qt::NoFocus.
    m_focusPolicy = focusPolicy();
    setWindowTitle(m_document->GetTitle());
    m_splitter->addWidget(m_left);
    m_splitter->addWidget(m_right);
    // The left list starts at twice the width of the help pane: 400 against 200 pixels.
    m_splitter->setSizes({400, 200});
    setWidget(m_splitter);
    resize(640, 360);
    // A new selection in the list refreshes the help pane, and the left view's CloseEnabled signal
    // greys or restores Close here.
    connect(m_left, &CConfigSystemParamLeftView::SelectionChanged, m_right,
            &CConfigSystemParamRightView::OnUpdate);
    connect(m_left, &CConfigSystemParamLeftView::CloseEnabled, this,
            &CConfigSystemParamChildWnd::EnableClose);
}

CConfigSystemParamChildWnd::~CConfigSystemParamChildWnd()
{
    // The menu bar's buttons outlive the window and serve the next one.
    delete m_menuBarCover;
}

void CConfigSystemParamChildWnd::InitialUpdate()
{
    // Both panes are filled before the grid takes the focus, so the first keystroke reaches a
    // filled list.
    m_left->OnInitialUpdate();
    m_right->OnInitialUpdate();
    m_left->Grid()->setFocus();
}

bool CConfigSystemParamChildWnd::QueryClose()
{
    // Closed while a cell is being edited, by a way the greyed Close does
    // not cover (the main window's Exit, a new login): the typed value goes
    // in first, with its check, so that the save question covers it.
    if (!TypedText::TakeIn(this))
        return false;
    // SaveModified answers true at once when nothing is modified; otherwise the answer to the save
    // question decides.
    return m_document->SaveModified();
}

void CConfigSystemParamChildWnd::closeEvent(QCloseEvent *event)
{
    // An ignored event keeps the window, and with it any open edit; only an accepted close lets
    // Qt::WA_DeleteOnClose delete it.
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void CConfigSystemParamChildWnd::keyPressEvent(QKeyEvent *event)
{
    // F1 opens the help topic kHelpContext; every other key goes on to the base class.
    if (event->key() == Qt::Key_F1) {
        CallHtmlHelp(HWND(), QStringLiteral("admin.chm"), HH_HELP_CONTEXT, kHelpContext);
        return;
    }
    QMdiSubWindow::keyPressEvent(event);
}

void CConfigSystemParamChildWnd::EnableClose(bool enabled)
{
    // The flag is set first because update() and coverMenuBarCloseBox both read it.
    m_closeEnabled = enabled;
    // A click on the title bar would take the focus, and with it end the
    // edit that greyed the box.
    setFocusPolicy(enabled ? m_focusPolicy : Qt::NoFocus);
    if (QAction *close = MdiCloseItem(this))
        close->setEnabled(enabled);
    update();
    // On enabling, this only removes any cover: the old one is deleted before m_closeEnabled is
    // checked.
    coverMenuBarCloseBox();
}

void CConfigSystemParamChildWnd::changeEvent(QEvent *event)
{
    // Leaving the maximised state while greyed also reaches the queued call, which then deletes
    // the cover and finds no menu bar buttons.
    QMdiSubWindow::changeEvent(event);
    // The buttons move to the menu bar once the change is done.
    if (event->type() == QEvent::WindowStateChange && !m_closeEnabled)
        QMetaObject::invokeMethod(this, &CConfigSystemParamChildWnd::coverMenuBarCloseBox,
                                  Qt::QueuedConnection);
}

QWidget *CConfigSystemParamChildWnd::MenuBarButtons() const
{
    // Buttons exist only for a maximised window in an MDI area whose top window is a QMainWindow
    // with a QMenuBar; any missing link gives null.
    if (!isMaximized() || !mdiArea())
        return nullptr;
    const auto *main = qobject_cast<QMainWindow *>(mdiArea()->window());
    const auto *bar = main ? qobject_cast<QMenuBar *>(main->menuWidget()) : nullptr;
    return bar ? bar->cornerWidget(Qt::TopRightCorner) : nullptr;
}

QRect CConfigSystemParamChildWnd::MenuBarCloseBoxRect(QWidget *buttons)
{
    QStyleOptionComplex option;
    option.initFrom(buttons);
    // All three MDI controls are named so that the style places the close button as the corner
    // widget lays it out.
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    return buttons->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiCloseButton,
                                            buttons);
}

void CConfigSystemParamChildWnd::coverMenuBarCloseBox()
{
    // m_menuBarCover is a QPointer, so it is null once the cover is gone and this delete then does
    // nothing.
    delete m_menuBarCover;
    QWidget *buttons = MenuBarButtons();
    if (m_closeEnabled || !buttons)
        return;
    m_menuBarCover = new CCloseBoxCover(buttons);
    m_menuBarCover->setGeometry(MenuBarCloseBoxRect(buttons));
    m_menuBarCover->show();
}

QStyleOptionTitleBar CConfigSystemParamChildWnd::titleBarOption() const
{
    // The option mirrors the frame QMdiSubWindow paints, so the rectangles and hit tests computed
    // from it fall where the buttons are drawn.
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = windowFlags();
    option.titleBarState = windowState();
    option.text = windowTitle();
    option.icon = windowIcon();
    const bool active = mdiArea() && mdiArea()->activeSubWindow() == this;
    option.state.setFlag(QStyle::State_Active, active);
    if (active)
        option.titleBarState |= QStyle::State_Active;
    option.palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);
    // The height comes from the style's title bar metric; the bar spans the whole window width.
    const int height = style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
    option.rect = QRect(0, 0, width(), height);
    return option;
}

QRect CConfigSystemParamChildWnd::CloseBoxRect() const
{
    // With no title bar the rectangle is empty, and drawGreyedCloseBox then paints nothing.
    if (!hasTitleBar())
        return QRect();
    const QStyleOptionTitleBar option = titleBarOption();
    return style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, this);
}

bool CConfigSystemParamChildWnd::hasTitleBar() const
{
    // A frameless window, or a maximised one whose buttons sit in the menu bar, draws no title bar
    // of its own.
    return !(windowFlags() & Qt::FramelessWindowHint) && !MenuBarButtons();
}

QStyle::SubControl CConfigSystemParamChildWnd::titleBarControlAt(const QPoint &position) const
{
    if (!hasTitleBar())
        return QStyle::SC_None;
    const QStyleOptionTitleBar option = titleBarOption();
    return style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, position, this);
}

void CConfigSystemParamChildWnd::paintEvent(QPaintEvent *event)
{
    // The base frame is painted first; the greyed box is drawn over its live close button.
    QMdiSubWindow::paintEvent(event);
    if (!m_closeEnabled)
        drawGreyedCloseBox();
}

void CConfigSystemParamChildWnd::drawGreyedCloseBox()
{
    const QRect box = CloseBoxRect();
    if (box.isEmpty())
        return;
    QStyleOptionTitleBar option = titleBarOption();
    QPainter painter(this);
    painter.setClipRect(box);
    // The title bar's background over the box, then the box's mark greyed.
    option.subControls = QStyle::SC_None;
    style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
    const QIcon mark = style()->standardIcon(QStyle::SP_TitleBarCloseButton, &option, this);
    mark.paint(&painter, box, Qt::AlignCenter, QIcon::Disabled);
}

void CConfigSystemParamChildWnd::mousePressEvent(QMouseEvent *event)
{
    // Press and release are both swallowed over the close button while greyed, so the base class
    // never sees a whole click there; other title bar controls still work.
    if (!m_closeEnabled && titleBarControlAt(event->position().toPoint()) == QStyle::SC_TitleBarCloseButton) {
        event->accept();
        return;
    }
    QMdiSubWindow::mousePressEvent(event);
}

void CConfigSystemParamChildWnd::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_closeEnabled && titleBarControlAt(event->position().toPoint()) == QStyle::SC_TitleBarCloseButton) {
        event->accept();
        return;
    }
    QMdiSubWindow::mouseReleaseEvent(event);
}

// A double click on the window's icon closes it, as the Close item does.
void CConfigSystemParamChildWnd::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QStyle::SubControl control = titleBarControlAt(event->position().toPoint());
    // While greyed, a double click on the icon or on the close button is swallowed; anywhere else
    // it goes to the base class.
    if (!m_closeEnabled &&
        (control == QStyle::SC_TitleBarSysMenu || control == QStyle::SC_TitleBarCloseButton)) {
        event->accept();
        return;
    }
    QMdiSubWindow::mouseDoubleClickEvent(event);
}
