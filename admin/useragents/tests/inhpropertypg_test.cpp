// The page base with a real page offscreen over a real record: loading
// marks own, inherited and locked fields and never counts as an edit,
// editing makes a field the box's own, Lock and Revert (Use COS), and the
// store walk that skips a field whose name cannot be built and goes on;
// what the page asks of its sheet (controls disabled while edited), the box
// held as soon as the page's window is made, the load reaching the page's own
// windows, the shared fields refreshed when a page becomes active, and the
// hover frame and tip on the labels, driven tick by tick.
#include "admin/useragents/inhpropertypg.h"

#include "admin/useragents/inhsheet.h"
#include "admin/useragents/mailboxlistctrl.h"

#include "admin/session/servercommandchannel.h"
#include "admin/tcl/tcllist.h"
#include "admin/useragents/pageboolvalue.h"
#include "admin/useragents/pagenumbervalue.h"
#include "admin/useragents/useragent.h"
#include "platform/mfc/dataexchange.h"
#include "platform/mfc/propertysheet.h"
#include "platform/mfc/valuefield.h"
#include "platform/msgbox/messageboxscript.h"
#include "platform/registry/registry.h"
#include "platform/strings/stringtable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// String ids for this test alone. The caption and the rings tip are registered with text, while
// MissingTip is given to the DND entry but never registered, so the tip case MissingString expects
// that id printed in decimal.
constexpr UINT TestCaption = 0x7ff00001;
constexpr UINT RingsTip = 0x7ff00002;
constexpr UINT MissingTip = 0x7ff00077;
constexpr StringResource TestStrings[] = {
    {TestCaption, "Test Options"}, {RingsTip, "Number of rings before the call counts as unanswered."}};

// A control of a page that is a window of its own: it counts the loads it
// is told of.
class LoadListener : public QWidget, public CMessageTarget {
public:
    // The base is given the widget itself, and the destructor unregisters the window before the
    // widget goes.
    explicit LoadListener(QWidget *parent) : QWidget(parent), CMessageTarget(this) {}
    ~LoadListener() override { unregisterWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override
    {
        // wParam carries the loaded box's number, seen as 101 in the tests.
        if (message == CInhPropertyPg::WM_USERAGENT_LOADED)
            loads.append(long(wParam));
        return 0;
    }
    QList<long> loads;
};

// A sheet offering the page its services, recording what the page asks.
class ServiceSheet : public CPropertySheet, public CInhSheet {
public:
    // Controls to register are ignored; each enable request and each awaited box number is
    // appended, so the tests can check what the page asked of its sheet and in what order.
    ServiceSheet() : CPropertySheet(QStringLiteral("Mailbox Configuration")) {}
    void RegisterControl(QWidget *) override {}
    void EnableAllControls(bool enable) override { enables.append(enable); }
    void AwaitBox(long number) override { awaited.append(number); }
    QList<long> awaited;
    QList<bool> enables;
};

// Execute records the command and answers with m_answer(command) when that is set, otherwise with
// m_reply. SendAsync records the command, target window and code, sends nothing and reports
// success. The remaining calls do nothing.
class FetchChannel : public CServerCommandChannel {
public:
    CServerReply Execute(const QString &command, bool, int) override
    {
        m_executed.append(command);
        return CServerReply::FromServer(m_answer ? m_answer(command) : m_reply);
    }
    HRESULT SendAsync(CMessageTarget *window, UINT, WPARAM code, const QString &command, bool, int) override
    {
        m_async.append(command);
        m_asyncWindow = window;
        m_asyncCode = code;
        return S_OK;
    }
    HRESULT SendNoReply(const QString &, int) override { return S_OK; }
    CPendingCommand BeginCommand(const QString &, bool, int) override { return {}; }
    CServerReply WaitReply(CPendingCommand &) override { return CServerReply::FromServer(QString()); }

    QString m_reply;
    std::function<QString(const QString &)> m_answer;
    QStringList m_executed;
    QStringList m_async;
    CMessageTarget *m_asyncWindow = nullptr;
    WPARAM m_asyncCode = 0;
};

// Where a label id equals its control id (DND, caller menu), the control is its own label: row()
// then creates no separate QLabel.
enum : int {
    IDC_RINGS = 1006,
    IDL_RINGS = 1276,
    IDC_DND = 1243,
    IDC_COPY = 1038,
    IDL_COPY = 1300,
    IDC_CALLER_MENU = 1115,
    IDC_BUSY_APP = 1500,
    IDC_BUSY_VALUE = 1501,
    IDL_BUSY = 1354,
};

class TestPage : public CInhPropertyPg {
public:
    // Each entry holds the value, the property name or pattern, the control id and the label id.
    // Where given, the last number is the tip's string id, as the tip tests show. The two
    // _EMR_BUSY entries share IDL_BUSY and form one group.
    TestPage(CUserAgent &record, CServerCommandChannel &channel, CInhCommonFields &common,
             ServerVariable variables = {})
        : CInhPropertyPg(900, TestCaption,
                         {{&m_rings, "Num_RNA", IDC_RINGS, IDL_RINGS, false, -1, 0, int(RingsTip)},
                          {&m_dnd, "DND", IDC_DND, IDC_DND, false, -1, 0, int(MissingTip)},
                          {&m_copy, "Nf_%s_Disable", IDC_COPY, IDL_COPY},
                          {&m_callerMenu, "Caller_menu", IDC_CALLER_MENU, IDC_CALLER_MENU},
                          {&m_busyApp, "_EMR_BUSY_A", IDC_BUSY_APP, IDL_BUSY},
                          {&m_busyValue, "_EMR_BUSY_V", IDC_BUSY_VALUE, IDL_BUSY}},
                         record, channel, common, std::move(variables))
    {
        // Labels sit at x 0 and controls at x 150, each row 24 pixels below the previous one.
        int y = 0;
        auto row = [this, &y](int labelId, const char *text, QWidget *control, int controlId) {
            if (labelId != controlId)
                SetDlgCtrlID(new QLabel(QString::fromUtf8(text), this), labelId)->setGeometry(0, y, 120, 20);
            SetDlgCtrlID(control, controlId)->setGeometry(150, y, 150, 20);
            y += 24;
        };
        row(1267, "Mailbox number:", new QLineEdit(this), IDC_MAILBOX_NUMBER);
        row(1272, "First name:", new QLineEdit(this), IDC_NAME1);
        row(1274, "Last name:", new QLineEdit(this), IDC_NAME2);
        row(1265, "Comment:", new QLineEdit(this), IDC_COMMENT);
        row(IDL_RINGS, "Maximum rings:", new QLineEdit(this), IDC_RINGS);
        row(IDC_DND, "", new QCheckBox(QStringLiteral("Do not disturb"), this), IDC_DND);
        row(IDL_COPY, "Copy:", new QLineEdit(this), IDC_COPY);
        row(IDC_CALLER_MENU, "", new QCheckBox(QStringLiteral("Caller menu"), this), IDC_CALLER_MENU);
        row(IDL_BUSY, "Busy:", new QLineEdit(this), IDC_BUSY_APP);
        row(0, "", new QLineEdit(this), IDC_BUSY_VALUE);
        // The listener is a child window of the page, which is how the load message can reach it.
        m_listener = new LoadListener(this);
    }

