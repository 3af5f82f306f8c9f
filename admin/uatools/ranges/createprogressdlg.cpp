// The creation progress dialog; see createprogressdlg.h.
#include "admin/uatools/ranges/createprogressdlg.h"

#include "admin/res/adminstrings.h"
#include "admin/session/servercommandchannel.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/uatools/ranges/uakinds.h"

namespace {

// The sa argument that the creation passes on to CreateUA.
constexpr qint32 kCreationSa = 0x4000000;
// The code length a run uses when sys_max_sec_code_len cannot be read, or reads as something other
// than a number of zero or more.
constexpr int kDefaultMaxCodeLength = 64;

// True only for a non-empty run of ASCII digits. An empty code is therefore not plain, so it goes
// through TclWord instead of leaving nothing between two spaces of the command.
bool IsPlainDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

CCreateProgressDlg::CCreateProgressDlg(CServerCommandChannel &channel, qint32 chosenCos,
                                       const CParsedRangeList &list, qint32 model, qint32 root,
                                       QWidget *parent, bool makeCos, CreationMode mode,
                                       const CRangeList &skip)
    : CBulkProgressDlg(IDD, tr("Creating"), Ids{IDC_STATUS, IDC_PROGRESS}, list, parent),
      m_channel(channel), m_chosenCos(chosenCos), m_model(model), m_root(root), m_makeCos(makeCos),
      m_mode(mode), m_skip(skip)
{
}

CCreateProgressDlg::~CCreateProgressDlg()
{
    // Stopped before the members below are destroyed, because the worker's StartOne and FinishOne
    // read m_channel, m_skip and the code settings.
    StopWorker();
}

std::optional<QString> CCreateProgressDlg::readVariable(const QString &name)
{
    // A reply that contains the variable's own name counts as unreadable, for example an error
    // message that mentions it.
    const std::optional<QString> reply = m_channel.Execute(QStringLiteral("set %1\r\n").arg(name)).Answer();
    if (!reply || reply->contains(name))
        return std::nullopt;
    return reply;
}

void CCreateProgressDlg::PrepareRun()
{
    // Only whether GetUA on the model was answered; this becomes the last argument of every
    // CreateUAFromAdmin.
    m_modelExists = m_channel.Execute(AdminString(IDS_SEND_GETUA).arg(m_model)).IsAnswered();
    // The variables cannot change what a run means halfway: read once.
    m_maxCodeLength = kDefaultMaxCodeLength;
    if (const std::optional<QString> length = readVariable(QStringLiteral("sys_max_sec_code_len"))) {
        bool isNumber = false;
        // " 12 " reads as 12, while "-3" and "abc" keep the default of 64. A value of 0 is
        // accepted, which makes every code empty.
        const int value = length->trimmed().toInt(&isNumber);
        if (isNumber && value >= 0)
            m_maxCodeLength = value;
    }
    m_codeSuffix = readVariable(QStringLiteral("sys_security_code_suffix"));
}

// With number 12345 and maxLength 8, suffix "99xx" gives "1234599x" and no suffix gives "12345".
// With maxLength 3 the result is "123", whatever the suffix.
QString CCreateProgressDlg::DefaultSecurityCode(uint32_t number, int maxLength,
                                                const std::optional<QString> &suffix)
{
    const QString digits = QString::number(number);
    if (digits.size() > maxLength)
        return digits.left(maxLength);
    if (!suffix)
        return digits;
    return (digits + *suffix).left(maxLength);
}

CPendingCommand CCreateProgressDlg::StartOne(uint32_t number)
{
    const QString code = DefaultSecurityCode(number, m_maxCodeLength, m_codeSuffix);
    const QString command = QStringLiteral("CreateUAFromAdmin 0 1 %1 %2 %3 %4 -1 %5 %6 -1 %7 %8 %9 %10 %11")
                                .arg(number)
                                .arg(m_model)
                                .arg(m_chosenCos)
                                .arg(m_root)
                                .arg(m_makeCos ? 1 : 0)
                                .arg(int(m_mode))
                                .arg(IsPlainDigits(code) ? code : TclWord(code))
                                .arg(kCreationSa)
                                .arg(UAKind::IvrRoot)
                                .arg(UAKind::AmisProxyRoot)
                                .arg(m_modelExists ? 1 : 0);
    // Sent without waiting for the reply, so up to CommandsInFlight creations can be queued at the
    // server before FinishOne collects the oldest.
    return m_channel.BeginCommand(command);
}

std::optional<CBulkProgressDlg::Result> CCreateProgressDlg::FinishOne(uint32_t number, CPendingCommand &started)
{
    // The answered line "CreateUA <number>" is the text OnResult later takes the number from.
    return ResultOf(m_channel.WaitReply(started), number, QStringLiteral("CreateUA %1").arg(number));
}

void CCreateProgressDlg::OnResult(const QString &text, bool failed)
{
    if (failed)
        return;
    // The second space-separated word of "CreateUA 205" is 205. Failed lines start with "!" and
    // have already been dropped above.
    m_created.append(text.section(u' ', 1, 1).toLong());
}

QString CCreateProgressDlg::BuildSummary() const
{
    const uint64_t failed = GetFailed();
    // For example, 10 processed with 2 failed gives "Created 8 user agents." followed by "2 user
    // agents could not be created."
    const uint64_t created = GetProcessed() - failed;
    QString summary = created == 1 ? QStringLiteral("Created one user agent.")
                                   : QStringLiteral("Created %1 user agents.").arg(created);
    if (failed) {
        summary += failed == 1 ? QStringLiteral("\r\nOne user agent could not be created.")
                               : QStringLiteral("\r\n%1 user agents could not be created.").arg(failed);
        summary += QStringLiteral("\r\n");
    }
    return summary;
}

QString CCreateProgressDlg::CancelledMessage() const
{
    return QStringLiteral("Create operation not complete, cancelled by user!");
}
