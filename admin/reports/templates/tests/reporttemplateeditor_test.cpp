// The report template editors as an administrator uses them: New asks a
// name, the number fields choose the columns, OK checks them and writes the
// file (asking before it overwrites one), Delete removes a template, and a
// damaged file is refused with its reason.
#include "admin/reports/reportengine.h"
#include "admin/reports/templates/addtemplatenamedlg.h"
#include "admin/reports/templates/reporttemplatefile.h"
#include "admin/reports/templates/reporttemplatekind.h"
#include "admin/reports/templates/rptamistemplate.h"
#include "admin/reports/templates/rptmbtemplate.h"
#include "admin/reports/templates/vpimtemplate.h"
#include "platform/msgbox/messageboxscript.h"
#include "platform/testsupport/eventdrain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using E = CReportTemplateEditor;

// Acts on the next modal dialog of type D once it shows.
template <class D> void WhenShown(std::function<void(D *)> act)
{
    // WhenShown polls every 10 ms for the active modal widget of type D, because the caller goes
    // on to click a button that opens that dialog in its own modal loop and blocks until it
    // closes. The timer has no parent and captures itself and `act` by value, so it outlives this
    // call and frees itself with deleteLater once it has acted.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        // Until a modal widget of type D is active and visible, the tick does nothing and the
        // timer keeps polling.
        if (!dialog || !dialog->isVisible())
            return;
        // The timer is stopped before `act` runs. Clicks in `act` can spin nested event loops, and
        // a tick during them would act on the dialog a second time.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

class TemplateEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // XDG_DATA_HOME is pointed at the temporary home before the engine is opened. Its old
        // value is kept so TearDown can put it back after the engine is closed.
        ASSERT_TRUE(m_home.isValid());
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        ASSERT_TRUE(m_engine.Open());
        // The template folder must exist before an editor lists its files. The tests also write
        // templates straight into it.
        ASSERT_TRUE(QDir().mkpath(folder()));
        // MessageBoxScript answers message boxes from the answers queued with answer() and records
        // their texts. The tests compare those texts with texts() and transcript().
        m_boxes = std::make_unique<MessageBoxScript>();
    }
    void TearDown() override
    {
        // The order here is the reverse of SetUp: the box script goes first, then the engine is
        // closed, and the environment is restored last.
        m_boxes.reset();
        m_engine.Close();
        qputenv("XDG_DATA_HOME", m_oldDataHome);
    }
    QString folder() const { return m_engine.TemplateFolder(); }
    QString file(const QString &name) const { return QDir(folder()).filePath(name); }
    QByteArray contents(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // `columns` is taken by value, so padding it to the ten AMIS rows leaves the caller's vector
    // alone. For example, {1} is written as {1,0,0,0,0,0,0,0,0,0}.
    void writeAmis(const QString &name, std::vector<int> columns)
    {
        columns.resize(10, 0);
        QString error;
        ASSERT_TRUE(CReportTemplateFile::Write(file(name), CReportTemplateKinds::ColumnsOf("ams"), columns, error));
    }

    // Runs an editor modally and acts on it once it shows; an editor the
    // actions leave open is ended with -1.
    template <class Editor> int runModal(const std::function<void(Editor &)> &actions)
    {
        // The editor lives on the stack, and m_editor lets field(), names() and button() find it
        // while it runs. The zero-delay timer fires inside DoModal's event loop and waits for the
        // editor to be exposed and active before the key clicks, which need focus.
        Editor editor;
        m_editor = &editor;
        QTimer::singleShot(0, &editor, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
            editor.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
            actions(editor);
            // An editor the actions left open is ended with -1, so DoModal returns. A result of -1
            // therefore means the editor refused to close.
            if (editor.isVisible())
                editor.EndDialog(-1);
        });
        const int result = editor.DoModal();
        m_editor = nullptr;
        return result;
    }
    // The column fields have consecutive ids from IDC_FIRST_FIELD, so row 3 is IDC_FIRST_FIELD +
    // 3.
    QLineEdit *field(int row) { return m_editor->GetDlgItem<QLineEdit>(E::IDC_FIRST_FIELD + row); }
    QComboBox *names() { return m_editor->GetDlgItem<QComboBox>(E::IDC_NAME_LIST); }
    QPushButton *button(int id) { return m_editor->GetDlgItem<QPushButton>(id); }
    // Each field gets the focus and has its text selected before the number is typed, so the typed
    // digits replace whatever was there. Fields past the vector's size keep their text.
    void setColumns(const std::vector<int> &columns)
    {
        for (size_t row = 0; row < columns.size(); ++row) {
            field(int(row))->setFocus();
            field(int(row))->selectAll();
            QTest::keyClicks(field(int(row)), QString::number(columns[row]));
        }
    }
    void click(int id) { QTest::mouseClick(button(id), Qt::LeftButton); }
    // The name dialog's action is armed before New is clicked, because the click does not return
    // until that modal dialog closes.
    void newTemplate(const QString &name)
    {
        WhenShown<CAddTemplateNameDlg>([name](CAddTemplateNameDlg *dialog) {
            QTest::keyClicks(dialog->GetDlgItem<QLineEdit>(CAddTemplateNameDlg::IDC_NAME), name);
            QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
        });
        click(E::IDC_NEW);
    }
    // Posted events are drained before grab() so that pending layout and paint work shows in the
    // image. The folder is VERBANTA_BINARY_DIR, or the current directory when the variable is
    // unset.
    void screenshot(const QString &name)
    {
        const QString shots = qEnvironmentVariable("VERBANTA_BINARY_DIR", ".") + "/screenshots";
        ASSERT_TRUE(QDir().mkpath(shots));
        DrainPostedEvents();
        EXPECT_TRUE(m_editor->grab().save(shots + "/" + name));
    }

    QTemporaryDir m_home;
    QByteArray m_oldDataHome;
    CReportEngine m_engine;
    std::unique_ptr<MessageBoxScript> m_boxes;
    // m_editor is non-null only while runModal runs an editor.
    CDialog *m_editor = nullptr;
};

