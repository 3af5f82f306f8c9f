// The local help script of the System Parameters window, "admincv.tcl": a
// Tcl script that sets one global variable per parameter, named like the
// parameter, to that parameter's description.
//
// The file lies on the administrator's machine and is read as hostile. It
// is evaluated by paramhelp, a program of the suite's own, in a process
// limited in memory and processor time (see helpscriptinterpreter.h for
// what the script may do there): Tcl ends the process it runs in on some
// limits, and that must never be admin. A script over its memory or time
// is refused within a few seconds. Nothing here waits: the file is opened
// without waiting for a writer, and the process is followed through its
// signals, so the interface goes on while a script runs. Its result, which
// may hold descriptions of megabytes, goes into a temporary file that a
// worker thread reads: none of it passes through the interface thread.
#pragma once

#include "admin/config/params/helpscript/helpscriptlimits.h"

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QProcess;
class QTemporaryFile;

class CParamHelpScript : public QObject {
    Q_OBJECT
public:
    explicit CParamHelpScript(qint64 maxMemoryBytes = HelpScriptLimits::kMaxMemoryBytes, QObject *parent = nullptr);
    ~CParamHelpScript() override;

    // Reads the file and has it evaluated; Finished follows, also when the
    // file is refused (it cannot be opened, is not a regular file, or is
    // too large).
    void Load(const QString &fileName);
    // Has a script text evaluated; its variables replace the texts of any
    // earlier script, unless it is refused before it ran. An evaluation
    // still running is abandoned.
    void Evaluate(const QByteArray &script);
    bool IsEvaluating() const { return m_evaluator != nullptr || m_readingResult; }
    // The description of a parameter; empty when the script set none.
    QString Text(const QString &paramName) const;

    // The evaluating program: installed in the suite's own folder, in the
    // build beside the program that runs it.
    static QString EvaluatorPath();

signals:
    // The script was evaluated, or refused with `message` to show (the
    // variables set before a failure stay usable, except when the memory
    // limit or the end of the wait stopped it: then none is).
    void Finished(bool ok, const QString &message);

private:
    // What paramhelp's result list says.
    struct Result {
        bool ok = false;
        QString reason;
        QHash<QString, QString> texts;
    };

    // The file's bytes; false with the message to show when it is refused.
    static bool readFile(const QString &fileName, QByteArray &script, QString &message);
    void startEvaluator(const QByteArray &script);
    void onEvaluatorFinished();
    void onEvaluatorError();
    void onDeadline();
    // A script may set megabytes of text: its result is read from its file
    // on a worker thread, and the texts taken when it is done.
    void readResultAside();
    void onResultRead();
    // Ends the process without waiting for it (it goes when it has ended),
    // and drops a result still being read.
    void abandonEvaluation();
    // False with the reason when the process gave no result.
    bool evaluatorEnded(QString &reason) const;
    QString reasonOfAbnormalEnd() const;
    static Result readResult(const QByteArray &result);
    // The longest result a script within that memory can give.
    static qint64 longestResult(qint64 maxMemoryBytes);
    static Result readResultFile(const QString &path, qint64 maxBytes);
    // Reported once the caller's event loop runs again.
    void finishLater(bool ok, const QString &message);

    const qint64 m_maxMemoryBytes;
    QHash<QString, QString> m_texts;
    QProcess *m_evaluator = nullptr;
    // Where the running evaluation writes its result; removed with it.
    std::unique_ptr<QTemporaryFile> m_resultFile;
    QTimer m_deadline;
    bool m_deadlinePassed = false;
    QFutureWatcher<Result> m_resultReader;
    bool m_readingResult = false;
};
