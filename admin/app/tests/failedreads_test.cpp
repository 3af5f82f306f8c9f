// A read the server refuses, or answers with a text that is no list, met
// from each window that reads a list when it opens: the window is opened from
// the frame's menu, the reply scripted at the simulator, and the one box it
// shows says the window's own sentence, then the server's reason without its
// error mark, or that the reply cannot be read as a list, quoting it; an
// entry among the server's own that cannot be read is named, and the others
// are shown. A reply of megabytes is quoted bounded, the sentence kept whole;
// nothing is written to the server on the way.
#include "admin/app/tests/frametestbase.h"

#include "admin/app/commandids.h"
#include "admin/session/zeltsession.h"
#include "admin/testsupport/eventbarrier.h"
#include "platform/msgbox/messagetext.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMdiArea>
#include <QTest>

#include <ostream>
#include <vector>

namespace {

struct FailedRead {
    const char *window;
    int command;
    // The first word of the read whose reply is scripted.
    const char *word;
    // What the window says before the reason or the quoted reply.
    const char *failed;
    // What it says of entries it cannot read while it shows the others;
    // none for a list of names, which any word is.
    const char *someFailed = nullptr;
    // Entries of the wrong shape, and with a word where a number goes.
    std::vector<const char *> brokenEntries = {};
};

void PrintTo(const FailedRead &row, std::ostream *out)
{
    *out << row.window;
}

// Commands that change what the server holds, by their first word.
const QStringList kWriters = {
    QStringLiteral("UpdateUA"),      QStringLiteral("ConfigSetString"),  QStringLiteral("ConfigRemoveVar"),
    QStringLiteral("SetTime"),       QStringLiteral("AddAlias"),         QStringLiteral("RemoveAlias"),
    QStringLiteral("AddRemoteUser"), QStringLiteral("ChangeRemoteUser"), QStringLiteral("DeleteRemoteUser"),
    QStringLiteral("DeleteUA"),      QStringLiteral("CreateUA"),         QStringLiteral("SetUAParent"),
    QStringLiteral("SetUASAC"),      QStringLiteral("source"),           QStringLiteral("OSShutdown"),
};

// A user agent's record without its header of five numbers, and one whose
// number is no number.
const std::vector<const char *> kBrokenAgents = {"lonely", "{50x 2147483644 3 -1 0} &Comment y"};

// The row of a window that lists the user agents of one kind.
FailedRead agentList(const char *window, int command)
{
    return FailedRead{window,
                      command,
                      "ParmsForUAType",
                      "The user agents could not be listed",
                      "Some user agents could not be listed",
                      kBrokenAgents};
}

// A reply of two megabytes.
QString hugeText()
{
    return QString(2 * 1024 * 1024, QLatin1Char('x'));
}

class FailedReads : public FrameTestBase, public testing::WithParamInterface<FailedRead> {
protected:
    void SetUp() override
    {
        FrameTestBase::SetUp();
        m_server->setAccount(QStringLiteral("boss"), QStringLiteral("boss-pw"), 0x80FFFFFF,
                             QStringLiteral("All"));
        ASSERT_NO_FATAL_FAILURE(logInAndShowFrame(QStringLiteral("boss"), QStringLiteral("boss-pw")));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    void TearDown() override
    {
        m_server->clearAnswer(QString::fromLatin1(GetParam().word));
        m_boxes->answer({IDNO, IDNO, IDNO});
        closeWindows();
        FrameTestBase::TearDown();
    }
    // Opens the window with `result` standing for the server's answer to
    // the row's read; the texts of the boxes it shows, once it showed one
    // and the events it set going are handled (those shown before left out).
    QStringList boxesWhenOpenedWith(const QString &result)
    {
        const QString word = QString::fromLatin1(GetParam().word);
        m_server->answerCommand(word, word + u' ' + result);
        m_server->clearLog();
        const qsizetype before = m_boxes->texts().size();
        m_boxes->answer({IDOK, IDOK, IDOK});
        openFromMenu(GetParam().command);
        EXPECT_TRUE(WaitFor([&] { return m_boxes->texts().size() > before; }));
        DrainPostedEvents();
        return m_boxes->texts().mid(before);
    }
    void expectNothingWritten()
    {
        for (const QString &text : m_server->commandTexts())
            EXPECT_FALSE(kWriters.contains(text.section(QLatin1Char(' '), 0, 0).trimmed()))
                << text.toStdString();
    }
    QString failed() const { return QString::fromUtf8(GetParam().failed); }
    void closeWindows()
    {
        m_frame->MdiArea()->closeAllSubWindows();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != m_frame.get() && window->isVisible() && !window->inherits("QMenu"))
                window->close();
        DrainPostedEvents();
    }
    // The server's own answer to the row's read, as the window sends it.
    QString serverAnswer()
    {
        const QString word = QString::fromLatin1(GetParam().word);
        m_server->clearLog();
        openFromMenu(GetParam().command);
        QString command;
        EXPECT_TRUE(WaitFor([&] {
            for (const QString &text : m_server->commandTexts())
                if (text.section(QLatin1Char(' '), 0, 0).trimmed() == word)
                    command = text;
            return !command.isEmpty();
        }));
        DrainPostedEvents();
        // A window may say what its opening did (the AMIS gateways' restart).
        m_boxes->answer(IDOK);
        closeWindows();
        return m_app->GetSession()->Execute(command).ServerText();
    }
    // The rows the visible lists and grids show.
    static int rowsShown()
    {
        int rows = 0;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *view = qobject_cast<QAbstractItemView *>(widget);
                view && view->isVisible() && view->model())
                rows += view->model()->rowCount();
        return rows;
    }
};

