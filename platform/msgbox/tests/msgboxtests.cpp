// Message boxes: the scripted answerer and its transcript, and real boxes
// shown offscreen and answered by clicking, from the user-interface thread
// and from a worker thread, or left by Escape or the close box.
#include "platform/messages/messagetarget.h"
#include "platform/msgbox/messageboxscript.h"
#include "platform/msgbox/messagesofonekind.h"
#include "platform/msgbox/msgbox.h"
#include "platform/strings/stringtable.h"
#include "testsupport/qtapplicationenvironment.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <thread>

namespace {

// The display name given here is the caption that a box with an empty caption is expected to show.
[[maybe_unused]] const auto *const g_environment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment("msgboxtests", "Verbanta Admin"));

// One string registered under this id, for the box that is asked for by string id.
constexpr StringResource kStrings[] = {{61493, "Discard changes?"}};

TEST(MessageBoxScriptTest, AnswersInOrderAndKeepsTheTranscript)
{
    MessageBoxScript script;
    // Answers are taken in order: the first box gets IDYES and the second gets IDCANCEL.
    script.answer({IDYES, IDCANCEL});
    EXPECT_EQ(AfxMessageBox("Delete 12 user agents?", MB_YESNO | MB_ICONQUESTION), IDYES);
    // The script returns the queued answer even though this box shows only OK.
    EXPECT_EQ(MessageBox(nullptr, "You are unable to create 5 out of your defined range.", "Error",
                         MB_OK | MB_ICONERROR),
              IDCANCEL);
    const auto shown = script.transcript();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Delete 12 user agents?");
    EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(shown[0].caption.isEmpty());
    EXPECT_EQ(shown[1].caption, "Error");
    // Both queued answers have been used up.
    EXPECT_EQ(script.pendingAnswers(), 0);
}

TEST(MessageBoxScriptTest, StringIdBoxShowsTheStringWithItsIdAsHelpContext)
{
    CStringTable::instance().registerStrings(kStrings);
    MessageBoxScript script;
    script.answer(IDOK);
    // No help id is passed, so the string's id is the one recorded as the help context.
    EXPECT_EQ(AfxMessageBox(61493, MB_OKCANCEL), IDOK);
    ASSERT_EQ(script.texts(), QStringList{"Discard changes?"});
    EXPECT_EQ(script.transcript()[0].helpId, 61493u);
}

// One box for a whole list of messages of one kind, however long the list:
// its first message and how many more there are.
TEST(MessageBoxScriptTest, ManyMessagesOfOneKindMakeOneBoxWithTheFirstAndACount)
{
    struct Case {
        qsizetype count;
        const char *ending; // after the first message; nullptr: no box
    };
    // 0 messages show no box; 1 shows the message alone; 2 add "1 more … was"; 100 000 add "99999
    // more … were".
    const Case cases[] = {{0, nullptr}, {1, ""}, {2, "\n\n1 more like it was found."},
                          {100000, "\n\n99999 more like it were found."}};
    for (const Case &c : cases) {
        QStringList messages;
        for (qsizetype i = 0; i < c.count; ++i)
            messages << QStringLiteral("Port COM%1 is named by two groups.").arg(i + 1);
        MessageBoxScript script;
        script.answer(IDOK);
        AfxMessageBoxFirstOf(messages, MB_OK | MB_ICONEXCLAMATION);
        if (!c.ending) {
            EXPECT_TRUE(script.texts().isEmpty());
            continue;
        }
        // The count goes into the failure output, so a failing case can be told from the others.
        ASSERT_EQ(script.texts().size(), 1) << c.count;
        EXPECT_EQ(script.texts()[0], "Port COM1 is named by two groups." + QString::fromUtf8(c.ending));
        EXPECT_EQ(script.transcript()[0].type, MB_OK | MB_ICONEXCLAMATION);
    }
}

TEST(MessageBoxScriptTest, AnswersBoxesAskedFromWorkerThreads)
{
    MessageBoxScript script;
    script.answer({IDNO, IDNO, IDNO, IDNO});
    // Atomic, because the four workers count at the same time.
    std::atomic<int> noes{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            if (AfxMessageBox("Stop?", MB_YESNO) == IDNO)
                ++noes;
        });
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(noes.load(), 4);
    EXPECT_EQ(script.transcript().size(), 4u);
}

TEST(MessageBoxScriptTest, CountsBeeps)
{
    MessageBoxScript script;
    MessageBeep(MB_ICONHAND);
    EXPECT_EQ(script.beeps(), 1);
}

// A script with no answer queued ends the program, and the box's text is in the output; the "?" is
// escaped in the pattern.
TEST(MessageBoxScriptDeathTest, AnUnexpectedBoxStopsTheProgramWithItsText)
{
    EXPECT_DEATH(
        {
            MessageBoxScript script;
            AfxMessageBox("Unexpected question?", MB_YESNO);
        },
        "Unexpected question\\?");
}

