// The mailbox list with real widgets offscreen, fed by a channel that
// answers like the server: filling from the list reply, the statistics,
// the filter, sorting and its heading marker, type-ahead and the GetUA
// requests it makes for the sheet.
#include "admin/useragents/mailboxlistctrl.h"

#include "admin/session/servercommandchannel.h"
#include "platform/messages/messageobject.h"
#include "platform/msgbox/messageboxscript.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers Execute from a function and records every command.
class ScriptedChannel : public CServerCommandChannel {
public:
    // One recorded SendAsync call: where the reply would go, with which message and code, and the
    // command text.
    struct Async {
        CMessageTarget *window;
        UINT message;
        WPARAM code;
        QString command;
    };

    // Records the command and answers it at once through m_answer. With no m_answer set, the reply
    // text is empty.
    CServerReply Execute(const QString &command, bool, int) override
    {
        m_executed.append(command);
        return CServerReply::FromServer(m_answer ? m_answer(command) : QString());
    }
    // Only records the request and returns S_OK. No reply is ever delivered, so in these tests the
    // sheet never receives a GetUA answer.
    HRESULT SendAsync(CMessageTarget *window, UINT message, WPARAM code, const QString &command, bool,
                      int) override
    {
        m_async.push_back({window, message, code, command});
        return S_OK;
    }
    HRESULT SendNoReply(const QString &, int) override { return S_OK; }
    CPendingCommand BeginCommand(const QString &, bool, int) override { return {}; }
    CServerReply WaitReply(CPendingCommand &) override { return CServerReply::FromServer(QString()); }

    // Gives the reply text for each Execute from its command. The fixture sets one, and tests may
    // replace it.
    std::function<QString(const QString &)> m_answer;
    QStringList m_executed;
    std::vector<Async> m_async;
};

// The sheet: a window with a caption that receives the GetUA replies.
class SheetWindow : public QWidget, public CMessageTarget {
public:
    explicit SheetWindow(const QString &caption) : CMessageTarget(this) { setWindowTitle(caption); }
    ~SheetWindow() override { unregisterWindow(); }
    // Counts WM_CLOSE so a test can see whether the list closed the editor. Every other message is
    // ignored.
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_CLOSE)
            ++m_closes;
        return 0;
    }
    int m_closes = 0;
};

// Builds one list element in the server's form: a header, the field names, then name/value pairs.
// For example, record(101, 20, "Front desk", "Ann", "Lee", "4101") gives {{101 20 4 -1 0} {COS
// &Comment &Name1 &Name2 &Ext} COS 20 &Comment {Front desk} &Name1 {Ann} &Name2 {Lee} &Ext
// {4101}}.
QString record(long number, long cos, const char *comment, const char *name1, const char *name2,
               const char *ext)
{
    return QStringLiteral(
               "{{%1 %2 4 -1 0} {COS &Comment &Name1 &Name2 &Ext} COS %2 &Comment {%3} &Name1 {%4} "
               "&Name2 {%5} &Ext {%6}}")
        .arg(number)
        .arg(cos)
        .arg(QString::fromUtf8(comment), QString::fromUtf8(name1), QString::fromUtf8(name2),
             QString::fromUtf8(ext));
}

// One statistics element for a box. For example, statistics(101, 1, 101) gives {Mailbox 101
// m_t_msgcnt 1 m_t_msglen 101}.
QString statistics(long number, int count, int seconds)
{
    return QStringLiteral("{Mailbox %1 m_t_msgcnt %2 m_t_msglen %3}").arg(number).arg(count).arg(seconds);
}

