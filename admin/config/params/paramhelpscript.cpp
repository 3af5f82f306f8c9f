// The help script, evaluated by paramhelp; see paramhelpscript.h.
#include "admin/config/params/paramhelpscript.h"

#include "admin/tcl/tcllist.h"
#include "platform/files/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QPromise>
#include <QThreadPool>

#include <csignal>
#include <limits>
#include <memory>
#include <utility>

namespace {

QString refused(const QString &reason)
{
    return QStringLiteral("Read help file error!\nError - {%1}").arg(reason);
}

QString failedToOpen(const QString &fileName)
{
    return QStringLiteral("Failed to Open Help File\nfilename (%1)\nerror = %2")
        .arg(fileName)
        .arg(int(QFileDevice::OpenError));
}

QString tooLarge(const QString &fileName)
{
    return QStringLiteral("The help file %1 is larger than %2 bytes and was not read.")
        .arg(fileName)
        .arg(HelpScriptLimits::kMaxScriptSize);
}

} // namespace

CParamHelpScript::CParamHelpScript(qint64 maxMemoryBytes, QObject *parent)
    : QObject(parent), m_maxMemoryBytes(maxMemoryBytes)
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(HelpScriptLimits::kMaxWaitMilliseconds);
    connect(&m_deadline, &QTimer::timeout, this, &CParamHelpScript::onDeadline);
    connect(&m_resultReader, &QFutureWatcherBase::finished, this, &CParamHelpScript::onResultRead);
}

CParamHelpScript::~CParamHelpScript()
{
    abandonEvaluation();
}

void CParamHelpScript::Load(const QString &fileName)
{
    QByteArray script;
    QString message;
    if (!readFile(fileName, script, message)) {
        abandonEvaluation();
        finishLater(false, message);
        return;
    }
    Evaluate(script);
}

bool CParamHelpScript::readFile(const QString &fileName, QByteArray &script, QString &message)
{
    QString reason;
    switch (CRegularFile::Read(fileName, HelpScriptLimits::kMaxScriptSize, script, reason)) {
    case CRegularFile::Status::Usable:
        return true;
    case CRegularFile::Status::Missing:
        message = failedToOpen(fileName);
        return false;
    case CRegularFile::Status::Refused:
        // A regular file refused is one too long for the bound; anything
        // else is said with why it was not opened.
        message = CRegularFile::Inspect(fileName, std::numeric_limits<qint64>::max(), reason) ==
                          CRegularFile::Status::Usable
                      ? tooLarge(fileName)
                      : failedToOpen(fileName) + QLatin1Char('\n') + reason;
        return false;
    }
    return false;
}

void CParamHelpScript::Evaluate(const QByteArray &script)
{
    abandonEvaluation();
    m_texts.clear();
    startEvaluator(script);
}

QString CParamHelpScript::EvaluatorPath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString installed =
        QDir::cleanPath(folder + QStringLiteral("/" VERBANTA_EVALUATOR_FROM_BIN "/paramhelp"));
    return QFileInfo(installed).isExecutable() ? installed : folder + QStringLiteral("/paramhelp");
}

void CParamHelpScript::startEvaluator(const QByteArray &script)
{
    m_resultFile = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/UP_XXXXXX"));
    if (!m_resultFile->open()) {
        const QString reason = QStringLiteral("no file for its result can be made in %1: %2")
                                   .arg(QDir::tempPath(), m_resultFile->errorString());
        m_resultFile.reset();
        finishLater(false, refused(reason));
        return;
    }
    auto *evaluator = new QProcess(this);
    m_evaluator = evaluator;
    m_deadlinePassed = false;
    evaluator->setStandardOutputFile(m_resultFile->fileName());
    // Its sanitizer reports, if any, reach admin's error output.
    evaluator->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(evaluator, &QProcess::finished, this, &CParamHelpScript::onEvaluatorFinished);
    connect(evaluator, &QProcess::errorOccurred, this, &CParamHelpScript::onEvaluatorError);
    // The wait counts from the start, as a busy machine may be slow to give it.
    connect(evaluator, &QProcess::started, &m_deadline, qOverload<>(&QTimer::start));
    evaluator->start(EvaluatorPath(), {QString::number(m_maxMemoryBytes)});
    if (m_evaluator != evaluator)
        return; // it could not be started, and that is reported
    // Written as the process takes it, with the interface running.
    evaluator->write(script);
    evaluator->closeWriteChannel();
}

void CParamHelpScript::onEvaluatorError()
{
    // Only a process that never started ends without `finished`.
    if (sender() != m_evaluator || m_evaluator->error() != QProcess::FailedToStart)
        return;
    const QString reason =
        QStringLiteral("%1 could not be started: %2").arg(EvaluatorPath(), m_evaluator->errorString());
    m_deadline.stop();
    std::exchange(m_evaluator, nullptr)->deleteLater();
    finishLater(false, refused(reason));
}

