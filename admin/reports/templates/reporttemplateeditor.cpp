// The report template editor; see reporttemplateeditor.h.
#include "admin/reports/templates/reporttemplateeditor.h"

#include "admin/reports/reportengine.h"
#include "admin/reports/templates/addtemplatenamedlg.h"
#include "admin/reports/templates/reporttemplatefile.h"
#include "admin/widgets/closequestion.h"
#include "platform/mfc/dataexchange.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>

namespace {

// The group boxes in the order they are built; a row joins a box only when its group text equals
// one of these names exactly.
const char *const kGroups[] = {"Mailbox", "Chain", "Messages", "Menus", "Statistics"};
// The column check knows twelve places; the range check then allows ten.
constexpr int kPlaces = 12;
// Checked by DoDataExchange, which SaveFile runs after ValidateColumns, so an 11 or 12 passes the
// gap check and is refused only there.
constexpr int kMaxColumn = 10;

} // namespace

// The initializers rely on the members' declaration order: m_rows is looked up from m_extension,
// and both column vectors are sized from m_rows, all zeros until a template is shown.
CReportTemplateEditor::CReportTemplateEditor(int dialogId, const QString &caption, int typeId,
                                             std::span<const int> order, QWidget *parent)
    : CDialog(dialogId, caption, parent), m_extension(CReportTemplateKinds::ExtensionOf(typeId)),
      m_rows(CReportTemplateKinds::ColumnsOf(m_extension)), m_columns(m_rows.size(), 0),
      m_storedColumns(m_rows.size(), 0),
      m_names(SetDlgCtrlID(new QComboBox(this), IDC_NAME_LIST))
{
    m_names->setEditable(true);
    // NoInsert keeps a typed name out of the list; insertName adds it once New accepts it or
    // SaveFile has written it.
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setMinimumWidth(220);
    // activated fires only on the user's choice, so the setCurrentIndex calls in selectName do not
    // re-enter OnSelchangeName.
    connect(m_names, &QComboBox::activated, this, &CReportTemplateEditor::OnSelchangeName);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Template Name:"), this));
    top->addWidget(m_names, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Must follow the QVBoxLayout made on this dialog, as buildFields finds that layout through
    // layout() and adds its grids to it.
    buildFields(order);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("New"), this), IDC_NEW));
    buttons->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("Delete"), this), IDC_DELETE));
    buttons->addStretch();
    buttons->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("OK"), this), IDOK));
    buttons->addWidget(SetDlgCtrlID(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CReportTemplateEditor::~CReportTemplateEditor() = default;

void CReportTemplateEditor::buildFields(std::span<const int> order)
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // A field's control id is IDC_FIRST_FIELD plus its row in the column table, and m_fields
        // keeps the same index, which DoDataExchange and WindowProc rely on.
        auto *field = SetDlgCtrlID(new QLineEdit(this), IDC_FIRST_FIELD + int(row));
        field->setFixedWidth(36);
        field->setAlignment(Qt::AlignRight);
        m_fields.append(field);
    }
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    auto addField = [this](QGridLayout *grid, int row, int place, int perLine) {
        const int line = place / perLine;
        const int column = (place % perLine) * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(m_rows[size_t(row)].label), this), line, column);
        grid->addWidget(m_fields[row], line, column + 1);
    };
    // The first row alone decides the layout: an empty group text there means one plain
    // two-per-line grid.
    const bool grouped = !m_rows.empty() && m_rows[0].group[0] != '\0';
    if (!grouped) {
        auto *grid = new QGridLayout;
        for (int place = 0; place < int(m_rows.size()); ++place)
            addField(grid, order.empty() ? place : order[size_t(place)], place, 2);
        layout->addLayout(grid);
        return;
    }
    auto *columns = new QHBoxLayout;
    auto *side = new QVBoxLayout;
    for (const char *group : kGroups) {
        auto *box = new QGroupBox(QString::fromLatin1(group), this);
        auto *grid = new QGridLayout(box);
        // The "Mailbox" box lays three pairs per line and stands alone on the left; every other
        // box is stacked in the right column.
        const bool wide = qstrcmp(group, "Mailbox") == 0;
        int place = 0;
        for (size_t row = 0; row < m_rows.size(); ++row)
            if (qstrcmp(m_rows[row].group, group) == 0)
                addField(grid, int(row), place++, wide ? 3 : 2);
        if (wide)
            columns->addWidget(box, 0, Qt::AlignTop);
        else
            side->addWidget(box);
    }
    side->addStretch();
    columns->addLayout(side);
    layout->addLayout(columns);
    // Rows the dialog never shows keep their numbers and are written as they are.
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (qstrcmp(m_rows[row].group, "hidden") == 0)
            m_fields[int(row)]->hide();
}