    CPageUIntValue m_rings;
    CPageBoolValue m_dnd;
    CPageTextValue m_copy;
    CPageBoolValue m_callerMenu;
    CPageTextValue m_busyApp;
    CPageTextValue m_busyValue;
    LoadListener *m_listener;

protected:
    void DoDataExchange(CDataExchange *dx) override
    {
        CInhPropertyPg::DoDataExchange(dx);
        DDX_Text(dx, IDC_RINGS, m_rings.SetValue(m_rings.GetValue()));
        check(dx, IDC_DND, m_dnd);
        DDX_Text(dx, IDC_COPY, m_copy.GetValueRef());
        check(dx, IDC_CALLER_MENU, m_callerMenu);
        DDX_Text(dx, IDC_BUSY_APP, m_busyApp.GetValueRef());
        DDX_Text(dx, IDC_BUSY_VALUE, m_busyValue.GetValueRef());
    }

private:
    // DDX_Check works on an int, so the bool becomes 0 or 1 before the exchange and is written
    // back only when saving.
    static void check(CDataExchange *dx, int id, CPageBoolValue &value)
    {
        int checked = value.GetValue() ? 1 : 0;
        DDX_Check(dx, id, checked);
        if (dx->m_bSaveAndValidate)
            value.SetValue(checked != 0);
    }
};

// Box 101 under COS 20: rings and DND its own, Caller_menu inherited and
// locked above, the busy event its own with a locally set lock.
const char *const BoxReply =
    "{101 20 7 -1 0} {Num_RNA DND _EMR_BUSY_A _EMR_BUSY_V Lock__EMR_BUSY_A &Name1} "
    "Num_RNA 4 DND {} Caller_menu 1 Lock_Caller_menu 1 _EMR_BUSY_A Transfer _EMR_BUSY_V 4100 "
    "Lock__EMR_BUSY_A 1 &Name1 {Ann} &Comment {Front desk}";

class PageBase : public testing::Test {
protected:
    // The record is parsed from BoxReply once per test; the second list of its header names the
    // properties the box holds itself.
    PageBase() : m_record(QString::fromUtf8(BoxReply), CTclList())
    {
        // The developer key is looked for in a store of the test's own.
        qputenv("XDG_CONFIG_HOME", QDir(m_config.path()).absolutePath().toUtf8());
    }

    // Posted events are delivered and processed, so whatever the page queued while being created
    // has run before the test looks.
    TestPage &openPage(CInhPropertyPg::ServerVariable variables = {})
    {
        TestPage &page = createPage(std::move(variables));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return page;
    }
    // The page's window is made, and no event handled since.
    TestPage &createPage(CInhPropertyPg::ServerVariable variables = {})
    {
        // The strings are registered before the page is built, so its caption and tips find their
        // text.
        CStringTable::instance().registerStrings(TestStrings);
        m_page = std::make_unique<TestPage>(m_record, m_channel, m_common, std::move(variables));
        // The page must be in the sheet before Create, which makes the windows of every added
        // page.
        m_sheet.AddPage(m_page.get());
        EXPECT_TRUE(m_sheet.Create());
        return *m_page;
    }
    QString text(int id) const { return m_page->GetDlgItemText(id); }
    // The sheet is the active window with the focus in one of its fields.
    void focusField(int id)
    {
        m_sheet.show();
        m_sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_sheet));
        m_page->GetDlgItem(id)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), m_page->GetDlgItem(id));
    }
    // The Apply button's state is the visible sign that the page counts as modified.
    bool applyEnabled() const { return m_sheet.GetDlgItem<QPushButton>(ID_APPLY_NOW)->isEnabled(); }

    // Declared first and so destroyed last, the temporary store outlives every page and record
    // that might read the developer key.
    QTemporaryDir m_config;
    MessageBoxScript m_boxes;
    FetchChannel m_channel;
    CUserAgent m_record;
    CInhCommonFields m_common;
    std::unique_ptr<TestPage> m_page;
    std::unique_ptr<CInhPropertyPg> m_otherPage; // a page of another kind
    // Members are destroyed in reverse order, so the sheet goes before the pages it holds.
    ServiceSheet m_sheet;
};

TEST_F(PageBase, LoadShowsTheRecordWithItsMarksAndIsNoEdit)
{
    TestPage &page = openPage();
    EXPECT_EQ(page.GetMailboxNumber(), 101);
    EXPECT_EQ(text(CInhPropertyPg::IDC_MAILBOX_NUMBER), QStringLiteral("101"));
    EXPECT_EQ(text(CInhPropertyPg::IDC_NAME1), QStringLiteral("Ann"));
    EXPECT_EQ(text(CInhPropertyPg::IDC_COMMENT), QStringLiteral("Front desk"));
    EXPECT_EQ(text(IDC_RINGS), QStringLiteral("4"));
    EXPECT_EQ(text(IDC_BUSY_VALUE), QStringLiteral("4100"));
    EXPECT_FALSE(page.IsModified());
    EXPECT_FALSE(applyEnabled()) << "filling the controls counts as no edit";

    // Entries: 3 common, then rings, DND, copy, caller menu, busy app, busy value.
    EXPECT_EQ(page.GetMark(3), CInhPropertyPg::Mark::Own);
    // Caller_menu has a value in the reply but is not in the box's own list, so it gets no mark
    // while its inherited lock still shows.
    EXPECT_EQ(page.GetMark(6), CInhPropertyPg::Mark::None) << "inherited only";
    EXPECT_TRUE(page.IsLockShown(6));
    EXPECT_EQ(page.GetMark(0), CInhPropertyPg::Mark::None) << "names have no COS choice";
    EXPECT_TRUE(page.IsLockShown(7));
    // Entry 8 is the busy value, the second entry of the busy group.
    EXPECT_FALSE(page.IsLockShown(8)) << "the group's lock lives on its first entry";
}

