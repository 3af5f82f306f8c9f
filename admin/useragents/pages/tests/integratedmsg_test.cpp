// The unified messaging page against the simulator: a box tied to an IMAP4
// account shows its servers, its choices and its folders; the folder lists
// follow the box's queues; the switch stores Disable 0 to turn unified
// messaging on and 1 to turn it off, in one script, and shows what the
// server then holds, also when the server refuses; with unsaved edits the
// switch asks to save first; the enable rules of the transport and the
// protocol.
#include "admin/useragents/pages/integratedmsg.h"
#include "admin/useragents/pages/tests/pagetestbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Ida's box: e-mail over IMAP4 with unified messaging on.
const char *const kIdasBox =
    "ua 107 -parent 10 -stamp 1 {&Name1 Ida &Name2 Ingram &Ext 107 &Comment {Unified messaging demo} "
    "Multiple_Queue 2 SMTPServer smtp.example.com POP3Server imap.example.com &POP3Account ida.ingram "
    "UM_Email_Username ingram POP3UsingAPOP 1 TTSTruVoiceType 1 IM_Message_Transport_Scheme 0 "
    "ProtocolForTTS 1 UM_Up_Synch_Folder 2 UM_Up_Synch_Delete 0 UM_Dis_Synch_Enabled 1 UM_Dis_Synch_Folder 0 "
    "IM_Del_After_Sent 1 Nf_22_Disable 0}";

// Builds the one script the switch sends: UpdateUA forcing Nf_22_Disable, then GetUA to read the
// box back, both inside catch so an error lands in result instead of breaking the script. The box
// number fills both %1, so switchScript(107, 1) gives "catch {UpdateUA 107 WithForce Nf_22_Disable
// 1\r\nGetUA 107 \r\n} result\r\nset result".
QString switchScript(int number, int disable)
{
    return QStringLiteral("catch {UpdateUA %1 WithForce Nf_22_Disable %2\r\nGetUA %1 \r\n} result\r\nset result")
        .arg(number)
        .arg(disable);
}

class UnifiedMessagingPage : public PageTestBase {
protected:
    // Seeds the box before opening, and finds the page's index by its type rather than by a fixed
    // number.
    void open(const QString &box, long number = 107)
    {
        m_simulator->seed(box);
        openSheet(number, pageIndex<CIntegratedMsg>());
    }
    CIntegratedMsg &um() { return page<CIntegratedMsg>(); }
    QComboBox *combo(int id) { return um().GetDlgItem<QComboBox>(id); }
    bool enabled(int id) { return um().GetDlgItem(id)->isEnabled(); }
    bool checked(int id) { return um().GetDlgItem<QCheckBox>(id)->isChecked(); }
    QString switchCaption() { return um().GetDlgItem<QPushButton>(CIntegratedMsg::IDC_SWITCH)->text(); }
    // Returns all entries in order, so a test can compare a whole list.
    static QStringList items(QComboBox *c)
    {
        QStringList texts;
        for (int i = 0; i < c->count(); ++i)
            texts.append(c->itemText(i));
        return texts;
    }
    // Reads box 107 straight from the session, past the page, to show what the server holds; the
    // box number is fixed whichever test calls it.
    QString onServer(const QString &name)
    {
        return CUserAgent(m_session->Execute("GetUA 107").ServerText(), CTclList()).GetProperty(name);
    }
};

