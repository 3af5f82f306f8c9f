// The lock that keeps two programs from changing one file at once: a file
// beside it (a settings file's name and ".lock") that only one program can
// make. It holds the maker's process number, program name and computer, a
// line each, as QLockFile writes them, so that a program of the suite built
// on QLockFile and this one keep out of each other's way.
//
// A lock file already there is read as hostile (CRegularFile): only a
// regular file of a few lines is opened, without waiting; a named pipe, a
// device, a folder or a link in its place is refused at once, named, and
// left as it is. A lock is taken over once it is stale: its program is gone
// from this computer, or it is older than the stale time (one of another
// computer, or one that does not say whose it is). A lock that cannot be
// made says why: no space or no free inode on the disk, no permission.
#pragma once

#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

class CLockFile {
public:
    // A lock older than this, whose program cannot be asked, is taken over.
    static constexpr int StaleLockMs = 30000;

    explicit CLockFile(const QString &path);
    // A lock still held is let go.
    ~CLockFile();
    CLockFile(const CLockFile &) = delete;
    CLockFile &operator=(const CLockFile &) = delete;

    // Makes the lock, waiting at most `waitMs` while another program holds
    // it; false with Reason when it was not made.
    bool TryLock(int waitMs);
    // Removes the lock this object made; one made by another program since
    // stays.
    void Unlock();
    bool IsLocked() const { return m_locked; }
    // Why TryLock failed, naming the lock file: "another program (admin,
    // process 4711) kept it locked (user.ini.lock)", "its lock file
    // user.ini.lock can not be made: No space left on device".
    QString Reason() const { return m_reason; }

private:
    enum class Attempt { Made, Held, Stale, Failed };
    Attempt make();
    Attempt judgeExisting();
    // Removes the lock that was judged stale, unless another took its place.
    bool removeIfStill(const struct stat &judged);
    Attempt fail(const QString &reason);

    QString m_path;
    QString m_name;
    bool m_locked = false;
    // The lock this object made, told from one made in its place since.
    struct timespec m_made = {};
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QString m_holder; // who holds it, as the lock says; "" when it does not
    QString m_reason;
};