TEST_F(PageBase, EditingMakesTheFieldOwnAndModifiesThePage)
{
    TestPage &page = openPage();
    // Typing into an own field keeps it own and enables Apply.
    QTest::keyClicks(page.GetDlgItem<QLineEdit>(IDC_RINGS), QStringLiteral("5"));
    EXPECT_TRUE(applyEnabled());
    EXPECT_EQ(page.GetMark(3), CInhPropertyPg::Mark::Own);
    page.GetDlgItem<QCheckBox>(IDC_CALLER_MENU)->click();
    EXPECT_EQ(page.GetMark(6), CInhPropertyPg::Mark::Own) << "a click makes an inherited field own";
    QTest::keyClicks(page.GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_NAME2), QStringLiteral("Lee"));
    // A change to a name field sets the shared namesChanged flag, which the other pages see.
    EXPECT_TRUE(m_common.namesChanged);
}

TEST_F(PageBase, StoreSkipsAFieldWithoutANameAndStoresTheFollowingOnes)
{
    TestPage &page = openPage();
    page.GetDlgItem<QCheckBox>(IDC_CALLER_MENU)->click();
    // Storing walks every entry. The copy pattern gets no name without a server variable and is
    // skipped, and the walk goes on to Caller_menu.
    ASSERT_TRUE(page.TransferData(true));
    // Nf_%s_Disable has no server name (no variable); Caller_menu after it is stored.
    EXPECT_EQ(m_record.GetProperty(QStringLiteral("Caller_menu")), QStringLiteral("0"));
    EXPECT_EQ(m_record.GetProperty(QStringLiteral("Num_RNA")), QStringLiteral("4"));
    // DND was received empty and never touched, so it holds the same empty value.
    EXPECT_EQ(m_record.GetProperty(QStringLiteral("DND")), QString()) << "untouched, sent back as received";
    std::optional<CServerReply> reply;
    m_channel.m_reply = QStringLiteral("8");
    // With "8" as the answer the commit is sent as one command that carries Caller_menu {0} and
    // leaves out both the untouched DND and the unnamed pattern.
    EXPECT_EQ(m_record.CommitChanges(reply, m_channel, false), CUserAgent::CommitSent);
    ASSERT_EQ(m_channel.m_executed.size(), 1);
    EXPECT_TRUE(m_channel.m_executed[0].contains(QStringLiteral("Caller_menu {0}")))
        << m_channel.m_executed[0].toStdString();
    EXPECT_FALSE(m_channel.m_executed[0].contains(QStringLiteral("DND")))
        << m_channel.m_executed[0].toStdString();
    EXPECT_FALSE(m_channel.m_executed[0].contains(QStringLiteral("Nf_")));
}

TEST_F(PageBase, EventPatternsTakeTheServersName)
{
    // The variable lambda stands in for the server's variables: only EmrId_MsgCopy_Normal yields a
    // name, Copy1, so the pattern of entry 5 becomes Nf_Copy1_Disable.
    TestPage &page = openPage([](const QString &variable) {
        return variable == QStringLiteral("EmrId_MsgCopy_Normal") ? QStringLiteral("Copy1") : QString();
    });
    EXPECT_EQ(page.BuildPropertyName(5), QStringLiteral("Nf_Copy1_Disable"));
    QTest::keyClicks(page.GetDlgItem<QLineEdit>(IDC_COPY), QStringLiteral("x"));
    ASSERT_TRUE(page.TransferData(true));
    EXPECT_EQ(m_record.GetProperty(QStringLiteral("Nf_Copy1_Disable")), QStringLiteral("x"));
}

TEST_F(PageBase, LockTogglesAnOwnLockAndRefusesOneSetAbove)
{
    TestPage &page = openPage();
    m_boxes.answer(IDOK);
    // Entry 6's lock came from above, so Lock only explains this in a message box and the lock
    // stays.
    page.Lock(6);
    EXPECT_EQ(m_boxes.texts(), QStringList({"This lock was set in a higher COS."}));
    EXPECT_TRUE(page.IsLockShown(6));

    // Lock on entry 7 lifts the box's own group lock, and on entry 3 sets a new one. The commit
    // then carries Lock_Num_RNA {1} and the removal ~Lock__EMR_BUSY_A {}.
    page.Lock(7);
    EXPECT_FALSE(page.IsLockShown(7)) << "the own lock of the group is lifted";
    EXPECT_TRUE(applyEnabled());
    page.Lock(3);
    EXPECT_TRUE(page.IsLockShown(3));
    ASSERT_TRUE(page.TransferData(true));
    std::optional<CServerReply> reply;
    m_channel.m_reply = QStringLiteral("8");
    m_record.CommitChanges(reply, m_channel, false);
    ASSERT_EQ(m_channel.m_executed.size(), 1);
    EXPECT_TRUE(m_channel.m_executed[0].contains(QStringLiteral("Lock_Num_RNA {1}")));
    EXPECT_TRUE(m_channel.m_executed[0].contains(QStringLiteral("~Lock__EMR_BUSY_A {}")));
}

TEST_F(PageBase, RevertShowsTheCosValueForTheWholeGroupAndBack)
{
    TestPage &page = openPage();
    // One reply, headed by COS 20, answers both fetches of the group.
    m_channel.m_reply = QStringLiteral("{20 -1 3 -1 0} {} _EMR_BUSY_A Voicemail");
    page.ToggleInherited(7);
    ASSERT_EQ(m_channel.m_executed.size(), 2) << "both entries of the group are fetched";
    EXPECT_EQ(text(IDC_BUSY_APP), QStringLiteral("Voicemail"));
    EXPECT_EQ(page.GetMark(7), CInhPropertyPg::Mark::Inherited);
    EXPECT_EQ(page.GetMark(8), CInhPropertyPg::Mark::Inherited);
    EXPECT_TRUE(applyEnabled());

    // A second toggle brings back the own values kept aside, for both entries of the group.
    page.ToggleInherited(7);
    EXPECT_EQ(text(IDC_BUSY_APP), QStringLiteral("Transfer"));
    EXPECT_EQ(text(IDC_BUSY_VALUE), QStringLiteral("4100"));
    EXPECT_EQ(page.GetMark(7), CInhPropertyPg::Mark::Own);
}