// A new template has no file until OK. The Delete button is disabled until a name exists. An AMIS
// template of ten rows is 1168 bytes, and records keep the kind's captions exactly as written.
TEST_F(TemplateEditorTest, NewTemplateStartsEmptyAndOkWritesIt)
{
    const int result = runModal<CRptAmisTemplate>([this](CRptAmisTemplate &editor) {
        EXPECT_EQ(editor.windowTitle(), "Edit Amis Template");
        EXPECT_FALSE(button(E::IDC_DELETE)->isEnabled());
        EXPECT_EQ(field(0)->text(), "0");
        newTemplate("Gateways");
        EXPECT_EQ(names()->currentText(), "Gateways");
        EXPECT_TRUE(button(E::IDC_DELETE)->isEnabled());
        EXPECT_FALSE(QFile::exists(file("Gateways.ams"))); // written by OK only
        setColumns({1, 3, 0, 2});
        screenshot("template-editor-amis.png");
        click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    const QByteArray bytes = contents("Gateways.ams");
    ASSERT_EQ(bytes.size(), 1168);
    QList<ReportTemplateRecord> records;
    QString error;
    ASSERT_TRUE(CReportTemplateFile::Read(file("Gateways.ams"), 10, records, error));
    EXPECT_EQ(records[1].caption, "Classs Of Service");
    EXPECT_EQ(records[1].column, 3);
    EXPECT_EQ(records[3].column, 2);
}

// A null message checks only that one box was shown, not its text. A focusRow of -1 skips the
// focus check.
struct ColumnCase {
    const char *name;
    std::vector<int> columns;
    const char *message; // null: refused by the range check
    int focusRow;
};

// In {1, 2, 4}, column 3 is missing, so the refusal names column 3 and the focus goes to row 2,
// which holds the 4. {1, 2, 11} is told as column 10 skipped. {1, 13} is stopped by the range
// check instead.
const ColumnCase kColumnCases[] = {
    {"GapAfterTwo", {1, 2, 4}, "Column 3 is skipped.  Columns can not be skipped!", 2},
    {"GapAfterTwoToFive", {1, 2, 5}, "Column 4 is skipped.  Columns can not be skipped!", 2},
    {"NoColumnOne", {2, 3}, "Column one is not defined.", -1},
    {"NoColumnAtAll", {}, "Column one is not defined.", -1},
    {"SameNumberTwice", {1, 2, 2}, "Number already entered.  Please choose another one!!", 2},
    {"ElevenAfterAGap", {1, 2, 11}, "Column 10 is skipped.  Columns can not be skipped!", 2},
    {"AboveTwelve", {1, 13}, nullptr, 1},
};

class ColumnCheckTest : public TemplateEditorTest, public testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnCheckTest, RefusesAndKeepsTheEditorOpen)
{
    // T.ams with column 1 gives the editor a file to open on. Its bytes are kept to prove that a
    // refused OK writes nothing. A single IDOK answers the one refusal box.
    writeAmis("T.ams", {1});
    const QByteArray before = contents("T.ams");
    m_boxes->answer(IDOK);
    const int result = runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        std::vector<int> shown = GetParam().columns;
        // Padding to ten rows types a value into every field. NoColumnAtAll then replaces T.ams's
        // 1 with 0, so no field is left holding a column the case does not list.
        shown.resize(10, 0);
        setColumns(shown);
        click(IDOK);
        ASSERT_EQ(m_boxes->texts().size(), 1);
        if (GetParam().message) {
            EXPECT_EQ(m_boxes->texts()[0], GetParam().message);
        }
        if (GetParam().focusRow >= 0) {
            EXPECT_TRUE(field(GetParam().focusRow)->hasFocus());
        }
    });
    // A result of -1 means runModal had to end the editor, because OK left it open.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(contents("T.ams"), before);
}