// Clicks the button with `text` on the modal box once it is shown.
void clickWhenShown(const QString &buttonText, QString *caption, QString *defaultText)
{
    // The call that shows the box blocks, so a timer started beforehand polls for the modal box,
    // notes its caption and default button, and then clicks.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        *caption = box->windowTitle();
        *defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton *button : box->buttons()) {
            // Button texts may carry "&" mnemonic markers, so they are compared with those
            // removed.
            if (button->text().remove('&') == buttonText) {
                timer->stop();
                timer->deleteLater();
                button->click();
                return;
            }
        }
    });
    timer->start();
}

TEST(MessageBoxTest, ShowsARealBoxWithTheApplicationCaptionAndTheSecondButtonAsDefault)
{
    QString caption;
    QString defaultButton;
    clickWhenShown("No", &caption, &defaultButton);
    EXPECT_EQ(AfxMessageBox("Save the changes?", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION), IDNO);
    // The caption was left empty, so the box takes the application's display name.
    EXPECT_EQ(caption, "Verbanta Admin");
    EXPECT_EQ(defaultButton.remove('&'), "No");
}

TEST(MessageBoxTest, BoxAskedFromAWorkerIsShownOnTheUserInterfaceThread)
{
    QString caption;
    QString defaultButton;
    clickWhenShown("Cancel", &caption, &defaultButton);
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    // The box is asked for from a worker thread and shown on this thread through a blocking queued
    // call.
    std::thread worker([&] {
        answer = MessageBox(nullptr, "Keep going?", "Error", MB_OKCANCEL);
        done = true;
    });
    // This thread must keep running its event loop: otherwise the queued call never runs, the
    // worker waits forever, and the clicking timer never fires.
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    EXPECT_EQ(answer.load(), IDCANCEL);
    EXPECT_EQ(caption, "Error");
    // Without MB_DEFBUTTON2 the first button, OK, is the default.
    EXPECT_EQ(defaultButton.remove('&'), "OK");
}

// Leaves the modal box once it is shown, with Escape or through the window
// system's close; the texts of the buttons in sight go to `shownButtons`.
void leaveWhenShown(bool withEscape, QStringList *shownButtons)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        // Only visible buttons are counted, so the hidden Cancel that showNow adds to a Yes/No box
        // is left out.
        for (QAbstractButton *button : box->buttons())
            if (button->isVisible())
                shownButtons->append(button->text().remove('&'));
        if (withEscape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->windowHandle()->close();
    });
    timer->start();
}

struct LeftBox {
    const char *name;
    UINT type;
    bool withEscape;
    int answer;
    QStringList buttons;
};

void PrintTo(const LeftBox &box, std::ostream *out)
{
    *out << box.name;
}

class MessageBoxLeft : public testing::TestWithParam<LeftBox> {};

TEST_P(MessageBoxLeft, AnswersWhatTheBoxIsLeftWith)
{
    QStringList shownButtons;
    leaveWhenShown(GetParam().withEscape, &shownButtons);
    EXPECT_EQ(AfxMessageBox("Close and discard the changes?", GetParam().type), GetParam().answer);
    QStringList expected = GetParam().buttons;
    // Only which buttons are shown is compared, not the order in which the box lays them out.
    expected.sort();
    shownButtons.sort();
    EXPECT_EQ(shownButtons, expected);
}

// A Yes/No box left by Escape or by the close box answers IDCANCEL, even though it shows no
// Cancel; a box of OK alone answers IDOK.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxLeft,
    testing::Values(LeftBox{"YesNoByEscape", MB_YESNO | MB_ICONQUESTION, true, IDCANCEL, {"Yes", "No"}},
                    LeftBox{"YesNoByCloseBox", MB_YESNO, false, IDCANCEL, {"Yes", "No"}},
                    LeftBox{"YesNoCancelByEscape", MB_YESNOCANCEL, true, IDCANCEL, {"Yes", "No", "Cancel"}},
                    LeftBox{"OkCancelByCloseBox", MB_OKCANCEL, false, IDCANCEL, {"OK", "Cancel"}},
                    LeftBox{"OkByEscape", MB_OK, true, IDOK, {"OK"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A widget that is also a message target, so widgetOf can find this widget from its handle.
class OwnerWidget : public QWidget, public CMessageTarget {
public:
    OwnerWidget() : CMessageTarget(this) {}
    ~OwnerWidget() override { unregisterWindow(); }
};

TEST(MessageBoxTest, BoxStandsInFrontOfItsOwnerWindow)
{
    OwnerWidget owner;
    owner.show();
    QWidget *parent = nullptr;
    auto *timer = new QTimer;
    timer->setInterval(5);
    // `parent` is captured by reference and written while the box is still up; `timer` is captured
    // by value so the timer can stop and delete itself.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            parent = box->parentWidget();
            timer->stop();
            timer->deleteLater();
            box->buttons().first()->click();
        }
    });
    timer->start();
    EXPECT_EQ(MessageBox(owner.GetSafeHwnd(), "Done.", "Chanview", MB_OK), IDOK);
    // The box's parent is this owner, not only whichever window was active.
    EXPECT_EQ(parent, &owner);
}

} // namespace
