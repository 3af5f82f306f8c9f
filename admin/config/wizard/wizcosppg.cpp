// The class-of-service step; see wizcosppg.h.
#include "admin/config/wizard/wizcosppg.h"

#include "admin/config/depot/configdepot.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "platform/msgbox/msgbox.h"


CWizCOSPpg::CWizCOSPpg(CConfigDepot *depot)
    : CWizCreatePpg({QStringLiteral("Configuration Wizard - Create Classes Of Service"),
                     QStringLiteral("Single COS or Range From"), QStringLiteral("COS boxes")},
                    true, depot)
{
}

bool CWizCOSPpg::OnInitDialog()
{
    const bool result = CWizCreatePpg::OnInitDialog();
    AddRow(QStringLiteral("Telephone System"), true);
    // The flag is set only once the row exists. Until then, SetTelephoneSystems just stores the
    // names, and they are applied just below.
    m_gridReady = true;
    SetChoices(RowTelephoneSystem, TelephoneSystemChoices());
    SetValue(RowTelephoneSystem, m_telephoneSystemValue);
    return result;
}

void CWizCOSPpg::LoadCosList()
{
    // "None" is always the first choice, even when the depot's list cannot be split.
    QStringList choices{QStringLiteral("None")};
    // The depot keeps only a list, having said that another cannot be read.
    if (const CTclRead<QStringList> elements = CTclList().SplitList(Depot()->m_cosList)) {
        for (const QString &element : *elements)
            if (element.toLongLong() != 2147483647)
                choices.append(element);
    }
    SetCosChoices(choices);
    SetModified(false);
}

void CWizCOSPpg::SetTelephoneSystems(const QStringList &names)
{
    m_groups = names;
    if (!m_gridReady)
        return;
    SetChoices(RowTelephoneSystem, TelephoneSystemChoices());
    SetValue(RowTelephoneSystem, m_telephoneSystemValue);
}

QStringList CWizCOSPpg::TelephoneSystemChoices() const
{
    // The leading empty choice lets the user clear the row. An empty value makes AfterCreation
    // send nothing.
    return QStringList{QString()} + m_groups;
}

void CWizCOSPpg::OnValueEdited(int row)
{
    if (row != RowTelephoneSystem)
        return;
    CheckChoice(row, m_groups, m_telephoneSystemValue, true,
                QStringLiteral("Invalid Telephone System Group ID '%1'. Try to enter an existing Telephone System "
                               "Group ID or select one from the list after closing this message box."));
}

void CWizCOSPpg::AfterCreation(const QList<long> &created)
{
    // When no telephone system is chosen, no UpdateUA is sent for any created class of service.
    if (m_telephoneSystemValue.isEmpty())
        return;
    // Only the classes of service this run made are assigned, and each
    // refusal is named: an existing user agent is never touched.
    QStringList failed;
    for (long number : created) {
        const CServerReply reply = Channel()->Execute(
            QStringLiteral("UpdateUA %1 WithForce PBX %2").arg(number).arg(TclWord(m_telephoneSystemValue)));
        // Without an answer the rest is not sent: what the server holds is
        // not known from there on.
        if (UnansweredReply::TellUnknownOutcome(
                reply,
                QStringLiteral("Telephone System '%1' was assigned to %2")
                    .arg(m_telephoneSystemValue)
                    .arg(number),
                QStringLiteral("It was not assigned to the classes of service after it.")))
            break;
        // Each refused assignment is kept as "number: reason". The loop then goes on with the next
        // class of service.
        if (!reply.IsAnswered())
            failed.append(QStringLiteral("%1: %2").arg(number).arg(ServerRefusal::QuotedReason(reply)));
    }
    // All refusals are shown in one message, one per line, for example "12: reason" and "13:
    // reason".
    if (!failed.isEmpty())
        AfxMessageBox(QStringLiteral("Telephone System '%1' could not be assigned to:\n%2")
                          .arg(m_telephoneSystemValue, failed.join(u'\n')),
                      MB_ICONEXCLAMATION);
}

void CWizCOSPpg::ClearFields()
{
    CWizCreatePpg::ClearFields();
    // Both the stored value and the grid cell are emptied, so a later AfterCreation assigns
    // nothing.
    m_telephoneSystemValue.clear();
    SetValue(RowTelephoneSystem, QString());
}