// Each instance is named after its case, for example Columns/ColumnCheckTest.GapAfterTwo.
INSTANTIATE_TEST_SUITE_P(Columns, ColumnCheckTest, testing::ValuesIn(kColumnCases),
                         [](const testing::TestParamInfo<ColumnCase> &info) { return info.param.name; });

TEST_F(TemplateEditorTest, NoToOverwriteReturnsToTheEditorAndYesWrites)
{
    writeAmis("T.ams", {1});
    const QByteArray before = contents("T.ams");
    // The first overwrite question is answered No, which keeps the editor open and the file
    // unchanged. The second is answered Yes and writes the file, so the same question shows twice.
    m_boxes->answer({IDNO, IDYES});
    const int result = runModal<CRptAmisTemplate>([&](CRptAmisTemplate &editor) {
        EXPECT_EQ(field(0)->text(), "1");
        setColumns({1, 2});
        click(IDOK);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(contents("T.ams"), before);
        click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_boxes->texts(), (QStringList{"File 'T.ams' exists.  Do you want to overwrite it? ",
                                             "File 'T.ams' exists.  Do you want to overwrite it? "}));
    EXPECT_NE(contents("T.ams"), before);
}

// A.ams holds {1} and B.ams holds {1, 2}. The first Down is answered Cancel, so the editor stays
// on A with field 1 at "0". The second is answered OK, and B's "2" shows.
TEST_F(TemplateEditorTest, ChoosingAnotherTemplateAfterTouchingAFieldAsksToDiscard)
{
    writeAmis("A.ams", {1});
    writeAmis("B.ams", {1, 2});
    m_boxes->answer({IDCANCEL, IDOK});
    runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        EXPECT_EQ(names()->currentText(), "A");
        // Giving a field the focus and taking it away without a change is enough to make the
        // editor ask before it shows another template.
        field(3)->setFocus();
        names()->setFocus(); // the field lost the focus, unchanged
        QTest::keyClick(names(), Qt::Key_Down);
        EXPECT_EQ(names()->currentText(), "A");
        EXPECT_EQ(field(1)->text(), "0");
        QTest::keyClick(names(), Qt::Key_Down);
        EXPECT_EQ(names()->currentText(), "B");
        EXPECT_EQ(field(1)->text(), "2");
    });
    EXPECT_EQ(m_boxes->texts(), (QStringList{"Discard changes?", "Discard changes?"}));
    // The discard question is asked with OK and Cancel buttons and a question icon.
    EXPECT_EQ(m_boxes->transcript().front().type, UINT(MB_OKCANCEL | MB_ICONQUESTION));
}