class MailboxList : public testing::Test {
protected:
    explicit MailboxList(const QString &caption = QStringLiteral("Mailbox Configuration")) : m_sheet(caption)
    {
        // Answers only the statistics command. Any other command gets an error reply, so a stray
        // Execute shows up in the rows or in the message boxes.
        m_channel.m_answer = [](const QString &command) {
            if (!command.startsWith(QStringLiteral("Tcl_MailboxMessageStatReportNoASR")))
                return QStringLiteral("!ERROR unexpected");
            // Every asked box: count the last digit, length the last three.
            const QString numbers = command.section(QLatin1Char('{'), 1, 1).section(QLatin1Char('}'), 0, 0);
            QStringList records;
            for (const QString &number : numbers.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                records << statistics(number.toLong(), number.toLong() % 10, number.toLong() % 1000);
            return records.join(QLatin1Char(' '));
        };
        m_list = new CMailboxListCtrl(&m_channel, {}, &m_sheet, m_sheet.GetSafeHwnd(), &m_sheet);
        m_list->resize(800, 300);
    }

    // Hands the text to the list synchronously with ListRequestCode, as if a list reply had just
    // arrived, so every check after this call sees the finished fill.
    void deliverList(const QString &text)
    {
        const CServerReply reply = CServerReply::FromServer(text);
        SendMessage(m_list->GetSafeHwnd(), WM_SERVER_REPLY, CMailboxListCtrl::ListRequestCode,
                    reply.ToMessageParam());
    }
    // Four boxes: 101 and 1000 with names, 20 with COS 0x7fffffff and no names, and the root
    // number 0x7fffffff, which gets no row.
    QString standardList() const
    {
        return record(101, 20, "Front desk", "Ann", "Lee", "4101") + ' ' +
               record(20, 0x7fffffff, "Sales COS", "", "", "") + ' ' +
               record(1000, 20, "Back office", "Bob", "Zed", "4000") + ' ' +
               record(0x7fffffff, -1, "root", "", "", "");
    }
    // Trimmed texts of one column, top row first, so padded numbers compare as plain digits.
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            texts << m_list->GetItemText(row, column).trimmed();
        return texts;
    }

    // Records each message box text and supplies the scripted answers. Tests that expect no box
    // check that texts() is empty.
    MessageBoxScript m_boxes;
    ScriptedChannel m_channel;
    SheetWindow m_sheet;
    CMailboxListCtrl *m_list;
};

TEST_F(MailboxList, FillsRowsWithTheirColumnsAndStatistics)
{
    // Of five records only 101, 20 and 1000 get rows. The array keeps four, and the statistics
    // command below names the root but not the added 0x40000001 element.
    deliverList(standardList() + ' ' + record(0x40000001, -1, "top", "", "", ""));
    ASSERT_EQ(m_list->GetItemCount(), 3) << "the root keeps no row, the COS tops are left out";
    EXPECT_EQ(m_list->GetArray().GetSize(), 4);
    // Numbers are right-aligned and COS left-aligned to eight characters. The COS 0x7fffffff of
    // box 20 reads No COS, and the two names are joined by a space.
    EXPECT_EQ(m_list->GetItemText(0, 0), QStringLiteral("     101"));
    EXPECT_EQ(m_list->GetItemText(0, 1), QStringLiteral("20      "));
    EXPECT_EQ(m_list->GetItemText(1, 1), QStringLiteral("No COS"));
    EXPECT_EQ(m_list->GetItemText(0, 2), QStringLiteral("Front desk"));
    EXPECT_EQ(m_list->GetItemText(0, 3), QStringLiteral("4101"));
    EXPECT_EQ(m_list->GetItemText(0, 4), QStringLiteral("Ann Lee"));
    // From the fixture's answer, box 101 has 1 message and length 101.
    EXPECT_EQ(m_list->GetItemText(0, 5), QStringLiteral("1"));
    EXPECT_EQ(m_list->GetItemText(0, 6), QStringLiteral("101"));
    ASSERT_EQ(m_channel.m_executed.size(), 1);
    // All kept boxes, root included, are asked in one command, with each number followed by a
    // space.
    EXPECT_EQ(m_channel.m_executed[0],
              QStringLiteral("Tcl_MailboxMessageStatReportNoASR {101 20 1000 2147483647 } "
                             "{Mailbox m_t_msgcnt m_t_msglen}"));
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join('\n').toStdString();
}

TEST_F(MailboxList, FirstFillShowsTheFirstBoxAndAsksTheSheetToLoadIt)
{
    deliverList(standardList());
    // The first fill shows the first row's box and asks the sheet to load it through SendAsync
    // with code 0xF010.
    EXPECT_EQ(m_list->GetCurrentUANumber(), 101);
    EXPECT_EQ(m_list->GetSelectedItem(), 0);
    ASSERT_EQ(m_channel.m_async.size(), 1u);
    EXPECT_EQ(m_channel.m_async[0].command, QStringLiteral("GetUA 101"));
    EXPECT_EQ(m_channel.m_async[0].window, &m_sheet);
    EXPECT_EQ(m_channel.m_async[0].message, WM_SERVER_REPLY);
    EXPECT_EQ(m_channel.m_async[0].code, WPARAM(0xF010));

    // A second fill of the same list sends no new GetUA.
    deliverList(standardList());
    EXPECT_EQ(m_channel.m_async.size(), 1u) << "a refill keeps the shown box";
}

