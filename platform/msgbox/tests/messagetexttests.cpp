// The bound on what a message box shows: short texts as they are, long
// lines cut with their full length, many lines counted, surrogate pairs kept
// whole; and a real box given a reply of megabytes stays on the screen.
#include "platform/msgbox/messageboxscript.h"
#include "platform/msgbox/messagetext.h"
#include "platform/msgbox/msgbox.h"
#include "testsupport/qtapplicationenvironment.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets up the Qt application once for every test in this binary; the pointer is kept only so that
// the call runs at start-up.
[[maybe_unused]] const auto *const g_environment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment("messagetexttests"));

// Numbers from 100000 up, six digits each, joined by blanks: 100 000 of them make 600 000 + 99 999
// = 699 999 characters, the length the cases below expect.
QString elements(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(100000 + i);
    return list.join(QLatin1Char(' '));
}

QString lines(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("line %1").arg(i);
    return list.join(QLatin1Char('\n'));
}

struct Case {
    const char *name;
    QString text;
    QString shown;
};

// The test is named by its case, so a failure does not print texts of megabytes.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// 2 × 1024 × 1024 = 2 097 152 characters with no blank in them, to make a single word of
// megabytes.
const QString kWord = QString(2 * 1024 * 1024, QLatin1Char('w'));
const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units

class BoundedText : public testing::TestWithParam<Case> {};

TEST_P(BoundedText, ShowsWhatFitsAndSaysWhatWasLeftOut)
{
    EXPECT_EQ(MessageText::Bounded(GetParam().text), GetParam().shown);
}

// "Can't parse: " is 13 characters, so 287 of the word fill the 300 of that line, and the length
// given is 13 + 2 097 152 = 2 097 165. In the case of long lines, each cut line with its marker is
// 318 characters: 318 + 1 + 318 + 1 = 638 leaves 900 − 638 = 262 for the third line, and then the
// text's bound counts the fourth line as left out. In the surrogate case, a cut at 300 would split
// the pair at units 300 and 301, so it stops at 299; the length is 299 + 2 + 10 = 311.
INSTANTIATE_TEST_SUITE_P(
    Texts, BoundedText,
    testing::Values(
        Case{"short", QStringLiteral("The server is not available."),
             QStringLiteral("The server is not available.")},
        Case{"empty", QString(), QString()},
        Case{"a line just at the bound", QString(300, 'a'), QString(300, 'a')},
        Case{"one character over", QString(301, 'a'),
             QString(300, 'a') + QStringLiteral("… (301 characters)")},
        Case{"a 2 MB word after the message's own words", QStringLiteral("Can't parse: ") + kWord,
             QStringLiteral("Can't parse: ") + kWord.left(287) + QStringLiteral("… (2097165 characters)")},
        Case{"100 000 elements", QStringLiteral("Bad time:\n") + elements(100000),
             QStringLiteral("Bad time:\n") + elements(100000).left(300) +
                 QStringLiteral("… (699999 characters)")},
        Case{"fifteen lines", lines(15), lines(15)},
        Case{"sixteen lines", lines(16), lines(15) + QStringLiteral("\n… (1 more lines)")},
        Case{"100 000 lines", lines(100000), lines(15) + QStringLiteral("\n… (99985 more lines)")},
        Case{"long lines fill the text's bound",
             QString(400, 'a') + '\n' + QString(400, 'b') + '\n' + QString(400, 'c') + '\n' +
                 QString(400, 'd'),
             QString(300, 'a') + QStringLiteral("… (400 characters)\n") + QString(300, 'b') +
                 QStringLiteral("… (400 characters)\n") + QString(262, 'c') +
                 QStringLiteral("… (400 characters)\n… (1 more lines)")},
        Case{"a pair of surrogates at the cut", QString(299, 'a') + kSmile + QString(10, 'a'),
             QString(299, 'a') + QStringLiteral("… (311 characters)")}));

class QuotedText : public testing::TestWithParam<Case> {};

