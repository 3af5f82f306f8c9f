// Reading a file from outside as hostile: only a regular file (a link to one
// is followed) of a bounded size is read. A named pipe would hold the
// program in open() until something writes to it, a device such as
// /dev/zero would never end; each is refused with its path and why, so the
// caller can say which file it passed over.
#pragma once

#include <QByteArray>
#include <QString>

class CRegularFile {
public:
    enum class Status {
        Usable,  // a regular file within the bound (read, for Read)
        Missing, // nothing of that name
        Refused  // something else, or too long; the reason says what
    };

    // Looks at `path` without reading it.
    static Status Inspect(const QString &path, qint64 maxBytes, QString &reason);
    // Reads `path` whole into `bytes`.
    static Status Read(const QString &path, qint64 maxBytes, QByteArray &bytes, QString &reason);
    // What a file of `mode` is, said as a reason: "it is a named pipe, not a
    // regular file".
    static QString NotRegularReason(unsigned mode);
    // The system's words for an error number, as the reason a file was refused.
    static QString SystemReason(int error);
};