TEST_F(PageBase, CtrlRInAnOwnFieldShowsTheCosValueAndBack)
{
    TestPage &page = openPage();
    // The fetch names COS 20, the class taken from the record's header, and asks for the field's
    // property only.
    m_channel.m_reply = QStringLiteral("{20 -1 3 -1 0} {} Num_RNA 6");
    focusField(IDC_RINGS);
    QTest::keyClick(page.GetDlgItem(IDC_RINGS), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(m_channel.m_executed, QStringList{"GetUA 20 Num_RNA"});
    EXPECT_EQ(text(IDC_RINGS), QStringLiteral("6"));
    EXPECT_EQ(page.GetMark(3), CInhPropertyPg::Mark::Inherited);
    EXPECT_TRUE(applyEnabled());

    QTest::keyClick(page.GetDlgItem(IDC_RINGS), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(text(IDC_RINGS), QStringLiteral("4"));
    EXPECT_EQ(page.GetMark(3), CInhPropertyPg::Mark::Own);
    // Going back needs no second fetch, because the own value was kept aside.
    EXPECT_EQ(m_channel.m_executed.size(), 1);
}

TEST_F(PageBase, CtrlRWhereThereIsNoCosChoiceDoesNothing)
{
    TestPage &page = openPage();
    // A name (no COS choice) and the caller menu (inherited, not the box's own).
    for (const int id : {int(CInhPropertyPg::IDC_NAME1), int(IDC_CALLER_MENU)}) {
        focusField(id);
        QTest::keyClick(page.GetDlgItem(id), Qt::Key_R, Qt::ControlModifier);
    }
    EXPECT_TRUE(m_channel.m_executed.isEmpty());
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(text(CInhPropertyPg::IDC_NAME1), QStringLiteral("Ann"));
}

TEST_F(PageBase, ResetShowsTheCosValuesOfOwnFieldsAndLiftsOwnLocks)
{
    TestPage &page = openPage();
    // ResetToCOS fetches the two busy-group entries one at a time, then the remaining own fields
    // together in a single command, in the order the expectation lists.
    m_channel.m_answer = [](const QString &command) {
        if (command == QStringLiteral("GetUA 20 _EMR_BUSY_A"))
            return QStringLiteral("{20 -1 3 -1 0} {} _EMR_BUSY_A Voicemail");
        if (command == QStringLiteral("GetUA 20 _EMR_BUSY_V"))
            return QStringLiteral("{20 -1 3 -1 0} {} _EMR_BUSY_V {}");
        return QStringLiteral("{20 -1 3 -1 0} {} Num_RNA 6 DND 1");
    };
    focusField(IDC_RINGS);
    page.ResetToCOS();
    EXPECT_EQ(m_channel.m_executed,
              QStringList({"GetUA 20 _EMR_BUSY_A", "GetUA 20 _EMR_BUSY_V", "GetUA 20 Num_RNA DND"}));
    EXPECT_EQ(text(IDC_RINGS), QStringLiteral("6"));
    // The reply's DND 1 shows as a checked box.
    EXPECT_TRUE(page.GetDlgItem<QCheckBox>(IDC_DND)->isChecked());
    EXPECT_EQ(text(IDC_BUSY_APP), QStringLiteral("Voicemail"));
    EXPECT_EQ(page.GetMark(3), CInhPropertyPg::Mark::Inherited);
    // Caller_menu was not the box's own, so the reset leaves it alone, and the lock set above
    // stays as well.
    EXPECT_EQ(page.GetMark(6), CInhPropertyPg::Mark::None) << "inherited fields stay as they are";
    EXPECT_FALSE(page.IsLockShown(7)) << "the lock set here is lifted";
    EXPECT_TRUE(page.IsLockShown(6)) << "the lock set above stays";
    EXPECT_TRUE(applyEnabled());

    // A second reset does not overwrite the kept value: toggling entry 3 afterwards brings back 4,
    // the value from before the first reset.
    page.ResetToCOS();
    page.ToggleInherited(3);
    EXPECT_EQ(text(IDC_RINGS), QStringLiteral("4")) << "a second reset keeps the own value aside";
}

TEST_F(PageBase, ResetDoesNothingWhileNoWindowHasTheFocus)
{
    TestPage &page = openPage();
    // With no focused widget the reset has no field to act on, so it sends nothing and changes
    // nothing.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    page.ResetToCOS();
    EXPECT_TRUE(m_channel.m_executed.isEmpty());
    EXPECT_EQ(text(IDC_RINGS), QStringLiteral("4"));
    EXPECT_EQ(page.GetMark(3), CInhPropertyPg::Mark::Own);
    EXPECT_TRUE(page.IsLockShown(7)) << "the lock set here stays";
    EXPECT_FALSE(page.IsModified());
}

// One typed mailbox number and the message expected when the page is stored.
struct NumberFieldCase {
    const char *name;
    const char *typed;
    const char *message; // empty when the store goes through
};

class MailboxNumberField : public PageBase, public testing::WithParamInterface<NumberFieldCase> {};

// 0 to 999999999 are taken. 1000000000 gets the range message, while a number needing more than 32
// bits and a non-number get the positive-integer message; in both cases the store fails.
TEST_P(MailboxNumberField, TakesZeroToTheLargestNumberAndNamesTheRangeOtherwise)
{
    TestPage &page = openPage();
    page.GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_MAILBOX_NUMBER)->setText(QString::fromUtf8(GetParam().typed));
    // An answer is queued even for rows that expect no box, and the comparison of texts then
    // proves none appeared.
    m_boxes.answer(IDOK);
    const bool stored = page.TransferData(true);
    const QString message = QString::fromUtf8(GetParam().message);
    EXPECT_EQ(stored, message.isEmpty());
    EXPECT_EQ(m_boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

const NumberFieldCase kNumberFieldCases[] = {
    {"Shown", "101", ""},
    {"Zero", "0", ""},
    {"Largest", "999999999", ""},
    {"AboveTheLargest", "1000000000", "Please enter an integer between 0 and 999999999."},
    {"BeyondThirtyTwoBits", "4294967397", "Please enter a positive integer."},
    {"NotANumber", "x", "Please enter a positive integer."},
};
INSTANTIATE_TEST_SUITE_P(Typed, MailboxNumberField, testing::ValuesIn(kNumberFieldCases),
                         [](const auto &info) { return std::string(info.param.name); });

enum : int {
    IDC_DONE_APP = 1510,
    IDC_DONE_VALUE = 1511,
    IDC_ENABLED = 1512,
    IDC_VARIABLE = 1513,
};

// The call-end event and two fields that refuse a lock, as the
// notifications and options pages have them.
class EventPage : public CInhPropertyPg {
public:
    // Both call-end entries use DoneEventLabel as their label. Enabled and Variable carry an extra
    // number in the sixth place, and the lock test shows that these entries refuse a lock.
    EventPage(CUserAgent &record, CServerCommandChannel &channel, CInhCommonFields &common)
        : CInhPropertyPg(902, TestCaption,
                         {{&m_doneApp, "_EMR_DONE_A", IDC_DONE_APP, CInhPropertyPg::DoneEventLabel},
                          {&m_doneValue, "_EMR_DONE_V", IDC_DONE_VALUE, CInhPropertyPg::DoneEventLabel},
                          {&m_enabled, "Enabled", IDC_ENABLED, IDC_ENABLED, false, 61477},
                          {&m_variable, "Variable", IDC_VARIABLE, IDC_VARIABLE, false, 61478}},
                         record, channel, common)
    {
        // Every control is a line edit, including Enabled, so the page exchanges text only.
        for (const int id : {int(IDC_MAILBOX_NUMBER), int(IDC_NAME1), int(IDC_NAME2), int(IDC_COMMENT),
                             int(IDC_DONE_APP), int(IDC_DONE_VALUE), int(IDC_ENABLED), int(IDC_VARIABLE)})
            SetDlgCtrlID(new QLineEdit(this), id);
        SetDlgCtrlID(new QLabel(QStringLiteral("Call end:"), this), CInhPropertyPg::DoneEventLabel);
    }
    CPageTextValue m_doneApp;
    CPageTextValue m_doneValue;
    CPageTextValue m_enabled;
    CPageTextValue m_variable;

protected:
    void DoDataExchange(CDataExchange *dx) override
    {
        CInhPropertyPg::DoDataExchange(dx);
        DDX_Text(dx, IDC_DONE_APP, m_doneApp.GetValueRef());
        DDX_Text(dx, IDC_DONE_VALUE, m_doneValue.GetValueRef());
        DDX_Text(dx, IDC_ENABLED, m_enabled.GetValueRef());
        DDX_Text(dx, IDC_VARIABLE, m_variable.GetValueRef());
    }
};

class EventPageTest : public PageBase {
protected:
    EventPage &openEventPage(const char *reply)
    {
        CStringTable::instance().registerStrings(TestStrings);
        // The record is replaced before the page is built, because the page holds a reference to
        // m_record.
        m_record = CUserAgent(QString::fromUtf8(reply), CTclList());
        auto *page = new EventPage(m_record, m_channel, m_common);
        // m_otherPage owns the page, so it is destroyed with the fixture.
        m_otherPage.reset(page);
        m_sheet.AddPage(page);
        EXPECT_TRUE(m_sheet.Create());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return *page;
    }
};

TEST_F(EventPageTest, CallEndWithoutAnApplicationShowsTheDefault)
{
    // With no _EMR_DONE_A the application field shows <Default>, and the parameter field shows 12
    // unchanged.
    EventPage &page = openEventPage("{101 20 7 -1 0} {} _EMR_DONE_V 12");
    EXPECT_EQ(page.GetDlgItemText(IDC_DONE_APP), QStringLiteral("<Default>"));
    EXPECT_EQ(page.GetDlgItemText(IDC_DONE_VALUE), QStringLiteral("12")) << "only the application";
}

TEST_F(EventPageTest, CallEndWithAnApplicationShowsIt)
{
    EventPage &page = openEventPage("{101 20 7 -1 0} {} _EMR_DONE_A Transfer _EMR_DONE_V {}");
    EXPECT_EQ(page.GetDlgItemText(IDC_DONE_APP), QStringLiteral("Transfer"));
    EXPECT_EQ(page.GetDlgItemText(IDC_DONE_VALUE), QString());
}

TEST_F(EventPageTest, FieldsThatCannotBeLockedSayWhyAndStayUnlocked)
{
    EventPage &page = openEventPage("{101 20 7 -1 0} {} Enabled 1 Variable x");
    // Two answers are queued, one for each message box the two locks show.
    m_boxes.answer(IDOK);
    m_boxes.answer(IDOK);
    page.Lock(5);
    page.Lock(6);
    EXPECT_EQ(m_boxes.texts(),
              (QStringList{"The \"Enabled\" flag can not be locked. To control user access use the \"User mode "
                           "accessible\" flag.",
                           "The \"Variable\" field can not be locked. To control user access, use the "
                           "\"LockRestrictReason\" flag."}));
    EXPECT_FALSE(page.IsLockShown(5));
    EXPECT_FALSE(page.IsLockShown(6));
    EXPECT_FALSE(page.IsModified());
}

TEST_F(PageBase, FieldMenuPromptsSayWhatLockAndUseCosDo)
{
    TestPage &page = openPage();
    m_sheet.show();
    QStringList seen;
    // A zero-delay timer runs inside the popup's own event loop. It reads each action's text,
    // status tip and tooltip, then closes the popup so that the mouse release returns.
    QTimer::singleShot(0, [&seen] {
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        for (QAction *action : popup->actions())
            seen << action->text() << action->statusTip() << action->toolTip();
        popup->close();
    });
    QWidget *label = page.GetDlgItem(IDL_RINGS);
    // Releasing the right button over the label opens its field menu.
    QTest::mouseRelease(label, Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(seen, (QStringList{"&Lock", "Lock the field to prevent changes", "Lock field", "&Revert",
                                 "Discard private setting using COS value instead.", "Use COS setting"}));
}

TEST_F(PageBase, MailboxNumberJumpsToABoxOfTheListOnly)
{
    CMailboxListCtrl list(&m_channel, {}, &m_sheet, nullptr);
    // The list control takes the two rows through WM_SERVER_REPLY with ListRequestCode; m_reply
    // answers whatever the control then asks through Execute.
    const CServerReply rows =
        CServerReply::FromServer(QStringLiteral("{{101 20 1 -1 0} {}} {{102 20 1 -1 0} {}}"));
    m_channel.m_reply = QStringLiteral("{Mailbox 101 m_t_msgcnt 0 m_t_msglen 0} "
                                       "{Mailbox 102 m_t_msgcnt 0 m_t_msglen 0}");
    SendMessage(list.GetSafeHwnd(), WM_SERVER_REPLY, CMailboxListCtrl::ListRequestCode,
                rows.ToMessageParam());
    // With the list and sheet in the shared fields, the page can check a typed number against the
    // list and send the jump to the sheet.
    m_common.list = &list;
    m_common.sheet = &m_sheet;
    TestPage &page = openPage();
    m_channel.m_async.clear();
    // EN_KILLFOCUS is sent as a command message, which stands for the focus leaving the number
    // field.
    auto leaveNumberField = [&page](const QString &typed) {
        QLineEdit *field = page.GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_MAILBOX_NUMBER);
        field->setText(typed);
        SendMessage(page.GetSafeHwnd(), WM_COMMAND,
                    MAKEWPARAM(CInhPropertyPg::IDC_MAILBOX_NUMBER, EN_KILLFOCUS), 0);
    };
    leaveNumberField(QStringLiteral("102"));
    // The jump goes out asynchronously as RestrictedUA 102, addressed to the sheet with
    // GetUARequestCode, and the sheet is told to await box 102.
    EXPECT_EQ(m_channel.m_async, QStringList({"RestrictedUA 102"}));
    EXPECT_EQ(m_channel.m_asyncWindow, &m_sheet);
    EXPECT_EQ(m_channel.m_asyncCode, CMailboxListCtrl::GetUARequestCode);
    EXPECT_EQ(m_sheet.awaited, QList<long>{102}) << "the sheet loads the reply when it comes";
    EXPECT_FALSE(page.IsModified()) << "typing a number is no edit";

    // 555 is not in the list, x is not a number and 4294967397 is out of range. Each brings back
    // 101 and one beep, three in all.
    for (const char *typed : {"555", "x", "4294967397"}) {
        leaveNumberField(QString::fromUtf8(typed));
        EXPECT_EQ(text(CInhPropertyPg::IDC_MAILBOX_NUMBER), QStringLiteral("101")) << typed;
    }
    EXPECT_EQ(m_boxes.beeps(), 3);
    // Leaving the field with the shown box's number sends nothing, so the count stays at the one
    // earlier jump.
    leaveNumberField(QStringLiteral("101"));
    EXPECT_EQ(m_channel.m_async.size(), 1) << "the shown box is no jump";
}

// A page with no fields of its own, as the Info page is.
// Two editors whose pages show no box yet: moving the focus from one number
// field to the other is no jump, and a field that takes the focus back after
// a bad number does not make the other take it back in turn.
TEST_F(PageBase, NumberFieldsOfTwoEditorsNeverHandTheFocusToEachOther)
{
    // Both pages load an empty record and share one channel and one set of common fields; each
    // sheet is a child window of the desktop.
    CStringTable::instance().registerStrings(TestStrings);
    CUserAgent empty;
    QWidget desktop; // the main frame both editors are windows of
    desktop.resize(1400, 700);
    ServiceSheet sheets[2];
    std::unique_ptr<TestPage> pages[2];
    QLineEdit *fields[2];
    for (int i = 0; i < 2; ++i) {
        pages[i] = std::make_unique<TestPage>(empty, m_channel, m_common);
        sheets[i].AddPage(pages[i].get());
        ASSERT_TRUE(sheets[i].Create(&desktop, WS_CHILD));
        sheets[i].move(i * 700, 0);
        fields[i] = pages[i]->GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_MAILBOX_NUMBER);
    }
    desktop.show();
    desktop.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desktop));
    QCoreApplication::processEvents();
    // Both fields are empty, so moving the focus between them causes neither a jump nor a beep.
    fields[0]->setFocus();
    fields[1]->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), fields[1]);
    EXPECT_EQ(m_boxes.beeps(), 0);

    // Both fields now hold bad text. Focusing the first makes the second reject its text, clear it
    // and take the focus back. The first is then cleared as well, and two beeps sound, yet the
    // focus settles on the second.
    fields[1]->setText(QStringLiteral("x"));
    fields[0]->setText(QStringLiteral("y"));
    fields[0]->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), fields[1]) << "the bad number takes the focus back";
    EXPECT_EQ(fields[1]->text(), QString());
    EXPECT_EQ(fields[0]->text(), QString());
    EXPECT_EQ(m_boxes.beeps(), 2);
}

