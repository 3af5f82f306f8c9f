// The one way the suite writes a file: the new bytes go to a file of their
// own beside the named one, and take its name only once every byte is
// written and on the disk. A full disk, an I/O error or a cancel leaves the
// file that was there byte for byte as it was, and no half-written file
// behind; the failure's text names the file and says why.
//
// A file that is there but not a regular file (a named pipe, a device, a
// folder), or that is read-only or not writable by this user, is never
// replaced. A link is followed: its target is replaced and the link stays;
// a failure names the link and says where it leads. A file replaced keeps
// its permissions; a new one gets those the process's umask gives (or
// setPermissions').
//
// The writer is a QIODevice, for writers that stream (the PDF writer). One
// that writes through a descriptor of its own (seeking back, say) takes
// Handle(); Commit checks what it wrote the same way.
//
// For tests: with VERBANTA_TEST_DISK_FULL_AFTER=N in the environment when a
// writer opens, the disk takes no more than N bytes of the file: the write
// that would go past them fails as a full disk does ("No space left on
// device"), and so does Commit for a file that grew past them through
// Handle(); a file written by WriteNew (a lock file) takes no more either.
// Nothing else reads that variable.
#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

class CWholeFileWriter : public QIODevice {
public:
    explicit CWholeFileWriter(const QString &path);
    // A file not committed is abandoned: what was written of it goes.
    ~CWholeFileWriter() override;

    // Writes `bytes` as the whole of `path`; false with ErrorText's
    // sentence in `error`.
    static bool Replace(const QString &path, QByteArrayView bytes, QString &error);
    // Writes `bytes` into `descriptor`, a file just made at `path` that no
    // other takes the place of (a lock file); false with the reason when the
    // disk did not take them all.
    static bool WriteNew(int descriptor, const QString &path, QByteArrayView bytes, QString &reason);

    // Why the file at `path` (a link followed) may not be written over, by
    // this writer or by one that writes in place (a database engine): "it
    // is read-only", or the system's reason; "" when it may or is not there.
    static QString WhyNotWritable(const QString &path);

    // The permissions of a file that is not there yet; before open().
    void setPermissions(QFileDevice::Permissions permissions);
    // Makes the new file beside the named one; only WriteOnly is taken.
    bool open(OpenMode mode = WriteOnly) override;
    // The new file's descriptor, owned by the writer; -1 when not open.
    int Handle() const { return m_descriptor; }
    // The new file's own name, for a writer that opens it by name (a
    // database copied into it); empty when not open. Commit gives it the
    // file's name, so whoever opened it closes it first.
    const QString &PendingPath() const { return m_pending; }
    bool seek(qint64 position) override;
    bool isSequential() const override { return false; }
    qint64 size() const override;

    // Gives the new file the name once all of it is on the disk; false
    // (nothing replaced) when a write failed or the file cannot be made whole.
    bool Commit();
    // Abandons the new file; the named one stays as it was.
    void Cancel();

    // Why it failed, e.g. "No space left on device", and where the file
    // leads when it is a link; empty when nothing failed.
    QString Reason() const { return m_reason; }
    // Whether a file of that name was there when it opened: the file that a
    // failure keeps as it was.
    bool ReplacesFile() const { return m_replacesFile; }
    // The sentence the user is told: the file's name, why, and that the
    // file as it was is kept.
    QString ErrorText() const;
    // The same sentence, for a writer that failed before it could begin.
    static QString ErrorText(const QString &path, const QString &reason, bool kept);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool resolveTarget();
    bool createPending();
    bool failWithErrno();
    bool fail(const QString &reason);
    bool withinTestLimit(qint64 end);
    static qint64 testLimit();
    // Writes all `size` bytes; false with errno set when the kernel refused
    // one, `written` telling how many went.
    static bool writeAll(int descriptor, const char *data, qint64 size, qint64 &written);
    void removePending();

    QString m_path;
    QString m_target;
    QString m_linkNote; // where a link leads, said after a failure's reason
    QString m_pending;
    int m_descriptor = -1;
    bool m_replacesFile = false;
    unsigned m_mode = 0; // the replaced file's, or set by setPermissions; 0: the umask's
    qint64 m_testLimit = -1;
    QString m_reason;
};
