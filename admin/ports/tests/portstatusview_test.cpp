// The port status window and the port statistics dialog against the
// simulator: rows from the snapshot, updates from pushed lines, order kept,
// the simulator's figures, and error replies shown as errors.
#include "admin/testsupport/sessiontestbase.h"

#include "admin/ports/portrowlist.h"
#include "admin/ports/portstatisticsdlg.h"
#include "admin/ports/portstatusview.h"
#include "admin/session/serverrefusal.h"
#include "admin/session/windowreplytarget.h"
#include "admin/session/zeltsession.h"
#include "admin/testsupport/eventbarrier.h"
#include "testserver/harness/simulatorprocess.h"

#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTest>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

using testserver::SimulatorProcess;

// The view, counting the lines it is handed.
class CountingView : public CPortStatusView {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SERVER_REPLY)
            ++lines;
        return CPortStatusView::WindowProc(message, wParam, lParam);
    }
    int lines = 0;
};

class PortStatusAgainstSimulator : public SessionTestBase {
protected:
    void SetUp() override
    {
        SessionTestBase::SetUp();
        m_simulator = std::make_unique<SimulatorProcess>();
        m_session = std::make_unique<CZELTSession>(quickSettings(m_simulator->port()));
        m_session->Connect(CLoginCredentials{m_simulator->host(), "Cardomel", "Cardomel"});
    }
    void TearDown() override
    {
        m_session->Disconnect();
        m_session.reset();
        m_simulator.reset();
        SessionTestBase::TearDown();
    }
    QString rowText(const CPortStatusView &view, int port)
    {
        const int row = const_cast<CPortStatusView &>(view).Rows().RowOf(port);
        return row < 0 ? QString() : view.item(row)->text();
    }

    // Opens `view`, then pushes `rounds` state lines to each of ports 1 to
    // `ports` while the interface thread turns no event loop until every
    // line has been received: a reply sent after the flood on the same link
    // comes after its lines, and is waited for on another thread. The lines
    // the view was handed before the flood.
    int floodWhileTheWindowTakesNone(CountingView &view, int rounds, int ports)
    {
        view.OnInitialUpdate(m_session->CommandChannel(), m_session->SubscriptionSink());
        EXPECT_TRUE(waitUntil([&] { return view.count() == 8; }));
        const int linesBefore = view.lines;
        EXPECT_EQ(m_simulator->floodPortStates(rounds, ports), 1);
        std::thread barrier([this] { m_session->Execute(QStringLiteral("set floodBarrier 1"), true, 1); });
        barrier.join();
        return linesBefore;
    }
    bool allInTheirLastState(const CPortStatusView &view, int rounds, int ports)
    {
        for (int port = 1; port <= ports; ++port)
            if (rowText(view, port) !=
                CPortRowList::RowText(port, SimulatorProcess::FloodState(rounds, port), CPortRowList::BracedLeft))
                return false;
        return true;
    }

    std::unique_ptr<SimulatorProcess> m_simulator;
    std::unique_ptr<CZELTSession> m_session;
};

TEST_F(PortStatusAgainstSimulator, ShowsTheSnapshotThenFollowsPushedLinesInPortOrder)
{
    bool closed = false;
    {
        CPortStatusView view;
        view.SetClosedHandler([&closed] { closed = true; });
        view.OnInitialUpdate(m_session->CommandChannel(), m_session->SubscriptionSink());
        ASSERT_TRUE(waitUntil([&] { return view.count() == 8; }));
        EXPECT_TRUE(rowText(view, 4).contains(QStringLiteral("{Waiting for Digits}")));

        m_simulator->setPortState(3, QStringLiteral("Busy"));
        m_simulator->setPortState(12, QStringLiteral("On-Hook"));
        m_simulator->setPortState(10, QStringLiteral("Ringing"));
        ASSERT_TRUE(waitUntil([&] { return view.count() == 10; }));
        ASSERT_TRUE(waitUntil([&] { return rowText(view, 3).endsWith(QStringLiteral("Busy}")); }));
        for (int row = 1; row < view.count(); ++row)
            EXPECT_LT(view.item(row - 1)->data(CPortRowList::PortRole).toInt(),
                      view.item(row)->data(CPortRowList::PortRole).toInt());
        EXPECT_TRUE(rowText(view, 1).endsWith(QStringLiteral("On-Hook}")));
        EXPECT_TRUE(view.RowShown());
    }
    EXPECT_TRUE(closed);
}