class CommonOnlyPage : public CInhPropertyPg {
public:
    // An empty entry table: the page has only the four common controls.
    CommonOnlyPage(CUserAgent &record, CServerCommandChannel &channel, CInhCommonFields &common)
        : CInhPropertyPg(901, TestCaption, {}, record, channel, common)
    {
        SetDlgCtrlID(new QLineEdit(this), IDC_MAILBOX_NUMBER);
        SetDlgCtrlID(new QLineEdit(this), IDC_NAME1);
        SetDlgCtrlID(new QLineEdit(this), IDC_NAME2);
        SetDlgCtrlID(new QLineEdit(this), IDC_COMMENT);
    }
};

// The info page is added first and loads the shared fields. Its entry count of 3 shows that an
// empty table still holds the common entries.
TEST_F(PageBase, OnlyTheFirstPageLoadsTheSharedNamesAndAnEmptyTableStillShowsThem)
{
    CStringTable::instance().registerStrings(TestStrings);
    CommonOnlyPage info(m_record, m_channel, m_common);
    m_sheet.AddPage(&info);
    TestPage &page = openPage();
    EXPECT_EQ(info.GetEntryCount(), 3);
    EXPECT_EQ(info.GetDlgItemText(CInhPropertyPg::IDC_NAME1), QStringLiteral("Ann"));
    EXPECT_EQ(info.GetDlgItemText(CInhPropertyPg::IDC_MAILBOX_NUMBER), QStringLiteral("101"));
    EXPECT_TRUE(m_common.loaded);

    // A name edited on one page shows on the next, not the record's.
    info.GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_NAME1)->setText(QStringLiteral("Anna"));
    m_sheet.SetActivePage(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(text(CInhPropertyPg::IDC_NAME1), QStringLiteral("Anna"));
    EXPECT_EQ(page.GetDlgItemText(IDC_RINGS), QStringLiteral("4"));
}

