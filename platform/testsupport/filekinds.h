// What a test puts where a program opens a file, to see that the program
// refuses it at once, names it and leaves it as it was: each kind of file
// that is no regular file, a disk that is full or has no inode left, and a
// folder the program may not write in.
#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <ostream>
#include <utility>

namespace FileKinds {

enum class Kind {
    NamedPipe, // opened, it would wait for a writer or a reader for ever
    Device,    // a character device such as /dev/zero, which never ends
    Folder,
};

const char *NameOf(Kind kind);
// Makes a `kind` at `path`, which must not be there. A device is a node of
// its own (/dev/zero's) where the test may make one (as root), else a link
// to /dev/zero.
bool Make(Kind kind, const QString &path);
// Whether `path` is still a `kind`, untouched.
bool IsStill(Kind kind, const QString &path);
// What a refusal of a `kind` says: "it is a named pipe, not a regular file".
QString Reason(Kind kind);

inline void PrintTo(Kind kind, std::ostream *out)
{
    *out << NameOf(kind);
}

} // namespace FileKinds

// The folders above `path` opened, while the object lives, for every user to
// pass through: nobody must reach a file of root's in a folder only root may
// enter (a checkout in a folder of mode 0700).
class COpenPassage {
public:
    explicit COpenPassage(const QString &path);
    ~COpenPassage();
    COpenPassage(const COpenPassage &) = delete;
    COpenPassage &operator=(const COpenPassage &) = delete;

private:
    // The folders opened, with their modes before.
    QList<std::pair<QString, unsigned>> m_opened;
};

// A folder its owner may not write in while the object lives: what is in it
// stays readable and writable, and so does the rest of the user's `home`
// (the folder itself when not given). For root, who may write anywhere, the
// user is nobody meanwhile: `home` becomes nobody's, and so does this
// thread's file-system user; a program the test starts meanwhile runs as
// nobody through DropRootInChild.
class CNoWritePermission {
public:
    explicit CNoWritePermission(const QString &folder, const QString &home = QString());
    ~CNoWritePermission();
    CNoWritePermission(const CNoWritePermission &) = delete;
    CNoWritePermission &operator=(const CNoWritePermission &) = delete;

    // For a child process before it runs its program (QProcess's child
    // process modifier): root becomes nobody.
    static void DropRootInChild();

private:
    QString m_folder;
    unsigned m_mode = 0;
    bool m_asNobody = false;
    QList<QString> m_given; // the user's files, given to nobody
    std::optional<COpenPassage> m_passage;
};

// A small disk of the test's own (a tmpfs), for a disk that is truly full or
// has no inode left. Only a test that may mount (root) has one; where it may
// not, the disk is a plain folder, in which only the right to write can be
// taken (CanBlock), and Why() says why.
class CSmallDisk {
public:
    // What stands in the way of a write on the disk itself.
    enum class Obstacle { Full, NoInode, NoPermission };

    // A disk of `bytes` holding at most `inodes` files and folders (its
    // root among them), mounted at `folder`, which is made.
    explicit CSmallDisk(const QString &folder, qint64 bytes = 64 * 1024, int inodes = 64);
    ~CSmallDisk();
    CSmallDisk(const CSmallDisk &) = delete;
    CSmallDisk &operator=(const CSmallDisk &) = delete;

    bool IsMounted() const { return m_mounted; }
    bool CanBlock(Obstacle obstacle) const { return m_mounted || obstacle == Obstacle::NoPermission; }
    QString Why() const { return m_why; }
    QString Path() const { return m_path; }
    // Puts `obstacle` in the way of every write on the disk from now on:
    // takes every byte or every inode left, or, until Unblock, the right to
    // write in it (CNoWritePermission, with `home` the user's files).
    bool Block(Obstacle obstacle, const QString &home = QString());
    // Gives the right to write back; the bytes and inodes stay taken.
    void Unblock() { m_readOnly.reset(); }
    // What a writer says of `obstacle`: "No space left on device".
    static QString Reason(Obstacle obstacle);

private:
    // Take every byte, or every inode with the bytes left free.
    bool fillSpace();
    bool fillInodes();

    QString m_path;
    bool m_mounted = false;
    QString m_why;
    int m_filler = 0;
    std::optional<CNoWritePermission> m_readOnly;
};

const char *NameOf(CSmallDisk::Obstacle obstacle);

inline void PrintTo(CSmallDisk::Obstacle obstacle, std::ostream *out)
{
    *out << NameOf(obstacle);
}
