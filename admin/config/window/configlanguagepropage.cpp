// The Language page; see configlanguagepropage.h. Each operation (loading,
// saving, checking a Configure) reads the server's language table once and
// looks every language up in that one copy.
#include "admin/config/window/configlanguagepropage.h"

#include "admin/config/controls/configgridcell.h"
#include "admin/config/depot/configdepot.h"
#include "admin/config/dialogs/elementvaluesdlg.h"
#include "admin/config/records/languagetable.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/session/servercommandchannel.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/unansweredreply.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/widgets/resizewatcher.h"
#include "admin/widgets/spreadsheetex.h"
#include "platform/msgbox/msgbox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNoIdMessage = QStringLiteral("Cannot update Language since Language ID is not defined.");
const QString kNoPromptFile =
    QStringLiteral("There must be one prompt file for the language, changing to previous saved value!");
const QString kNoSuchFile = QStringLiteral("There is no such file on the server, changing to previous saved value!");
const QString kInvalidLanguage = QStringLiteral("Invalid language entered, changing to previous saved value.\n"
                                                "Only following languages are allowed:\n");

// Each file becomes a bare Tcl word, joined by spaces; the same text is shown in the grid and
// given to the edit dialog as its starting value.
QString filesText(const LanguageRecord &record)
{
    QStringList words;
    for (const QString &file : record.promptFiles)
        words.append(TclBareWord(file));
    return words.join(u' ');
}

} // namespace