// Yes confirms the delete. After the only template is gone, OK with columns typed has no name to
// save under and says so.
TEST_F(TemplateEditorTest, DeletingTheLastTemplateLeavesNoNameToSave)
{
    writeAmis("Only.ams", {1});
    m_boxes->answer({IDYES, IDOK});
    runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        click(E::IDC_DELETE);
        EXPECT_FALSE(QFile::exists(file("Only.ams")));
        EXPECT_FALSE(button(E::IDC_DELETE)->isEnabled());
        EXPECT_TRUE(names()->currentText().isEmpty());
        setColumns({1});
        click(IDOK);
    });
    EXPECT_EQ(m_boxes->texts(), (QStringList{"Are you sure you want to delete Only.ams? ", "No template name is selected"}));
}

// "sales" clashes with "Sales.ams" regardless of letter case. The name dialog stays open after its
// OK until Cancel, and only Sales.ams is left in the folder.
TEST_F(TemplateEditorTest, ANameDifferingOnlyInLetterCaseIsRefused)
{
    writeAmis("Sales.ams", {1});
    m_boxes->answer(IDOK);
    runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        WhenShown<CAddTemplateNameDlg>([this](CAddTemplateNameDlg *dialog) {
            QTest::keyClicks(dialog->GetDlgItem<QLineEdit>(CAddTemplateNameDlg::IDC_NAME), "sales");
            QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDOK), Qt::LeftButton);
            EXPECT_TRUE(dialog->isVisible());
            QTest::mouseClick(dialog->GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton);
        });
        click(E::IDC_NEW);
        EXPECT_EQ(names()->count(), 1);
    });
    EXPECT_EQ(m_boxes->texts(), QStringList{"Template sales already exists as Sales. Choose another name."});
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Sales.ams"});
}

// A name with "../" is refused before any file is made, inside or outside the template folder.
TEST_F(TemplateEditorTest, ANameThatWouldLeaveTheFolderIsRefused)
{
    m_boxes->answer(IDOK);
    runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        newTemplate("../escape");
        EXPECT_EQ(names()->count(), 0);
    });
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith("\"../escape\" can not be a template name."));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("../escape.ams")));
}

TEST_F(TemplateEditorTest, ADamagedTemplateIsRefusedWithItsReasonAndChangesNothing)
{
    // The file has the same 1168 bytes as a valid AMIS template, so it is refused for its content,
    // not its size. Its fields show "0".
    QFile bad(file("Bad.ams"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(1168, 'x'));
    bad.close();
    m_boxes->answer(IDOK);
    runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        EXPECT_EQ(names()->currentText(), "Bad");
        EXPECT_EQ(field(0)->text(), "0");
    });
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith("The template Bad cannot be used.")) << m_boxes->texts()[0].toStdString();
}