TEST_F(PageBase, UntouchedFieldsGoBackExactlyAsReceived)
{
    // Each of these values, "4 rings", "yes", and a name with a non-ASCII letter, could change on
    // a round trip through a control. Sending nothing proves that untouched fields are kept as
    // received.
    m_record = CUserAgent(QStringLiteral("{101 20 7 -1 0} {Num_RNA DND Caller_menu &Name1} Num_RNA {4 rings} "
                                         "DND {} Caller_menu yes &Name1 {Zoë}"),
                          CTclList());
    TestPage &page = openPage();
    EXPECT_EQ(text(IDC_RINGS), QStringLiteral("4"));
    ASSERT_TRUE(page.TransferData(true));
    std::optional<CServerReply> reply;
    EXPECT_EQ(m_record.CommitChanges(reply, m_channel, false), CUserAgent::CommitNothingToSend);
    EXPECT_TRUE(m_channel.m_executed.isEmpty()) << m_channel.m_executed.join('\n').toStdString();
}

TEST_F(PageBase, NameFieldsShowTheNameWholeAndTakeOnlyWhatCanBeDialledTyped)
{
    m_record = CUserAgent(QStringLiteral("{101 20 7 -1 0} {&Name1 &Name2} &Name1 {A1b0} &Name2 {O'Brien}"),
                          CTclList());
    TestPage &page = openPage();
    EXPECT_EQ(text(CInhPropertyPg::IDC_NAME1), QStringLiteral("A1b0"));
    EXPECT_EQ(text(CInhPropertyPg::IDC_NAME2), QStringLiteral("O'Brien"));
    ASSERT_TRUE(page.TransferData(true));
    EXPECT_EQ(m_record.GetProperty(QStringLiteral("&Name2")), QStringLiteral("O'Brien")) << "untouched";

    auto *name1 = page.GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_NAME1);
    name1->setFocus();
    name1->end(false);
    // Two answers are queued, one for each kind of refusal message.
    m_boxes.answer({IDOK, IDOK});
    // Worked: A1b0 plus c, d, 23456789, x and y is 16 characters. The refused 1, - and 0 show the
    // dialable text once and then beep twice, and z, w, v and u hit the limit, showing its text
    // once and then beeping three times: five beeps.
    QTest::keyClicks(name1, QStringLiteral("c1-0d23456789xyzwvu"));
    EXPECT_EQ(name1->text(), QStringLiteral("A1b0cd23456789xy")) << "letters and 2 to 9 typed, at most 16";
    EXPECT_EQ(m_boxes.texts(), (QStringList{CInhPropertyPg::DialableNameText(), ValueField::TypedLimitText(16)}));
    EXPECT_EQ(m_boxes.beeps(), 5) << "the word once for each kind while the field has the focus, a beep after";
    EXPECT_TRUE(m_common.namesChanged);
    ASSERT_TRUE(page.TransferData(true));
    EXPECT_EQ(m_record.GetProperty(QStringLiteral("&Name1")), QStringLiteral("A1b0cd23456789xy"));
}