TEST_P(QuotedText, BoundsTheQuoteSoTheSentenceAroundItStaysWhole)
{
    // With six lines the quote is cut at the fifth newline, position 34, and keeps the full 41 as
    // its length.
    const QString quote = MessageText::Quoted(GetParam().text);
    EXPECT_EQ(quote, GetParam().shown);
    const QString sentence = QStringLiteral("The server answered \"%1\", which is not a date and time.").arg(quote);
    // Because the quote stays short, Bounded leaves the whole sentence alone and its closing words
    // survive.
    EXPECT_TRUE(MessageText::Bounded(sentence).endsWith(QStringLiteral("\", which is not a date and time.")));
}

INSTANTIATE_TEST_SUITE_P(
    Quotes, QuotedText,
    testing::Values(Case{"short", QStringLiteral("1210202609"), QStringLiteral("1210202609")},
                    Case{"empty", QString(), QString()},
                    Case{"just at the bound", QString(200, 'a'), QString(200, 'a')},
                    Case{"one character over", QString(201, 'a'),
                         QString(200, 'a') + QStringLiteral("… (201 characters)")},
                    Case{"a 2 MB word", kWord, kWord.left(200) + QStringLiteral("… (2097152 characters)")},
                    Case{"100 000 elements", elements(100000),
                         elements(100000).left(200) + QStringLiteral("… (699999 characters)")},
                    Case{"five lines", lines(5), lines(5)},
                    Case{"six lines", lines(6), lines(5) + QStringLiteral("… (41 characters)")},
                    Case{"100 000 lines", lines(100000),
                         lines(5) + QStringLiteral("… (%1 characters)").arg(lines(100000).size())},
                    Case{"a pair of surrogates at the cut", QString(199, 'a') + kSmile + QString(10, 'a'),
                         QString(199, 'a') + QStringLiteral("… (211 characters)")}));

// Clicks OK through the mouse once the box is up, after noting where its
// button stands and saving a picture of it.
void whenShown(QRect *okButton, QRect *box, const QString &picture)
{
    // AfxMessageBox blocks in the box's own event loop, so a timer that was started first polls
    // every 5 ms until the box is up; deleteLater then frees the timer.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Waiting until the box is visible makes the geometry read below that of the box as laid
        // out.
        if (!shown || !shown->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QAbstractButton *ok = shown->button(QMessageBox::Ok);
        *okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        *box = shown->frameGeometry();
        // Pictures go to a screenshots folder under the build directory given by the environment,
        // or under the current directory when it is not set.
        const QString folder =
            qEnvironmentVariable("VERBANTA_BINARY_DIR", QStringLiteral(".")) + "/screenshots";
        QDir().mkpath(folder);
        shown->grab().save(folder + "/" + picture);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    timer->start();
}

TEST(BoundedMessageBox, AReplyOfMegabytesKeepsTheBoxAndItsOkOnTheScreen)
{
    // The area left free for windows on the primary screen, which the box and its OK must fit
    // within.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QString reply;
        QString picture;
    } cases[] = {{kWord, "message-box-2mb-word.png"},
                 {elements(100000), "message-box-100000-elements.png"},
                 {lines(100000), "message-box-100000-lines.png"}};
    for (const auto &[reply, picture] : cases) {
        QRect okButton;
        QRect box;
        whenShown(&okButton, &box, picture);
        // The message is followed by the reply, so each case passes through the bound as a single
        // long line or as many lines.
        EXPECT_EQ(AfxMessageBox(QStringLiteral("Bad server time: %1").arg(reply), MB_OK | MB_ICONERROR),
                  IDOK);
        EXPECT_TRUE(screen.contains(okButton)) << "OK at " << okButton.x() << "," << okButton.y();
        EXPECT_LE(box.width(), screen.width());
        EXPECT_LE(box.height(), screen.height());
    }
}

TEST(BoundedMessageBox, TheScriptSeesTheTextTheBoxShows)
{
    // The box goes to this script, which keeps the text it was given instead of showing it.
    MessageBoxScript script;
    script.answer(IDOK);
    AfxMessageBox(QStringLiteral("Can't parse: ") + kWord);
    // What the script records is the bounded text, not the two megabytes passed in.
    EXPECT_EQ(script.texts(), QStringList{MessageText::Bounded(QStringLiteral("Can't parse: ") + kWord)});
}

} // namespace
