// Starts and steers the Tcl server simulator for the GoogleTest suites.
//
// The simulator speaks a line protocol on its standard input and output
// (testserver/README.md): one request line, one answer line ("ok ..." or
// "error ..."), and for the log a count followed by that many lines. Every
// wait here is bounded; a simulator that does not answer in time is a test
// failure, not a hang.
#include "testserver/harness/simulatorprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <unistd.h>

namespace testserver {
namespace {

// Limits that only catch a hang: a simulator that shares two cores with
// dozens of tests can take a long while to start, or to seed tens of
// thousands of values.
constexpr int kStartTimeoutMs = 60000;
constexpr int kAnswerTimeoutMs = 120000;
constexpr int kStopTimeoutMs = 5000;
// How many loopback addresses the constructor tries. Only an attempt that fails because the
// address is taken moves on to the next address; any other failure ends the attempts at once.
constexpr int kAddressAttempts = 32;
// vserver.tcl's exit status when its address and port are taken.
constexpr int kExitCannotListen = 3;

// A loopback address of this process's own, so that suites running side by
// side never meet: the pid picks the upper part, a counter the rest.
QString nextLoopbackAddress()
{
    // The counter is shared by every SimulatorProcess in the process, and atomic so that fixtures
    // started from several threads still draw distinct values. Only its low six bits are used, so
    // after 64 starts the same addresses come round again.
    static std::atomic<unsigned> counter{0};
    // Shifting the pid left by six bits leaves room for the 64 counter values, so two live
    // processes get different keys. Example: pid 1000 with counter 0 gives key 64000, then a = 1,
    // b = 251, c = 247, which is 127.1.251.247.
    const unsigned key = (static_cast<unsigned>(getpid()) << 6) + (counter++ & 63u);
    // a and c stay within 1 to 254 and b within 0 to 255. So the address never has a zero second
    // octet and never ends in 0 or 255.
    const unsigned a = 1 + (key / (256u * 254u)) % 254u;
    const unsigned b = (key / 254u) % 256u;
    const unsigned c = 1 + key % 254u;
    return QStringLiteral("127.%1.%2.%3").arg(a).arg(b).arg(c);
}

// An unset variable and a set but empty one both give the fallback.
QString environmentOr(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString unescapeControlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch != u'\\' || i + 1 == text.size()) {
            out.append(ch);
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 'n':
            out.append(u'\n');
            break;
        case 'r':
            out.append(u'\r');
            break;
        case 't':
            out.append(u'\t');
            break;
        default:
            out.append(next);
            break;
        }
    }
    return out;
}

// Wraps the word in double quotes and escapes backslash, quote, newline, CR and tab, so a word
// with spaces or line breaks stays one word on one request line. Example: say "hi" becomes "say
// \"hi\"".
QString quoteControlWord(const QString &word)
{
    QString out = QStringLiteral("\"");
    for (const QChar ch : word) {
        switch (ch.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += ch;
            break;
        }
    }
    out += u'"';
    return out;
}

// The environment wins over the path fixed at build time, so the tests can point at another tree
// holding vserver.tcl and its data.
QString SimulatorProcess::sourceDir()
{
    return environmentOr("VERBANTA_SOURCE_DIR", QStringLiteral(VERBANTA_BUILD_SOURCE_DIR));
}

QString SimulatorProcess::tclsh()
{
    return environmentOr("TCLSH", QStringLiteral(VERBANTA_BUILD_TCLSH));
}

// The file's existence is not checked here; the constructor checks it.
QString SimulatorProcess::dataPath(const QString &fileName)
{
    return QDir(sourceDir()).filePath(QStringLiteral("testserver/data/") + fileName);
}

// A missing data file throws before any process starts. After that, each attempt either succeeds,
// fails with a reason (thrown at once), or fails with an empty reason, meaning the address was
// taken, so the next address is tried.
SimulatorProcess::SimulatorProcess(const QString &dataFile, quint16 port, const QStringList &options)
    : m_port(port)
{
    const QString data = dataFile.isEmpty() ? dataPath(QStringLiteral("demo.tcl")) : dataFile;
    if (!QFileInfo::exists(data)) {
        throw SimulatorError(QStringLiteral("no data file %1").arg(data));
    }
    QString reason;
    for (int attempt = 0; attempt < kAddressAttempts; ++attempt) {
        if (startOn(nextLoopbackAddress(), data, options, &reason)) {
            return;
        }
        if (!reason.isEmpty()) {
            throw SimulatorError(reason);
        }
    }
    throw SimulatorError(QStringLiteral("no free loopback address after %1 attempts").arg(kAddressAttempts));
}

