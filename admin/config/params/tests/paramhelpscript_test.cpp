// The help script of the System Parameters window is a local file read as
// hostile: it sets the descriptions, and nothing it tries can start a
// program, touch a file, hold the window or end the program.
#include "admin/config/params/paramhelpscript.h"
#include "admin/config/params/tests/helpscriptrefusal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

class ParamHelpScriptTest : public testing::Test {
protected:
    QString write(const QByteArray &script)
    {
        const QString path = m_folder.filePath("admincv.tcl");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(script);
        return path;
    }
    // What the evaluation the call starts gives, waited for as the window's
    // event loop waits; the limit only catches a hang.
    bool outcome(CParamHelpScript &script, const std::function<void()> &start)
    {
        QSignalSpy finished(&script, &CParamHelpScript::Finished);
        start();
        if (!finished.wait(kHangLimitMs) || finished.size() != 1)
            return false;
        m_message = finished[0][1].toString();
        return finished[0][0].toBool();
    }
    bool load(CParamHelpScript &script, const QString &path)
    {
        return outcome(script, [&] { script.Load(path); });
    }
    bool evaluate(CParamHelpScript &script, const QByteArray &text)
    {
        return outcome(script, [&] { script.Evaluate(text); });
    }

    static constexpr int kHangLimitMs = 60000;
    QTemporaryDir m_folder;
    CParamHelpScript m_script;
    QString m_message;
};

TEST_F(ParamHelpScriptTest, ScriptVariablesNamedLikeParametersAreTheirTexts)
{
    ASSERT_TRUE(load(m_script, write("set sys_tmo_menu {How long a menu waits for a key.}\n"
                                    "set sys_multiple_language \"Callers choose a language.\"\n")));
    EXPECT_EQ(m_script.Text("sys_tmo_menu"), QStringLiteral("How long a menu waits for a key."));
    EXPECT_EQ(m_script.Text("sys_multiple_language"), QStringLiteral("Callers choose a language."));
    EXPECT_EQ(m_script.Text("sys_no_such"), QString());
    EXPECT_EQ(m_script.Text(QString()), QString());
}

TEST_F(ParamHelpScriptTest, NothingTheScriptTriesCanReachOutside)
{
    const QString marker = m_folder.filePath("started");
    const QByteArray attempts[] = {
        "exec touch " + marker.toUtf8(),
        "open " + marker.toUtf8() + " w",
        "file mkdir " + marker.toUtf8(),
        "source /etc/passwd",
        "socket 127.0.0.1 1",
        "load libc.so.6",
        "interp invokehidden {} exec touch " + marker.toUtf8(),
    };
    for (const QByteArray &attempt : attempts) {
        SCOPED_TRACE(attempt.toStdString());
        CParamHelpScript script;
        EXPECT_FALSE(
            load(script, write("set sys_before kept\n" + attempt + "\nset sys_after never\n")));
        EXPECT_TRUE(m_message.startsWith("Read help file error!\nError - {")) << m_message.toStdString();
        EXPECT_EQ(script.Text("sys_before"), QStringLiteral("kept"));
        EXPECT_EQ(script.Text("sys_after"), QString());
        EXPECT_FALSE(QFile::exists(marker));
    }
}

TEST_F(ParamHelpScriptTest, AScriptThatNeverEndsIsStopped)
{
    for (const QByteArray &script : {QByteArray("while 1 {}"), QByteArray("proc f {} {f}; f"),
                                     QByteArray("vwait forever"), QByteArray("after 100000")}) {
        SCOPED_TRACE(script.toStdString());
        CParamHelpScript help;
        EXPECT_FALSE(load(help, write(script)));
        EXPECT_TRUE(m_message.startsWith("Read help file error!")) << m_message.toStdString();
    }
}

// Tcl ends the whole program when a value passes 2 GB; a script is stopped
// long before, and what it set is forgotten.
TEST_F(ParamHelpScriptTest, AScriptThatBuildsLargeValuesIsRefusedAndLeavesNoText)
{
    constexpr qint64 kLimit = 4 * 1024 * 1024;
    const QByteArray growers[] = {
        "set s x\nwhile 1 {\n    append s $s\n}\n",
        "set s x; while 1 {set s $s$s}",
        "set l x; while 1 {set l [list {*}$l {*}$l]}",
        "proc grow {} {global s; append s $s}; set s x; while 1 grow",
        "while 1 {catch {lappend l [string repeat x 100000]}}",
        "set s [string repeat x 1000000]; while 1 {set a([incr i]) $s$i}",
    };
    for (const QByteArray &grower : growers) {
        SCOPED_TRACE(grower.toStdString());
        CParamHelpScript script(kLimit);
        EXPECT_FALSE(load(script, write("set sys_before kept\n" + grower + "\nset sys_after never\n")));
        EXPECT_TRUE(IsOverMemoryRefusal(m_message, kLimit)) << m_message.toStdString();
        EXPECT_EQ(script.Text("sys_before"), QString());
        EXPECT_EQ(script.Text("sys_after"), QString());
    }
}