bool CReportTemplateEditor::OnInitDialog()
{
    CDialog::OnInitDialog();
    CReportEngine *engine = CReportEngine::Current();
    const QString folder = engine ? engine->TemplateFolder() : QString();
    // With no folder, m_folder stays empty, so SaveFile refuses every save and Delete stays
    // disabled; the fields show the zeros the constructor set.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        // No list of templates: the editor stays open with its fields.
        showColumns();
        GetDlgItem(IDC_DELETE)->setEnabled(false);
        return true;
    }
    m_folder = folder;
    m_names->addItems(CReportTemplateFile::List(m_folder, m_extension));
    if (m_names->count() == 0) {
        showColumns();
        GetDlgItem(IDC_DELETE)->setEnabled(false);
    } else {
        // The first name in the list's case-insensitive order is the one loaded.
        m_names->setCurrentIndex(0);
        m_strTemplateName = m_names->itemText(0);
        showColumns();
        LoadTemplate();
        GetDlgItem(IDC_DELETE)->setEnabled(true);
    }
    // Filling the fields from a file is not an edit, so no question is asked on the next change of
    // name.
    m_bModified = false;
    return true;
}

void CReportTemplateEditor::DoDataExchange(CDataExchange *dx)
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // Copies each field into m_columns and refuses any number outside 0 to 10, keeping the
        // dialog open.
        DDX_Text(dx, IDC_FIRST_FIELD + int(row), m_columns[row]);
        DDV_MinMaxInt(dx, m_columns[row], 0, kMaxColumn);
    }
}

void CReportTemplateEditor::showColumns()
{
    for (size_t row = 0; row < m_rows.size(); ++row)
        m_fields[int(row)]->setText(QString::number(m_columns[row]));
}

LRESULT CReportTemplateEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Any field losing focus marks the template modified, whether or not its text changed; every
    // such notice is consumed here.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS) {
        const int id = int(LOWORD(wParam));
        if (id >= IDC_FIRST_FIELD && id < IDC_FIRST_FIELD + int(m_rows.size()))
            m_bModified = true;
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CReportTemplateEditor::OnCommand(int id)
{
    switch (id) {
    case IDC_NEW:
        OnNew();
        return true;
    case IDC_DELETE:
        OnDelete();
        return true;
    default:
        return CDialog::OnCommand(id);
    }
}

bool CReportTemplateEditor::LoadTemplate()
{
    // With no name, the fields are reset to zeros and false is returned.
    if (m_strTemplateName.isEmpty()) {
        showStored(std::vector<int>(m_rows.size(), 0));
        return false;
    }
    if (!QFileInfo::exists(pathOf(m_strTemplateName))) {
        // A new template starts empty.
        showStored(std::vector<int>(m_rows.size(), 0));
        return true;
    }
    const QString path = pathOf(m_strTemplateName);
    QList<ReportTemplateRecord> records;
    QString error;
    // Read delivers exactly m_rows.size() records or fails, so records[row] below is always in
    // range. On failure the fields and stored numbers stay as they were.
    if (!CReportTemplateFile::Read(path, int(m_rows.size()), records, error)) {
        AfxMessageBox(QStringLiteral("The template %1 cannot be used. %2").arg(m_strTemplateName, error), MB_OK);
        return false;
    }
    // Paired by position and key: a file of another layout loads only the
    // rows whose keys still match.
    std::vector<int> columns = m_columns;
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (records[qsizetype(row)].key == QByteArray(m_rows[row].key))
            columns[row] = records[qsizetype(row)].column;
    showStored(columns);
    return true;
}

void CReportTemplateEditor::showStored(const std::vector<int> &columns)
{
    // Setting both vectors makes fieldsChanged false until the user types.
    m_columns = columns;
    m_storedColumns = columns;
    showColumns();
}

QString CReportTemplateEditor::pathOf(const QString &name) const
{
    return QDir(m_folder).filePath(CReportTemplateFile::FileName(name, m_extension));
}