// The mailbox editor hides row 25 and shows row 24. Its file of every row is 8476 bytes.
TEST_F(TemplateEditorTest, TheMailboxEditorWritesAllSeventyThreeRows)
{
    const int result = runModal<CRptMbTemplate>([&](CRptMbTemplate &editor) {
        EXPECT_EQ(editor.windowTitle(), "Create Report Template for MailboxUser Agent ");
        newTemplate("Desk");
        EXPECT_TRUE(field(25)->isHidden()); // "Saved Msg Folder"
        EXPECT_FALSE(field(24)->isHidden());
        setColumns({1, 0, 0, 2});
        // The editor is resized to its size hint so the screenshot shows it at its natural size.
        editor.resize(editor.sizeHint());
        screenshot("template-editor-mailbox.png");
        click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(contents("Desk.vmb").size(), 8476);
}

// VPIM templates go to a .vpm file. Row 3's key is VpimEnable, and the 2 typed in row 2 is read
// back as column 2.
TEST_F(TemplateEditorTest, TheVpimEditorWritesVpimTemplates)
{
    const int result = runModal<CVpimTemplate>([&](CVpimTemplate &editor) {
        EXPECT_EQ(editor.windowTitle(), "Edit VPIM Template");
        newTemplate("Partners");
        setColumns({1, 0, 2});
        screenshot("template-editor-vpim.png");
        click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    QList<ReportTemplateRecord> records;
    QString error;
    ASSERT_TRUE(CReportTemplateFile::Read(file("Partners.vpm"), 10, records, error));
    EXPECT_EQ(records[3].key, "VpimEnable");
    EXPECT_EQ(records[2].column, 2);
}

// Each editor saving over its template on a disk that takes only half of
// it (the file writer's test hook): the editor stays open with its
// columns, says which file could not be written and why, and the template
// stays byte for byte as it was, so Generate Reports still reads it.
class TemplateOnAFullDisk : public TemplateEditorTest, public testing::WithParamInterface<const char *> {
public:
    // The template is written first with the kind's row count and column 1 only. Yes answers the
    // overwrite question, and OK answers the write error.
    template <class Editor> void saveOnAFullDisk()
    {
        const QString name = QStringLiteral("Basic.") + GetParam();
        std::vector<int> columns(CReportTemplateKinds::ColumnsOf(GetParam()).size(), 0);
        columns[0] = 1;
        QString error;
        ASSERT_TRUE(CReportTemplateFile::Write(file(name), CReportTemplateKinds::ColumnsOf(GetParam()), columns, error));
        const QByteArray before = contents(name);
        m_boxes->answer({IDYES, IDOK});
        const int result = runModal<Editor>([&](Editor &editor) {
            setColumns({1, 2});
            // The disk-full hook is set to half the file's size, for example 584 bytes for a
            // 1168-byte AMIS file. It is unset right after the click so later writes are not cut.
            setenv("VERBANTA_TEST_DISK_FULL_AFTER", QByteArray::number(before.size() / 2).constData(), 1);
            click(IDOK);
            unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(field(1)->text(), "2");
        });
        EXPECT_EQ(result, -1);
        EXPECT_EQ(m_boxes->texts(),
                  (QStringList{"File '" + name + "' exists.  Do you want to overwrite it? ",
                               "The file " + file(name) +
                                   " could not be written: No space left on device. It is kept as it was."}));
        EXPECT_EQ(contents(name), before);
        // Hidden files are listed too, so no temporary or partial file may remain beside the
        // template.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QList<ReportTemplateRecord> records;
        EXPECT_TRUE(CReportTemplateFile::Read(file(name), int(columns.size()), records, error)) << error.toStdString();
    }
};

TEST_P(TemplateOnAFullDisk, KeepsTheEditorOpenSaysWhyAndLeavesTheTemplateAsItWas)
{
    // The editor type is a template argument, so the parameter's extension picks the instantiation
    // at run time.
    const QByteArray extension = GetParam();
    if (extension == "ams")
        saveOnAFullDisk<CRptAmisTemplate>();
    else if (extension == "vmb")
        saveOnAFullDisk<CRptMbTemplate>();
    else
        saveOnAFullDisk<CVpimTemplate>();
}

// Each instance is named after its extension: ams, vmb or vpm.
INSTANTIATE_TEST_SUITE_P(Editors, TemplateOnAFullDisk, testing::Values("ams", "vmb", "vpm"),
                         [](const auto &info) { return std::string(info.param); });


// What the administrator typed is what OK writes and what every way out
// asks about: the name typed into the list's field, the numbers typed
// before New, the numbers a failed save left on screen.
class TypedTemplateTest : public TemplateEditorTest {
public:
    // Every typed-template test starts with A.ams = {1} and B.ams = {1, 2}. Their bytes are kept
    // for expectUntouched().
    void SetUp() override
    {
        TemplateEditorTest::SetUp();
        writeAmis("A.ams", {1});
        writeAmis("B.ams", {1, 2});
        m_before = {contents("A.ams"), contents("B.ams")};
    }
    // Selecting all and then pressing Backspace empties the combo's editable field. An empty name
    // therefore leaves the field empty, which the NoName case relies on.
    void typeName(const QString &name)
    {
        names()->setFocus();
        names()->lineEdit()->selectAll();
        QTest::keyClick(names()->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(names()->lineEdit(), name);
    }
    void expectUntouched()
    {
        EXPECT_EQ(contents("A.ams"), m_before[0]);
        EXPECT_EQ(contents("B.ams"), m_before[1]);
    }
    // The expected bytes come from the file writer itself. The scratch file is removed again so
    // that folder listings in the tests stay as they were.
    QByteArray amis(std::vector<int> columns)
    {
        writeAmis("expected.ams", std::move(columns));
        const QByteArray bytes = contents("expected.ams");
        QFile::remove(file("expected.ams"));
        return bytes;
    }
    QList<QByteArray> m_before;
};

// A typed name with no file, "C", is written as C.ams without any question, and A and B keep their
// bytes.
TEST_F(TypedTemplateTest, ANameTypedIntoTheListIsTheTemplateOkWrites)
{
    const int result = runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        EXPECT_EQ(names()->currentText(), "A");
        typeName("C");
        setColumns({1, 3, 2});
        click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(contents("C.ams"), amis({1, 3, 2}));
    expectUntouched();
}

// "b" matches B.ams regardless of case. The overwrite question names B.ams, B.ams gets the new
// columns, and no b.ams is created.
TEST_F(TypedTemplateTest, ANameTypedOfAnotherTemplateAsksBeforeOverwritingThatOne)
{
    m_boxes->answer(IDYES);
    const int result = runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        typeName("b");
        setColumns({1, 0, 2});
        click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_boxes->texts(), QStringList{"File 'B.ams' exists.  Do you want to overwrite it? "});
    EXPECT_EQ(contents("A.ams"), m_before[0]);
    EXPECT_EQ(contents("B.ams"), amis({1, 0, 2}));
    EXPECT_FALSE(QFile::exists(file("b.ams")));
}

// The refused name stays in the field for the administrator to correct, and no file is written
// anywhere.
TEST_F(TypedTemplateTest, ANameTypedThatWouldLeaveTheFolderIsRefusedAndKeptToCorrect)
{
    m_boxes->answer(IDOK);
    runModal<CRptAmisTemplate>([&](CRptAmisTemplate &editor) {
        typeName("../C");
        setColumns({1});
        click(IDOK);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(names()->currentText(), "../C");
    });
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts()[0].startsWith("\"../C\" can not be a template name.")) << m_boxes->texts()[0].toStdString();
    expectUntouched();
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("../C.ams")));
}

// With no templates left, numbers typed before New survive naming the template and are what OK
// writes.
TEST_F(TypedTemplateTest, NewOnAnEmptyFolderKeepsTheNumbersTypedBeforeTheName)
{
    QFile::remove(file("A.ams"));
    QFile::remove(file("B.ams"));
    const int result = runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        setColumns({2, 1, 3});
        newTemplate("First");
        EXPECT_EQ(names()->currentText(), "First");
        EXPECT_EQ(field(0)->text(), "2");
        EXPECT_EQ(field(2)->text(), "3");
        click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_EQ(contents("First.ams"), amis({2, 1, 3}));
}

// The answers go OK to "already exists", then Cancel to the discard question, which keeps A and
// the typed numbers. The second New is answered OK and OK, and B's file replaces them.
TEST_F(TypedTemplateTest, NewNamingATemplateWithAFileAsksBeforeShowingItOverTheNumbersTyped)
{
    m_boxes->answer({IDOK, IDCANCEL, IDOK, IDOK});
    runModal<CRptAmisTemplate>([&](CRptAmisTemplate &) {
        setColumns({1, 0, 0, 2});
        newTemplate("B");
        // Kept: the numbers and the template they were typed into.
        EXPECT_EQ(names()->currentText(), "A");
        EXPECT_EQ(field(3)->text(), "2");
        newTemplate("B");
        EXPECT_EQ(names()->currentText(), "B");
        EXPECT_EQ(field(1)->text(), "2");
        EXPECT_EQ(field(3)->text(), "0");
        // Nothing was typed after B was shown, so Escape closes the editor without a question.
        QTest::keyClick(m_editor, Qt::Key_Escape); // nothing typed since: no question
        EXPECT_FALSE(m_editor->isVisible());
    });
    const QString exists = "Template B already exists, overwrite?";
    EXPECT_EQ(m_boxes->texts(), (QStringList{exists, "Discard changes?", exists, "Discard changes?"}));
    expectUntouched();
}

// The ways a save fails, and the ways out after it: each asks, and the
// question's Cancel keeps the editor with the numbers typed.
struct FailedSave {
    const char *name;
    std::function<void(TypedTemplateTest &)> prepare;
    std::vector<int> answers; // to the save's own questions
    const char *told;
};

struct WayOut {
    const char *name;
    std::function<void(CDialog &)> leave;
};

const WayOut kWaysOut[] = {
    {"Cancel", [](CDialog &d) { QTest::mouseClick(d.GetDlgItem<QPushButton>(IDCANCEL), Qt::LeftButton); }},
    {"Escape", [](CDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    {"CloseBox", [](CDialog &d) { d.close(); }},
};

// The parameter is a pair of indices, into kFailures and into kWaysOut.
class FailedSaveTest : public TypedTemplateTest,
                       public testing::WithParamInterface<std::tuple<int, int>> {
public:
    static const FailedSave kFailures[];
};

// DiskFull says Yes to overwriting A.ams and then cuts the write at 16 bytes. NoName empties the
// name. NoToOverwrite answers No, so the told box is the overwrite question itself.
const FailedSave FailedSaveTest::kFailures[] = {
    {"DiskFull", [](TypedTemplateTest &) { setenv("VERBANTA_TEST_DISK_FULL_AFTER", "16", 1); }, {IDYES, IDOK},
     "No space left on device"},
    {"NoName", [](TypedTemplateTest &t) { t.typeName(""); }, {IDOK}, "No template name is selected"},
    {"NoToOverwrite", [](TypedTemplateTest &) {}, {IDNO}, "Do you want to overwrite it?"},
};

TEST_P(FailedSaveTest, TheNumbersTypedAreAskedAboutAndEscapeOfTheQuestionKeepsThem)
{
    const FailedSave &failure = kFailures[std::get<0>(GetParam())];
    const WayOut &way = kWaysOut[std::get<1>(GetParam())];
    for (int answer : failure.answers)
        m_boxes->answer(answer);
    // The save's answers are queued first, then Cancel and OK for the two discard questions that
    // the two leave calls raise.
    m_boxes->answer({IDCANCEL, IDOK});
    const int result = runModal<CRptAmisTemplate>([&](CRptAmisTemplate &editor) {
        setColumns({1, 0, 3, 2});
        failure.prepare(*this);
        click(IDOK);
        // The hook is unset unconditionally, because only DiskFull set it.
        unsetenv("VERBANTA_TEST_DISK_FULL_AFTER");
        ASSERT_TRUE(editor.isVisible());
        // The first way out asks, and Cancel keeps the editor with rows 2 and 3 at "3" and "2".
        // The second way out asks again, and OK closes the editor with IDCANCEL.
        way.leave(editor);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(field(2)->text(), "3");
        EXPECT_EQ(field(3)->text(), "2");
        way.leave(editor);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(result, IDCANCEL);
    const QStringList texts = m_boxes->texts();
    ASSERT_EQ(texts.size(), qsizetype(failure.answers.size() + 2)) << texts.join('|').toStdString();
    // The box at index answers.size() - 1 is the last box of the failed save itself.
    EXPECT_TRUE(texts[qsizetype(failure.answers.size()) - 1].contains(failure.told))
        << texts.join('|').toStdString();
    EXPECT_EQ(texts.mid(qsizetype(failure.answers.size())), (QStringList{"Discard changes?", "Discard changes?"}));
    expectUntouched();
    // Only A.ams and B.ams remain, so no failure leaves a file of its own.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), (QStringList{"A.ams", "B.ams"}));
}

// Range is half-open, so 0 to 2 covers the three failures and the three ways out: nine tests,
// named for example DiskFullEscape.
INSTANTIATE_TEST_SUITE_P(
    WaysOut, FailedSaveTest, testing::Combine(testing::Range(0, 3), testing::Range(0, 3)),
    [](const testing::TestParamInfo<std::tuple<int, int>> &info) {
        return std::string(FailedSaveTest::kFailures[std::get<0>(info.param)].name) +
               kWaysOut[std::get<1>(info.param)].name;
    });

} // namespace
