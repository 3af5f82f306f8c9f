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

    // Whether a link at the path is followed to the file it names, or the
    // path refused as not being a file of its own.
    enum class Links { Follow, Refuse };

    // A file opened for reading once it was found to be a regular file within
    // the bound. A reader that streams (a digest) or fills a buffer of its
    // own reads through the descriptor; Read does both steps for the rest.
    struct Opened {
        Status status = Status::Missing;
        // Open when Usable; the caller closes it.
        int descriptor = -1;
        // The file's length when it was opened.
        qint64 size = 0;
        // An error number for the refusal: EISDIR for a folder, EINVAL for
        // another kind that is no regular file, EFBIG past the bound, else
        // the system's.
        int error = 0;
        QString reason;
    };
    static Opened Open(const QByteArray &nativePath, qint64 maxBytes, Links links = Links::Follow);

    // Looks at `path` without reading it.
    static Status Inspect(const QString &path, qint64 maxBytes, QString &reason);
    // Reads `path` whole into `bytes`.
    static Status Read(const QString &path, qint64 maxBytes, QByteArray &bytes, QString &reason,
                       Links links = Links::Follow);
    // Reads what is left of an Opened file into `bytes`, refused should it
    // grow past `maxBytes` meanwhile.
    static Status ReadAll(int descriptor, qint64 maxBytes, QByteArray &bytes, QString &reason);
    // What a file of `mode` is, said as a reason: "it is a named pipe, not a
    // regular file".
    static QString NotRegularReason(unsigned mode);
    // The system's words for an error number, as the reason a file was refused.
    static QString SystemReason(int error);
    // The same for an error met making or writing `path`; a full disk says
    // whether it ran out of inodes (no new file) rather than of space.
    static QString WriteReason(int error, const QString &path);
    // Why a file could not be made at `path`, for a maker that does not
    // tell (SQLite): as far as its folder tells, no permission, no inode or
    // no space left; "" when it tells nothing.
    static QString WhyNotMade(const QString &path);
};
