// The Create dialog; see createuseragentdlg.h. The questions it may ask are
// asked before anything is created and at most once each, however many
// numbers the list names: a run never stops halfway for a question.
#include "admin/uatools/ranges/createuseragentdlg.h"

#include "admin/res/adminstrings.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclrows.h"
#include "admin/tcl/tclword.h"
#include "admin/uatools/ranges/createprogressdlg.h"
#include "admin/uatools/ranges/selectcosdlg.h"
#include "admin/uatools/ranges/uakinds.h"
#include "admin/useragents/admintemplate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both the property read from the root agent and the property the class listing matches on.
const QString kCosProperty = QStringLiteral("COS");
// The general length limit, used for any first digit that has no sys_fixed_len_ variable of its
// own.
const QString kMaximumBoxLength = QStringLiteral("sys_maximum_box_length");

// A variable's value is only what an answer that is not empty and does not
// name the variable says.
std::optional<QString> VariableValue(const CServerReply &reply, const QString &name)
{
    const std::optional<QString> answer = reply.Answer();
    // An empty answer counts as no value, the same as a refusal.
    if (!answer || answer->isEmpty() || answer->contains(name))
        return std::nullopt;
    return answer;
}

// A length limit whose read got no answer stops the creation: the limit
// it may set is not known.
bool TellLimitUnread(const CServerReply &reply)
{
    return UnansweredReply::TellReadFailure(
        QObject::tr("The length allowed for the numbers could not be read"), reply,
        QObject::tr("Nothing was created."));
}

// The decimal number a reply starts with; 0 when it starts otherwise.
int LeadingNumber(const QString &text)
{
    // "10 digits" gives 10, and "abc" gives 0. Once the value passes 1000000000 the loop stops and
    // the result is capped there, so a long digit run can overflow neither the qint64 nor the int.
    // For example, "99999999999" stops after ten digits and gives 1000000000.
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9' || value > 1000000000)
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return int(std::min<qint64>(value, 1000000000));
}

} // namespace

CCreateUserAgentDlg::CCreateUserAgentDlg(CServerCommandChannel &channel, qint32 model, qint32 root,
                                         QWidget *parent, bool makeCos, CRangeBox::AllowedCheck allowed,
                                         CAdminTemplate *editorTemplate)
    : CDialog(IDD, tr("Create"), parent), m_channel(channel), m_model(model), m_root(root),
      m_makeCos(makeCos), m_allowed(std::move(allowed)), m_editorTemplate(editorTemplate),
      m_range(SetDlgCtrlID(new QLineEdit(this), IDC_RANGE)),
      m_cosLabel(SetDlgCtrlID(new QLabel(tr("COS:"), this), IDC_COS_LABEL)),
      m_cosCombo(SetDlgCtrlID(new QComboBox(this), IDC_COS_COMBO)),
      m_selectCos(SetDlgCtrlID(new QPushButton(QStringLiteral("..."), this), IDC_SELECT_COS))
{
    m_range->setMinimumWidth(240);
    m_cosCombo->setMinimumWidth(160);
    m_selectCos->setFixedWidth(m_selectCos->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // Qt emits activated only for a choice the user makes, so setCurrentIndex in fillCosCombo
    // leaves m_chosenCos alone. A value of -1 there means no choice yet, as selectCos and OnOK
    // read it.
    connect(m_cosCombo, &QComboBox::activated, this,
            [this](int index) { m_chosenCos = m_cosCombo->itemData(index).toInt(); });

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("Range:"), this), 0, 0);
    fields->addWidget(m_range, 0, 1, 1, 2);
    fields->addWidget(m_cosLabel, 1, 0);
    fields->addWidget(m_cosCombo, 1, 1);
    fields->addWidget(m_selectCos, 1, 2);
    auto *example = new QLabel(tr("For example: 100-199, 205 300-310"), this);
    example->setEnabled(false);
    fields->addWidget(example, 2, 1, 1, 2);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(SetDlgCtrlID(new QPushButton(tr("OK")), IDOK), QDialogButtonBox::AcceptRole);
    buttons->addButton(SetDlgCtrlID(new QPushButton(tr("Cancel")), IDCANCEL), QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool CCreateUserAgentDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // When the model is the root, the class-of-service controls are disabled as well as hidden.
    // OnOK reads isEnabled and then uses the root.
    if (m_model == m_root) {
        for (QWidget *control : {static_cast<QWidget *>(m_cosCombo), static_cast<QWidget *>(m_selectCos),
                                 static_cast<QWidget *>(m_cosLabel)}) {
            control->setEnabled(false);
            control->hide();
        }
    } else {
        fillCosCombo();
    }
    m_range->setFocus(Qt::OtherFocusReason);
    return false;
}