SimulatorProcess::~SimulatorProcess()
{
    // Nothing to do when the simulator has already ended.
    if (!m_process || m_process->state() == QProcess::NotRunning) {
        return;
    }
    // Closing its standard input ends the simulator; a kill is the fallback.
    m_process->closeWriteChannel();
    // Each of the two waits is bounded by kStopTimeoutMs, so a stuck simulator delays the test by
    // at most about ten seconds.
    if (!m_process->waitForFinished(kStopTimeoutMs)) {
        m_process->kill();
        m_process->waitForFinished(kStopTimeoutMs);
    }
}

// False with an empty reason when the address was taken (try another one).
bool SimulatorProcess::startOn(const QString &host, const QString &dataFile, const QStringList &options,
                               QString *reason)
{
    // Cleared first because the caller reads an empty reason as "address taken, try another".
    reason->clear();
    auto process = std::make_unique<QProcess>();
    // Only standard output is read as the control channel. The simulator's error output goes
    // straight to the test's own.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString script = QDir(sourceDir()).filePath(QStringLiteral("testserver/vserver.tcl"));
    // The caller's options come after the fixed arguments.
    process->start(tclsh(), QStringList{script, QStringLiteral("-host"), host, QStringLiteral("-port"),
                                        QString::number(m_port), QStringLiteral("-data"), dataFile} +
                                options);
    if (!process->waitForStarted(kStartTimeoutMs)) {
        *reason = QStringLiteral("cannot start %1: %2").arg(tclsh(), process->errorString());
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // Waits for a whole first line, within what is left of the start limit. It stops early if the
    // process has already exited.
    while (!process->canReadLine()) {
        const int left = kStartTimeoutMs - static_cast<int>(timer.elapsed());
        if (left <= 0 || process->state() == QProcess::NotRunning) {
            break;
        }
        process->waitForReadyRead(left);
    }
    if (process->canReadLine()) {
        const QByteArray line = process->readLine().trimmed();
        if (line == QStringLiteral("ready %1 %2").arg(host).arg(m_port).toUtf8()) {
            // The object takes ownership of the process only on success. On every other path the
            // local process is ended and freed on return.
            m_process = std::move(process);
            m_host = host;
            return true;
        }
        *reason = QStringLiteral("unexpected first line from the simulator: %1").arg(QString::fromUtf8(line));
    }
    // Reached on a wrong first line, a timeout or an early exit. The process is ended first so
    // that its exit code can be read.
    if (process->state() != QProcess::NotRunning) {
        process->kill();
    }
    process->waitForFinished(kStopTimeoutMs);
    // An exit with kExitCannotListen and no reason yet returns false with an empty reason, which
    // is the retry case. Any other exit, including one after the kill above, becomes a fatal
    // reason naming the exit code.
    if (reason->isEmpty() && process->exitCode() != kExitCannotListen) {
        *reason = QStringLiteral("the simulator did not get ready on %1 (exit %2)")
                      .arg(host)
                      .arg(process->exitCode());
    }
    return false;
}

// Throws once kAnswerTimeoutMs has passed, or once the process has ended without a complete line.
// Only one trailing newline is removed, so a CR before it stays.
QByteArray SimulatorProcess::readLine()
{
    QElapsedTimer timer;
    timer.start();
    while (!m_process->canReadLine()) {
        const int left = kAnswerTimeoutMs - static_cast<int>(timer.elapsed());
        if (left <= 0 || m_process->state() == QProcess::NotRunning) {
            throw SimulatorError(QStringLiteral("the simulator did not answer its control channel"));
        }
        m_process->waitForReadyRead(left);
    }
    QByteArray line = m_process->readLine();
    line.chop(line.endsWith('\n') ? 1 : 0);
    return line;
}

// Sends one request; returns the rest of its "ok" line. Lines that follow it
// (the log) are the caller's to read.
QString SimulatorProcess::request(const QStringList &words)
{
    // Each word is quoted and the words are joined by spaces into one request line.
    QStringList quoted;
    for (const QString &word : words) {
        quoted << quoteControlWord(word);
    }
    m_process->write((quoted.join(u' ') + u'\n').toUtf8());
    // Throws only when the wait fails and bytes are still unwritten.
    if (!m_process->waitForBytesWritten(kAnswerTimeoutMs) && m_process->bytesToWrite() > 0) {
        throw SimulatorError(QStringLiteral("cannot write to the simulator's control channel"));
    }
    const QString first = QString::fromUtf8(readLine());
    // "error REASON" throws with the reason unescaped; mid(6) skips "error" and its space.
    if (first.startsWith(QStringLiteral("error"))) {
        throw SimulatorError(QStringLiteral("simulator refused %1: %2")
                                 .arg(words.value(0), unescapeControlText(first.mid(6))));
    }
    // Accepts a bare "ok" or "ok ..." and nothing else. mid(3) turns a bare "ok" into an empty
    // string.
    if (first != QStringLiteral("ok") && !first.startsWith(QStringLiteral("ok "))) {
        throw SimulatorError(QStringLiteral("unexpected control answer: %1").arg(first));
    }
    return first.mid(3);
}

int SimulatorProcess::requestCount(const QStringList &words)
{
    bool ok = false;
    // The answer must be a non-negative integer. "ok 3" gives 3, while a bare "ok" gives an empty
    // text, which fails to convert and throws.
    const int count = request(words).toInt(&ok);
    if (!ok || count < 0) {
        throw SimulatorError(QStringLiteral("no count in the answer to %1").arg(words.value(0)));
    }
    return count;
}

void SimulatorProcess::loadData(const QString &dataFile)
{
    request({QStringLiteral("load"), dataFile});
}

void SimulatorProcess::seed(const QString &script)
{
    request({QStringLiteral("seed"), script});
}

void SimulatorProcess::setAccount(const QString &name, const QString &password, quint32 rights,
                                  const QString &ranges)
{
    request({QStringLiteral("account"), name, password, QString::number(rights), ranges});
}

void SimulatorProcess::delayNextReply(int milliseconds)
{
    request({QStringLiteral("delay"), QString::number(milliseconds)});
}

void SimulatorProcess::delayNextReply(int milliseconds, const QString &command)
{
    request({QStringLiteral("delay"), QString::number(milliseconds), command});
}

void SimulatorProcess::dropNextReply()
{
    request({QStringLiteral("drop")});
}

void SimulatorProcess::dropLinkAfter(const QString &command)
{
    request({QStringLiteral("dropafter"), command});
}

int SimulatorProcess::dropLinks()
{
    return requestCount({QStringLiteral("droplink")});
}

bool SimulatorProcess::dropLink(int connection)
{
    // True only when exactly one link was ended.
    return requestCount({QStringLiteral("droplink"), QString::number(connection)}) == 1;
}

void SimulatorProcess::refuseNextLogin()
{
    request({QStringLiteral("refuselogin")});
}

void SimulatorProcess::withholdNextGreeting()
{
    request({QStringLiteral("silent")});
}

void SimulatorProcess::failCommand(const QString &command, const QString &message)
{
    request({QStringLiteral("fail"), command, message});
}

void SimulatorProcess::clearFailure(const QString &command)
{
    request({QStringLiteral("unfail"), command});
}

void SimulatorProcess::loadConfiguration()
{
    request({QStringLiteral("configuration")});
}

void SimulatorProcess::refuseVariable(const QString &name, const QString &reason)
{
    request({QStringLiteral("refusevar"), name, reason});
}

void SimulatorProcess::acceptVariable(const QString &name)
{
    request({QStringLiteral("acceptvar"), name});
}

void SimulatorProcess::answerCommand(const QString &command, const QString &reply)
{
    request({QStringLiteral("answer"), command, reply});
}

void SimulatorProcess::scriptLineResult(const QString &command, const QString &result, int times)
{
    // An empty result sends only the command, which clears it, and `times` is then ignored.
    // Otherwise a times of 0 is sent as "always".
    if (result.isEmpty())
        request({QStringLiteral("telephony"), command});
    else
        request({QStringLiteral("telephony"), command, result,
                 times == 0 ? QStringLiteral("always") : QString::number(times)});
}

void SimulatorProcess::clearAnswer(const QString &command)
{
    request({QStringLiteral("unanswer"), command});
}

int SimulatorProcess::pushLine(const QString &line)
{
    return requestCount({QStringLiteral("push"), line});
}

int SimulatorProcess::pushLine(const QString &line, int connection)
{
    return requestCount({QStringLiteral("push"), line, QString::number(connection)});
}

int SimulatorProcess::setPortState(int port, const QString &state)
{
    return requestCount({QStringLiteral("portstate"), QString::number(port), state});
}

int SimulatorProcess::floodPortStates(int rounds, int ports)
{
    return requestCount({QStringLiteral("flood"), QString::number(rounds), QString::number(ports)});
}

QString SimulatorProcess::FloodState(int rounds, int port)
{
    static const char *const states[] = {"On-Hook", "Off-Hook", "Ringing", "Playing Msg", "Recording Message"};
    // Picks among the five states by (rounds - 1 + port) mod 5. Example: 3 rounds on port 4 gives
    // index 1, "Off-Hook".
    return QString::fromLatin1(states[(rounds - 1 + port) % 5]);
}

void SimulatorProcess::setNextGreeting(const QString &greeting)
{
    request({QStringLiteral("greeting"), greeting});
}

void SimulatorProcess::setNextConfirmation(const QString &confirmation)
{
    request({QStringLiteral("confirmation"), confirmation});
}

int SimulatorProcess::sendFrame(quint8 type, quint32 extra, const QByteArray &payload)
{
    // The payload goes hex-encoded, so any bytes survive the line-based channel. Bytes 0x01 0xff
    // become "01ff".
    return requestCount({QStringLiteral("sendframe"), QString::number(type), QString::number(extra),
                         QString::fromLatin1(payload.toHex())});
}

int SimulatorProcess::sendRaw(const QByteArray &bytes)
{
    return requestCount({QStringLiteral("sendraw"), QString::fromLatin1(bytes.toHex())});
}

QList<LoggedCommand> SimulatorProcess::commandLog()
{
    // The answer gives a line count, then that many lines of the form "CONNECTION TRANSACTION
    // TEXT".
    const int count = requestCount({QStringLiteral("log")});
    QList<LoggedCommand> log;
    // Every counted line is read, even those dropped below, so the next request's answer is not
    // mistaken for a log line. Example: "2 17 GET x" gives connection 2, transaction 17 and the
    // text "GET x".
    for (int i = 0; i < count; ++i) {
        const QString line = QString::fromUtf8(readLine());
        const qsizetype first = line.indexOf(u' ');
        const qsizetype second = line.indexOf(u' ', first + 1);
        if (first < 0 || second < 0) {
            throw SimulatorError(QStringLiteral("malformed log line: %1").arg(line));
        }
        LoggedCommand entry;
        entry.connection = line.left(first).toInt();
        entry.transaction = line.mid(first + 1, second - first - 1).toUInt();
        entry.text = unescapeControlText(line.mid(second + 1));
        // Round trips are parsed like the rest and then left out.
        if (entry.text != roundTripCommand())
            log << entry;
    }
    return log;
}

QString SimulatorProcess::roundTripCommand()
{
    return QStringLiteral("list {round trip}");
}

QStringList SimulatorProcess::commandTexts()
{
    QStringList texts;
    for (const LoggedCommand &entry : commandLog()) {
        // Login lines are skipped whatever their case.
        if (!entry.text.startsWith(QStringLiteral("LOGIN "), Qt::CaseInsensitive)) {
            texts << entry.text;
        }
    }
    return texts;
}

QStringList SimulatorProcess::traces()
{
    // Like the log, every counted line must be read. Only the part after the first space is kept;
    // a line with no space is kept whole, since indexOf gives -1 and the cut starts at 0.
    const int count = requestCount({QStringLiteral("traces")});
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const QString line = QString::fromUtf8(readLine());
        lines << unescapeControlText(line.mid(line.indexOf(u' ') + 1));
    }
    return lines;
}

void SimulatorProcess::clearLog()
{
    request({QStringLiteral("clearlog")});
}

int SimulatorProcess::connectionCount()
{
    return requestCount({QStringLiteral("connections")});
}

SimulatorProcess::BusyTime SimulatorProcess::busyTime()
{
    // The answer must hold exactly two numbers. "ok 1523 40" gives 1523 microseconds over 40
    // commands; anything else throws.
    const QStringList fields = request({QStringLiteral("busytime")}).split(u' ');
    bool microsecondsOk = false;
    bool countOk = false;
    BusyTime busy;
    busy.microseconds = fields.value(0).toLongLong(&microsecondsOk);
    busy.commands = fields.value(1).toInt(&countOk);
    if (fields.size() != 2 || !microsecondsOk || !countOk)
        throw SimulatorError(QStringLiteral("no busy time in the answer to busytime"));
    return busy;
}

} // namespace testserver