TEST_F(UnifiedMessagingPage, ShowsTheAccountTheChoicesAndTheFolders)
{
    open(kIdasBox);
    EXPECT_EQ(um().GetDlgItemText(CIntegratedMsg::IDC_SMTP_SERVER), "smtp.example.com");
    EXPECT_EQ(um().GetDlgItemText(CIntegratedMsg::IDC_EMAIL_SERVER), "imap.example.com");
    EXPECT_EQ(um().GetDlgItemText(CIntegratedMsg::IDC_ACCOUNT), "ida.ingram");
    EXPECT_EQ(um().GetDlgItemText(CIntegratedMsg::IDC_USERNAME), "ingram");
    // IM_Message_Transport_Scheme 0 shows as IP Standard; the KPL test shows that 1 is the other
    // entry.
    EXPECT_EQ(combo(CIntegratedMsg::IDC_TRANSPORT)->currentText(), "IP Standard");
    EXPECT_EQ(combo(CIntegratedMsg::IDC_AUTHENTICATION)->currentIndex(), 1);
    EXPECT_EQ(combo(CIntegratedMsg::IDC_VOICE)->currentIndex(), 1);
    EXPECT_TRUE(um().IsUnifiedMessagingOn());
    EXPECT_EQ(switchCaption(), "Disable Unified Messaging");
    // ProtocolForTTS 1 checks IMAP4 and leaves POP3 unchecked.
    EXPECT_TRUE(checked(CIntegratedMsg::IDC_IMAP4));
    EXPECT_FALSE(checked(CIntegratedMsg::IDC_POP3));
    EXPECT_TRUE(checked(CIntegratedMsg::IDC_MDN));
    EXPECT_TRUE(checked(CIntegratedMsg::IDC_DELETE_ON_SEND));
    EXPECT_EQ(um().MultipleQueueCount(), 2);
    // The folder combos show the stored numbers: UM_Up_Synch_Folder 2 and UM_Dis_Synch_Folder 0.
    EXPECT_EQ(combo(CIntegratedMsg::IDC_UP_FOLDER)->currentText(), "2");
    EXPECT_EQ(combo(CIntegratedMsg::IDC_DIS_FOLDER)->currentText(), "0");
    for (const int id : {CIntegratedMsg::IDC_SMTP_SERVER, CIntegratedMsg::IDC_ACCOUNT, CIntegratedMsg::IDC_UP_FOLDER, CIntegratedMsg::IDC_DIS_FOLDER,
                         CIntegratedMsg::IDC_DELETE_ON_SEND, CIntegratedMsg::IDC_MDN, CIntegratedMsg::IDC_SUSPENDED, CIntegratedMsg::IDC_SWITCH})
        EXPECT_TRUE(enabled(id)) << id;
    saveScreenshot("mailbox-page-unified-messaging.png");
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

struct FolderCase {
    // Multiple_Queue given to the seeded box.
    int queues;
    // Expected entries of the upload folder combo, in order.
    QStringList up;
    // Expected entries of the other folder combo, in order.
    QStringList dis;
};

class UnifiedMessagingFolders : public UnifiedMessagingPage, public testing::WithParamInterface<FolderCase> {};

TEST_P(UnifiedMessagingFolders, OffersTheFoldersOfTheBoxsQueues)
{
    const FolderCase &c = GetParam();
    open(QStringLiteral("ua 108 -parent 10 -stamp 1 {&Name1 Jo Multiple_Queue %1 Nf_22_Disable 0 ProtocolForTTS 1 "
                        "UM_Up_Synch_Folder 1}")
             .arg(c.queues),
         108);
    EXPECT_EQ(items(combo(CIntegratedMsg::IDC_UP_FOLDER)), c.up);
    EXPECT_EQ(items(combo(CIntegratedMsg::IDC_DIS_FOLDER)), c.dis);
    EXPECT_EQ(received("GetUAPropertyInfo"), QStringList{}) << "asked when the box loaded, before the log was cleared";
}

// With 0 queues both lists hold only 0. With 1 the upload list holds 1 and the other list 0 and 1.
// With 5 the upload list runs from 1 to 8 and the other list from 0 to 8.
INSTANTIATE_TEST_SUITE_P(
    Queues, UnifiedMessagingFolders,
    testing::Values(FolderCase{0, {"0"}, {"0"}}, FolderCase{1, {"1"}, {"0", "1"}},
                    FolderCase{5, {"1", "2", "3", "4", "5", "6", "7", "8"}, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}}));