// --- the page and its sheet ----------------------------------------------------

TEST_F(PageBase, EditingDisablesTheSheetsControlsAndLoadingEnablesThem)
{
    TestPage &page = openPage();
    // The first load enables the sheet's controls once.
    EXPECT_EQ(m_sheet.enables, QList<bool>{true}) << "a loaded box holds no edits";
    QTest::keyClicks(page.GetDlgItem<QLineEdit>(IDC_RINGS), QStringLiteral("5"));
    EXPECT_EQ(m_sheet.enables.last(), false);
    // A load message for box 101 re-enables the controls and clears the modified state.
    SendMessage(page.GetSafeHwnd(), CInhPropertyPg::WM_USERAGENT_LOADED, 101, 0);
    EXPECT_EQ(m_sheet.enables.last(), true);
    EXPECT_FALSE(page.IsModified());
}

// The page holds the box as soon as its window is made, before it takes any
// input (the sheet's Reset finds it so too): keys typed at once stay typed,
// whatever events come after them.
TEST_F(PageBase, PageHoldsTheRecordAsSoonAsItsWindowIsMadeAndKeepsWhatIsTypedAtOnce)
{
    // No events are processed after creation, yet the field already shows 4 and the listener
    // already heard of box 101.
    TestPage &page = createPage();
    EXPECT_EQ(text(IDC_RINGS), QStringLiteral("4"));
    EXPECT_EQ(page.m_listener->loads, QList<long>{101}) << "the page's own windows hear of the load";
    EXPECT_FALSE(page.IsModified());

    auto *rings = page.GetDlgItem<QLineEdit>(IDC_RINGS);
    rings->selectAll();
    // The typed 6 replaces the selected text; processing events afterwards neither reloads the
    // record nor undoes the edit.
    QTest::keyClicks(rings, QStringLiteral("6"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(text(IDC_RINGS), QStringLiteral("6"));
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(page.m_listener->loads, QList<long>{101}) << "no second load";
    ASSERT_TRUE(page.TransferData(true));
    EXPECT_EQ(m_record.GetProperty(QStringLiteral("Num_RNA")), QStringLiteral("6"));
}

// The lock mark beside a label, when one shows: it sits one mark's width
// right of the label's right edge.
bool lockMarkShown(const CInhPropertyPg &page, int labelId)
{
    const QRect label = page.GetDlgItem(labelId)->geometry();
    const QPoint lockMark(label.right() + 1 + 12, label.top());
    // Only a visible label with a pixmap counts, so a hidden mark or an empty label at the same
    // spot is not taken for the lock mark.
    for (const QLabel *mark : page.findChildren<QLabel *>()) {
        if (mark->pos() == lockMark && mark->isVisibleTo(&page) && !mark->pixmap().isNull())
            return true;
    }
    return false;
}

TEST_F(PageBase, PageBecomingActiveShowsTheSharedFieldsAsTheOtherPagesLeftThem)
{
    CStringTable::instance().registerStrings(TestStrings);
    CommonOnlyPage info(m_record, m_channel, m_common);
    m_sheet.AddPage(&info);
    TestPage &page = openPage();
    m_sheet.SetActivePage(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(lockMarkShown(page, 1272));

    m_sheet.SetActivePage(0);
    // Lock(0) on the info page locks the first name, whose label is 1272, and the comment is
    // disabled through the shared fields.
    info.Lock(0);
    m_common.comment.SetDisabled(true);
    EXPECT_FALSE(lockMarkShown(page, 1272)) << "the hidden page is not touched";
    // Only when the test page becomes active does it show the shared lock and disable both the
    // comment control and its label, 1265.
    m_sheet.SetActivePage(1);
    EXPECT_TRUE(lockMarkShown(page, 1272));
    EXPECT_FALSE(page.GetDlgItem(CInhPropertyPg::IDC_COMMENT)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(1265)->isEnabled());
}

// --- hover frame and tip ----------------------------------------------------------

class HoverHelp : public PageBase {
protected:
    QWidget *label(int id) const { return m_page->GetDlgItem(id); }
    void hover(int id)
    {
        QWidget *widget = label(id);
        const QPointF inside(4, 4);
        // The enter event and the mouse move are sent straight to the label, so the test needs no
        // real cursor.
        QEnterEvent enter(inside, widget->mapTo(widget->window(), inside), widget->mapToGlobal(inside));
        QCoreApplication::sendEvent(widget, &enter);
        QMouseEvent move(QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    void tick(int times = 1)
    {
        // Ticks are sent as WM_TIMER with the tip's timer id, so the tests need not wait for time
        // to pass.
        for (int i = 0; i < times; ++i)
            SendMessage(m_page->GetSafeHwnd(), WM_TIMER, CInhPropertyPg::TipTimerId, 0);
    }
    QRect labelRect(int id) const
    {
        // The label's rect is mapped into page coordinates, the space in which HoverFrame and
        // TipRect are given.
        return QRect(label(id)->mapTo(m_page.get(), QPoint(0, 0)), label(id)->size());
    }
};

TEST_F(HoverHelp, LabelIsFramedAndItsTipShowsFromTheFirstTickToTheSixth)
{
    TestPage &page = openPage();
    hover(IDL_RINGS);
    EXPECT_EQ(page.HoveredLabelId(), IDL_RINGS);
    // The frame lies one pixel outside the label on every side.
    EXPECT_EQ(page.HoverFrame(), labelRect(IDL_RINGS).adjusted(-1, -1, 1, 1));
    EXPECT_TRUE(page.IsTipTimerRunning());
    EXPECT_FALSE(page.IsTipShown());
    EXPECT_EQ(label(IDL_RINGS)->cursor().shape(), Qt::WhatsThisCursor);

    tick();
    ASSERT_TRUE(page.IsTipShown());
    EXPECT_EQ(page.TipText(), QStringLiteral("Number of rings before the call counts as unanswered."));
    // The tip shows at the first tick and is still shown at the fifth; the sixth hides it and
    // stops the timer.
    tick(4);
    EXPECT_TRUE(page.IsTipShown()) << "fifth tick";
    tick();
    EXPECT_FALSE(page.IsTipShown());
    EXPECT_FALSE(page.IsTipTimerRunning());
    EXPECT_EQ(page.HoveredLabelId(), IDL_RINGS) << "the frame stays while the mouse does";
}

TEST_F(HoverHelp, MovingOnTheLabelKeepsTheTipForFiveTicksAfterTheMove)
{
    TestPage &page = openPage();
    hover(IDL_RINGS);
    tick(4);
    // A move on the same label restarts the count: four ticks after the move still show the tip,
    // and the fifth hides it.
    hover(IDL_RINGS);
    tick(4);
    EXPECT_TRUE(page.IsTipShown());
    tick();
    EXPECT_FALSE(page.IsTipShown());
}

TEST_F(HoverHelp, AnotherLabelStartsAgainWithItsOwnFrame)
{
    TestPage &page = openPage();
    hover(IDL_RINGS);
    tick(2);
    hover(IDL_COPY);
    EXPECT_EQ(page.HoveredLabelId(), IDL_COPY);
    EXPECT_EQ(page.HoverFrame(), labelRect(IDL_COPY).adjusted(-1, -1, 1, 1));
    EXPECT_FALSE(page.IsTipShown()) << "the old tip goes with its frame";
    tick();
    // Entry 5 has no tip string, so its tip names -1 and the unexpanded pattern.
    EXPECT_EQ(page.TipText(), QStringLiteral("ToolTipId == -1 for Nf_%s_Disable"));
}

TEST_F(HoverHelp, MouseElsewhereOnThePageTakesFrameAndTipAway)
{
    TestPage &page = openPage();
    // Both the page itself and a control that is not a label count as elsewhere.
    for (QWidget *elsewhere : {static_cast<QWidget *>(&page), page.GetDlgItem(IDC_RINGS)}) {
        hover(IDL_RINGS);
        tick();
        ASSERT_TRUE(page.IsTipShown());
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(elsewhere, &enter);
        EXPECT_FALSE(page.IsTipShown());
        EXPECT_FALSE(page.IsTipTimerRunning());
        EXPECT_EQ(page.HoveredLabelId(), -1);
        EXPECT_TRUE(page.HoverFrame().isNull());
    }
}

struct TipCase {
    const char *name;
    int label;
    bool developer;
    const char *text;
};

class TipText : public HoverHelp, public testing::WithParamInterface<TipCase> {};

TEST_P(TipText, IsTheHelpStringOrSaysWhichIsMissing)
{
    const TipCase &c = GetParam();
    if (c.developer) {
        HKEY key = nullptr;
        // Only the key's existence matters. It is created in the test's own store and closed at
        // once, and the tip then shows the property name.
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE,
                                 "SOFTWARE\\Keltra\\Verbanta ES Administration\\Developer", &key),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    TestPage &page = openPage();
    hover(c.label);
    tick();
    EXPECT_EQ(page.TipText(), QString::fromUtf8(c.text));
}

// An id with no string is printed in decimal, and an entry without an id prints -1. The three
// common labels have tips of their own.
const TipCase kTipCases[] = {
    {"HelpString", IDL_RINGS, false, "Number of rings before the call counts as unanswered."},
    {"MissingString", IDC_DND, false, "ToolTipId == 2146435191 for DND"},
    {"NoString", IDL_COPY, false, "ToolTipId == -1 for Nf_%s_Disable"},
    {"DeveloperSeesTheProperty", IDL_RINGS, true, "Num_RNA"},
    {"FirstName", 1272, false, "Enter the first name of the mailbox owner."},
    {"LastName", 1274, false, "Enter the last name of the mailbox owner."},
    {"Comment", 1265, false, "Enter a descriptive comment about the mailbox."},
};

INSTANTIATE_TEST_SUITE_P(Labels, TipText, testing::ValuesIn(kTipCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HoverHelp, TipSitsBelowItsLabelAndWithinThePage)
{
    TestPage &page = openPage();
    m_sheet.resize(440, 360);
    QCoreApplication::sendPostedEvents();
    hover(IDL_RINGS);
    tick();
    // The tip uses the status bar's font. Worked: with a text height of 14 the tip starts 14*5/2-3
    // = 32 pixels below the label's top at the label's left, and is one pixel larger than the text
    // on every side.
    const QFontMetrics metrics(QApplication::font("QStatusBar"));
    const QSize text = metrics.size(0, page.TipText());
    const QRect label = labelRect(IDL_RINGS);
    EXPECT_EQ(
        page.TipRect(),
        QRect(QPoint(label.left(), label.top() + text.height() * 5 / 2 - 3), text).adjusted(-1, -1, 1, 1));

    // For a person to look at.
    if (const QString binaries = qEnvironmentVariable("VERBANTA_BINARY_DIR"); !binaries.isEmpty()) {
        QDir().mkpath(binaries + "/screenshots");
        m_sheet.grab().save(binaries + "/screenshots/mailbox-page-hover-tip.png");
    }

    // A label near the right edge: the tip moves left to end at the page's edge.
    this->label(IDL_RINGS)->move(page.width() - 40, this->label(IDL_RINGS)->y());
    SendMessage(page.GetSafeHwnd(), CInhPropertyPg::WM_SETCURSOR, WPARAM(page.GetSafeHwnd()), 0);
    hover(IDL_RINGS);
    tick();
    // The tip is pushed left so that its right edge ends at the page's width.
    EXPECT_EQ(page.TipRect().right(), page.width());
    EXPECT_EQ(page.TipRect().top(), labelRect(IDL_RINGS).top() + text.height() * 5 / 2 - 3 - 1);
}

} // namespace
