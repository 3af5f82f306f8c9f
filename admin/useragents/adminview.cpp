// The mailbox editor's view; see adminview.h.
#include "admin/useragents/adminview.h"

#include "admin/res/applicationicon.h"
#include "admin/useragents/admindoc.h"
#include "admin/useragents/childframe.h"
#include "admin/useragents/mailboxpps.h"

#include <QVBoxLayout>

CAdminView::CAdminView(CAdminDoc *document, CServerCommandChannel *applicationChannel, QWidget *parent)
    : QWidget(parent), CMessageTarget(this), m_document(document), m_applicationChannel(applicationChannel)
{
    Q_ASSERT(document);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CAdminView::~CAdminView()
{
    unregisterWindow();
}

void CAdminView::OnInitialUpdate()
{
    // Meant to run once per view: a second call would add a second sheet.
    Q_ASSERT(!m_sheet);
    if (QWidget *frame = parentWidget())
        frame->setWindowIcon(ApplicationIcon());
    // An owned document's editor is captioned as the COS editor.
    const QString caption = m_document->IsOwned() ? QStringLiteral("COS Mailbox Configuration")
                                                  : QStringLiteral("Mailbox Configuration");
    // The sheet gets the document's Channel, the command filter, rather than the session, so its
    // list and GetUA requests are rewritten for this editor's boxes.
    m_sheet =
        new CMailboxPps(caption, m_document->Channel(), m_document->GetCurrentUANumber(), m_document, this);
    // Application channel, server variables, page factory and copy action are all set before
    // AddPages, where the sheet's pages are made.
    m_sheet->SetApplicationChannel(m_applicationChannel);
    m_sheet->SetServerVariables(m_document->GetAccount().serverVariable);
    m_sheet->SetPageFactory(m_document->GetAccount().pages);
    m_sheet->SetCopyAction(m_document->GetAccount().copy);
    m_sheet->AddPages();
    // Plain widget flags keep the sheet a child of the view instead of a window of its own.
    m_sheet->setWindowFlags(Qt::Widget);
    layout()->addWidget(m_sheet);
    connect(m_sheet, &CMailboxPps::messageLineChanged, this, &CAdminView::messageLineChanged);
    connect(m_sheet, &CMailboxPps::directorySyncRequested, this, &CAdminView::directorySyncRequested);
    connect(m_sheet, &CMailboxPps::ownEditorRequested, this, &CAdminView::ownEditorRequested);
    // The frame asks for its limits again; a view not hosted by a CChildFrame gets null from
    // qobject_cast and ignores the change.
    connect(m_sheet, &CMailboxPps::sizeLimitsChanged, this, [this] {
        if (auto *frame = qobject_cast<CChildFrame *>(parentWidget()))
            frame->UpdateSizeLimits();
    });
    m_sheet->Create(this);
    SetInitialFocus();
}

QString CAdminView::MessageLine() const
{
    // Empty until OnInitialUpdate has made the sheet.
    return m_sheet ? m_sheet->MessageLine() : QString();
}

void CAdminView::SetInitialFocus()
{
    if (m_sheet)
        m_sheet->SetInitialFocus();
}

bool CAdminView::QueryClose()
{
    // Without a sheet there is nothing unsaved, so the window may close.
    return !m_sheet || m_sheet->QueryClose();
}

void CAdminView::OnClosing()
{
    if (m_sheet)
        m_sheet->ReleasePages();
}

LRESULT CAdminView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Closing goes through the frame, so its closeEvent asks QueryClose before anything ends.
    if (message == WM_CLOSE) {
        // The frame closes; the sheet may first save what the administrator asks.
        if (auto *frame = parentWidget())
            frame->close();
        return 0;
    }
    // Help and size-limit messages go to the sheet once it exists; before that they take the
    // default handling.
    if ((message == WM_HELP || message == CMailboxPps::WM_SIZE_LIMITS) && m_sheet)
        return SendMessage(m_sheet->GetSafeHwnd(), message, wParam, lParam);
    return CMessageTarget::WindowProc(message, wParam, lParam);
}