// A queue count that is no number is said in the one sentence, never taken
// for no queue: the folders of one queue are offered.
TEST_F(UnifiedMessagingPage, AQueueCountThatIsNoNumberIsSaid)
{
    // Queued before loading, since the message box comes while the box loads.
    m_boxes->answer(IDOK);
    open(QStringLiteral("ua 108 -parent 10 -stamp 1 {&Name1 Jo Multiple_Queue many Nf_22_Disable 0 "
                        "ProtocolForTTS 1 UM_Up_Synch_Folder 1}"),
         108);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().first().startsWith(
        "The number of message queues could not be read: the server's reply cannot be read: it holds "
        "Multiple_Queue {many}"))
        << m_boxes->texts().first().toStdString();
    EXPECT_EQ(items(combo(CIntegratedMsg::IDC_UP_FOLDER)), QStringList{"1"});
}

TEST_F(UnifiedMessagingPage, SwitchStoresDisableOneToTurnOffAndZeroToTurnOn)
{
    open(kIdasBox);
    // Sends only the switch script, with no UpdateUA of its own.
    click(CIntegratedMsg::IDC_SWITCH);
    ASSERT_TRUE(waitUntil([&] { return !um().IsUnifiedMessagingOn(); }));
    EXPECT_EQ(received("catch"), QStringList{switchScript(107, 1)});
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    // The server itself now holds 1, read past the page.
    EXPECT_EQ(onServer("Nf_22_Disable"), "1");
    EXPECT_EQ(switchCaption(), "Enable Unified Messaging");
    // With unified messaging off these fields are disabled; the switch stays enabled so it can be
    // turned back on.
    for (const int id : {CIntegratedMsg::IDC_SMTP_SERVER, CIntegratedMsg::IDC_ACCOUNT, CIntegratedMsg::IDC_IMAP4, CIntegratedMsg::IDC_MDN})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(CIntegratedMsg::IDC_SWITCH));

    // The log is cleared so that the second script is compared alone.
    m_simulator->clearLog();
    click(CIntegratedMsg::IDC_SWITCH);
    ASSERT_TRUE(waitUntil([&] { return um().IsUnifiedMessagingOn(); }));
    EXPECT_EQ(received("catch"), QStringList{switchScript(107, 0)});
    EXPECT_EQ(onServer("Nf_22_Disable"), "0");
    EXPECT_EQ(switchCaption(), "Disable Unified Messaging");
    EXPECT_TRUE(enabled(CIntegratedMsg::IDC_ACCOUNT));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(UnifiedMessagingPage, ASwitchTheServerRefusesLeavesTheBoxAsTheServerHasIt)
{
    open(kIdasBox);
    // The refusal hits the UpdateUA inside the switch script, and the page shows an error box with
    // the reason.
    m_simulator->failCommand("UpdateUA", "box is busy");
    m_boxes->answer(IDOK);
    click(CIntegratedMsg::IDC_SWITCH);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_TRUE(m_boxes->texts().first().startsWith("UA 107: Received")) << m_boxes->texts().first().toStdString();
    EXPECT_TRUE(m_boxes->texts().first().contains("box is busy"));
    // The page keeps showing the state from before the switch, which the server still holds below.
    EXPECT_TRUE(um().IsUnifiedMessagingOn());
    EXPECT_EQ(switchCaption(), "Disable Unified Messaging");
    m_simulator->clearFailure("UpdateUA");
    EXPECT_EQ(onServer("Nf_22_Disable"), "0");
    // The sheet is back in normal mode after the refused switch.
    EXPECT_EQ(m_sheet->GetMode(), CMailboxPps::ModeNormal);
}

