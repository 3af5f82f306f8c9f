// The direct-send agent dialog; see directsenduseragentdlg.h.
#include "admin/uatools/agents/directsenduseragentdlg.h"

#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/uatools/ranges/uakinds.h"
#include "admin/useragents/useragent.h"
#include "platform/mfc/valuefield.h"
#include "platform/mfc/waitcursor.h"
#include "platform/msgbox/msgbox.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

namespace {

// Names 1 and 2 are held to this length twice: while typing, and again in validate when a name was
// changed.
constexpr int kNameLength = 16;

// The edited properties, in the order they are sent.
const char *const kProperties[] = {"&Comment", "&Name1", "&Name2", "Group_List"};

// The tokens of a group list. Blanks only separate tokens and are never returned.
enum GroupToken { End, Comma, Dash, Number, Other };

// Skips plain spaces (tabs are not skipped), then reads one token and moves `at` past it. A run of
// digits is a single Number, and any character not handled here is Other. Example: "12-3" read
// from 0 gives Number (at 2), Dash (at 3), Number (at 4), then End.
GroupToken nextToken(const QString &text, qsizetype &at)
{
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    if (at >= text.size())
        return End;
    const QChar c = text[at];
    if (c == QLatin1Char(',') || c == QLatin1Char('-')) {
        ++at;
        return c == QLatin1Char(',') ? Comma : Dash;
    }
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        while (at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'))
            ++at;
        return Number;
    }
    ++at;
    return Other;
}

} // namespace

CDirectSendUserAgentDlg::CDirectSendUserAgentDlg(CServerCommandChannel &channel, qint32 number,
                                                 QWidget *parent)
    : CAgentDlg(IDD, tr("Edit Direct Send"), channel, number, IDC_HELP_BUTTON, parent)
{
    // The number is shown read-only and is not one of the four edited fields.
    auto *numberEdit = SetDlgCtrlID(new QLineEdit(QString::number(number), this), IDC_NUMBER);
    numberEdit->setReadOnly(true);
    // The m_edits indexes follow kProperties: 0 comment, 1 Name1, 2 Name2, 3 Group_List. load,
    // validate and OnOK all index by this order, while the form below lays the fields out in a
    // different order.
    m_edits[0] = SetDlgCtrlID(new QLineEdit(this), IDC_COMMENT);
    m_edits[1] = SetDlgCtrlID(new QLineEdit(this), IDC_NAME1);
    m_edits[2] = SetDlgCtrlID(new QLineEdit(this), IDC_NAME2);
    m_edits[3] = SetDlgCtrlID(new QLineEdit(this), IDC_GROUPS);
    ValueField::LimitTyped(m_edits[1], kNameLength);
    ValueField::LimitTyped(m_edits[2], kNameLength);
    numberEdit->setToolTip(tr("User Agent's ID"));
    m_edits[0]->setToolTip(tr("Describe this direct-send user agent."));
    m_edits[1]->setToolTip(tr("Enter the first name of the mailbox owner."));
    m_edits[2]->setToolTip(tr("Enter the last name of the mailbox owner."));
    m_edits[3]->setToolTip(tr("List the groups this user agent belongs to."));
    auto *form = new QFormLayout;
    form->addRow(tr("UA Number:"), numberEdit);
    form->addRow(tr("Name 1:"), m_edits[1]);
    form->addRow(tr("Name 2:"), m_edits[2]);
    form->addRow(tr("Comment:"), m_edits[0]);
    form->addRow(tr("Groups:"), m_edits[3]);
    SetForm(form);
}

void CDirectSendUserAgentDlg::PresetComment(const QString &comment)
{
    ValueField::Show(m_edits[0], comment);
}

bool CDirectSendUserAgentDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    // A failed load leaves nothing that could be saved over the real data.
    GetDlgItem(IDOK)->setEnabled(ShowAgent());
    // When ReadAgent did not set m_loaded, the dialog cancels itself. singleShot(0) defers the
    // cancel until the event loop runs, that is, after this method has returned.
    if (!m_loaded)
        QTimer::singleShot(0, this, [this] { OnCancel(); });
    return true;
}

bool CDirectSendUserAgentDlg::ReadAgent()
{
    // m_loaded is rewritten on every read, so a failed re-read also stops OnOK from saving.
    m_loaded = load();
    return m_loaded;
}

