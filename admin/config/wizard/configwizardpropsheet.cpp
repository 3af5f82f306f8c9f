// The configuration wizard; see configwizardpropsheet.h.
#include "admin/config/wizard/configwizardpropsheet.h"

#include "admin/config/window/configintegrationpropage.h"
#include "admin/config/wizard/wizanswermethodsppg.h"
#include "admin/config/wizard/wizcosppg.h"
#include "admin/config/wizard/wizholidaysppg.h"
#include "admin/config/wizard/wizmailboxesppg.h"
#include "admin/config/wizard/wiztelephonesystemsppg.h"
#include "admin/config/wizard/wizupdateconfigppg.h"
#include "admin/config/wizard/wizvoiceportsppg.h"
#include "admin/session/zeltsession.h"
#include "admin/session/zltexception.h"
#include "admin/widgets/closequestion.h"
#include "admin/widgets/htmlhelp.h"
#include "admin/widgets/typedtext.h"
#include "platform/mfc/waitcursor.h"

#include <algorithm>

namespace {

constexpr char kHelpFile[] = "admin.chm";
constexpr char kWizardCaption[] = "Configuration Wizard";

// The help topic of each step; 0 for the help file's start.
constexpr uintptr_t kHelpContexts[] = {0, 1600, 1601, 1597, 0, 1598, 1599, 0};

std::unique_ptr<CWizTextPpg> makeWelcome()
{
    // The welcome step offers only Next.
    return std::make_unique<CWizTextPpg>(
        0, QLatin1String(kWizardCaption),
        QStringList{
            QStringLiteral("Configuration Wizard will guide you through setting up your VerbantaES server for basic "
                           "operation. It includes the following steps:"),
            QStringLiteral("Step 1 - System Configuration. On several pages you will specify the telephone systems "
                           "in your VerbantaES environment, set up voice lines and answering methods for the Auto "
                           "Attendant. Also you will set up holidays."),
            QStringLiteral("Step 2 - Creating mailboxes. You can create Classes Of Services for your mailboxes and "
                           "you can create mailboxes individually or ranges of mailboxes at a time."),
            QStringLiteral("You can move forward or backward on all pages by using the Back and Next buttons. "
                           "Configuration Wizard always notifies you before it sends any data to VerbantaES server "
                           "and you can decide to proceed or cancel the update."),
            QStringLiteral("Click on the Next button to start the configuration.")},
        PSWIZB_NEXT);
}

std::unique_ptr<CWizTextPpg> makeFinish()
{
    // The finish step offers only Back and Finish.
    return std::make_unique<CWizTextPpg>(
        0, QLatin1String(kWizardCaption),
        QStringList{QStringLiteral("You have completed all steps of the Configuration Wizard. Your configuration is "
                                   "updated in the VerbantaES server."),
                    QStringLiteral("Click on the Finish button to exit Configuration Wizard, or click on the Back "
                                   "button to move back any of the previous pages.")},
        PSWIZB_BACK | PSWIZB_FINISH);
}

} // namespace

CConfigWizardPropSheet::CConfigWizardPropSheet(QWidget *parent)
    : CPropertySheet(QLatin1String(kWizardCaption), parent), m_welcome(makeWelcome()),
      m_answerMethods(std::make_unique<CWizAnswerMethodsPpg>()),
      m_voicePorts(std::make_unique<CWizVoicePortsPpg>()), m_holidays(std::make_unique<CWizHolidaysPpg>()),
      m_telephoneSystems(std::make_unique<CWizTelephoneSystemsPpg>()),
      m_update(std::make_unique<CWizUpdateConfigPpg>(this)), m_cos(std::make_unique<CWizCOSPpg>(&m_depot)),
      m_mailboxes(std::make_unique<CWizMailboxesPpg>(&m_depot)), m_finish(makeFinish())
{
    // The four configuration pages share the wizard's depot and know one another as peers. This
    // includes the telephone-system page, which is never added as a step.
    const QList<CConfigPropPage *> peers{m_answerMethods.get(), m_voicePorts.get(), m_holidays.get(),
                                         m_telephoneSystems.get()};
    for (CConfigPropPage *page : peers) {
        page->SetLinks(nullptr, &m_depot);
        page->SetPeers(peers);
    }
    // The pages are added in the order of Step, StepWelcome at 0 to StepFinish at 7, so
    // GetActiveIndex() can be compared with Step values.
    AddPage(m_welcome.get());
    AddPage(m_answerMethods.get());
    AddPage(m_voicePorts.get());
    AddPage(m_holidays.get());
    AddPage(m_update.get());
    AddPage(m_cos.get());
    AddPage(m_mailboxes.get());
    // The telephone-system page's integration group names go to the class-of-service step.
    connect(m_telephoneSystems.get(), &CConfigIntegrationPropPage::GroupNamesChanged, m_cos.get(),
            &CWizCOSPpg::SetTelephoneSystems);
    // After either creation step creates an entry, both steps' parent lists are reloaded, so a new
    // class of service is offered at once.
    for (CWizCreatePpg *page : {static_cast<CWizCreatePpg *>(m_cos.get()), static_cast<CWizCreatePpg *>(m_mailboxes.get())})
        connect(page, &CWizCreatePpg::Created, this, &CConfigWizardPropSheet::loadCosLists);
    AddPage(m_finish.get());
    SetWizardMode();
    ShowHelpButton(true);
}