TEST_P(FailedReads, ARefusalIsTheWindowsSentenceAndTheServersReason)
{
    EXPECT_EQ(boxesWhenOpenedWith(QStringLiteral("!ERROR the list is locked")),
              QStringList{failed() + QStringLiteral(".\nThe server's reason: the list is locked")});
    expectNothingWritten();
}

TEST_P(FailedReads, AReplyThatIsNoListIsSaidSoAndQuoted)
{
    EXPECT_EQ(
        boxesWhenOpenedWith(QStringLiteral("{broken")),
        QStringList{failed() + QStringLiteral(": the server's reply cannot be read as a list:\n{broken")});
    expectNothingWritten();
}

TEST_P(FailedReads, AHugeRefusalIsQuotedBoundedAfterTheWholeSentence)
{
    const QStringList boxes = boxesWhenOpenedWith(QStringLiteral("!ERROR ") + hugeText());
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').left(2000).toStdString();
    EXPECT_TRUE(boxes.first().startsWith(failed() + QStringLiteral(".\nThe server's reason: xxx")))
        << boxes.first().toStdString();
    EXPECT_LT(boxes.first().size(), failed().size() + 60 + MessageText::kLongestQuote);
    EXPECT_FALSE(boxes.first().contains(QStringLiteral("!ERROR")));
    expectNothingWritten();
}

TEST_P(FailedReads, AHugeReplyThatIsNoListIsQuotedBoundedAfterTheWholeSentence)
{
    const QStringList boxes = boxesWhenOpenedWith(QLatin1Char('{') + hugeText());
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').left(2000).toStdString();
    EXPECT_TRUE(boxes.first().startsWith(
        failed() + QStringLiteral(": the server's reply cannot be read as a list:\n{xxx")))
        << boxes.first().toStdString();
    EXPECT_LT(boxes.first().size(), failed().size() + 80 + MessageText::kLongestQuote);
    expectNothingWritten();
}

// An entry of the wrong shape, or with a word where a number goes, among
// the server's own entries: the window names it in the one sentence, shows
// the others and writes nothing.
class FailedEntryReads : public FailedReads {};

TEST_P(FailedEntryReads, AnEntryThatCannotBeReadIsSaidAndTheOthersAreShown)
{
    const QString answer = serverAnswer();
    ASSERT_FALSE(answer.trimmed().isEmpty()) << "the server's entries to show beside the broken one";
    ASSERT_EQ(rowsShown(), 0);
    for (const char *entry : GetParam().brokenEntries) {
        SCOPED_TRACE(entry);
        const QStringList boxes =
            boxesWhenOpenedWith(answer + QStringLiteral(" {") + QString::fromUtf8(entry) + u'}');
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').left(2000).toStdString();
        EXPECT_TRUE(boxes.first().startsWith(QString::fromUtf8(GetParam().someFailed) +
                                             QStringLiteral(": the server's reply cannot be read: entry ")))
            << boxes.first().toStdString();
        EXPECT_TRUE(boxes.first().endsWith(QString::fromUtf8(entry))) << boxes.first().toStdString();
        EXPECT_TRUE(WaitFor([] { return rowsShown() > 0; }));
        expectNothingWritten();
        closeWindows();
    }
}

const std::vector<FailedRead> kFailedReads = {
    FailedRead{"ManageAdministrators",
               ID_MANAGE_ADMINS,
               "GetRemoteUsersList",
               "The accounts could not be listed",
               "Some accounts could not be listed",
               {"lonely", "odd many 100"}},
    FailedRead{"DistributionLists", ID_EDIT_UA_DISTLIST, "ParmsForUAType",
               "The distribution lists could not be read", "Some distribution lists could not be read",
               kBrokenAgents},
    agentList("AmisGateways", ID_EDIT_UA_AMIS_GATEWAY),
    agentList("IvrAgents", ID_EDIT_UA_IVR),
    agentList("AmisProxies", ID_EDIT_UA_AMIS_PROXY),
    agentList("VpimGateways", ID_EDIT_UA_VPIM_GATEWAY),
    agentList("VpimProxies", ID_EDIT_UA_VPIM_PROXY),
    agentList("DirectoryFax", ID_EDIT_UA_DS_FAX),
    agentList("DirectoryVoice", ID_EDIT_UA_DS_VOICE),
    FailedRead{"IvrAliases", ID_EDIT_IVR_ALIAS, "GetAliasList", "The aliases could not be listed"},
    FailedRead{"AsrSync", ID_ASR_SYNC, "GetAliasList", "The aliases could not be listed"}};

// The windows whose entries have a shape a word can miss: a list of names
// has none.
std::vector<FailedRead> windowsWithShapedEntries()
{
    std::vector<FailedRead> shaped;
    for (const FailedRead &row : kFailedReads)
        if (row.someFailed)
            shaped.push_back(row);
    return shaped;
}

std::string windowName(const testing::TestParamInfo<FailedRead> &row)
{
    return std::string(row.param.window);
}

INSTANTIATE_TEST_SUITE_P(Windows, FailedReads, testing::ValuesIn(kFailedReads), windowName);
INSTANTIATE_TEST_SUITE_P(Windows, FailedEntryReads, testing::ValuesIn(windowsWithShapedEntries()),
                         windowName);

} // namespace
