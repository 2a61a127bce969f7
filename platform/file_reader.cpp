#include "platform/file_reader.h"

#include "platform/earlier_copy.h"
#include "platform/error_text.h"
#include "platform/file_lock.h"
#include "platform/text_file.h"

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void failWithError(int error)
{
    throw TextFileError(systemErrorText(error).toStdString(), error);
}

namespace {

std::atomic<bool> procHidden{false};

}  // namespace

void hideProcForTesting(bool hidden)
{
    procHidden = hidden;
}

bool procAvailable()
{
    return !procHidden && ::access("/proc/self/fd", X_OK) == 0;
}

QByteArray descriptorPath(int fd)
{
    return (procHidden ? "/proc-hidden/self/fd/" : "/proc/self/fd/") + QByteArray::number(fd);
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

int followLinksAt(int folder, QByteArray& path, struct stat& entry)
{
    constexpr int kMaxLinks = 40;
    for (int links = 0;; ++links) {
        if (::fstatat(folder, path.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return errno;
            entry = {};
            return 0;
        }
        if (!S_ISLNK(entry.st_mode))
            return 0;
        if (links == kMaxLinks)
            return ELOOP;
        QByteArray target(qsizetype(entry.st_size) + 1, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::readlinkat(folder, path.constData(), target.data(), size_t(target.size()));
            if (n < 0)
                return errno;
            if (n < target.size()) {
                target.resize(n);
                break;
            }
            target.resize(target.size() * 2);
        }
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
}

namespace {

UniqueFd openUnlocked(int folder, const QByteArray& name, int extraFlags)
{
    // O_NONBLOCK: opening a FIFO without a writer, or a device, returns at
    // once, and what it is shows before anything is read.
    UniqueFd fd(::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | extraFlags));
    if (!fd.valid())
        failWithError(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        failWithError(errno);
    if (S_ISDIR(st.st_mode))
        failWithError(EISDIR);
    if (!S_ISREG(st.st_mode))
        failWithError(EPERM);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        failWithError(errno);
    return fd;
}

// The folder holding the entry at the end of a path's links, held open,
// and the entry's name in it; an invalid folder where the path leads nowhere.
struct LastEntry {
    UniqueFd folder;
    QByteArray name;
};

LastEntry lastEntryOf(int folder, const QByteArray& name, int extraFlags)
{
    QByteArray path = name;
    struct stat entry {};
    if ((extraFlags & O_NOFOLLOW) == 0 && followLinksAt(folder, path, entry) != 0)
        return {};
    return {UniqueFd(::openat(folder, folderOf(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
            path.mid(path.lastIndexOf('/') + 1)};
}

}  // namespace

UniqueFd openRegularFile(int folder, const QByteArray& name, int extraFlags)
{
    for (int attempt = 0;; ++attempt) {
        UniqueFd fd = openUnlocked(folder, name, extraFlags);
        // A file system without locks is read as before.
        lockFile(fd.get(), FileLock::Shared);
        // With the lock held no save into the file is under way: a copy
        // beside it is from one that was interrupted.
        const LastEntry last = lastEntryOf(folder, name, extraFlags);
        if (!last.folder.valid() || !hasEarlierCopy(last.folder.get(), last.name))
            return fd;
        fd.reset();
        if (attempt == 3)
            throw TextFileError(kFileBusyText);
        recoverInterruptedSave(last.folder.get(), last.name);
    }
}

QByteArray readOpenFile(int fd, qint64 cap)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        failWithError(errno);
    if (st.st_size > cap)
        failWithError(EFBIG);
    // The size is a hint: the file may grow or shrink while it is read.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > cap)
                failWithError(EFBIG);
            bytes.resize(qsizetype(std::min<qint64>(cap + 1, qint64(bytes.size()) * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWithError(errno);
        }
        if (n == 0)
            break;
        used += n;
    }
    if (used > cap)
        failWithError(EFBIG);
    bytes.resize(used);
    return bytes;
}

QByteArray readRegularFile(int folder, const QByteArray& name, qint64 cap, int extraFlags)
{
    const UniqueFd fd = openRegularFile(folder, name, extraFlags);
    return readOpenFile(fd.get(), cap);
}

}  // namespace platform