bool CDirectSendUserAgentDlg::load()
{
    QStringList names;
    for (const char *name : kProperties)
        names.append(QLatin1String(name));
    CUserAgent agent;
    if (!GetAgent(names, agent))
        return false;
    // These four values become the baseline that validate and OnOK compare each field against.
    m_loadedValues[0] = agent.GetProperty(QStringLiteral("&Comment"));
    m_loadedValues[1] = agent.GetName1();
    m_loadedValues[2] = agent.GetName2();
    m_loadedValues[3] = agent.GetProperty(QStringLiteral("Group_List"));
    for (int i = 0; i < 4; ++i)
        ValueField::Show(m_edits[i], m_loadedValues[i]);
    const QString number = QString::number(AgentNumber());
    // The title follows the agent's parent root. Example: agent 5 under DirectSendFaxRoot gets
    // "Edit Direct Send FAX User Agent 5"; any other parent gets the generic title.
    switch (agent.GetParentNumber()) {
    case UAKind::DirectSendVoiceRoot:
        setWindowTitle(tr("Edit Direct Send Voice User Agent %1").arg(number));
        break;
    case UAKind::DirectSendFaxRoot:
        setWindowTitle(tr("Edit Direct Send FAX User Agent %1").arg(number));
        break;
    default:
        setWindowTitle(tr("Edit Direct Send User Agent %1").arg(number));
        break;
    }
    return true;
}

// Only ASCII letters and the digits 2 to 9 pass, so "Ann2" passes and "Al1" fails. An empty name
// passes because the loop never runs.
bool CDirectSendUserAgentDlg::IsValidName(const QString &name)
{
    for (const QChar c : name) {
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!letter && !(c >= QLatin1Char('2') && c <= QLatin1Char('9')))
            return false;
    }
    return true;
}

bool CDirectSendUserAgentDlg::IsValidGroupList(const QString &list)
{
    // The list must be empty or begin with a number. After that, a Number right after a Number
    // means the two were separated by blanks, and a comma or dash must be followed by a Number.
    // Examples: "1-5 7, 9" passes, while "1-5-9", ",3" and "3," fail.
    qsizetype at = 0;
    GroupToken token = nextToken(list, at);
    if (token == End)
        return true;
    if (token != Number)
        return false;
    // This is true while the last item read was the end of a range.
    bool afterRange = false;
    for (;;) {
        token = nextToken(list, at);
        switch (token) {
        case End:
            return true;
        case Number:
            afterRange = false;
            break;
        case Comma:
            if (nextToken(list, at) != Number)
                return false;
            afterRange = false;
            break;
        case Dash:
            // A range cannot be continued by a second dash.
            if (afterRange || nextToken(list, at) != Number)
                return false;
            afterRange = true;
            break;
        case Other:
            return false;
        }
    }
}

bool CDirectSendUserAgentDlg::validate()
{
    // A name equal to its loaded value is skipped, so a server value that breaks the rules can be
    // kept unchanged. Only the two names and the group list are checked; the comment has no rule.
    for (int i : {1, 2}) {
        QLineEdit *edit = m_edits[i];
        const QString name = ValueField::Value(edit);
        if (name == m_loadedValues[i])
            continue;
        // A changed name is checked against the length limit first, then for its characters.
        if (!IsWithinLimit(edit, kNameLength))
            return false;
        if (!IsValidName(name)) {
            AfxMessageBox(tr("Valid names consist of letters or digits 2 through 9."));
            GotoDlgCtrl(edit);
            return false;
        }
    }
    const QString groups = ValueField::Value(m_edits[3]);
    if (groups != m_loadedValues[3] && !IsValidGroupList(groups)) {
        AfxMessageBox(
            tr("Valid group lists consist of group numbers or ranges separated by commas or spaces."));
        GotoDlgCtrl(m_edits[3]);
        return false;
    }
    return true;
}

void CDirectSendUserAgentDlg::OnOK()
{
    // Nothing is sent unless a load succeeded and every changed field passes validation.
    if (!m_loaded || !validate())
        return;
    CWaitCursor wait;
    // Sends one UpdateUA command per changed property, in kProperties order, with the value quoted
    // by TclWord as one Tcl word.
    for (int i = 0; i < 4; ++i) {
        const QString value = ValueField::Value(m_edits[i]);
        if (value == m_loadedValues[i])
            continue;
        const QString name = QLatin1String(kProperties[i]);
        // What was accepted so far is the server's now; after a refusal the
        // rest stays to be corrected and sent again.
        if (!SendChange(QStringLiteral("UpdateUA %1 WithForce %2 %3")
                            .arg(AgentNumber())
                            .arg(CUserAgent::NameWord(name), TclWord(value)),
                        tr("The server refused the change of %1: %2").arg(name), m_edits[i]))
            return;
        m_loadedValues[i] = value;
    }
    // This is reached only when every changed field was accepted.
    EndDialog(IDOK);
}
