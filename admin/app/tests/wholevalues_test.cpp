// Every editable field that shows a value the server holds, with a value of
// 100 000 characters, reached from the frame as the administrator reaches
// it: the field shows the value whole, one character typed at its end goes
// back with all of it, and the window writes only that element. The fields
// whose own tests do the same lower down (the agent dialogs' fields, the
// configuration window's cells, System Parameters, the mailbox editor's
// header values, the distribution lists' boxes, the names of a list) are
// not repeated here.
#include "admin/app/tests/frametestbase.h"

#include "admin/app/commandids.h"
#include "admin/config/window/configpropframe.h"
#include "admin/config/window/configpropsheet.h"
#include "admin/config/window/configserialportspropage.h"
#include "admin/tcl/tcllist.h"
#include "admin/uatools/agents/ivruseragentdlg.h"
#include "admin/uatools/agents/useragentlistdlg.h"
#include "admin/uatools/aliases/aliaseditdlg.h"
#include "admin/uatools/aliases/ivraliaseditordlg.h"
#include "admin/uatools/propedit/propeditframe.h"
#include "admin/uatools/propedit/propeditfrm.h"
#include "admin/useragents/inhpropertypg.h"
#include "admin/useragents/pages/groupsppg.h"
#include "admin/useragents/pages/integratedmsg.h"
#include "admin/widgets/colorlistctrl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <ostream>

namespace {

class WholeValues;

struct WholeValueField {
    const char *field;
    // The seed, the value in place of each %1.
    QString seed;
    // A field that holds what is typed to the value's length: the edit
    // replaces the value's last character rather than adding one.
    bool typedToLength;
    // Opens the window from the frame, has the test edit the field
    // (WholeValues::editAtEnd) and saves as the window does.
    std::function<void(WholeValues &)> run;
    // The changes the server received hold the edited value whole, and
    // only it.
    std::function<void(const QStringList &changes, const QString &edited)> check;
};

void PrintTo(const WholeValueField &row, std::ostream *out)
{
    *out << row.field;
}

class WholeValues : public FrameTestBase, public testing::WithParamInterface<WholeValueField> {
public:
    using AppShellTestBase::m_boxes;
    using AppShellTestBase::m_dialogs;
    using FrameTestBase::chooseAlias;
    using FrameTestBase::click;
    using FrameTestBase::loadedEditor;
    using FrameTestBase::m_frame;
    using FrameTestBase::openedFrame;
    using FrameTestBase::openFromMenu;
    using FrameTestBase::shown;

    // A value no field could hold under a default limit, ending in a
    // character the edit can replace.
    static QString Value() { return QStringLiteral("1234567890").repeated(10000); }
    QString edited() const { return GetParam().typedToLength ? Value().chopped(1) + u'7' : Value() + u'7'; }

    // Checks that `field` shows the value whole, and types the case's one
    // character at its end.
    void editAtEnd(QLineEdit *field)
    {
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->text() == Value()) << field->text().size() << " characters shown";
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        if (GetParam().typedToLength)
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_7);
        EXPECT_TRUE(field->text() == edited()) << field->text().size() << " characters after the edit";
        m_edited = true;
    }
    // Opens the mailbox editor on box 100, shows the page of type `Page` by
    // its tab, edits its field `id` and applies.
    template <class Page> void editInMailboxEditor(int id)
    {
        openFromMenu(ID_EDIT_UA_MAILBOX);
        ASSERT_TRUE(WaitFor([&] { return !m_frame->MdiArea()->subWindowList().isEmpty(); }));
        CMailboxPps *sheet = loadedEditor(m_frame->MdiArea()->subWindowList().last());
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->ShownNumber(), 100);
        // The page loads the box once more when its window has settled.
        QCoreApplication::sendPostedEvents();
        if (!qobject_cast<Page *>(sheet->GetActivePage())) {
            ASSERT_NO_FATAL_FAILURE(showPage<Page>(sheet));
        }
        editAtEnd(sheet->GetActivePage()->GetDlgItem<QLineEdit>(id));
        click(sheet, ID_APPLY_NOW);
        EXPECT_TRUE(WaitFor([&] { return !sheet->IsLoading() && !sheet->GetActivePage()->IsModified(); }));
    }
    template <class Page> static void showPage(CMailboxPps *sheet)
    {
        int index = 0;
        while (index < sheet->GetPageCount() && !qobject_cast<Page *>(sheet->GetPage(index)))
            ++index;
        ASSERT_LT(index, sheet->GetPageCount());
        auto *tabs = sheet->findChild<QTabBar *>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_NO_FATAL_FAILURE(scrollToTab(tabs, index));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(sheet->GetActiveIndex(), index);
        QCoreApplication::sendPostedEvents();
    }
    static void selectRow(QTreeWidget *rows, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = rows->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        rows->scrollToItem(found.first());
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(found.first()).center());
    }