TEST_F(ParamHelpScriptTest, TheDefaultLimitsStopAScriptHeadingForTwoGigabytes)
{
    // On a busy machine the time limit may come first; either way the
    // program goes on.
    EXPECT_FALSE(load(m_script, write("set s x\nwhile 1 {\n    append s $s\n}\n")));
    EXPECT_TRUE(m_message.startsWith("Read help file error!\nError - {")) << m_message.toStdString();
    EXPECT_TRUE(evaluate(m_script, "set sys_tmo_menu {A text.}")) << m_message.toStdString();
    EXPECT_EQ(m_script.Text("sys_tmo_menu"), QStringLiteral("A text."));
}

// Tcl ends its process when a value built inside one command passes its
// size or the memory at hand, which no check between commands can see
// coming; that process is not this one.
TEST_F(ParamHelpScriptTest, AValueBuiltInsideOneCommandIsRefusedAndTheProgramGoesOn)
{
    QByteArray concatenation = "set b ";
    for (int i = 0; i < 2200; ++i)
        concatenation += "$a";
    const QByteArray scripts[] = {
        "set a [string repeat x 1000000]\n" + concatenation + "\nset sys_b [string length $b]\n",
        "set b [lrepeat 300000000 x]\n",
    };
    for (const QByteArray &script : scripts) {
        SCOPED_TRACE(script.left(60).toStdString());
        EXPECT_FALSE(load(m_script, write("set sys_a kept\n" + script)));
        EXPECT_TRUE(IsOverMemoryRefusal(m_message, HelpScriptLimits::kMaxMemoryBytes)) << m_message.toStdString();
        EXPECT_EQ(m_script.Text("sys_a"), QString());
        EXPECT_EQ(m_script.Text("sys_b"), QString());
    }
    EXPECT_TRUE(evaluate(m_script, "set sys_tmo_menu {A text.}")) << m_message.toStdString();
    EXPECT_EQ(m_script.Text("sys_tmo_menu"), QStringLiteral("A text."));
}

// A description of megabytes within the script's limits (here 3.5 MB of
// 8 MB; the default limits allow 30 MB alike) is read whole: the evaluator
// copies it no more than its result's text needs.
TEST_F(ParamHelpScriptTest, AValueOfMegabytesWithinTheLimitsIsReadWhole)
{
    constexpr qint64 kLimit = 8 * 1024 * 1024;
    constexpr qsizetype kLength = 3500 * 1000;
    CParamHelpScript script(kLimit);
    ASSERT_TRUE(load(script, write("set sys_application_path [string repeat x " + QByteArray::number(kLength) +
                                   "]\nset sys_tmo_menu {A text.}\n")))
        << m_message.toStdString();
    EXPECT_EQ(script.Text("sys_application_path").size(), kLength);
    EXPECT_EQ(script.Text("sys_tmo_menu"), QStringLiteral("A text."));
}

// Memory may also run out outside Tcl, where the evaluator takes a result
// apart (here an error's reason of megabytes, taken as a text): the script
// is refused as over its memory, as when Tcl's own allocation fails, not
// as a crash of the evaluator.
TEST_F(ParamHelpScriptTest, MemoryRunningOutOutsideTheInterpreterIsTheScriptsMemoryLimit)
{
    constexpr qint64 kLimit = 8 * 1024 * 1024;
    CParamHelpScript script(kLimit);
    EXPECT_FALSE(
        load(script, write("set sys_a kept\nset s [string repeat x 350000]\nerror [string repeat $s 8]\n")));
    EXPECT_TRUE(IsOverMemoryRefusal(m_message, kLimit)) << m_message.left(200).toStdString();
    EXPECT_EQ(script.Text("sys_a"), QString());
    EXPECT_TRUE(evaluate(script, "set sys_tmo_menu {A text.}")) << m_message.left(200).toStdString();
    EXPECT_EQ(script.Text("sys_tmo_menu"), QStringLiteral("A text."));
}

// The interpreter's time limit is checked between commands; one command
// that runs on is ended from outside.
TEST_F(ParamHelpScriptTest, AScriptStuckInOneCommandIsEndedAndTheProgramGoesOn)
{
    EXPECT_FALSE(load(m_script, 
        write("set sys_a kept\nstring map [lrepeat 20000 ab] [string repeat a 1000000]\n")));
    EXPECT_EQ(m_message, QStringLiteral("Read help file error!\nError - {time limit exceeded}"));
    EXPECT_EQ(m_script.Text("sys_a"), QString());
    EXPECT_TRUE(evaluate(m_script, "set sys_tmo_menu {A text.}")) << m_message.toStdString();
}

TEST_F(ParamHelpScriptTest, WhatTheScriptWritesOrRedefinesIsNotTakenForItsResult)
{
    const QByteArray scripts[] = {
        "set sys_a kept\nputs {ok {} {sys_a forged}}\n",
        "set sys_a kept\nproc info args {return {sys_a sys_a sys_forged}}\n",
    };
    for (const QByteArray &script : scripts) {
        SCOPED_TRACE(script.toStdString());
        evaluate(m_script, script);
        EXPECT_EQ(m_script.Text("sys_a"), QStringLiteral("kept"));
        EXPECT_EQ(m_script.Text("sys_forged"), QString());
    }
}

