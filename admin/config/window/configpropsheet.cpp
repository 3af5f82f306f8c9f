// The configuration sheet; see configpropsheet.h.
#include "admin/config/window/configpropsheet.h"

#include "admin/config/window/configanswermethodspropage.h"
#include "admin/config/window/configivrhostspropage.h"
#include "admin/config/window/configlanguagepropage.h"
#include "admin/config/window/configpropframe.h"
#include "admin/config/window/configschedulerpropage.h"
#include "admin/config/window/configproppage.h"
#include "admin/config/window/configwindowhost.h"
#include "admin/config/window/voiceportsppg.h"
#include "admin/config/window/configholidayspropage.h"
#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/window/configserialportspropage.h"
#include "admin/config/window/confignotifygroupsproppage.h"
#include "admin/config/window/configstatgroupsproppage.h"
#include "admin/session/zltexception.h"
#include "admin/widgets/closequestion.h"
#include "admin/widgets/htmlhelp.h"
#include "admin/widgets/typedtext.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QFontMetrics>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

namespace {

// These are the questions put before a write-back or a close. withNotes puts the notes about
// partly stored and unstored changes in front of them.
constexpr char kOkQuestion[] =
    "Do you want to update the configuration data in VerbantaES server and close the configuration window?\n"
    "If you click Yes, the changes will take effect when next time VerbantaES server is restarted.";
constexpr char kApplyQuestion[] =
    "Do you want to update the configuration data in VerbantaES server with the changes you have made?\n"
    "If you click Yes, the changes will take effect when next time VerbantaES server is restarted.";
constexpr char kDiscardQuestion[] =
    "Do you want to close the configuration window and discard the changes you "
    "have made without updating the configuration data in VerbantaES server?";
constexpr char kCloseQuestion[] = "You are about to close the configuration window.\n"
                                  " Do you save your changes to VerbantaES server before closing the window?";
constexpr char kHelpFile[] = "admin.chm";
constexpr int ID_HELP_COMMAND = 57670;
// These are the ten page command ids of the header's enum, in tab order. IsPageCommand uses them
// to choose context help over the general topic.
constexpr int kCommands[] = {32843, 32839, 32840, 32842, 32841, 32851, 32850, 32854, 32872, 32980};

} // namespace

bool CConfigPropSheet::IsPageCommand(int id)
{
    return std::find(std::begin(kCommands), std::end(kCommands), id) != std::end(kCommands);
}

CConfigPropSheet::CConfigPropSheet(QWidget *parent, CServerCommandChannel *channel, HWND mainWindow,
                                   const QStringList &t1Protocols, const QString &cosTypeValue)
    : CPropertySheet(QStringLiteral("Configuration Properties"), parent), m_mainWindow(mainWindow)
{
    // The depot is only given its channel and lists here; it is read from the server in
    // OnInitDialog through loadAll.
    m_depot.SetChannel(channel);
    m_depot.SetApplicationLists(t1Protocols, cosTypeValue);
    addPages();
    ShowHelpButton(true);
    // Ten tabs are wider than the main window's first size, and some pages
    // taller: the tabs and the pages scroll, the buttons stay in sight.
    SetScrollingTabs(true);
    SetScrollingPages(true);
    Create(parent, WS_CHILD);
}

CConfigPropSheet::~CConfigPropSheet()
{
    unregisterWindow();
}