CConfigWizardPropSheet::~CConfigWizardPropSheet() = default;

void CConfigWizardPropSheet::SetSession(CZELTSession *session)
{
    m_pSession = session;
    // A null session leaves the depot with no channel. The two creation steps always take the
    // depot's channel, whatever it is.
    m_depot.SetChannel(session ? session->CommandChannel() : nullptr);
    m_cos->SetChannel(m_depot.Channel());
    m_mailboxes->SetChannel(m_depot.Channel());
}

int CConfigWizardPropSheet::DoModal()
{
    // Steps showing nothing read would write what was never seen: a wizard
    // whose configuration could not be read, its wait cancelled included,
    // says so and does not open.
    try {
        CWaitCursor wait;
        loadPages();
    } catch (const CZltException &failure) {
        failure.ReportError();
        // The wizard is not shown; the caller gets IDCANCEL, as if it had been cancelled.
        return IDCANCEL;
    }
    return CPropertySheet::DoModal();
}

bool CConfigWizardPropSheet::OnInitDialog()
{
    const bool result = CPropertySheet::OnInitDialog();
    setStepButtons();
    return result;
}

void CConfigWizardPropSheet::loadPages()
{
    // The depot is loaded before any page reads it. A failure here throws and skips all the page
    // loads.
    m_depot.Load();
    // The order in which the configuration window's pages read the depot:
    // the answer-method page listens to the telephone-system page, which
    // loads after it.
    m_answerMethods->LoadFromDepot();
    m_holidays->LoadFromDepot();
    m_telephoneSystems->LoadFromDepot();
    m_voicePorts->LoadFromDepot();
    m_depot.ReloadCosAndUaLists();
    loadCosLists();
    // The mailbox step is unmarked after it has received its choices, so loading alone never
    // counts as an entry.
    m_mailboxes->SetModified(false);
}

void CConfigWizardPropSheet::loadCosLists()
{
    m_cos->LoadCosList();
    m_mailboxes->SetCosChoices(m_cos->CosChoices());
}

bool CConfigWizardPropSheet::UpdateServer()
{
    CWaitCursor wait;
    // Until the write-back went through, the entries the pages hand to the
    // depot are on the server only in part, or not at all.
    m_updateFailed = true;
    try {
        // A page whose window was never made stores nothing, and its part of the depot stays as
        // loaded.
        for (CConfigPropPage *page : writtenPages())
            if (page->HasWindow())
                page->SaveToDepot();
        // The depot names the refusals itself.
        if (!m_depot.Save().succeeded())
            return false;
    } catch (const CZltException &failure) {
        failure.ReportError();
        return false;
    }
    m_updateFailed = false;
    m_written = true;
    return true;
}

void CConfigWizardPropSheet::OnCancel()
{
    // What is typed into a step's cell counts with the steps' entries; a
    // value its check refuses keeps the wizard.
    if (!TypedText::TakeIn(this))
        return;
    // The discard question is asked only when some entry is unwritten. Declining it keeps the
    // wizard open.
    if (holdsUnwrittenEntries() && !CloseQuestion::DiscardChanges().Ask())
        return;
    CPropertySheet::OnCancel();
}

QList<CConfigPropPage *> CConfigWizardPropSheet::writtenPages() const
{
    // This is the same order in which loadPages loads these pages.
    return {m_answerMethods.get(), m_holidays.get(), m_telephoneSystems.get(), m_voicePorts.get()};
}

bool CConfigWizardPropSheet::holdsUnwrittenEntries() const
{
    const QList<CConfigPropPage *> pages = writtenPages();
    // The holiday step's edits leave it unmarked: it tells by comparing.
    return m_updateFailed || m_holidays->DiffersFromDepot() ||
           std::any_of(pages.begin(), pages.end(), [](const CConfigPropPage *page) { return page->IsModified(); });
}

bool CConfigWizardPropSheet::OnCommand(int id)
{
    if (id == IDHELP) {
        showHelp();
        return true;
    }
    const bool handled = CPropertySheet::OnCommand(id);
    // After Back or Next moves the sheet, the buttons are set for the step now shown.
    if (id == ID_WIZBACK || id == ID_WIZNEXT)
        setStepButtons();
    return handled;
}

LRESULT CConfigWizardPropSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_HELP)
        return CPropertySheet::WindowProc(message, wParam, lParam);
    // WM_HELP is answered here with 1 and never reaches the base class.
    showHelp();
    return 1;
}

void CConfigWizardPropSheet::showHelp()
{
    const int step = GetActiveIndex();
    // An index outside the table gives 0. For example, step 2 (voice ports) gives 1601 and opens
    // that context, while step 0 gives 0 and opens the help file's start topic.
    const uintptr_t context = step >= 0 && step < int(std::size(kHelpContexts)) ? kHelpContexts[step] : 0;
    CallHtmlHelp(GetSafeHwnd(), QLatin1String(kHelpFile), context ? HH_HELP_CONTEXT : HH_DISPLAY_TOPIC, context);
}

void CConfigWizardPropSheet::setStepButtons()
{
    // The informing steps set their own buttons; the configuration pages
    // are the window's pages, which know nothing of a wizard.
    const int step = GetActiveIndex();
    // Only these three steps get Back and Next here. The update step is absent, since only the
    // informing steps set their own buttons.
    if (step == StepAnswerMethods || step == StepVoicePorts || step == StepHolidays)
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}