TEST_F(MailboxList, LoadedBoxIsSelectedAndAClickAsksForTheClickedOne)
{
    deliverList(standardList());
    // WM_USERAGENT_LOADED selects the row of the box number passed in wParam: box 1000 is row 2.
    SendMessage(m_list->GetSafeHwnd(), CMailboxListCtrl::WM_USERAGENT_LOADED, 1000, 0);
    EXPECT_EQ(m_list->GetSelectedItem(), 2);
    // A box number with no row clears the selection.
    SendMessage(m_list->GetSafeHwnd(), CMailboxListCtrl::WM_SELECT_SHOWN_UA, 555, 0);
    EXPECT_EQ(m_list->GetSelectedItem(), -1) << "a box without a row selects nothing";

    m_list->show();
    // Clicks the middle of row 1, which holds box 20. Later, Space on the selected row 2 asks for
    // box 1000.
    const QRect row = m_list->visualRect(m_list->model()->index(1, 2));
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_FALSE(m_channel.m_async.empty());
    EXPECT_EQ(m_channel.m_async.back().command, QStringLiteral("GetUA 20"));
    m_list->setFocus();
    m_list->SelectItem(2);
    QTest::keyClick(m_list, Qt::Key_Space);
    EXPECT_EQ(m_channel.m_async.back().command, QStringLiteral("GetUA 1000"));
}

TEST_F(MailboxList, FindsRowsByTheirTrimmedNumber)
{
    deliverList(standardList());
    // Matching uses the whole trimmed number. Surrounding spaces are ignored, but 100 is not taken
    // as a prefix of 1000, and 0020 is not read as 20.
    EXPECT_EQ(m_list->FindItemByText(QStringLiteral("1000")), 2);
    EXPECT_EQ(m_list->FindItemByText(QStringLiteral("  20 ")), 1);
    EXPECT_EQ(m_list->FindItemByText(QStringLiteral("100")), -1);
    EXPECT_EQ(m_list->FindItemByText(QStringLiteral("0020")), -1);
    EXPECT_EQ(m_list->FindItemByText(QStringLiteral("x")), -1);
}

TEST_F(MailboxList, SortingTwiceFlipsTheDirectionAndTheMarker)
{
    deliverList(standardList());
    m_list->SelectItem(m_list->FindItemByText(QStringLiteral("1000")));
    // Sorting ascending by name puts the nameless box 20 first and adds > to the heading. The
    // selection follows box 1000 to its new row.
    m_list->OnColumnClick(CMailboxListModel::NameColumn);
    EXPECT_EQ(m_list->GetColumnHeading(4), QStringLiteral("Name >"));
    EXPECT_EQ(column(4), QStringList({"", "Ann Lee", "Bob Zed"}));
    EXPECT_EQ(m_list->GetSelectedItem(), 2) << "the selected box stays selected";
    m_list->OnColumnClick(CMailboxListModel::NameColumn);
    EXPECT_EQ(m_list->GetColumnHeading(4), QStringLiteral("Name <"));
    EXPECT_EQ(column(4), QStringList({"Bob Zed", "Ann Lee", ""}));

    // Switching to another column sorts ascending again and moves the marker there.
    m_list->OnColumnClick(CMailboxListModel::NumberColumn);
    EXPECT_EQ(m_list->GetColumnHeading(4), QStringLiteral("Name")) << "the old column loses its marker";
    EXPECT_EQ(m_list->GetColumnHeading(0), QStringLiteral("Mailbox number >"));
    EXPECT_EQ(column(0), QStringList({"20", "101", "1000"})) << "numbers sort by value";
}