// Adding a page: one line below, at the page's tab position, giving its
// place in the order in which the pages read and store the depot: Answer
// Methods 0, Holidays 1, IVR Hosts 2, Notification Port Groups 3, Scheduler
// 4, Serial Ports 5, Statistical Port Groups 6, Telephone System Integration
// 7, Voice Ports 8, Language 9. The tab order is Telephone System
// Integration, Answer Methods, Voice Ports, Serial Ports, Notification Port
// Groups, Statistical Port Groups, IVR Hosts, Holidays, Scheduler, Language.
// A page derives from CConfigPropPage and names its command id there.
void CConfigPropSheet::addPages()
{
    // The second argument is the depot order; the tab order is the order of these calls.
    addPage(std::make_unique<CConfigIntegrationPropPage>(), 7);
    addPage(std::make_unique<CConfigAnswerMethodsPropPage>(), 0);
    addPage(std::make_unique<CVoicePortsPpg>(), 8);
    addPage(std::make_unique<CConfigSerialPortsPropPage>(), 5);
    addPage(std::make_unique<CConfigNotifyGroupsPropPage>(), 3);
    addPage(std::make_unique<CConfigStatGroupsPropPage>(), 6);
    addPage(std::make_unique<CConfigIvrHostsPropPage>(), 2);
    addPage(std::make_unique<CConfigHolidaysPropPage>(), 1);
    addPage(std::make_unique<CConfigSchedulerPropPage>(), 4);
    addPage(std::make_unique<CConfigLanguagePropPage>(), 9);
}

void CConfigPropSheet::addPage(std::unique_ptr<CConfigPropPage> page, int depotOrder)
{
    // Links are given before AddPage, so the page has its sheet and depot when the base sheet
    // takes it. The unique_ptr moved into m_pages owns the page, while AddPage gets only the raw
    // pointer.
    page->SetLinks(this, &m_depot);
    AddPage(page.get());
    m_pages.push_back({std::move(page), depotOrder});
}

std::vector<CConfigPropPage *> CConfigPropSheet::pagesInDepotOrder() const
{
    std::vector<const PageEntry *> entries;
    for (const PageEntry &entry : m_pages)
        entries.push_back(&entry);
    // stable_sort keeps tab order among equal depotOrder values. With the distinct values above,
    // Answer Methods comes first and Language last.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PageEntry *a, const PageEntry *b) { return a->depotOrder < b->depotOrder; });
    std::vector<CConfigPropPage *> pages;
    for (const PageEntry *entry : entries)
        pages.push_back(entry->page.get());
    return pages;
}

// This list is in tab order, unlike pagesInDepotOrder.
QList<CConfigPropPage *> CConfigPropSheet::Pages() const
{
    QList<CConfigPropPage *> pages;
    for (const PageEntry &entry : m_pages)
        pages.append(entry.page.get());
    return pages;
}

CConfigPropPage *CConfigPropSheet::PageOfCommand(int commandId) const
{
    for (const PageEntry &entry : m_pages)
        if (entry.page->CommandId() == commandId)
            return entry.page.get();
    return nullptr;
}

// --- initialisation --------------------------------------------------------------

bool CConfigPropSheet::OnInitDialog()
{
    // A failed load reports its error and still runs the base initialisation. It leaves m_loaded
    // false and the buttons and size untouched, and returns the base's result.
    try {
        CWaitCursor wait;
        loadAll();
        m_loaded = true;
    } catch (const CZltException &failure) {
        failure.ReportError();
        return CPropertySheet::OnInitDialog();
    }
    CPropertySheet::OnInitDialog();
    // Each of the four buttons that exists is shown and enabled.
    for (int id : {int(IDOK), int(IDCANCEL), int(ID_APPLY_NOW), int(IDHELP)})
        if (QWidget *button = GetDlgItem(id)) {
            button->show();
            button->setEnabled(true);
        }
    resize(sizeShowingEveryTab());
    if (layout())
        layout()->activate();
    const QWidget *ok = GetDlgItem(IDOK);
    // The margin is three quarters of a line height: a 16-pixel line gives 12 pixels below OK's
    // bottom edge.
    const int margin = QFontMetrics(font()).height() * 6 / 8;
    // The rectangle starts as the whole sheet, then its bottom is moved to just below OK, so the
    // frame fits itself to the buttons.
    m_layoutRect = QRect(QPoint(0, 0), size());
    if (ok)
        m_layoutRect.setBottom(ok->geometry().bottom() + margin);
    // Whatever the load marked, every page starts unmodified, so Apply starts disabled.
    for (const PageEntry &entry : m_pages)
        entry.page->SetModified(false);
    m_closingFromFrame = false;
    return true;
}