void CCreateUserAgentDlg::fillCosCombo()
{
    m_cosCombo->clear();
    const CServerReply rootReply = m_channel.Execute(AdminString(IDS_SEND_GETUA).arg(m_root));
    const std::optional<QHash<QString, QString>> pairs = CSelectCOSDlg::ReadRoot(m_root, rootReply);
    if (!pairs)
        return;
    // The combo stays empty here. OnOK then finds it enabled with m_chosenCos still -1 and creates
    // under the root.
    if (!pairs->contains(kCosProperty)) {
        AfxMessageBox(AdminString(IDS_ROOT_COS_NO_ENTRY).arg(m_root).arg(kCosProperty));
        return;
    }
    const CServerReply listReply = m_channel.Execute(
        AdminString(IDS_GET_UA_LIST_OWN_COS).arg(kCosProperty, TclWord(pairs->value(kCosProperty))));
    if (UnansweredReply::TellReadFailure(QStringLiteral("The classes of service could not be listed"),
                                         listReply))
        return;
    const std::optional<QString> listed = listReply.Answer();
    if (!listed) {
        AfxMessageBox(AdminString(IDS_COS_LIST_FAILED).arg(ServerRefusal::QuotedReason(listReply)));
        return;
    }
    const CTclRead<CTclRows<qint32>> numbers =
        ReadTclRows<qint32>(*listed, [](const QString &text, qsizetype) { return ParseUANumber(text); });
    if (!numbers) {
        AfxMessageBox(AdminString(IDS_COS_LIST_FAILED).arg(UnreadableReplyReason(numbers.Unreadable())));
        return;
    }
    // A class that cannot be read is said; the others are offered.
    if (!numbers->IsWhole())
        AfxMessageBox(UnreadableEntriesMessage(QStringLiteral("Some classes of service could not be listed"),
                                               numbers->unreadable));
    // The first entry carries the root number, so choosing "no COS" sends the root as chosenCos,
    // which means none.
    m_cosCombo->addItem(AdminString(IDS_NO_COS), m_root);
    for (const qint32 number : numbers->rows) {
        // Tops of the class-of-service tree are no classes to create in.
        if (number == m_root || number > UAKind::HighMark)
            continue;
        m_cosCombo->addItem(QString::number(number), number);
    }
    // Set programmatically, so activated is not emitted and m_chosenCos keeps its value.
    m_cosCombo->setCurrentIndex(0);
}

bool CCreateUserAgentDlg::OnCommand(int id)
{
    if (id == IDC_SELECT_COS) {
        selectCos();
        return true;
    }
    return CDialog::OnCommand(id);
}

void CCreateUserAgentDlg::selectCos()
{
    CSelectCOSDlg dialog(m_channel, m_root, this);
    // With no choice yet, the selector opens on the root.
    dialog.SetSelectedNumber(m_chosenCos == -1 ? m_root : m_chosenCos);
    if (dialog.DoModal() != IDOK)
        return;
    const qint32 chosen = dialog.GetSelectedNumber();
    // A number missing from the combo, such as one filtered out above or any number when the combo
    // could not be filled, is appended so the combo shows what was chosen.
    int index = m_cosCombo->findData(chosen);
    if (index < 0) {
        m_cosCombo->addItem(chosen == m_root ? AdminString(IDS_NO_COS) : QString::number(chosen), chosen);
        index = m_cosCombo->count() - 1;
    }
    m_cosCombo->setCurrentIndex(index);
    m_chosenCos = chosen;
}