protected:
    void SetUp() override
    {
        FrameTestBase::SetUp();
        m_server->loadConfiguration();
        m_server->setAccount(QStringLiteral("boss"), QStringLiteral("boss-pw"), 0x80FFFFFF,
                             QStringLiteral("All"));
        m_server->seed(GetParam().seed.arg(Value()));
        ASSERT_NO_FATAL_FAILURE(logInAndShowFrame(QStringLiteral("boss"), QStringLiteral("boss-pw")));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
        m_server->clearLog();
    }
    void TearDown() override
    {
        m_boxes->answer({IDNO, IDNO, IDOK, IDOK});
        if (m_frame)
            m_frame->MdiArea()->closeAllSubWindows();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != m_frame.get() && window->isVisible() && !window->inherits("QMenu"))
                window->close();
        FrameTestBase::TearDown();
    }

    bool m_edited = false;
};

TEST_P(WholeValues, AreShownWholeAndGoBackWholeAfterOneCharacter)
{
    const WholeValueField &row = GetParam();
    ASSERT_NO_FATAL_FAILURE(row.run(*this));
    ASSERT_TRUE(m_edited) << "the field was not reached";
    // No warning or error; the questions on the way are the window's.
    for (const MessageBoxScript::ShownBox &box : m_boxes->transcript())
        EXPECT_NE(box.type & MB_TYPEMASK, UINT(MB_OK)) << box.text.left(300).toStdString();
    row.check(m_server->commandTexts().filter(ChangeCommand()), edited());
}

// `changes` are commands of the words `expected`, each whole; braced or
// bare, as the word helper sends them.
void ExpectSent(const QStringList &changes, const QList<QStringList> &expected)
{
    ASSERT_EQ(changes.size(), expected.size()) << changes.join(u'|').left(600).toStdString();
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const CTclRead<QStringList> words = CTclList().SplitList(changes.at(i));
        ASSERT_TRUE(words) << changes.at(i).left(200).toStdString();
        EXPECT_TRUE(*words == expected.at(i))
            << changes.at(i).size() << " characters sent: " << changes.at(i).left(200).toStdString();
    }
}

// The mailbox editor's field `id` on its page of type `Page`, showing box
// 100's `property`.
template <class Page> WholeValueField MailboxField(const char *field, const char *property, int id)
{
    // With its time zone, which the groups page otherwise offers to set.
    const QString seed =
        QStringLiteral("ua 100 -parent 10 -stamp 5 {&Name1 Anna &Ext 100 Time_Zone 12 %1 {%2}}");
    return {field, seed.arg(QString::fromUtf8(property), QStringLiteral("%1")), false,
            [id](WholeValues &t) { t.editInMailboxEditor<Page>(id); },
            [property](const QStringList &changes, const QString &edited) {
                ExpectSent(changes, {{"UpdateUA", "100", "5", QString::fromUtf8(property), edited}});
            }};
}

