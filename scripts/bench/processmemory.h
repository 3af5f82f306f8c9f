// What a benchmark reads of its own process's memory: the resident size and
// its peak, from /proc/self/status, and the peak counted again from a point.
#pragma once

#include <QByteArray>
#include <QFile>

// A field of /proc/self/status ("VmRSS:", "VmHWM:"), in kB; -1 when unread.
inline qint64 StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak memory (VmHWM) is counted from here on.
inline void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