TEST_F(UnifiedMessagingPage, SwitchWithUnsavedEditsAsksToSaveFirst)
{
    open(kIdasBox);
    type(CIntegratedMsg::IDC_SMTP_SERVER, "mail.example.org");
    // Declining the save leaves nothing sent and the switch not made.
    m_boxes->answer(IDNO);
    click(CIntegratedMsg::IDC_SWITCH);
    EXPECT_EQ(m_boxes->texts(), QStringList{"To proceed, you need to save your changes or refresh. Do you want to "
                                            "save your changes? "});
    EXPECT_TRUE(received("catch").isEmpty());
    EXPECT_TRUE(received("UpdateUA").isEmpty());
    EXPECT_EQ(m_sheet->GetMode(), CMailboxPps::ModeNormal);

    // Accepting saves the edit with an UpdateUA and sends the switch script; the server then holds
    // both.
    m_boxes->answer(IDYES);
    click(CIntegratedMsg::IDC_SWITCH);
    ASSERT_TRUE(waitUntil([&] { return !received("catch").isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !um().IsUnifiedMessagingOn(); }));
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1);
    EXPECT_TRUE(updates.first().contains("SMTPServer {mail.example.org}")) << updates.first().toStdString();
    EXPECT_EQ(received("catch"), QStringList{switchScript(107, 1)});
    EXPECT_EQ(onServer("SMTPServer"), "mail.example.org");
    EXPECT_EQ(onServer("Nf_22_Disable"), "1");
}

TEST_F(UnifiedMessagingPage, ASwitchWhoseSaveIsRefusedIsDroppedNotAppliedLater)
{
    open(kIdasBox);
    type(CIntegratedMsg::IDC_SMTP_SERVER, "mail.example.org");
    m_simulator->failCommand("UpdateUA", "box is busy");
    // Three answers: yes to saving, OK to the refusal, and OK to the discard question the reload
    // asks below.
    m_boxes->answer({IDYES, IDOK, IDOK});
    click(CIntegratedMsg::IDC_SWITCH);
    // Two boxes so far: the save question and the refusal with its reason.
    ASSERT_EQ(m_boxes->texts().size(), 2);
    EXPECT_TRUE(m_boxes->texts().at(1).contains("box is busy")) << m_boxes->texts().at(1).toStdString();
    EXPECT_EQ(m_sheet->GetMode(), CMailboxPps::ModeNormal);
    m_simulator->clearFailure("UpdateUA");
    // A later reload of the box (its edits discarded) shows it as it is;
    // nothing is switched.
    m_sheet->SendGetUA(107);
    settle();
    // The third box is the discard question, answered by the third OK.
    EXPECT_EQ(m_boxes->texts().value(2), "Discard changes?");
    EXPECT_TRUE(received("catch").isEmpty());
    // The switch was never sent, so the server still holds 0.
    EXPECT_EQ(onServer("Nf_22_Disable"), "0");
}

TEST_F(UnifiedMessagingPage, Imap4WithoutAFolderTakesTheFirstOne)
{
    // ProtocolForTTS 0 shows as POP3, with no upload folder stored.
    open("ua 108 -parent 10 -stamp 1 {&Name1 Jo Multiple_Queue 2 Nf_22_Disable 0 ProtocolForTTS 0}", 108);
    EXPECT_FALSE(enabled(CIntegratedMsg::IDC_UP_FOLDER));
    EXPECT_TRUE(checked(CIntegratedMsg::IDC_POP3));
    // Choosing IMAP4 clears POP3, enables the upload folder and selects its entry at index 1.
    click(CIntegratedMsg::IDC_IMAP4);
    EXPECT_FALSE(checked(CIntegratedMsg::IDC_POP3));
    EXPECT_TRUE(enabled(CIntegratedMsg::IDC_UP_FOLDER));
    EXPECT_EQ(combo(CIntegratedMsg::IDC_UP_FOLDER)->currentText(), "2") << "index 1 of a list that starts at 1";
    apply();
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1);
    // Apply stores the protocol and the folder entry chosen.
    EXPECT_TRUE(updates.first().contains("ProtocolForTTS {1}")) << updates.first().toStdString();
    EXPECT_TRUE(updates.first().contains("UM_Up_Synch_Folder {2}")) << updates.first().toStdString();
}

