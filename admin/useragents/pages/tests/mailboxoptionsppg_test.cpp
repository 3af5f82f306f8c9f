// The user mode options page against the simulator: what box 106 shows,
// the exact UpdateUA, SetUAParent and SetUASAC lines of its edits, the
// extension's backslashes kept exactly, the copy groups, the guests' range,
// the class-of-service change asked once, taken back when refused and held
// while another box loads, and the security-code dialog opened once.
#include "admin/useragents/pages/mailboxoptionsppg.h"
#include "admin/useragents/pages/tests/pagetestbase.h"
#include "admin/useragents/tests/qtprinters.h"

#include "admin/tcl/tcllist.h"
#include "admin/tcl/tclword.h"
#include "admin/useragents/inhpropertypg.h"
#include "admin/useragents/mailboxlistctrl.h"
#include "platform/mfc/valuefield.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimeEdit>

#include <functional>

namespace {

constexpr int kOptionsPage = 0;

class OptionsPage : public PageTestBase {
protected:
    CMailboxOptionsPpg &options() { return page<CMailboxOptionsPpg>(); }
    QString text(int id) { return options().GetDlgItemText(id); }
    bool checked(int id) { return options().GetDlgItem<QAbstractButton>(id)->isChecked(); }
    bool enabled(int id) { return options().GetDlgItem(id)->isEnabled(); }
};

TEST_F(OptionsPage, ShowsTheBox)
{
    openSheet(106, kOptionsPage);
    EXPECT_EQ(text(CMailboxOptionsPpg::IDC_EXTENSION), "106\\7");
    EXPECT_EQ(text(CMailboxOptionsPpg::IDC_MAX_LENGTH), "90");
    EXPECT_EQ(text(CMailboxOptionsPpg::IDC_GUESTS), "5");
    EXPECT_EQ(text(CMailboxOptionsPpg::IDC_COPY_DESTINATION), "2005");
    EXPECT_EQ(text(CMailboxOptionsPpg::IDC_COPY_DELAY), "2");
    EXPECT_EQ(options().GetDlgItem<QTimeEdit>(CMailboxOptionsPpg::IDC_COPY_FROM)->time(), QTime(7, 5));
    EXPECT_EQ(options().GetDlgItem<QTimeEdit>(CMailboxOptionsPpg::IDC_COPY_TO)->time(), QTime(17, 30));
    EXPECT_EQ(options().GetDlgItem<QSlider>(CMailboxOptionsPpg::IDC_VOLUME)->value(), 2);
    EXPECT_TRUE(checked(CMailboxOptionsPpg::IDC_LIFO));
    EXPECT_TRUE(checked(CMailboxOptionsPpg::IDC_STORE));
    EXPECT_TRUE(enabled(CMailboxOptionsPpg::IDC_MAX_LENGTH));
    // An empty "&First_Login": the tutorial plays at the next login.
    EXPECT_TRUE(checked(CMailboxOptionsPpg::IDC_TUTORIAL));
    // New messages are copied: the urgent group is held off.
    EXPECT_TRUE(checked(CMailboxOptionsPpg::IDC_COPY_ENABLE));
    EXPECT_FALSE(checked(CMailboxOptionsPpg::IDC_URGENT_ENABLE));
    EXPECT_FALSE(enabled(CMailboxOptionsPpg::IDC_URGENT_ENABLE));
    EXPECT_FALSE(enabled(CMailboxOptionsPpg::IDC_URGENT_DESTINATION));
    auto *classes = options().GetDlgItem<QComboBox>(CMailboxOptionsPpg::IDC_COS);
    EXPECT_EQ(classes->currentText(), "10");
    EXPECT_EQ(classes->itemText(0), "No COS");
    EXPECT_EQ(classes->findText("50"), classes->count() - 1);
    EXPECT_EQ(text(CMailboxOptionsPpg::IDC_SECURITY_CODE), "     ");
    saveScreenshot("mailbox-page-options.png");
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

struct OptionsEdit {
    const char *name;
    int id;
    const char *typed; // nullptr: a click
    const char *line;
};

class OptionsSaves : public OptionsPage, public testing::WithParamInterface<OptionsEdit> {};

TEST_P(OptionsSaves, ServerReceivesExactlyItsLine)
{
    openSheet(106, kOptionsPage);
    if (GetParam().typed)
        type(GetParam().id, QString::fromUtf8(GetParam().typed));
    else
        click(GetParam().id);
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{QString::fromUtf8(GetParam().line)});
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

const OptionsEdit kOptionsEdits[] = {
    {"ExtensionWithBackslash", CMailboxOptionsPpg::IDC_EXTENSION, "a\\b", "UpdateUA 106 1 &Ext {a\\\\b} "},
    {"MaxLength", CMailboxOptionsPpg::IDC_MAX_LENGTH, "120", "UpdateUA 106 1 Max_Msg_Length {120000} "},
    {"Delay", CMailboxOptionsPpg::IDC_COPY_DELAY, "3", "UpdateUA 106 1 Nf_22_InitDial {180000} "},
    {"Guests", CMailboxOptionsPpg::IDC_GUESTS, "12", "UpdateUA 106 1 Max_Guests {12} "},
    {"GuardTime", CMailboxOptionsPpg::IDC_GUARD_TIME, "250", "UpdateUA 106 1 dtmf_guard_time {250} "},
    {"Destination", CMailboxOptionsPpg::IDC_COPY_DESTINATION, "2010", "UpdateUA 106 1 Nf_22_Variable {2010} "},
    {"Fifo", CMailboxOptionsPpg::IDC_FIFO, nullptr, "UpdateUA 106 1 Message_Order {0} "},
    {"DualQueues", CMailboxOptionsPpg::IDC_QUEUE_DUAL, nullptr, "UpdateUA 106 1 Multiple_Queue {1} "},
    {"TutorialOff", CMailboxOptionsPpg::IDC_TUTORIAL, nullptr, "UpdateUA 106 1 &First_Login {1} "},
    {"CopyOff", CMailboxOptionsPpg::IDC_COPY_ENABLE, nullptr, "UpdateUA 106 1 Nf_22_Disable {1} "},
};

INSTANTIATE_TEST_SUITE_P(Edits, OptionsSaves, testing::ValuesIn(kOptionsEdits),
                         [](const testing::TestParamInfo<OptionsEdit> &info) { return info.param.name; });

TEST_F(OptionsPage, AnExtensionLeftAloneGoesBackAsItCame)
{
    // Single and doubled backslashes alike: nothing is rewritten.
    for (const char *stored : {"a\\b", "106\\\\7"}) {
        SCOPED_TRACE(stored);
        ASSERT_FALSE(m_session
                         ->Execute(QStringLiteral("UpdateUA 106 WithForce &Ext %1")
                                       .arg(TclWord(QString::fromLatin1(stored))))
                         .ServerText()
                         .startsWith('!'));
        openSheet(106, kOptionsPage);
        type(CMailboxOptionsPpg::IDC_ALT_RATE, "4");
        apply();
        ASSERT_EQ(received("UpdateUA").size(), 1);
        EXPECT_TRUE(received("UpdateUA").first().endsWith(" Alternate_Rate {4} ")) << received("UpdateUA").first().toStdString();
        ASSERT_FALSE(m_session->Execute("UpdateUA 106 WithForce ~Alternate_Rate {}").IsRefused());
        const QStringList reply = *CTclList().SplitList(m_session->Execute("GetUA 106 &Ext").ServerText());
        EXPECT_EQ(reply.value(3), QString::fromLatin1(stored));
    }
}

TEST_F(OptionsPage, AChangedTimeIsStoredAsHoursAndMinutes)
{
    openSheet(106, kOptionsPage);
    auto *to = options().GetDlgItem<QTimeEdit>(CMailboxOptionsPpg::IDC_COPY_TO);
    to->setFocus();
    to->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(to, Qt::Key_Up);
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 106 1 Nf_22_To {1830} "});
}

TEST_F(OptionsPage, ACopyTimeThatIsNoHourAndMinuteShowsEmptyAndGoesBackAsItCame)
{
    m_simulator->seed("ua 105 -parent 20 -stamp 1 -sac 0 {&Name1 Farid &Name2 Fox &Ext 105 &Comment {} "
                      "Nf_22_Disable 0 Nf_22_From 2599 Nf_22_To 1730}");
    openSheet(106, kOptionsPage);
    auto *from = options().GetDlgItem<QTimeEdit>(CMailboxOptionsPpg::IDC_COPY_FROM);
    ASSERT_EQ(from->time(), QTime(7, 5));
    type(CInhPropertyPg::IDC_MAILBOX_NUMBER, "105");
    ASSERT_TRUE(waitUntil([&] { return options().GetMailboxNumber() == 105; }));
    EXPECT_TRUE(from->text().trimmed().isEmpty()) << "never box 106's time: " << from->text().toStdString();
    EXPECT_EQ(options().GetDlgItem<QTimeEdit>(CMailboxOptionsPpg::IDC_COPY_TO)->text(), "17:30");
    saveScreenshot("mailbox-page-options-no-copy-time.png");
    type(CMailboxOptionsPpg::IDC_COPY_DESTINATION, "2006");
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 105 1 Nf_22_Variable {2006} "});
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

TEST_F(OptionsPage, RefusesGuestsOutOfRangeAndKeepsTheOldValue)
{
    openSheet(106, kOptionsPage);
    for (const char *typed : {"100", "-1"}) {
        m_boxes->answer(IDOK);
        type(CMailboxOptionsPpg::IDC_GUESTS, typed);
        EXPECT_EQ(m_boxes->texts().last(), "The valid range for Maximum Number of Guests is from 0 to 99.\nPlease "
                                           "enter a value within the valid range.");
        EXPECT_EQ(text(CMailboxOptionsPpg::IDC_GUESTS), "5");
    }
    m_boxes->answer(IDOK);
    type(CMailboxOptionsPpg::IDC_ALT_RATE, "11");
    QTest::mouseClick(m_sheet->GetDlgItem(ID_APPLY_NOW), Qt::LeftButton);
    settle();
    EXPECT_EQ(m_boxes->texts().last(), "Please enter an integer between 0 and 10.");
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

// Guests out of range, typed and left with the sheet active: another window
// and Cancel taking the focus check nothing; Apply refuses them once, itself,
// and saves nothing.
TEST_F(OptionsPage, GuestsOutOfRangeAreRefusedOnceByApplyAndNeverOnTheWayOut)
{
    const QString refusal = "The valid range for Maximum Number of Guests is from 0 to 99.\nPlease enter a value "
                            "within the valid range.";
    openSheet(106, kOptionsPage);
    activate();
    auto *guests = options().GetDlgItem<QLineEdit>(CMailboxOptionsPpg::IDC_GUESTS);
    typeIn(CMailboxOptionsPpg::IDC_GUESTS, "150");
    visitAnotherWindow([&] {
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
        EXPECT_EQ(guests->text(), "150");
    });
    guests->setFocus();
    // A press on Cancel gives it the focus first.
    m_sheet->GetDlgItem(IDCANCEL)->setFocus();
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();

    guests->setFocus();
    QWidget *apply = m_sheet->GetDlgItem(ID_APPLY_NOW);
    ASSERT_TRUE(apply->isEnabled());
    m_boxes->answer({IDOK, IDOK}); // one more than needed: a second box would show
    QTest::mouseClick(apply, Qt::LeftButton);
    settle();
    EXPECT_EQ(m_boxes->texts(), QStringList{refusal});
    EXPECT_EQ(guests->text(), "5");
    EXPECT_EQ(QApplication::focusWidget(), guests);
    EXPECT_TRUE(received("UpdateUA").isEmpty());
}

TEST_F(OptionsPage, BothCopyGroupsOnStayUsable)
{
    ASSERT_FALSE(m_session->Execute("UpdateUA 106 WithForce Nf_58_Disable 0").IsRefused());
    openSheet(106, kOptionsPage);
    EXPECT_TRUE(checked(CMailboxOptionsPpg::IDC_COPY_ENABLE));
    EXPECT_TRUE(checked(CMailboxOptionsPpg::IDC_URGENT_ENABLE));
    EXPECT_TRUE(enabled(CMailboxOptionsPpg::IDC_COPY_ENABLE));
    EXPECT_TRUE(enabled(CMailboxOptionsPpg::IDC_URGENT_ENABLE));
    // Switching one off holds it off while the other copies.
    click(CMailboxOptionsPpg::IDC_URGENT_ENABLE);
    EXPECT_FALSE(enabled(CMailboxOptionsPpg::IDC_URGENT_ENABLE));
    EXPECT_FALSE(enabled(CMailboxOptionsPpg::IDC_URGENT_FROM));
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 106 2 Nf_58_Disable {1} "});
}

TEST_F(OptionsPage, StoreMessagesGovernsTheMaximumLength)
{
    openSheet(106, kOptionsPage);
    click(CMailboxOptionsPpg::IDC_STORE);
    EXPECT_FALSE(enabled(CMailboxOptionsPpg::IDC_MAX_LENGTH));
    EXPECT_FALSE(enabled(CMailboxOptionsPpg::IDL_MAX_LENGTH));
    apply();
    EXPECT_EQ(received("UpdateUA"), QStringList{"UpdateUA 106 1 Store_Message {0} "});
}

TEST_F(OptionsPage, ChangesTheClassOfServiceAtOnceWhenConfirmed)
{
    openSheet(106, kOptionsPage);
    m_boxes->answer(IDNO);
    choose(CMailboxOptionsPpg::IDC_COS, "20");
    EXPECT_EQ(m_boxes->texts().last(), "The change to COS 20 will be immediate. Proceed?");
    EXPECT_TRUE(received("SetUAParent").isEmpty());
    EXPECT_EQ(options().GetDlgItem<QComboBox>(CMailboxOptionsPpg::IDC_COS)->currentText(), "10");

    m_boxes->answer(IDYES);
    choose(CMailboxOptionsPpg::IDC_COS, "20");
    EXPECT_EQ(received("SetUAParent"), QStringList{"SetUAParent 106 1 20"});
    // The choice is free again once the box is read back.
    ASSERT_TRUE(waitUntil([&] { return m_sheet->Record().GetParentNumber() == 20 && !m_sheet->IsLoading(); }));

    m_boxes->answer(IDYES);
    choose(CMailboxOptionsPpg::IDC_COS, "No COS");
    EXPECT_EQ(m_boxes->texts().last(), "The change to COS No COS will be immediate.  Proceed?");
    EXPECT_EQ(received("SetUAParent").last(), "SetUAParent 106 2 2147483647");
}

TEST_F(OptionsPage, ARefusedClassOfServiceChangeShowsTheOldOneAgain)
{
    m_simulator->failCommand("SetUAParent", "not now");
    openSheet(106, kOptionsPage);
    m_boxes->answer({IDYES, IDOK});
    choose(CMailboxOptionsPpg::IDC_COS, "30");
    settle();
    EXPECT_EQ(options().GetDlgItem<QComboBox>(CMailboxOptionsPpg::IDC_COS)->currentText(), "10");
    EXPECT_EQ(m_sheet->Record().GetParentNumber(), 10);
}

// While another box is on its way the choice is greyed with the editing
// buttons: neither a key nor a click on it sets a class of service on the
// box shown, and the box asked for is the one that loads, with its own
// class of service shown and the choice free again.
TEST_F(OptionsPage, TheClassOfServiceChoiceWaitsWhileAnotherBoxLoads)
{
    openSheet(106, kOptionsPage);
    auto *classes = options().GetDlgItem<QComboBox>(CMailboxOptionsPpg::IDC_COS);
    ASSERT_TRUE(classes->isEnabled());
    m_simulator->delayNextReply(1500, "GetUA");
    CMailboxListCtrl *list = m_sheet->ListCtrl();
    const QModelIndex row = list->model()->index(list->FindItemByText("105"), 0);
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    ASSERT_TRUE(m_sheet->IsLoading());
    EXPECT_FALSE(classes->isEnabled());
    EXPECT_FALSE(options().GetDlgItem(CMailboxOptionsPpg::IDC_COS_MORE)->isEnabled());

    // Were the choice taken, its question would be answered Yes.
    m_boxes->answer(IDYES);
    QTest::keyClick(classes, Qt::Key_Down);
    QTest::mouseClick(classes, Qt::LeftButton);
    EXPECT_FALSE(classes->view()->isVisible());

    ASSERT_TRUE(waitUntil([&] { return m_sheet->ShownNumber() == 105 && !m_sheet->IsLoading(); }));
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
    EXPECT_TRUE(received("SetUAParent").isEmpty());
    EXPECT_TRUE(received("GetUA 106").isEmpty());
    EXPECT_EQ(m_sheet->Record().GetParentNumber(), 20);
    EXPECT_EQ(classes->currentText(), "20");
    EXPECT_TRUE(classes->isEnabled());
    EXPECT_TRUE(options().GetDlgItem(CMailboxOptionsPpg::IDC_COS_MORE)->isEnabled());
}

TEST_F(OptionsPage, ASecurityCodeIsAskedForOnceAndSent)
{
    m_codeAnswer = QStringLiteral("4321");
    openSheet(106, kOptionsPage);
    type(CMailboxOptionsPpg::IDC_SECURITY_CODE, "4321");
    settle();
    EXPECT_EQ(m_codesAsked, QStringList{"4321"});
    EXPECT_EQ(received("SetUASAC").size(), 1);
    EXPECT_TRUE(received("SetUASAC").value(0).startsWith("SetUASAC 106 "));
    EXPECT_TRUE(received("SetUASAC").value(0).contains("4321"));
    EXPECT_EQ(text(CMailboxOptionsPpg::IDC_SECURITY_CODE), "     ");
    // Blanks alone open nothing.
    options().GetDlgItem(CMailboxOptionsPpg::IDC_SECURITY_CODE)->setFocus();
    options().GetDlgItem(1230)->setFocus();
    EXPECT_EQ(m_codesAsked.size(), 1);
}

// A security code typed with the sheet active: another window and Cancel
// taking the focus ask nothing; Apply asks once, the code is sent once, and
// the page's other change is saved with it.
TEST_F(OptionsPage, ASecurityCodeIsAskedForOnceOnTheWayToApplyAndNeverOnTheWayOut)
{
    m_codeAnswer = QStringLiteral("4321");
    openSheet(106, kOptionsPage);
    activate();
    auto *code = options().GetDlgItem<QLineEdit>(CMailboxOptionsPpg::IDC_SECURITY_CODE);
    typeIn(CMailboxOptionsPpg::IDC_ALT_RATE, "4");
    typeIn(CMailboxOptionsPpg::IDC_SECURITY_CODE, "4321");
    visitAnotherWindow([&] {
        EXPECT_TRUE(m_codesAsked.isEmpty());
        EXPECT_EQ(code->text(), "4321");
    });
    code->setFocus();
    m_sheet->GetDlgItem(IDCANCEL)->setFocus();
    EXPECT_TRUE(m_codesAsked.isEmpty());
    EXPECT_TRUE(received("SetUASAC").isEmpty());

    code->setFocus();
    apply();
    EXPECT_EQ(m_codesAsked, QStringList{"4321"});
    EXPECT_EQ(received("SetUASAC").size(), 1);
    EXPECT_EQ(received("UpdateUA").size(), 1);
    EXPECT_TRUE(received("UpdateUA").value(0).endsWith(" Alternate_Rate {4} ")) << received("UpdateUA").value(0).toStdString();
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// The new code's dialog cancelled: the code was never the page's edit, so
// nothing is left to apply, and a later edit is applied alone, without the
// question a change on the server asks.
TEST_F(OptionsPage, ACancelledSecurityCodeLeavesNothingToApply)
{
    m_codeAnswer.reset();
    openSheet(106, kOptionsPage);
    activate();
    type(CMailboxOptionsPpg::IDC_SECURITY_CODE, "4321");
    settle();
    EXPECT_EQ(m_codesAsked, QStringList{"4321"});
    EXPECT_TRUE(received("SetUASAC").isEmpty());
    EXPECT_FALSE(m_sheet->GetActivePage()->IsModified());
    EXPECT_FALSE(m_sheet->GetDlgItem(ID_APPLY_NOW)->isEnabled());

    type(CMailboxOptionsPpg::IDC_ALT_RATE, "4");
    apply();
    EXPECT_EQ(received("UpdateUA").size(), 1);
    EXPECT_TRUE(received("UpdateUA").value(0).endsWith(" Alternate_Rate {4} ")) << received("UpdateUA").value(0).toStdString();
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// An edit made before the code keeps the page changed once the code is done.
TEST_F(OptionsPage, ASecurityCodeLeavesTheEditsMadeBeforeItToApply)
{
    m_codeAnswer = QStringLiteral("4321");
    openSheet(106, kOptionsPage);
    activate();
    type(CMailboxOptionsPpg::IDC_ALT_RATE, "4");
    type(CMailboxOptionsPpg::IDC_SECURITY_CODE, "4321");
    settle();
    EXPECT_EQ(received("SetUASAC").size(), 1);
    EXPECT_TRUE(m_sheet->GetActivePage()->IsModified());
    apply();
    EXPECT_EQ(received("UpdateUA").size(), 1);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').toStdString();
}

// The comment and the names every page shows, with a value of 100 000
// characters the server holds: shown whole, and after a one-character edit at
// the end (a key for the comment; for a name, whose typing is held to 16
// characters, a Backspace), applied whole with it.
TEST_F(OptionsPage, AHeaderValueOfAHundredThousandCharactersGoesBackWholeAfterAOneCharacterEdit)
{
    const QString value = QStringLiteral("1234567890").repeated(10000);
    const struct {
        int id;
        QString property;
        Qt::Key key;
        QString sent;
    } fields[] = {
        {CInhPropertyPg::IDC_COMMENT, QStringLiteral("&Comment"), Qt::Key_7, value + u'7'},
        {CInhPropertyPg::IDC_NAME1, QStringLiteral("&Name1"), Qt::Key_Backspace, value.chopped(1)},
        {CInhPropertyPg::IDC_NAME2, QStringLiteral("&Name2"), Qt::Key_Backspace, value.chopped(1)},
    };
    for (const auto &field : fields) {
        SCOPED_TRACE(field.property.toStdString());
        ASSERT_TRUE(m_session->Execute(QStringLiteral("UpdateUA 106 WithForce %1 {%2}").arg(field.property, value))
                        .IsAnswered());
        openSheet(106, kOptionsPage);
        m_simulator->clearLog();
        auto *edit = options().GetDlgItem<QLineEdit>(field.id);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->text() == value) << edit->text().size() << " characters shown";
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, field.key);
        apply();
        const QStringList updates = received("UpdateUA");
        ASSERT_EQ(updates.size(), 1);
        const CTclRead<QStringList> words = CTclList().SplitList(updates.first());
        ASSERT_TRUE(words);
        EXPECT_TRUE(words->value(words->indexOf(field.property) + 1) == field.sent)
            << updates.first().left(200).toStdString();
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join('|').left(300).toStdString();
        m_sheet.reset();
        m_document.reset();
    }
}

// The same header fields with a value one character past what a line edits:
// shown bounded with its length, read-only, a key refused with a word, and an
// Apply of another field writes nothing of it. (The simulator takes minutes
// over a box holding megabytes; the agent dialogs' table shows 2 MB.)
TEST_F(OptionsPage, AHeaderValueTooLongToEditShowsBoundedAndIsNeverWritten)
{
    const QString value = QStringLiteral("1234567890").repeated(10000) + u'1';
    ASSERT_GT(value.size(), ValueField::kLongestEditedLine);
    for (const auto &[id, property] : {std::pair{int(CInhPropertyPg::IDC_COMMENT), QStringLiteral("&Comment")},
                                       std::pair{int(CInhPropertyPg::IDC_NAME1), QStringLiteral("&Name1")}}) {
        SCOPED_TRACE(property.toStdString());
        ASSERT_TRUE(
            m_session->Execute(QStringLiteral("UpdateUA 106 WithForce %1 {%2}").arg(property, value)).IsAnswered());
        openSheet(106, kOptionsPage);
        m_simulator->clearLog();
        auto *edit = options().GetDlgItem<QLineEdit>(id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), ValueField::BoundedText(value));
        EXPECT_TRUE(edit->isReadOnly());
        edit->setFocus();
        const qsizetype told = m_boxes->texts().size();
        m_boxes->answer(IDOK);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_7);
        EXPECT_EQ(m_boxes->texts().mid(told), QStringList{ValueField::TooLongText(value.size())});
        type(CMailboxOptionsPpg::IDC_GUESTS, "7");
        apply();
        const QStringList updates = received("UpdateUA");
        ASSERT_EQ(updates.size(), 1);
        EXPECT_TRUE(updates.first().endsWith(" Max_Guests {7} ")) << updates.first().left(200).toStdString();
        EXPECT_FALSE(updates.first().contains(property)) << updates.first().left(200).toStdString();
        EXPECT_EQ(m_boxes->texts().size(), told + 1) << m_boxes->texts().join('|').left(300).toStdString();
        ASSERT_FALSE(m_session->Execute(QStringLiteral("UpdateUA 106 WithForce %1 {} Max_Guests 5").arg(property))
                         .IsRefused());
        m_sheet.reset();
        m_document.reset();
    }
}

// A name field holds what is typed to what a caller can dial by name (the
// letters A to Z, the digits 2 to 9, at most 16 characters) and says so of
// a key it refuses; the name the server holds shows whole and goes back as
// it came, or with the administrator's edit only.
struct NameEdit {
    const char *name;
    const char *stored;
    std::function<void(QLineEdit *)> keys;
    const char *sent; // nullptr: no name sent
    QStringList told;
};

class NameFields : public OptionsPage, public testing::WithParamInterface<NameEdit> {};

TEST_P(NameFields, ShowTheServersNameWholeAndSendOnlyTheAdministratorsEdit)
{
    const NameEdit &edit = GetParam();
    const QString stored = QString::fromUtf8(edit.stored);
    ASSERT_TRUE(m_session->Execute(QStringLiteral("UpdateUA 106 WithForce &Name2 %1").arg(TclWord(stored)))
                    .IsAnswered());
    openSheet(106, kOptionsPage);
    m_simulator->clearLog();
    auto *name = options().GetDlgItem<QLineEdit>(CInhPropertyPg::IDC_NAME2);
    EXPECT_EQ(name->text(), stored);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    for (qsizetype i = 0; i < edit.told.size(); ++i)
        m_boxes->answer(IDOK);
    edit.keys(name);
    EXPECT_EQ(m_boxes->texts(), edit.told);
    // Another field edited: the names go back only where they were edited.
    type(CMailboxOptionsPpg::IDC_GUESTS, "7");
    apply();
    const QStringList updates = received("UpdateUA");
    ASSERT_EQ(updates.size(), 1);
    const CTclRead<QStringList> read = CTclList().SplitList(updates.first());
    ASSERT_TRUE(read);
    const QStringList &words = *read;
    EXPECT_TRUE(words.contains("Max_Guests")) << updates.first().toStdString();
    if (edit.sent) {
        ASSERT_TRUE(words.contains("&Name2")) << updates.first().toStdString();
        EXPECT_EQ(words.value(words.indexOf("&Name2") + 1), QString::fromUtf8(edit.sent));
    } else {
        EXPECT_FALSE(words.contains("&Name2")) << updates.first().toStdString();
    }
    EXPECT_EQ(m_boxes->texts(), edit.told);
}

const NameEdit kNameEdits[] = {
    {"AnUntouchedNameGoesBackAsItCame", "Arch\\\\er  {x}", [](QLineEdit *) {}, nullptr, {}},
    {"AKeyAddsToTheWholeName", "Arch\\\\er  {x}", [](QLineEdit *name) { QTest::keyClick(name, Qt::Key_Z); },
     "Arch\\\\er  {x}z", {}},
    {"ALetterOutsideAToZIsRefusedWithAWord", "Zo\xc3\xab",
     [](QLineEdit *name) {
         for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
             QTest::sendKeyEvent(action, name, Qt::Key_Ediaeresis, QString::fromUtf8("\xc3\xab"), Qt::NoModifier);
         QTest::keyClick(name, Qt::Key_Z);
     },
     "Zo\xc3\xabz", {CInhPropertyPg::DialableNameText()}},
    {"ABlankAndTheDigitsOneAndZeroAreRefusedOnceWithAWord", "Ann",
     [](QLineEdit *name) { QTest::keyClicks(name, QStringLiteral(" 10b")); }, "Annb",
     {CInhPropertyPg::DialableNameText()}},
    {"NineteenLettersShowWholeAndAKeyPastThemIsRefusedWithAWord", "Abcdefghijklmnopqrs",
     [](QLineEdit *name) {
         QTest::keyClick(name, Qt::Key_Z);
         QTest::keyClick(name, Qt::Key_Backspace);
         QTest::keyClick(name, Qt::Key_Z);
     },
     "Abcdefghijklmnopqrz", {ValueField::TypedLimitText(19)}},
    {"SixteenTypedAndNoMore", "",
     [](QLineEdit *name) { QTest::keyClicks(name, QStringLiteral("Abcdefgh23456789X")); }, "Abcdefgh23456789",
     {ValueField::TypedLimitText(16)}},
};

INSTANTIATE_TEST_SUITE_P(Names, NameFields, testing::ValuesIn(kNameEdits),
                         [](const testing::TestParamInfo<NameEdit> &info) { return info.param.name; });

} // namespace
