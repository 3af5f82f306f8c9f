// See portstatisticsdlg.h. A reply that is an error is shown as the error it
// is: figures are shown only from a reply that carries them.
#include "admin/ports/portstatisticsdlg.h"

#include "admin/res/unreadabletext.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclnumber.h"
#include "admin/tcl/tclrows.h"
#include "admin/widgets/boundedtextdelegate.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <ctime>

namespace {
// Each statistic's shown label and its key in the reply's pairs. Rows appear in this order.
struct Statistic {
    const char *label;
    const char *key;
};
const std::array<Statistic, CPortStatisticsDlg::StatisticCount> kStatistics = {{
    {"Incoming Calls", "p_cnt_in"},
    {"Outgoing Calls", "p_cnt_out"},
    {"Busy in Seconds", "p_t_busy"},
    {"Last Called", "p_l_called"},
    {"Times Out of Service", "p_c_outofsvc"},
}};
// The one key whose value is converted as a time before it is shown.
const char *const kLastCalledKey = "p_l_called";
} // namespace

// Control ids come from the layout, and OnCommand matches them. The channel must be non-null,
// because Fill dereferences it.
CPortStatisticsDlg::CPortStatisticsDlg(int port, CServerCommandChannel *channel,
                                       const CPortStatisticsLayout &layout, const QString &host,
                                       QWidget *parent)
    : CDialog(layout.dialogId, tr("Voice Port Statistics"), parent), m_port(port), m_channel(channel),
      m_layout(layout), m_host(host), m_list(SetDlgCtrlID(new QTreeWidget(this), layout.listId))
{
    Q_ASSERT(channel);
    m_list->setRootIsDecorated(false);
    // A value and its tip are the server's text, of any length.
    m_list->setItemDelegate(new CBoundedTextDelegate(m_list));
    m_list->setHeaderLabels({tr("Statistic"), tr("Value")});
    m_list->header()->resizeSection(0, 144);
    m_list->header()->resizeSection(1, 160);
    // The minimum width is the two column widths plus 8.
    m_list->setMinimumSize(144 + 160 + 8, 120);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(SetDlgCtrlID(new QPushButton(tr("&Refresh")), layout.refreshId),
                       QDialogButtonBox::ActionRole);
    buttons->addButton(SetDlgCtrlID(new QPushButton(tr("Close")), layout.closeId),
                       QDialogButtonBox::RejectRole);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_list);
    column->addWidget(buttons);
}

bool CPortStatisticsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The list is filled when the dialog opens; Refresh fills it again.
    Fill();
    return true;
}

bool CPortStatisticsDlg::OnCommand(int id)
{
    if (id == m_layout.refreshId) {
        Fill();
        return true;
    }
    if (id == m_layout.closeId) {
        EndDialog(IDOK);
        return true;
    }
    return CDialog::OnCommand(id);
}

void CPortStatisticsDlg::Fill()
{
    setWindowTitle(m_host.isEmpty() ? tr("Statistics - Voice Port %1").arg(m_port)
                                    : tr("Statistics - Voice Port %1 on %2").arg(m_port).arg(m_host));
    // Each fill starts from an empty list, so Refresh replaces the rows rather than adding to
    // them.
    m_list->clear();
    const CServerReply reply =
        ExecuteNoThrow(*m_channel, QStringLiteral("Tcl_PortStatistics {%1} {-1} {-1}").arg(m_port));
    // When the command was not sent, the list holds only the reason row, with no statistic rows.
    if (const std::optional<QString> notSent = reply.NotSentReason()) {
        showError(*notSent);
        return;
    }
    showFigures(reply);
}

CTclRead<QHash<QString, QString>> CPortStatisticsDlg::ReadFigures(const QString &reply)
{
    const CTclList splitter;
    // Only the reply's first element is read, as key-value pairs; any further elements are
    // ignored. An empty reply gives no figures, so every statistic reads "Not available". An
    // unreadable first element is reported as entry 0.
    const CTclRead<QStringList> rows = splitter.SplitList(reply);
    if (!rows)
        return rows.Unreadable();
    if (rows->isEmpty())
        return QHash<QString, QString>();
    const CTclRead<QHash<QString, QString>> figures = splitter.SplitPairs(rows->first());
    if (!figures)
        return figures.Unreadable().In(TclEntryName(0));
    return figures;
}

void CPortStatisticsDlg::showFigures(const CServerReply &reply)
{
    // A refusal, a wait without an answer or a reply that cannot be read is
    // never taken for figures: the list says why, and every statistic reads
    // "Not available".
    const QString failed = tr("The statistics could not be read");
    // values stays empty on every failure, so the error row comes first and each statistic then
    // reads "Not available".
    QHash<QString, QString> values;
    const std::optional<QString> answer = reply.Answer();
    if (!answer) {
        showError(ServerRefusal::Sentence(failed, reply));
    } else if (const CTclRead<QHash<QString, QString>> figures = ReadFigures(*answer)) {
        values = *figures;
    } else {
        showError(UnreadableReplyMessage(failed, figures.Unreadable()));
    }
    for (const Statistic &statistic : kStatistics) {
        const QString key = QLatin1String(statistic.key);
        QString text = tr("Not available");
        if (values.contains(key)) {
            // Only "Last Called" is converted; other values are shown as received. An empty result
            // becomes "Not available".
            text =
                key == QLatin1String(kLastCalledKey) ? LastCalledText(values.value(key)) : values.value(key);
            if (text.isEmpty())
                text = tr("Not available");
        }
        addRow(tr(statistic.label), text);
    }
}

void CPortStatisticsDlg::showError(const QString &text)
{
    addRow(tr("Error"), text);
}

void CPortStatisticsDlg::addRow(const QString &label, const QString &value)
{
    auto *item = new QTreeWidgetItem(m_list, {label, value});
    // The value column's tip holds the same full text as the cell.
    item->setToolTip(1, value);
}

QString CPortStatisticsDlg::LastCalledText(const QString &value)
{
    // No time is none; one that cannot be read is shown as it came, said to
    // be unreadable.
    if (value.trimmed().isEmpty())
        return QString();
    const CTclRead<qint64> read = ReadTclNumber(value);
    // A negative value or non-number is shown as unreadable with its original text. Zero reads
    // "Never Called". Positive seconds are converted to local time.
    if (!read || *read < 0)
        return UnreadableCellText(value);
    const qint64 seconds = *read;
    if (seconds == 0)
        return tr("Never Called");
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    // If the conversion fails, the empty result makes the row read "Not available".
    if (!localtime_r(&when, &local))
        return QString();
    char text[64];
    // The format is month/day/four-digit year, then 12-hour time with the AM/PM marker and no
    // blank before it. strftime returns 0 if the text does not fit, which gives empty text.
    const std::size_t length = std::strftime(text, sizeof text, "%m/%d/%Y %I:%M:%S%p", &local);
    return QString::fromLatin1(text, static_cast<int>(length));
}

QString CPortStatisticsDlg::StatisticText(int row) const
{
    // Rows count from zero, and an error row counts as one. A row past the end gives empty text.
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    return item ? item->text(1) : QString();
}

int CPortStatisticsDlg::RowCount() const
{
    // Counts every row, including any error row.
    return m_list->topLevelItemCount();
}