void CParamHelpScript::onDeadline()
{
    m_deadlinePassed = true;
    m_evaluator->kill();
}

void CParamHelpScript::onEvaluatorFinished()
{
    if (sender() != m_evaluator)
        return;
    m_deadline.stop();
    QString reason;
    const bool ended = evaluatorEnded(reason);
    std::exchange(m_evaluator, nullptr)->deleteLater();
    if (!ended) {
        m_resultFile.reset();
        emit Finished(false, refused(reason));
        return;
    }
    readResultAside();
}

void CParamHelpScript::readResultAside()
{
    auto promise = std::make_shared<QPromise<Result>>();
    m_readingResult = true;
    m_resultReader.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, path = m_resultFile->fileName(), bound = longestResult(m_maxMemoryBytes)] {
            promise->addResult(readResultFile(path, bound));
            promise->finish();
        });
}

qint64 CParamHelpScript::longestResult(qint64 maxMemoryBytes)
{
    // The result quotes what the script's memory held, each byte at most
    // twice (a backslash before it), with the list's own few words.
    return 2 * maxMemoryBytes + 4096;
}

CParamHelpScript::Result CParamHelpScript::readResultFile(const QString &path, qint64 maxBytes)
{
    // The file is the program's own, written by paramhelp within its
    // memory limit; it is gone when the evaluation was abandoned meanwhile.
    QByteArray bytes;
    QString reason;
    if (CRegularFile::Read(path, maxBytes, bytes, reason) != CRegularFile::Status::Usable) {
        Result refused;
        refused.reason = QStringLiteral("its result cannot be read: %1").arg(reason);
        return refused;
    }
    return readResult(bytes);
}

void CParamHelpScript::onResultRead()
{
    if (!m_readingResult)
        return;
    m_readingResult = false;
    m_resultFile.reset();
    Result read = m_resultReader.result();
    m_texts = std::move(read.texts);
    emit Finished(read.ok, read.ok ? QString() : refused(read.reason));
}

void CParamHelpScript::abandonEvaluation()
{
    m_readingResult = false;
    m_resultFile.reset();
    if (!m_evaluator)
        return;
    m_deadline.stop();
    QProcess *evaluator = std::exchange(m_evaluator, nullptr);
    evaluator->disconnect(this);
    if (evaluator->state() == QProcess::NotRunning) {
        delete evaluator;
        return;
    }
    // Deleting a running process would wait for its end. Killed, it goes
    // when it has ended, or with the application when that comes first.
    evaluator->setParent(QCoreApplication::instance());
    connect(evaluator, &QProcess::finished, evaluator, &QObject::deleteLater);
    evaluator->kill();
}

bool CParamHelpScript::evaluatorEnded(QString &reason) const
{
    if (m_deadlinePassed) {
        reason = HelpScriptLimits::timeLimitReason();
        return false;
    }
    if (m_evaluator->exitStatus() != QProcess::NormalExit || m_evaluator->exitCode() != 0) {
        reason = reasonOfAbnormalEnd();
        return false;
    }
    return true;
}

QString CParamHelpScript::reasonOfAbnormalEnd() const
{
    // Qt gives the signal that ended a process as its exit code.
    if (m_evaluator->exitStatus() == QProcess::CrashExit)
        return m_evaluator->exitCode() == SIGXCPU
                   ? HelpScriptLimits::timeLimitReason()
                   : QStringLiteral("the evaluation ended on signal %1").arg(m_evaluator->exitCode());
    if (m_evaluator->exitCode() == HelpScriptLimits::kOverMemoryExitCode)
        return HelpScriptLimits::memoryLimitReason(m_maxMemoryBytes);
    return QStringLiteral("the evaluation ended with exit code %1").arg(m_evaluator->exitCode());
}

CParamHelpScript::Result CParamHelpScript::readResult(const QByteArray &result)
{
    // The words are split as bytes: each text is converted once.
    const CTclRead<CTclElements> words = CTclList().Split(result);
    Result read;
    if (!words || words->size() < 2 || words->size() % 2 != 0) {
        read.reason = QStringLiteral("the evaluation gave no readable result");
        return read;
    }
    read.texts.reserve((words->size() - 2) / 2);
    for (qsizetype i = 2; i < words->size(); i += 2)
        read.texts.insert(words->text(i), words->text(i + 1));
    read.ok = words->at(0) == "ok";
    if (!read.ok)
        read.reason = words->text(1);
    return read;
}

void CParamHelpScript::finishLater(bool ok, const QString &message)
{
    QMetaObject::invokeMethod(this, [this, ok, message] { emit Finished(ok, message); }, Qt::QueuedConnection);
}

QString CParamHelpScript::Text(const QString &paramName) const
{
    return m_texts.value(paramName);
}