TEST_F(MailboxList, TypeAheadSelectsByTheSortColumnAndForgetsAfterEightTicks)
{
    // Adds boxes 1234 and 12, so ascending by number the rows are 12, 20, 101, 1000, 1234.
    deliverList(standardList() + ' ' + record(1234, 20, "x", "Carl", "Moe", "") + ' ' +
                record(12, 20, "x", "Dan", "Poe", ""));
    m_list->OnColumnClick(CMailboxListModel::NumberColumn);
    m_list->show();
    m_list->setFocus();
    // Typed text matches prefixes in the sort column and shows after the marker. Typing 12 selects
    // box 12, then 123 selects 1234, and Backspace goes back to 12.
    QTest::keyClicks(m_list, QStringLiteral("12"));
    EXPECT_EQ(m_list->GetItemText(m_list->GetSelectedItem(), 0).trimmed(), QStringLiteral("12"));
    EXPECT_EQ(m_list->GetColumnHeading(0), QStringLiteral("Mailbox number >12"));
    QTest::keyClick(m_list, Qt::Key_3);
    EXPECT_EQ(m_list->GetItemText(m_list->GetSelectedItem(), 0).trimmed(), QStringLiteral("1234"));
    QTest::keyClick(m_list, Qt::Key_Backspace);
    EXPECT_EQ(m_list->GetTypedText(), QStringLiteral("12"));

    // Seven timer ticks keep the typed text. The eighth clears it along with the heading suffix.
    for (int tick = 0; tick < 7; ++tick)
        SendMessage(m_list->GetSafeHwnd(), WM_TIMER, CMailboxListCtrl::TypeAheadTimerId, 0);
    EXPECT_EQ(m_list->GetColumnHeading(0), QStringLiteral("Mailbox number >12"));
    SendMessage(m_list->GetSafeHwnd(), WM_TIMER, CMailboxListCtrl::TypeAheadTimerId, 0);
    EXPECT_EQ(m_list->GetColumnHeading(0), QStringLiteral("Mailbox number >"));
    EXPECT_TRUE(m_list->GetTypedText().isEmpty());

    // A prefix with no match selects nothing. A navigation key then moves to row 0 and drops the
    // typed text.
    QTest::keyClicks(m_list, QStringLiteral("b"));
    EXPECT_EQ(m_list->GetSelectedItem(), -1) << "no number starts with b";
    QTest::keyClick(m_list, Qt::Key_Down);
    EXPECT_EQ(m_list->GetSelectedItem(), 0);
    EXPECT_TRUE(m_list->GetTypedText().isEmpty());
}

TEST_F(MailboxList, StatisticsErrorShowsOneMessageAndNotAvailableEverywhere)
{
    // Every statistics reply is an error. The result is one message showing the reason without its
    // !ERROR prefix, and N/A in both statistics columns.
    m_channel.m_answer = [](const QString &) { return QStringLiteral("!ERROR no statistics"); };
    m_boxes.answer(IDOK);
    deliverList(standardList());
    EXPECT_EQ(m_boxes.texts(), QStringList({"Cannot retrieve message statistics for mailboxes.\n"
                                            "The server's reason: no statistics"}));
    EXPECT_EQ(column(5), QStringList({"N/A", "N/A", "N/A"}));
    EXPECT_EQ(column(6), QStringList({"N/A", "N/A", "N/A"}));
}

TEST_F(MailboxList, MailboxWithoutStatisticsSaysSo)
{
    // Only 101 and 20 come back, so the message names box 1000 alone, even though the root's
    // statistics are missing too.
    m_channel.m_answer = [](const QString &) { return statistics(101, 3, 47) + ' ' + statistics(20, 1, 1); };
    m_boxes.answer(IDOK);
    deliverList(standardList());
    EXPECT_EQ(m_boxes.texts(), QStringList({"Cannot retrieve message statistics for mailbox 1000"}));
    EXPECT_EQ(column(5), QStringList({"3", "1", "N/A"}));
}

TEST_F(MailboxList, ManyMailboxesWithoutStatisticsAreToldInOneMessage)
{
    QStringList records;
    // 500 boxes, numbered 3000 to 3499, and only 3001 is answered. The other 499 are counted in
    // one message that names the first of them, 3000.
    for (long number = 3000; number < 3500; ++number)
        records << record(number, 20, "", "", "", "");
    m_channel.m_answer = [](const QString &) { return statistics(3001, 2, 9); };
    m_boxes.answer(IDOK);
    deliverList(records.join(QLatin1Char(' ')));
    EXPECT_EQ(m_boxes.texts(), QStringList({"Cannot retrieve message statistics for 499 mailboxes, the first "
                                            "being mailbox 3000"}));
    EXPECT_EQ(m_list->GetItemCount(), 500);
    EXPECT_EQ(m_list->GetItemText(1, 5), QStringLiteral("2"));
    EXPECT_EQ(m_list->GetItemText(0, 5), QStringLiteral("N/A"));
}