TEST_F(PortStatusAgainstSimulator, MalformedLinesLeaveTheRowsAsTheyWere)
{
    CPortStatusView view;
    view.OnInitialUpdate(m_session->CommandChannel(), m_session->SubscriptionSink());
    ASSERT_TRUE(waitUntil([&] { return view.count() == 8; }));
    const QString before = rowText(view, 1);
    m_simulator->pushLine(QStringLiteral(".trace 8 1 1 {Port 1 State}"));
    m_simulator->pushLine(QStringLiteral(".trace 8 1 1 {Port 100000 State Busy 0}"));
    m_simulator->pushLine(QStringLiteral(".trace 8 1 {Port 1 State Busy 0}"));
    m_simulator->setPortState(2, QStringLiteral("Ringing"));
    ASSERT_TRUE(waitUntil([&] { return rowText(view, 2).endsWith(QStringLiteral("Ringing}")); }));
    EXPECT_EQ(rowText(view, 1), before);
    EXPECT_EQ(view.count(), 8);
}

// Lines pushed while the window takes none wait one a port, the newest: the
// window is handed one line a port for the whole flood, and every row ends
// in its port's last state.
TEST_F(PortStatusAgainstSimulator, AFloodWhileTheWindowIsBusyCostsItOneLineAPortAndEndsInTheLastStates)
{
    constexpr int kRounds = 200;
    constexpr int kPorts = 96;
    CountingView view;
    const int linesBefore = floodWhileTheWindowTakesNone(view, kRounds, kPorts);
    ASSERT_TRUE(waitUntil([&] { return allInTheirLastState(view, kRounds, kPorts); }));
    EXPECT_EQ(view.lines - linesBefore, kPorts);
    EXPECT_EQ(view.count(), kPorts);
}

// Counts the lines the view is handed in each queued hand-over: every
// hand-over is a queued call, one event.
class TurnCounter : public QObject {
public:
    explicit TurnCounter(const CountingView &view) : m_view(view) { qApp->installEventFilter(this); }
    ~TurnCounter() override { qApp->removeEventFilter(this); }
    int Largest() { return std::max(m_largest, m_view.lines - m_linesAtTurn); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall) {
            m_largest = Largest();
            m_linesAtTurn = m_view.lines;
        }
        return false;
    }

private:
    const CountingView &m_view;
    int m_largest = 0;
    int m_linesAtTurn = 0;
};

// A flood on more ports than a turn takes: the window is still handed one
// line a port, the newest, but in turns of a bounded number of lines, so
// that a site of many ports never holds the interface for all of them.
TEST_F(PortStatusAgainstSimulator, AFloodOnMorePortsThanATurnTakesIsHandedOverInBoundedTurns)
{
    constexpr int kRounds = 20;
    constexpr int kPorts = 2 * int(CWindowReplyTarget::LinesATurn) + 50;
    CountingView view;
    const int linesBefore = floodWhileTheWindowTakesNone(view, kRounds, kPorts);
    TurnCounter turns(view);
    ASSERT_TRUE(waitUntil([&] { return view.lines - linesBefore == kPorts; }));
    DrainPostedEvents();
    EXPECT_EQ(view.lines - linesBefore, kPorts);
    EXPECT_EQ(turns.Largest(), int(CWindowReplyTarget::LinesATurn));
    EXPECT_TRUE(allInTheirLastState(view, kRounds, kPorts));
}

// Each row's whole text, measured afresh, fits its place: after the
// snapshot, after a state longer than any the table knows, and after the
// font grew (the view remembers the rows' sizes while the font stays).
TEST_F(PortStatusAgainstSimulator, EveryRowShowsItsWholeText)
{
    CPortStatusView view;
    view.resize(640, 150);
    view.show();
    view.OnInitialUpdate(m_session->CommandChannel(), m_session->SubscriptionSink());
    ASSERT_TRUE(waitUntil([&] { return view.count() == 8; }));
    const auto expectWholeRows = [&view](const char *when) {
        DrainPostedEvents();
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.decorationSize = view.iconSize();
        option.font = view.font();
        const QStyledItemDelegate measure;
        for (int row = 0; row < view.count(); ++row) {
            const QModelIndex index = view.model()->index(row, 0);
            EXPECT_GE(view.visualRect(index).width(), measure.sizeHint(option, index).width())
                << when << ": " << index.data().toString().toStdString();
        }
    };
    expectWholeRows("the snapshot");
    m_simulator->setPortState(3, QStringLiteral("Waiting for the far end to answer the call"));
    ASSERT_TRUE(waitUntil([&] { return rowText(view, 3).contains(QStringLiteral("far end")); }));
    expectWholeRows("a long state");
    QFont larger = view.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    view.setFont(larger);
    expectWholeRows("a larger font");
}