const WholeValueField kFields[] = {
    {"IvrAgentParameter",
     QStringLiteral("eventmap 40 3 2 AutoAttendant {%1}\neventmap 41 3 21 AutoAttendant {%1}"), false,
     [](WholeValues &t) {
         t.openFromMenu(ID_EDIT_UA_IVR);
         auto *list = WholeValues::shown<CUserAgentListDlg>();
         ASSERT_NE(list, nullptr);
         ASSERT_TRUE(WaitFor([list] { return !list->IsFilling(); }));
         WholeValues::selectRow(list->List(), QStringLiteral("400"));
         t.m_dialogs.on<CIvrUserAgentDlg>([&](CIvrUserAgentDlg *d) {
             t.editAtEnd(d->GetDlgItem<QLineEdit>(CIvrUserAgentDlg::IDC_PARAMETER));
             WholeValues::click(d, IDOK);
         });
         WholeValues::click(list, CUserAgentListDlg::IDC_MODIFY);
     },
     [](const QStringList &changes, const QString &edited) {
         // Both call events start the application with the parameter.
         const QStringList tail = QStringLiteral("0 1 0 0 0 0 65279").split(u' ');
         ExpectSent(changes, {QStringList{"UpdateEMRecord", "40", "3", "2", "AutoAttendant", edited} + tail,
                              QStringList{"UpdateEMRecord", "41", "3", "21", "AutoAttendant", edited} + tail,
                              {"CommitScenarioChange"}});
     }},
    {"SerialPortPhoneNumber", QStringLiteral("var serialports {{COM1 Modem 9600 8 NOPARITY ONESTOPBIT %1}}"),
     true,
     [](WholeValues &t) {
         t.openFromMenu(ID_CONFIG_SERIAL_PORTS);
         CConfigPropFrame *window = nullptr;
         ASSERT_TRUE(WaitFor([&] { return (window = t.openedFrame<CConfigPropFrame>()) != nullptr; }));
         CConfigSerialPortsPropPage *page = nullptr;
         ASSERT_TRUE(WaitFor([&] {
             return (page = window->Sheet()->FindPage<CConfigSerialPortsPropPage>()) != nullptr &&
                    page->isVisible();
         }));
         auto *phone = page->GetDlgItem<QLineEdit>(CConfigSerialPortsPropPage::IDC_SERIAL_PHONE);
         ASSERT_NE(phone, nullptr);
         ASSERT_TRUE(WaitFor([phone] { return phone->isEnabled() && !phone->text().isEmpty(); }));
         t.editAtEnd(phone);
         // Apply asks whether to save to the server.
         t.m_boxes->answer(IDYES);
         WholeValues::click(window->Sheet(), ID_APPLY_NOW);
     },
     [](const QStringList &changes, const QString &edited) {
         // One batch, of the one variable.
         ASSERT_EQ(changes.size(), 1) << changes.join(u'|').left(600).toStdString();
         EXPECT_EQ(changes.first().count(QStringLiteral("ConfigSetString")), 1);
         EXPECT_TRUE(changes.first().contains(
             QStringLiteral("ConfigSetString serialports {{COM1 Modem 9600 8 NOPARITY ONESTOPBIT %1}} 1")
                 .arg(edited)))
             << changes.first().left(300).toStdString();
     }},
    {"PropertyEditorValue", QStringLiteral("ua 545 -parent 2147483641 -stamp 3 {&Comment {%1}}"), false,
     [](WholeValues &t) {
         t.m_boxes->answer(IDYES);
         t.openFromMenu(ID_PROPERTY_EDITOR);
         auto *frame = t.openedFrame<CPropEditFrame>();
         ASSERT_NE(frame, nullptr);
         CPropEditFrm *form = frame->GetActiveView();
         auto *number = form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_NUMBER);
         number->setFocus();
         QTest::keyClicks(number, QStringLiteral("545"));
         QTest::keyClick(number, Qt::Key_Tab);
         auto *variables = form->GetDlgItem<CColorListCtrl>(CPropEditFrm::IDC_VARIABLES);
         ASSERT_TRUE(
             WaitFor([variables] { return variables->isEnabled() && variables->topLevelItemCount() > 0; }));
         WholeValues::selectRow(variables, QStringLiteral("&Comment"));
         t.editAtEnd(form->GetDlgItem<QLineEdit>(CPropEditFrm::IDC_VALUE));
         WholeValues::click(form, CPropEditFrm::IDC_SET);
         WholeValues::click(form, CPropEditFrm::IDC_APPLY);
         // Applied once the record is read back.
         EXPECT_TRUE(WaitFor([form] { return !form->IsModified(); }));
     },
     [](const QStringList &changes, const QString &edited) {
         ExpectSent(changes, {{"UpdateUA", "545", "3", "&Comment", edited}});
     }},
    {"IvrAliasParameter", QStringLiteral("alias Night Transfer {%1}"), false,
     [](WholeValues &t) {
         t.openFromMenu(ID_EDIT_IVR_ALIAS);
         auto *editor = WholeValues::shown<CIvrAliasEditorDlg>();
         ASSERT_NE(editor, nullptr);
         ASSERT_NO_FATAL_FAILURE(WholeValues::chooseAlias(editor, QStringLiteral("Night")));
         t.m_dialogs.on<CAliasEditDlg>([&](CAliasEditDlg *d) {
             t.editAtEnd(d->GetDlgItem<QLineEdit>(CAliasEditDlg::IDC_PARAMETER));
             WholeValues::click(d, IDOK);
         });
         WholeValues::click(editor, CIvrAliasEditorDlg::IDC_EDIT);
     },
     [](const QStringList &changes, const QString &edited) {
         // A change removes the alias and adds it anew.
         ExpectSent(changes, {{"RemoveAlias", "Night"}, {"AddAlias", "Night", "Transfer", edited}});
     }},
    MailboxField<CInhPropertyPg>("MailboxEditorComment", "&Comment", CInhPropertyPg::IDC_COMMENT),
    MailboxField<CGroupsPpg>("MailboxGroupList", "Group_List", CGroupsPpg::IDC_GROUPS),
    MailboxField<CIntegratedMsg>("MailboxSmtpServer", "SMTPServer", CIntegratedMsg::IDC_SMTP_SERVER),
    MailboxField<CIntegratedMsg>("MailboxEmailAccount", "&POP3Account", CIntegratedMsg::IDC_ACCOUNT),
};

INSTANTIATE_TEST_SUITE_P(Fields, WholeValues, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<WholeValueField> &row) {
                             return std::string(row.param.field);
                         });

} // namespace