QSize CConfigPropSheet::sizeShowingEveryTab() const
{
    QSize size = sizeHint();
    if (const auto *tabs = findChild<QTabWidget *>())
        size.rwidth() += std::max(0, tabs->tabBar()->sizeHint().width() - tabs->sizeHint().width());
    return size;
}

void CConfigPropSheet::loadAll()
{
    // The guard clears the status bar on every exit, including when Load or a page's parse throws.
    const auto cleared = qScopeGuard([this] { showLoadStep(QString()); });
    m_depot.Load([this](const QString &step) { showLoadStep(step); });
    // Pages parse in depot order, not tab order.
    for (CConfigPropPage *page : pagesInDepotOrder())
        page->LoadFromDepot();
    // The classes of service and user agents are reloaded only after every page has parsed.
    showLoadStep(QStringLiteral("classes of service and user agents"));
    m_depot.ReloadCosAndUaLists();
}

void CConfigPropSheet::showLoadStep(const QString &step)
{
    showStatus(step.isEmpty()
                   ? QString()
                   : QStringLiteral("Reading the configuration from the server: %1\u2026").arg(step));
}

void CConfigPropSheet::showStatus(const QString &text)
{
    // Painted at once: the load does not go back to the event loop between
    // its steps.
    auto *bar = window()->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    // With no status bar among the window's direct children, nothing is shown.
    if (!bar)
        return;
    if (text.isEmpty())
        bar->clearMessage();
    else
        bar->showMessage(text);
    bar->repaint();
}

CConfigPropPage *CConfigPropSheet::fillingPage() const
{
    // This is the first filling page in tab order; the status bar names only that one.
    for (const PageEntry &entry : m_pages)
        if (entry.page->IsFilling())
            return entry.page.get();
    return nullptr;
}

void CConfigPropSheet::PageFillChanged()
{
    const CConfigPropPage *filling = fillingPage();
    if (QWidget *ok = GetDlgItem(IDOK))
        ok->setEnabled(!filling);
    // OK is held while any page fills. Apply also needs at least one modified page.
    const bool modified = std::any_of(m_pages.cbegin(), m_pages.cend(),
                                      [](const PageEntry &entry) { return entry.page->IsModified(); });
    if (QWidget *apply = GetDlgItem(ID_APPLY_NOW))
        apply->setEnabled(!filling && modified);
    showStatus(filling ? QStringLiteral("Filling the %1 page\u2026").arg(filling->windowTitle()) : QString());
}

bool CConfigPropSheet::IsApplyEnabled() const
{
    // Any page holding changes enables Apply.
    const auto *apply = qobject_cast<const QPushButton *>(GetDlgItem(ID_APPLY_NOW));
    // Apply counts as enabled only while its label is exactly "&Apply".
    return apply && apply->isEnabled() && apply->text() == QLatin1String("&Apply");
}

// --- commands ------------------------------------------------------------------------

bool CConfigPropSheet::OnCommand(int id)
{
    // Nothing is written while a page's grid is half filled.
    if ((id == IDOK || id == ID_APPLY_NOW) && fillingPage())
        return true;
    switch (id) {
    case IDOK:
        onOK();
        return true;
    case IDCANCEL:
        onCancel();
        return true;
    case ID_APPLY_NOW:
        onApply();
        return true;
    case IDHELP:
    // The Help button and ID_HELP_COMMAND both open help.
    case ID_HELP_COMMAND:
        showHelp();
        return true;
    default:
        return CPropertySheet::OnCommand(id);
    }
}