TEST_F(MailboxList, ErrorReplyIsShownAndUnreadableElementsAreLeftOut)
{
    // Two scripted OKs, one for each message box this test raises.
    m_boxes.answer({IDOK, IDOK});
    // The text after !ERROR is appended to the message, and no rows appear.
    deliverList(QStringLiteral("!ERROR busy"));
    EXPECT_EQ(m_boxes.texts(),
              QStringList({"Could not get the list of user agents from Verbanta ES: busy"}));
    EXPECT_EQ(m_list->GetItemCount(), 0);

    // One good record followed by three unreadable elements. The first bad one, entry 2, is
    // quoted, and the other two are only counted.
    deliverList(record(101, 20, "ok", "", "", "") + " {{99999999999 20 1 -1 0} {}} {{7 20 1} {}} {odd}");
    EXPECT_EQ(m_list->GetItemCount(), 1) << "no half-read or wrapped box gets a row";
    EXPECT_EQ(
        m_boxes.texts().last(),
        QStringLiteral("Some user agents could not be listed: the server's reply cannot be read: entry 2 is "
                       "not a user agent:\n{99999999999 20 1 -1 0} {}\n"
                       "2 more entries cannot be read either. The others are shown."));
}

// A list that cannot be read lists no box: it is said so, the rows stay
// and the editor stays open, never told that the boxes are gone.
TEST_F(MailboxList, AReplyThatIsNoListIsSaidAndKeepsTheEditor)
{
    deliverList(standardList());
    const int rows = m_list->GetItemCount();
    ASSERT_GT(rows, 0);
    m_boxes.answer(IDOK);
    // The braces do not balance, so the reply cannot be read as a list. The message quotes the
    // reply text after its fixed wording.
    deliverList(QStringLiteral("{1 20 1 -1 0} {} {unbalanced"));
    EXPECT_EQ(m_boxes.texts().last(),
              QStringLiteral("Could not get the list of user agents from Verbanta ES: the "
                             "server's reply cannot be read as a list:\n{1 20 1 -1 0} {} "
                             "{unbalanced"));
    EXPECT_EQ(m_list->GetItemCount(), rows);
    EXPECT_EQ(m_sheet.m_closes, 0);
}

TEST_F(MailboxList, AListEmptiedByTheFilterClosesTheEditor)
{
    // A second list whose filter admits only box 5. The standard list lacks that box, so no box is
    // left.
    CMailboxListCtrl filtered(
        &m_channel, [](long number) { return number == 5; }, &m_sheet, m_sheet.GetSafeHwnd(), &m_sheet);
    const CServerReply reply = CServerReply::FromServer(standardList());
    m_boxes.answer(IDOK);
    SendMessage(filtered.GetSafeHwnd(), WM_SERVER_REPLY, CMailboxListCtrl::ListRequestCode,
                reply.ToMessageParam());
    // With nothing left, the list tells the user, sends the sheet one WM_CLOSE and asks for no
    // statistics.
    EXPECT_EQ(m_boxes.texts(),
              QStringList({"All of the User Agents administered by your account are deleted. "
                           "This editor will be closed"}));
    EXPECT_EQ(m_sheet.m_closes, 1);
    EXPECT_TRUE(m_channel.m_executed.isEmpty());
}

TEST_F(MailboxList, OtherRequestCodesAreIgnored)
{
    const CServerReply reply = CServerReply::FromServer(standardList());
    // A reply carrying the GetUA code that reaches the list itself does not fill it.
    SendMessage(m_list->GetSafeHwnd(), WM_SERVER_REPLY, CMailboxListCtrl::GetUARequestCode,
                reply.ToMessageParam());
    EXPECT_EQ(m_list->GetItemCount(), 0);
}

class CosList : public MailboxList {
protected:
    // Differs from the fixture only in the sheet caption.
    CosList() : MailboxList(QStringLiteral("COS Mailbox Configuration")) {}
};

TEST_F(CosList, ShowsNoStatistics)
{
    // With this caption the statistics column reads N/A on each row, and no message box appears.
    deliverList(standardList());
    EXPECT_EQ(column(5), QStringList({"N/A", "N/A", "N/A"}));
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

TEST_F(MailboxList, RightClickAsksForAnEditorOfTheSelectedBox)
{
    deliverList(standardList());
    long asked = 0;
    QObject::connect(m_list, &CMailboxListCtrl::openEditorRequested,
                     [&asked](long number) { asked = number; });
    m_list->show();
    m_list->SelectItem(2);
    // The event point is near the viewport's top-left corner, yet the request names 1000, the box
    // of the selected row 2.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            m_list->viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(m_list->viewport(), &event);
    EXPECT_EQ(asked, 1000);
}

} // namespace