void CReportTemplateEditor::selectName(const QString &name)
{
    // An exact, case-sensitive match finds the same spelling; a name not in the list gives index
    // -1.
    m_names->setCurrentIndex(m_names->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    m_strTemplateName = name;
}

void CReportTemplateEditor::OnSelchangeName(int index)
{
    const QString chosen = m_names->itemText(index);
    // On refusal the list goes back to the template still named in m_strTemplateName and the typed
    // numbers stay in the fields.
    if ((m_bModified || fieldsChanged()) && !CloseQuestion::DiscardChanges().Ask()) {
        selectName(m_strTemplateName);
        return;
    }
    m_bModified = false;
    m_strTemplateName = chosen;
    LoadTemplate();
}

void CReportTemplateEditor::OnNew()
{
    // The name dialog is given the list itself.
    CAddTemplateNameDlg dialog(*m_names, this);
    if (dialog.DoModal() != IDOK)
        return;
    const QString name = dialog.m_strName;
    if (name.isEmpty())
        return;
    if (!CReportTemplateFile::IsValidName(name)) {
        refuseName(name);
        return;
    }
    // MatchFixedString without a case flag matches regardless of case, so typing "weekly" when
    // "Weekly" is listed picks the listed spelling.
    const int listed = m_names->findText(name, Qt::MatchFixedString);
    const QString shown = listed >= 0 ? m_names->itemText(listed) : name;
    const bool hasFile = !m_folder.isEmpty() && QFileInfo::exists(pathOf(shown));
    // A template with a file shows that file over the numbers typed; a new
    // one takes them, as they are the template being made.
    const bool typed = fieldsChanged();
    if (hasFile && typed && !CloseQuestion::DiscardChanges().Ask())
        return;
    insertName(shown);
    selectName(shown);
    GetDlgItem(IDC_DELETE)->setEnabled(true);
    // A template with a file shows that file; a new one with untouched fields shows zeros through
    // LoadTemplate's missing-file branch.
    if (hasFile || !typed) {
        LoadTemplate();
        return;
    }
    // Nothing of it is on disk yet: every number shown is still to be written.
    std::fill(m_storedColumns.begin(), m_storedColumns.end(), 0);
}

void CReportTemplateEditor::insertName(const QString &name)
{
    if (m_names->findText(name, Qt::MatchFixedString) >= 0)
        return;
    int at = 0;
    // Keeps the list in the same case-insensitive order as CReportTemplateFile::List. For example,
    // "beta" goes between "Alpha" and "Gamma", at index 1.
    while (at < m_names->count() && m_names->itemText(at).compare(name, Qt::CaseInsensitive) < 0)
        ++at;
    m_names->insertItem(at, name);
}

void CReportTemplateEditor::refuseName(const QString &name)
{
    AfxMessageBox(QStringLiteral("\"%1\" can not be a template name. A name holds no \"/\", \"\\\" or "
                                 "control characters and is not \".\" or \"..\".")
                      .arg(name),
                  MB_OK);
}

void CReportTemplateEditor::OnDelete()
{
    // The selected item is deleted, not a name typed into the list's field.
    const QString name = m_names->currentIndex() >= 0 ? m_names->itemText(m_names->currentIndex()) : QString();
    if (name.isEmpty() || m_folder.isEmpty())
        return;
    const QString fileName = CReportTemplateFile::FileName(name, m_extension);
    const QString path = QDir(m_folder).filePath(fileName);
    // An entry with no file on disk is removed from the list without a question.
    if (QFileInfo::exists(path)) {
        if (AfxMessageBox(QStringLiteral("Are you sure you want to delete %1? ").arg(fileName), MB_YESNO) != IDYES)
            return;
        // errno from std::remove is shown as the error number.
        if (std::remove(QFile::encodeName(path).constData()) != 0) {
            AfxMessageBox(QStringLiteral("Unable to delete %1 Error %2 ").arg(fileName).arg(errno), MB_OK);
            return;
        }
    }
    m_names->removeItem(m_names->currentIndex());
    if (m_names->count() == 0) {
        GetDlgItem(IDC_DELETE)->setEnabled(false);
        m_names->setCurrentIndex(-1);
        m_names->setEditText(QString());
        m_strTemplateName.clear();
    } else {
        GetDlgItem(IDC_DELETE)->setEnabled(true);
        // Loading the next template replaces any numbers typed without asking.
        selectName(m_names->itemText(0));
        LoadTemplate();
    }
    // When the list has become empty, the fields show m_columns as they stood, as nothing is
    // loaded in that branch.
    showColumns();
}

bool CReportTemplateEditor::ValidateColumns()
{
    // The field texts are read here, not m_columns, because UpdateData runs only after this check.
    std::vector<int> numbers(m_rows.size());
    for (size_t row = 0; row < m_rows.size(); ++row)
        numbers[row] = m_fields[int(row)]->text().trimmed().toInt(); // no number counts as 0
    // holder[n] is the row that took column n, or -1; index 0 is unused. Numbers outside 1 to 12,
    // 0 for "not in the report" among them, are skipped here.
    int holder[kPlaces + 1];
    std::fill(std::begin(holder), std::end(holder), -1);
    bool columnOne = false;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const int n = numbers[row];
        if (n == 1)
            columnOne = true;
        if (n < 1 || n > kPlaces)
            continue;
        if (holder[n] >= 0) {
            AfxMessageBox(QStringLiteral("Number already entered.  Please choose another one!!"), MB_OK);
            GotoDlgCtrl(m_fields[int(row)]);
            return false;
        }
        holder[n] = int(row);
    }
    bool seen = false;
    bool gap = false;
    // gap is set once an empty place follows a used one. For columns 1, 2 and 4, place 3 sets it
    // and place 4 then reports "Column 3 is skipped" and focuses the field holding 4. For columns
    // 2 and 3 only, nothing is seen before place 1, so the missing column one is reported below.
    for (int place = 1; place <= kPlaces; ++place) {
        if (holder[place] < 0) {
            gap = gap || seen;
            continue;
        }
        if (gap) {
            AfxMessageBox(QStringLiteral("Column %1 is skipped.  Columns can not be skipped!").arg(place - 1), MB_OK);
            GotoDlgCtrl(m_fields[holder[place]]);
            return false;
        }
        seen = true;
    }
    if (!columnOne) {
        AfxMessageBox(QStringLiteral("Column one is not defined."), MB_OK);
        return false;
    }
    return true;
}