LRESULT CConfigPropSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SHOW_CONFIG_PAGE:
        // A command that no page holds is ignored, and the message still returns 0.
        if (CConfigPropPage *page = PageOfCommand(int(wParam))) {
            // A page shown again is not activated again; the main window
            // still learns that the window goes on showing it.
            if (page == GetActivePage())
                PostMessage(m_mainWindow, WM_CONFIG_PAGE_SHOWN, wParam, 0);
            else
                SetActivePage(page);
        }
        return 0;
    case WM_HELP:
        showHelp();
        return 1;
    default:
        return CPropertySheet::WindowProc(message, wParam, lParam);
    }
}

void CConfigPropSheet::showHelp()
{
    // A page command opens its context topic. Any other value, including 0 before any page was
    // shown, opens the file's default topic.
    if (IsPageCommand(m_currentCommand))
        CallHtmlHelp(GetSafeHwnd(), QLatin1String(kHelpFile), HH_HELP_CONTEXT, uintptr_t(m_currentCommand));
    else
        CallHtmlHelp(GetSafeHwnd(), QLatin1String(kHelpFile), HH_DISPLAY_TOPIC, 0);
}

void CConfigPropSheet::showCurrentPage()
{
    // The message is sent, not posted, so it goes through WindowProc's WM_SHOW_CONFIG_PAGE case at
    // once.
    SendMessage(GetSafeHwnd(), WM_SHOW_CONFIG_PAGE, WPARAM(m_currentCommand), 0);
}

void CConfigPropSheet::refreshAnswerMethods(bool forApply)
{
    for (const PageEntry &entry : m_pages) {
        CConfigPropPage *page = entry.page.get();
        // Only pages with a window that hold an unfinished name edit are finished; pages never
        // shown are skipped.
        if (!page->HasWindow() || !page->HoldsUnfinishedNameEdit())
            continue;
        page->FinishNameEdit();
        // The Voice Ports page takes up the renamed or removed methods as
        // it is shown.
        if (CConfigPropPage *ports = PageOfCommand(ID_CONFIG_VOICE_PORTS))
            SetActivePage(ports);
        // Apply keeps the window open, so the edited page is shown again. For OK, Voice Ports is
        // left active as the sheet closes.
        if (forApply)
            SetActivePage(page);
    }
}

bool CConfigPropSheet::save()
{
    // The active page's fields reach its records first.
    if (CPropertyPage *active = GetActivePage(); active && !active->OnKillActive())
        return false;
    CWaitCursor wait;
    try {
        // A page never shown stores only what another page changed on it.
        for (CConfigPropPage *page : pagesInDepotOrder())
            page->SaveToDepot();
        const CConfigDepot::SaveResult result = m_depot.Save();
        for (const PageEntry &entry : m_pages)
            entry.page->AfterWriteBack();
        if (result.succeeded()) {
            m_partlyStored.clear();
        } else {
            // A batch may have stored many thousand variables.
            QSet<QString> noted(m_partlyStored.cbegin(), m_partlyStored.cend());
            for (const QString &name : result.stored)
                if (!noted.contains(name)) {
                    noted.insert(name);
                    m_partlyStored.append(name);
                }
            // The pages keep what was not written: Apply tries it again.
            for (const PageEntry &entry : m_pages)
                if (entry.page->HasWindow())
                    entry.page->SetModified(true);
            return false;
        }
    } catch (const CZltException &failure) {
        failure.ReportError();
        // A save that ended before its batch went (a cancelled wait) leaves
        // the changes with the pages, for Apply to try again.
        for (const PageEntry &entry : m_pages)
            if (entry.page->HasWindow())
                entry.page->SetModified(true);
        return false;
    }
    return true;
}

QString CConfigPropSheet::withNotes(const char *question) const
{
    // The note about what the server stored comes first, then the unstored changes, then the
    // question. Each note is either empty or ends with a blank line.
    return partlyStoredNote() + unstoredNote() + QLatin1String(question);
}