void CCreateUserAgentDlg::OnOK()
{
    const std::optional<CParsedRangeList> list = CRangeBox::Parse(m_range->text());
    if (!list)
        return;
    // The size cap comes before any question to the server or the user.
    if (list->Count() > MaxRun) {
        AfxMessageBox(tr("The range box names %1 user agents; one run creates at most %2.")
                          .arg(list->Count())
                          .arg(MaxRun));
        return;
    }
    // Lengths, rights and existing agents are checked in that order. Any refusal returns and
    // leaves this dialog open with nothing created.
    if (!confirmLengths(*list))
        return;
    const qint32 chosenCos = !m_cosCombo->isEnabled() || m_chosenCos == -1 ? m_root : m_chosenCos;
    if (!CRangeBox::CheckAllowed(*list, m_allowed, CRangeBox::Create, m_makeCos, GetSafeHwnd(), m_range))
        return;
    const std::optional<CRangeList> existing =
        CRangeBox::ConfirmExisting(m_channel, *list, QStringLiteral("create the others"));
    if (!existing)
        return;

    // The existing agents the user agreed to keep are passed as the skip list, so the run does not
    // create them again.
    CCreateProgressDlg progress(m_channel, chosenCos, *list, m_model, m_root, this, m_makeCos,
                                CCreateProgressDlg::ModeCreate, *existing);
    progress.DoModalInPlaceOfOpener();
    m_created = progress.GetCreatedNumbers();
    // The editor is opened only when at least one agent was created.
    if (!m_created.isEmpty())
        openCreated(chosenCos);
    EndDialog(IDOK);
}

bool CCreateUserAgentDlg::confirmLengths(const CParsedRangeList &list)
{
    // The general limit is read once, before the loop, because it is the fallback for every first
    // digit.
    const CServerReply maximumReply = m_channel.Execute(QStringLiteral("set %1").arg(kMaximumBoxLength));
    if (TellLimitUnread(maximumReply))
        return false;
    const std::optional<QString> maximum = VariableValue(maximumReply, kMaximumBoxLength);
    // The limit of each first digit: its own variable when the server has
    // it, else the general one; none when neither can be read.
    QHash<QChar, std::optional<QString>> limits;
    for (const CParsedRangeList::Item &item : list.Items()) {
        // Only items of kind Number are checked; every other item is passed over here.
        if (item.kind != CParsedRangeList::Item::Number)
            continue;
        const QString number = QString::number(item.value);
        // The first digit is the key, so 205 and 2999 share '2' and sys_fixed_len_2 is read only
        // once. That is at most ten reads, however long the list.
        const QChar digit = number[0];
        if (!limits.contains(digit)) {
            const QString name = QStringLiteral("sys_fixed_len_") + digit;
            const CServerReply reply = m_channel.Execute(QStringLiteral("set ") + name);
            if (TellLimitUnread(reply))
                return false;
            const std::optional<QString> own = VariableValue(reply, name);
            // The digit's own limit when it is readable, otherwise the general maximum, which
            // itself may be nothing.
            limits.insert(digit, own ? own : maximum);
        }
        const std::optional<QString> &limit = limits.value(digit);
        // With a limit of "4", 12345 has five digits and is asked about. A limit that does not
        // start with digits gives 0, so every number under it is asked about.
        if (!limit || number.size() <= LeadingNumber(*limit))
            continue;
        const QString question = tr("User Agents beginning with %1 are limited to %2 digits.\nAre you sure "
                                    "that you want to create %3?")
                                     .arg(digit)
                                     .arg(*limit, number);
        // Each over-long number gets its own question. Answering No to any of them stops before
        // anything is created.
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    return true;
}

void CCreateUserAgentDlg::openCreated(qint32 chosenCos)
{
    // Only mailboxes and classes of service have an editor to open on what
    // was made; agents of the other kinds have none here.
    if (UAKind::IsAgentKindRoot(chosenCos) || !m_editorTemplate)
        return;
    m_editorTemplate->OpenUAListDocument(m_created, true);
}