TEST_F(PortStatusAgainstSimulator, HelpKeyOpensTheHelpOrSaysEachTimeThatItIsNotInstalled)
{
    qputenv("VERBANTA_HELP_DIR", m_folder.filePath("nohelp").toUtf8());
    CPortStatusView view;
    view.OnInitialUpdate(m_session->CommandChannel(), m_session->SubscriptionSink());
    view.show();
    m_boxes->answer({IDOK, IDOK});
    QTest::keyClick(&view, Qt::Key_F1);
    ASSERT_EQ(m_boxes->texts().size(), 1);
    EXPECT_EQ(SendMessage(view.GetSafeHwnd(), WM_HELP, 0, 0), 1);
    ASSERT_EQ(m_boxes->texts().size(), 2) << "the second request is answered too";
    EXPECT_TRUE(m_boxes->texts().last().startsWith("Help is not installed"));
}

TEST_F(PortStatusAgainstSimulator, StatisticsShowTheServersFigures)
{
    CPortStatisticsDlg dialog(1, m_session->CommandChannel(), CPortStatisticsDlg::MonitorLayout,
                              QStringLiteral("alpha"));
    dialog.Fill();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Statistics - Voice Port 1 on alpha"));
    ASSERT_EQ(dialog.RowCount(), 5);
    EXPECT_EQ(dialog.StatisticText(0), QStringLiteral("120"));
    EXPECT_EQ(dialog.StatisticText(1), QStringLiteral("14"));
    EXPECT_EQ(dialog.StatisticText(2), QString::number(120 * 37));
    EXPECT_EQ(dialog.StatisticText(3),
              CPortStatisticsDlg::LastCalledText(QString::number(1765300000 + 3600)));
    EXPECT_EQ(dialog.StatisticText(4), QStringLiteral("0"));
    dialog.Fill();
    EXPECT_EQ(dialog.RowCount(), 5);

    CPortStatisticsDlg idle(7, m_session->CommandChannel(), CPortStatisticsDlg::AdminLayout);
    idle.Fill();
    EXPECT_EQ(idle.windowTitle(), QStringLiteral("Statistics - Voice Port 7"));
    EXPECT_EQ(idle.StatisticText(3), QStringLiteral("Never Called"));
}

// An error reply is no figure: the first row gives the server's reason
// without its error mark, and all five statistics read "Not available",
// whatever the error's text would split into.
TEST_F(PortStatusAgainstSimulator, StatisticsAnsweredWithAnErrorSayNotAvailable)
{
    struct Case {
        QString error;
        QString reason;
    } const cases[] = {
        {QStringLiteral("!ERROR {no such port}"), QStringLiteral("no such port")},
        {QStringLiteral("!{p_cnt_in 9 p_cnt_out 4} x"), QStringLiteral("{p_cnt_in 9 p_cnt_out 4} x")}};
    for (const Case &c : cases) {
        m_simulator->answerCommand(QStringLiteral("Tcl_PortStatistics"),
                                   QStringLiteral("Tcl_PortStatistics ") + c.error);
        CPortStatisticsDlg dialog(1, m_session->CommandChannel(), CPortStatisticsDlg::AdminLayout);
        dialog.Fill();
        ASSERT_EQ(dialog.RowCount(), 6) << c.error.toStdString();
        EXPECT_EQ(dialog.StatisticText(0),
                  QStringLiteral("The statistics could not be read.\nThe server's reason: ") + c.reason);
        for (int row = 1; row < 6; ++row)
            EXPECT_EQ(dialog.StatisticText(row), QStringLiteral("Not available")) << c.error.toStdString();
    }
}

TEST_F(PortStatusAgainstSimulator, StatisticsWithoutAFigureSayNotAvailable)
{
    m_simulator->answerCommand(QStringLiteral("Tcl_PortStatistics"),
                               QStringLiteral("Tcl_PortStatistics {Port 1 p_cnt_in 3 p_l_called {}}"));
    CPortStatisticsDlg dialog(1, m_session->CommandChannel(), CPortStatisticsDlg::AdminLayout);
    dialog.Fill();
    ASSERT_EQ(dialog.RowCount(), 5);
    EXPECT_EQ(dialog.StatisticText(0), QStringLiteral("3"));
    EXPECT_EQ(dialog.StatisticText(1), QStringLiteral("Not available"));
    EXPECT_EQ(dialog.StatisticText(3), QStringLiteral("Not available"));
}
} // namespace