QString CConfigPropSheet::unstoredNote() const
{
    QStringList notes;
    // Every page's unstored changes are gathered in depot order; when no page holds any, there is
    // no note.
    for (CConfigPropPage *page : pagesInDepotOrder())
        notes.append(page->UnstoredChanges());
    if (notes.isEmpty())
        return QString();
    return QStringLiteral("These changes are not stored:\n%1\n\n").arg(notes.join(u'\n'));
}

QString CConfigPropSheet::partlyStoredNote() const
{
    if (m_partlyStored.isEmpty())
        return QString();
    return QStringLiteral("The server refused part of your last update and stored the rest: %1. Those "
                          "stay on the server whatever you answer.\n\n")
        .arg(m_partlyStored.join(QStringLiteral(", ")));
}

void CConfigPropSheet::onOK()
{
    // A refused typed value keeps the window and shows the current page again.
    if (!TypedText::TakeIn(this)) {
        showCurrentPage();
        return;
    }
    // With nothing to store, OK closes without asking.
    if (!IsApplyEnabled()) {
        destroySheet();
        return;
    }
    if (AfxMessageBox(withNotes(kOkQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        showCurrentPage();
        return;
    }
    // Pending name edits are finished only after Yes, so a No leaves them as typed.
    refreshAnswerMethods(false);
    // When the server refuses part of the write-back, the window stays open on the current page.
    if (save())
        destroySheet();
    else
        showCurrentPage();
}

void CConfigPropSheet::onApply()
{
    if (!TypedText::TakeIn(this)) {
        showCurrentPage();
        return;
    }
    if (AfxMessageBox(withNotes(kApplyQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        showCurrentPage();
        return;
    }
    refreshAnswerMethods(true);
    // Apply ignores save's result; the window stays open either way.
    save();
}

void CConfigPropSheet::onCancel()
{
    // The flag is cleared whichever way this goes, so a later press of the Cancel button gets the
    // discard question, not the frame's.
    const bool fromFrame = std::exchange(m_closingFromFrame, false);
    // What is typed counts with the pages' changes, for Cancel as for the
    // frame's close.
    const bool typedTaken = TypedText::TakeIn(this);
    if (typedTaken && !IsApplyEnabled()) {
        destroySheet();
        return;
    }
    // A frame close asks save-or-discard through QueryClose. The Cancel button only offers to
    // discard, after the note about what the server stored. A refused typed value skips both
    // questions.
    const bool mayClose =
        typedTaken && (fromFrame ? QueryClose()
                                 : CloseQuestion::DiscardOnly(partlyStoredNote() + QLatin1String(kDiscardQuestion),
                                                              MB_YESNO | MB_ICONQUESTION, IDYES)
                                       .Ask());
    if (!mayClose) {
        // Kept by the administrator, or refused by the server: the edits
        // stay on the pages, with the window.
        if (m_frame)
            m_frame->ClearClosingMark();
        showCurrentPage();
        return;
    }
    destroySheet();
}

bool CConfigPropSheet::QueryClose()
{
    if (!TypedText::TakeIn(this))
        return false;
    if (!IsApplyEnabled())
        return true;
    // The lambda lets the question run save when Yes is chosen; its outcome decides whether the
    // window may go.
    return CloseQuestion::SaveOrDiscard(withNotes(kCloseQuestion), MB_YESNO | MB_ICONQUESTION, IDYES, IDNO)
        .Ask([this] { return save(); });
}

void CConfigPropSheet::destroySheet()
{
    DestroyWindow();
}

void CConfigPropSheet::PostNcDestroy()
{
    // The guard makes sure the frame and the main window are told only once.
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (m_frame) {
        m_frame->SheetDestroyed();
        // The frame learns first that the sheet is gone. WM_CLOSE is then posted, so the frame
        // closes after this destruction has finished.
        PostMessage(m_frame->GetSafeHwnd(), WM_CLOSE, 0, 0);
    }
    // Command 0 tells the main window that no configuration page shows; it is sent, so the main
    // window has handled it before this returns.
    SendMessage(m_mainWindow, WM_CONFIG_PAGE_SHOWN, 0, 0);
}