// A zero byte in the file ends a text where it stands; the other texts
// are read as they are.
TEST_F(ParamHelpScriptTest, AZeroByteInAValueEndsThatTextOnly)
{
    static const char script[] = "set sys_a {before\0after}\nset sys_b {whole}\n";
    ASSERT_TRUE(load(m_script, write(QByteArray(script, sizeof script - 1)))) << m_message.toStdString();
    EXPECT_EQ(m_script.Text("sys_a"), QStringLiteral("before"));
    EXPECT_EQ(m_script.Text("sys_b"), QStringLiteral("whole"));
}

TEST_F(ParamHelpScriptTest, SyntaxErrorsMissingAndOversizedFilesAreReported)
{
    EXPECT_FALSE(load(m_script, write("set sys_a {open\n")));
    EXPECT_EQ(m_message, QStringLiteral("Read help file error!\nError - {missing close-brace}"));

    EXPECT_FALSE(load(m_script, m_folder.filePath("missing.tcl")));
    EXPECT_TRUE(m_message.startsWith("Failed to Open Help File\nfilename (" +
                                     m_folder.filePath("missing.tcl") + ")\nerror = "));

    QByteArray large(HelpScriptLimits::kMaxScriptSize + 1, '#');
    EXPECT_FALSE(load(m_script, write(large)));
    EXPECT_TRUE(m_message.contains("larger than")) << m_message.toStdString();
}

TEST_F(ParamHelpScriptTest, TheShippedScriptReadsInTheSafeInterpreter)
{
    const QString shipped =
        QDir(QCoreApplication::applicationDirPath()).filePath("../share/verbanta/admincv.tcl");
    ASSERT_TRUE(load(m_script, shipped)) << m_message.toStdString();
    EXPECT_FALSE(m_script.Text("sys_tmo_menu").isEmpty());
}

// The script runs in its own process while the caller's events go on; the
// verdict comes when the process ends or its limits end it.
TEST_F(ParamHelpScriptTest, AScriptThatBlocksItsProcessLeavesTheEventLoopRunning)
{
    QSignalSpy finished(&m_script, &CParamHelpScript::Finished);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticks += finished.isEmpty() ? 1 : 0; });
    ticker.start(10);
    m_script.Load(write("set sys_a kept\nlassign [chan pipe] r w\ngets $r\n"));
    EXPECT_TRUE(m_script.IsEvaluating());
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_TRUE(finished.wait(kHangLimitMs));
    EXPECT_GT(ticks, 0);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_EQ(finished[0][1].toString(), QStringLiteral("Read help file error!\nError - {time limit exceeded}"));
    EXPECT_FALSE(m_script.IsEvaluating());
    EXPECT_EQ(m_script.Text("sys_a"), QString());
}

TEST_F(ParamHelpScriptTest, AnEvaluationGivenUpForANewOneIsNotReported)
{
    CParamHelpScript script;
    QSignalSpy finished(&script, &CParamHelpScript::Finished);
    script.Load(write("set sys_a old\nlassign [chan pipe] r w\ngets $r\n"));
    script.Evaluate("set sys_b new");
    ASSERT_TRUE(finished.wait(kHangLimitMs));
    // Anything already queued for the first would come now.
    QCoreApplication::processEvents();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    EXPECT_EQ(script.Text("sys_a"), QString());
    EXPECT_EQ(script.Text("sys_b"), QStringLiteral("new"));
}

// Opening a named pipe for reading would wait for a writer; only a regular
// file is read, and anything else is refused as a file that cannot be
// opened, with why.
TEST_F(ParamHelpScriptTest, OnlyARegularFileIsRead)
{
    const QString pipe = m_folder.filePath("pipe.tcl");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = m_folder.filePath("folder.tcl");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString device = m_folder.filePath("device.tcl");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString linked = m_folder.filePath("linked.tcl");
    ASSERT_TRUE(QFile::link(write("set sys_a {Through a link.}"), linked));
    const std::pair<QString, const char *> refused[] = {
        {pipe, "it is a named pipe, not a regular file"},
        {folder, "it is a folder, not a regular file"},
        {device, "it is a character device, not a regular file"}};
    for (const auto &[path, why] : refused) {
        SCOPED_TRACE(path.toStdString());
        CParamHelpScript script;
        EXPECT_FALSE(load(script, path));
        EXPECT_EQ(m_message, QStringLiteral("Failed to Open Help File\nfilename (%1)\nerror = 5\n%2")
                                 .arg(path, QLatin1String(why)));
    }
    ASSERT_TRUE(load(m_script, linked)) << m_message.toStdString();
    EXPECT_EQ(m_script.Text("sys_a"), QStringLiteral("Through a link."));
}

} // namespace
