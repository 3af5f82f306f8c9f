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
// signals, so the interface goes on while a script runs.
#pragma once

#include "admin/config/params/helpscript/helpscriptlimits.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QProcess;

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
    bool IsEvaluating() const { return m_evaluator != nullptr; }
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
    // The file's bytes; false with the message to show when it is refused.
    static bool readFile(const QString &fileName, QByteArray &script, QString &message);
    void startEvaluator(const QByteArray &script);
    void onEvaluatorFinished();
    void onEvaluatorError();
    void onDeadline();
    // Ends the process without waiting for it; it goes when it has ended.
    void abandonEvaluator();
    // False with the reason when the process gave no result.
    bool evaluatorResult(QByteArray &result, QString &reason) const;
    QString reasonOfAbnormalEnd() const;
    // Reads paramhelp's result list into the texts; false with the reason.
    bool readResult(const QByteArray &result, QString &reason);
    // Reported once the caller's event loop runs again.
    void finishLater(bool ok, const QString &message);

    const qint64 m_maxMemoryBytes;
    QHash<QString, QString> m_texts;
    QProcess *m_evaluator = nullptr;
    QTimer m_deadline;
    bool m_deadlinePassed = false;
};