TEST_F(UnifiedMessagingPage, KplTransportKeepsDeleteOnSendAndMdnOffWithTheSwitchOn)
{
    open(kIdasBox);
    // KPL Proprietary is stored as scheme 1. With it, delete-on-send, MDN and the other folder
    // stay disabled even though unified messaging is on.
    choose(CIntegratedMsg::IDC_TRANSPORT, "KPL Proprietary");
    EXPECT_FALSE(enabled(CIntegratedMsg::IDC_DELETE_ON_SEND));
    EXPECT_FALSE(enabled(CIntegratedMsg::IDC_MDN));
    EXPECT_FALSE(enabled(CIntegratedMsg::IDC_DIS_FOLDER));
    apply();
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1);
    EXPECT_TRUE(updates.first().contains("IM_Message_Transport_Scheme {1}")) << updates.first().toStdString();
    EXPECT_EQ(combo(CIntegratedMsg::IDC_TRANSPORT)->currentText(), "KPL Proprietary");
    // Delete-on-send is still disabled after Apply.
    EXPECT_FALSE(enabled(CIntegratedMsg::IDC_DELETE_ON_SEND));
}

TEST_F(UnifiedMessagingPage, AClassOfServiceOffersAllButThePerUserFieldsWhateverTheSwitchHolds)
{
    // Set before openSheet so the sheet opens as a class of service editor.
    m_cosEditor = true;
    m_simulator->seed("ua 60 -parent 2147483647 -stamp 1 {COS MB &Name1 Remote &Comment {Remote staff} "
                      "Multiple_Queue 1 Nf_22_Disable 1 ProtocolForTTS 1 IM_Message_Transport_Scheme 0 "
                      "UM_Dis_Synch_Enabled 1 UM_Up_Synch_Delete 0}");
    openSheet(60, 0);
    ASSERT_TRUE(m_sheet->IsCOSEditor());
    int index = 0;
    // The page is found by scanning the sheet's pages for CIntegratedMsg, then activated.
    while (index < m_sheet->GetPageCount() && !dynamic_cast<CIntegratedMsg *>(m_sheet->GetPage(index)))
        ++index;
    ASSERT_LT(index, m_sheet->GetPageCount());
    m_sheet->SetActivePage(index);
    // Waits until the page shows box 60.
    ASSERT_TRUE(waitUntil([&] { return um().GetMailboxNumber() == 60; }));
    EXPECT_FALSE(um().IsUnifiedMessagingOn());
    // Account and user name stay disabled. Each of the other fields listed below stays enabled,
    // although Nf_22_Disable 1 has unified messaging off.
    EXPECT_FALSE(enabled(CIntegratedMsg::IDC_ACCOUNT));
    EXPECT_FALSE(enabled(CIntegratedMsg::IDC_USERNAME));
    for (const int id : {CIntegratedMsg::IDC_SMTP_SERVER, CIntegratedMsg::IDC_EMAIL_SERVER, CIntegratedMsg::IDC_TRANSPORT, CIntegratedMsg::IDC_VOICE,
                         CIntegratedMsg::IDC_IMAP4, CIntegratedMsg::IDC_POP3, CIntegratedMsg::IDC_MDN, CIntegratedMsg::IDC_DIS_FOLDER, CIntegratedMsg::IDC_UP_FOLDER,
                         CIntegratedMsg::IDC_SUSPENDED, CIntegratedMsg::IDC_DELETE_ON_SEND})
        EXPECT_TRUE(enabled(id)) << id;
    m_simulator->clearLog();
    QTest::mouseClick(um().GetDlgItem<QPushButton>(CIntegratedMsg::IDC_SWITCH), Qt::LeftButton);
    settle();
    // For a class of service the switch sends no script and leaves the sheet in normal mode.
    EXPECT_TRUE(received("catch").isEmpty());
    EXPECT_EQ(m_sheet->GetMode(), CMailboxPps::ModeNormal);
}

} // namespace