CConfigLanguagePropPage::CConfigLanguagePropPage()
    : CConfigPropPage(IDD, tr("Language"), CConfigPropSheet::ID_CONFIG_LANGUAGE),
      m_inUseGrid(SetDlgCtrlID(new CSpreadSheetEx(1, this), IDC_IN_USE_GRID)),
      m_availableGrid(SetDlgCtrlID(new CSpreadSheetEx(2, this), IDC_AVAILABLE_GRID))
{
    auto *available = new QGroupBox(tr("Language Available"), this);
    (new QVBoxLayout(available))->addWidget(m_availableGrid);
    auto *inUse = new QGroupBox(tr("Language In Use"), this);
    auto *inUseLayout = new QVBoxLayout(inUse);
    inUseLayout->addWidget(m_inUseGrid);
    inUseLayout->addWidget(SetDlgCtrlID(new QPushButton(tr("Configure"), inUse), IDC_CONFIGURE), 0,
                           Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    // The Available box gets two shares of the width and the In Use box one.
    layout->addWidget(available, 2);
    layout->addWidget(inUse, 1);
    // The grids sit in group boxes: they fit their columns once they have
    // their own new size.
    auto *watcher = new CResizeWatcher(this, [this] { fitColumns(); });
    watcher->watch(m_availableGrid);
    watcher->watch(m_inUseGrid);
    // The table's 0-based row and column are shifted by one into the page's numbering, where
    // record n is row n and the files are column FilesColumn.
    connect(m_availableGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { editPromptFiles(row + 1, column + 1); });
}

QString CConfigLanguagePropPage::serverTableText(const QString &notDone) const
{
    // Each call sends one command and reads a fresh copy of the table. A read failure throws a
    // CZltException whose text ends with `notDone`, so the caller's message says what was not
    // done.
    const CServerReply reply = Depot()->Channel()->Execute(QStringLiteral("set sys_language_table\r\n"));
    if (reply.IsUnanswered())
        throw CZltException(
            UnansweredReply::ReadFailure(tr("The server's language table could not be read"), reply) + u'\n' +
            notDone);
    // A refusal is no empty table: every language would be unknown.
    if (reply.IsRefused())
        throw CZltException(ServerRefusal::Sentence(tr("The server's language table could not be read"), reply) +
                            u'\n' + notDone);
    // An answer without text gives an empty table.
    const std::optional<QString> table = reply.Answer();
    return table ? *table : QString();
}

void CConfigLanguagePropPage::LoadFromDepot()
{
    // Either text may be megabytes, so it is read off the interface thread.
    m_languages = MadeOffInterface<CLanguageList>(
        tr("languages"), [files = Depot()->m_promptFiles, table = Depot()->m_languageTable,
                          server = serverTableText(tr("The languages were not read."))] {
            CLanguageList languages;
            languages.Load(files, table, CLanguageTable(server));
            return languages;
        });
    SetUnreadableList(m_languages.UnreadableName(), m_languages.UnreadableValue());
    // Configure is disabled while the language list cannot be read, matching the check in
    // configure().
    GetDlgItem(IDC_CONFIGURE)->setEnabled(!IsListUnreadable());
    SetModified(false);
    refresh();
}

void CConfigLanguagePropPage::SaveToDepot()
{
    // Languages as they were read are not looked up again: their texts
    // stay as the server sent them.
    if (!m_initialised)
        return;
    if (m_languages.IsChanged()) {
        // Both texts may list many thousand languages.
        struct Formatted {
            bool made = false;
            QString promptFiles;
            QString languageTable;
        };
        // The work gets its own copy of the languages. The server table is read first, so a
        // failure throws before anything is formatted, and the depot is left untouched.
        const Formatted formatted = PreparedOffInterface<Formatted>(
            tr("languages"),
            [languages = m_languages,
             text = serverTableText(tr("The languages were not written. Your changes are kept."))] {
                Formatted made;
                made.made = languages.Format(CLanguageTable(text), made.promptFiles, made.languageTable);
                return made;
            });
        // When Format fails, the depot keeps its old texts and the page stays modified.
        if (!formatted.made) {
            AfxMessageBox(kNoIdMessage);
            return;
        }
        Depot()->m_promptFiles = formatted.promptFiles;
        Depot()->m_languageTable = formatted.languageTable;
        m_languages.Stored(Depot()->m_promptFiles, Depot()->m_languageTable);
    }
    SetModified(false);
}

bool CConfigLanguagePropPage::OnInitDialog()
{
    CConfigPropPage::OnInitDialog();
    m_availableGrid->SetColWidth(NameColumn, m_availableGrid->GetColWidth(NameColumn) * 2);
    // The header row is made taller for the two-line headings set below.
    m_availableGrid->SetRowHeight(0, 2 * 12.75);
    SetGridCellText(m_availableGrid, NameColumn, 0, tr("Language"));
    SetGridCellText(m_availableGrid, FilesColumn, 0, tr("Language\nPrompts Files"));
    m_inUseGrid->SetColWidth(NameColumn, m_inUseGrid->GetColWidth(NameColumn) * 2);
    m_inUseGrid->SetRowHeight(0, 2 * 12.75);
    SetGridCellText(m_inUseGrid, NameColumn, 0, tr("Configured\nLanguage"));
    m_initialised = true;
    fitColumns();
    refresh();
    return true;
}

bool CConfigLanguagePropPage::OnCommand(int id)
{
    if (id == IDC_CONFIGURE) {
        configure();
        return true;
    }
    return CConfigPropPage::OnCommand(id);
}

void CConfigLanguagePropPage::fitColumns()
{
    if (!m_initialised)
        return;
    m_availableGrid->SizeColumns(FilesColumn, true);
    m_availableGrid->RestoreColumnWidthForFill(int(m_languages.m_records.size()));
    m_inUseGrid->SizeColumns(NameColumn, true);
    m_inUseGrid->RestoreColumnWidthForFill(int(m_languages.m_configured.size()));
}

// Both grids are read-only: the prompt files change through their dialog,
// the languages in use through Configure.
void CConfigLanguagePropPage::refresh()
{
    if (!m_initialised)
        return;
    // In one run, rows 1 to available fill the Available grid and the rows after them fill the In
    // Use grid. For example, with 3 available and 2 in use, rows 1 to 5 are run: row 4 shows
    // m_configured[0] in In Use row 1, and row 5 shows m_configured[1] in row 2.
    const int available = int(m_languages.m_records.size());
    const int inUse = int(m_languages.m_configured.size());
    m_availableGrid->RestoreColumnWidthForFill(available);
    m_inUseGrid->RestoreColumnWidthForFill(inUse);
    // One run over both grids: the languages available, then those in use.
    FillRowsInSlices(
        available + inUse,
        [this, available, inUse](int row) {
            if (row > available) {
                m_inUseGrid->GrowForFill(row - available, inUse);
                SetGridCellText(m_inUseGrid, NameColumn, row - available,
                                m_languages.m_configured[row - available - 1]);
                m_inUseGrid->SetLock(true);
                return;
            }
            const LanguageRecord &record = m_languages.m_records[row - 1];
            m_availableGrid->GrowForFill(row, available);
            for (auto [col, text] :
                 {std::pair{int(NameColumn), record.name}, {int(FilesColumn), filesText(record)}}) {
                SetGridCellText(m_availableGrid, col, row, text);
                m_availableGrid->SetLock(true);
            }
        },
        [this] {
            // Once filling is done, neither grid has a current cell, so no cell appears selected
            // in these read-only grids.
            m_availableGrid->setCurrentCell(-1, -1);
            m_inUseGrid->setCurrentCell(-1, -1);
        });
}

void CConfigLanguagePropPage::editPromptFiles(int row, int col)
{
    // The header row, rows beyond the records, and the name column are ignored; only a file cell
    // opens the dialog.
    if (row < 1 || row > m_languages.m_records.size() || col != FilesColumn)
        return;
    if (IsListUnreadable())
        return TellListUnreadable();
    LanguageRecord &record = m_languages.m_records[row - 1];
    CElementValuesDlg dialog(this, filesText(record));
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog gives a list.
    const CTclRead<QStringList> read = CTclList().SplitList(dialog.m_strList);
    Q_ASSERT(read);
    const QStringList &files = *read;
    if (files.isEmpty()) {
        AfxMessageBox(kNoPromptFile);
        return;
    }
    // Only the first file of the list is checked on the server; the rest are stored as typed.
    const CServerReply reply =
        Depot()->Channel()->Execute(QStringLiteral("is_valid_file %1").arg(TclWord(files.first())));
    // When the check goes unanswered, the failure is shown and the prompt files stay as they were.
    if (UnansweredReply::TellReadFailure(
            QStringLiteral("Whether %1 exists could not be read").arg(files.first()), reply,
            QStringLiteral("The prompt files were not changed.")))
        return;
    // An answer other than a plain success is taken as the file not existing.
    if (!reply.IsAnswered()) {
        AfxMessageBox(kNoSuchFile);
        return;
    }
    record.promptFiles = files;
    SetGridCellText(m_availableGrid, FilesColumn, row, filesText(record));
    SetModified(true);
}

void CConfigLanguagePropPage::configure()
{
    if (IsListUnreadable())
        return TellListUnreadable();
    // The choice is checked against the table: read first, so that nothing
    // typed is dropped when it cannot be read.
    CLanguageTable server;
    try {
        server = CLanguageTable(serverTableText(tr("The languages in use were not changed.")));
    } catch (const CZltException &unread) {
        unread.ReportError(MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QStringList names;
    for (const QString &name : std::as_const(m_languages.m_configured))
        names.append(TclBareWord(name));
    CElementValuesDlg dialog(this, names.join(u' '));
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog gives a list.
    const CTclRead<QStringList> read = CTclList().SplitList(dialog.m_strList);
    Q_ASSERT(read);
    const QStringList &chosen = *read;
    // Each chosen name must have an id in the server's table. The first unknown name refuses the
    // whole choice, and the message lists every known name followed by a space. An empty choice
    // passes and clears the languages in use.
    for (const QString &name : std::as_const(chosen)) {
        if (server.IdOf(name).isEmpty()) {
            QString allowed;
            for (const QString &known : server.Names())
                allowed += known + u' ';
            AfxMessageBox(kInvalidLanguage + allowed);
            return;
        }
    }
    // The chosen list replaces the languages in use as a whole, in the order typed.
    m_languages.m_configured = chosen;
    refresh();
    SetModified(true);
}