bool CReportTemplateEditor::SaveFile()
{
    if (!ValidateColumns())
        return false;
    // Copies the fields into m_columns and applies the 0 to 10 range check.
    if (!UpdateData(true))
        return false;
    // The name as it stands in the list's field: a name typed there is the
    // template to write, never the entry selected before it.
    const QString typed = m_names->currentText();
    if (typed.isEmpty() || m_folder.isEmpty()) {
        AfxMessageBox(QStringLiteral("No template name is selected"), MB_OK);
        return false;
    }
    // As in OnNew, a listed spelling that differs only in case replaces the typed one.
    const int listed = m_names->findText(typed, Qt::MatchFixedString);
    const QString name = listed >= 0 ? m_names->itemText(listed) : typed;
    if (!CReportTemplateFile::IsValidName(name)) {
        refuseName(name);
        GotoDlgCtrl(m_names);
        return false;
    }
    const QString fileName = CReportTemplateFile::FileName(name, m_extension);
    // A file with exactly this name is not a twin; only another spelling of it is refused.
    const QString twin = CReportTemplateFile::CaseTwin(m_folder, fileName);
    if (!twin.isEmpty()) {
        AfxMessageBox(QStringLiteral("%1 can not be written beside %2, which differs only in letter case.")
                          .arg(fileName, twin),
                      MB_OK);
        return false;
    }
    const QString path = pathOf(name);
    // "No" keeps the old file and goes back to the editor.
    if (QFileInfo::exists(path) &&
        AfxMessageBox(QStringLiteral("File '%1' exists.  Do you want to overwrite it? ").arg(fileName), MB_YESNO) !=
            IDYES)
        return false;
    QString error;
    if (!CReportTemplateFile::Write(path, m_rows, m_columns, error)) {
        AfxMessageBox(error, MB_OK);
        return false;
    }
    insertName(name);
    selectName(name);
    // The written numbers become the stored ones, so a later Cancel does not ask.
    m_storedColumns = m_columns;
    return true;
}

void CReportTemplateEditor::OnOK()
{
    // On any failure the dialog stays open with its fields.
    if (SaveFile())
        EndDialog(IDOK);
}

void CReportTemplateEditor::OnCancel()
{
    // Cancel, Escape and the close box alike: columns or a name typed and
    // not written are not dropped without a word, a save that failed
    // included.
    if (holdsChanges() && !CloseQuestion::DiscardChanges().Ask())
        return;
    EndDialog(IDCANCEL);
}

bool CReportTemplateEditor::fieldsChanged() const
{
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (m_fields[int(row)]->text() != QString::number(m_storedColumns[row]))
            return true;
    return false;
}

bool CReportTemplateEditor::holdsChanges() const
{
    // The name differs even when the typed text differs from the current template's name only in
    // letter case.
    return fieldsChanged() || m_names->currentText() != m_strTemplateName;
}
