#include "platform/atomic_write.h"

#include "platform/earlier_copy.h"
#include "platform/file_lock.h"
#include "platform/file_reader.h"
#include "platform/save_parts.h"
#include "platform/text_file.h"
#include "platform/unique_fd.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<int> commitFailure{0};

// How often a save starts again when the file it opened was replaced
// before it held the lock.
constexpr int kReplacedAttempts = 10;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder's entry `name` as it stands now (st_mode 0 when there is none).
struct stat entryStatus(int folder, const QByteArray& name)
{
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            failWithError(errno);
        st = {};
    }
    return st;
}

// The save into the file itself, for a file whose replacement could not keep
// what it had. It holds an exclusive lock from reading the earlier content
// to the last flush. The earlier content goes into a whole, flushed copy
// beside the file first (see makeEarlierCopy); a failed write puts it back,
// and the copy goes once the file is whole and flushed. A copy that an
// interrupted save left is put back before anything else.
void writeInPlace(int folder, const QByteArray& name, const QByteArray& bytes)
{
    saveStep("in place");
    for (int attempt = 0;; ++attempt) {
        const UniqueFd file(
            ::openat(folder, name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!file.valid())
            failWithError(errno);
        struct stat st {};
        if (::fstat(file.get(), &st) != 0)
            failWithError(errno);
        if (!S_ISREG(st.st_mode))
            failWithError(EPERM);
        if (!lockFile(file.get(), FileLock::Exclusive))
            failWithError(ENOLCK);
        // Replaced while the lock was waited for: the save goes into the
        // file that now has the name.
        if (!sameFile(entryStatus(folder, name), st)) {
            if (attempt == kReplacedAttempts)
                throw TextFileError(kFileBusyText);
            continue;
        }
        restoreEarlierContent(folder, name, file.get());
        // Read from the start: content put back has moved the offset to its end.
        if (::lseek(file.get(), 0, SEEK_SET) != 0)
            failWithError(errno);
        const QByteArray earlier = readOpenFile(file.get(), std::numeric_limits<qint64>::max() / 2);
        makeEarlierCopy(folder, name, file.get(), st, earlier);
        saveSeam("copy made");
        int error = commitFailure.exchange(0);
        if (error == 0 && !overwrite(file.get(), bytes, true))
            error = errno;
        if (error != 0) {
            // The copy stays only where the earlier content could not go back.
            if (overwrite(file.get(), earlier))
                removeEarlierCopy(folder, name);
            failWithError(error);
        }
        saveStep("fsync file");
        if ((error = removeEarlierCopy(folder, name)) != 0)
            failWithError(error);
        return;
    }
}

}  // namespace

void failNextCommitForTesting(int errorNumber)
{
    commitFailure = errorNumber;
}

void writeFileAt(int folder, const QByteArray& name, const QByteArray& bytes)
{
    for (int attempt = 0;; ++attempt) {
        const struct stat earlier = entryStatus(folder, name);
        const bool replacing = earlier.st_mode != 0;
        // Held while the file is replaced: a shared lock on the earlier file
        // keeps a save into it from running at the same time.
        UniqueFd held;
        if (replacing) {
            // The caller followed the links: one here appeared since, and is
            // neither followed nor replaced.
            if (S_ISLNK(earlier.st_mode))
                failWithError(ELOOP);
            // A device, FIFO or socket is never replaced by a plain file.
            if (S_ISDIR(earlier.st_mode))
                failWithError(EISDIR);
            if (!S_ISREG(earlier.st_mode))
                failWithError(EPERM);
            // The rename would replace a file the user may not write; an
            // ordinary save refuses it as its open would.
            if (::faccessat(folder, name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
                failWithError(errno);
            // Another name of the same file would keep the old content.
            if (earlier.st_nlink > 1)
                return writeInPlace(folder, name, bytes);
            held = UniqueFd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
            // A file the saver may write but not read is replaced unlocked;
            // its attributes are read through a descriptor open for writing.
            const bool readable = held.valid();
            if (!readable && errno == EACCES)
                held = UniqueFd(::openat(folder, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
            if (!held.valid())
                failWithError(errno);
            struct stat st {};
            if (::fstat(held.get(), &st) != 0)
                failWithError(errno);
            if (readable)
                lockFile(held.get(), FileLock::Shared);
            if (!sameFile(st, earlier) || !sameFile(entryStatus(folder, name), earlier)) {
                if (attempt == kReplacedAttempts)
                    throw TextFileError(kFileBusyText);
                continue;
            }
            // No save into the file is under way: a copy beside it is from
            // one that was interrupted, and goes back first.
            if (hasEarlierCopy(folder, name)) {
                held.reset();
                recoverInterruptedSave(folder, name);
                if (attempt == kReplacedAttempts)
                    throw TextFileError(kFileBusyText);
                continue;
            }
        }

        TemporaryFile temp(folder, 0666);
        if (replacing) {
            // The replacement is what the file was: owner and group (first,
            // as a change of owner clears some mode bits), mode, attributes.
            // What cannot be given this way is kept by a save into the file
            // itself.
            const bool sameOwner = earlier.st_uid == ::geteuid() && earlier.st_gid == ::getegid();
            if ((!sameOwner && ::fchown(temp.fd(), earlier.st_uid, earlier.st_gid) != 0) ||
                ::fchmod(temp.fd(), earlier.st_mode & 07777) != 0 || !copyAttributes(held.get(), temp.fd())) {
                held.reset();
                return writeInPlace(folder, name, bytes);
            }
        }
        int error = 0;
        if (!writeAll(temp.fd(), bytes.constData(), size_t(bytes.size())) || ::fsync(temp.fd()) != 0)
            error = errno;
        if (error == 0) {
            saveStep("fsync file");
            error = temp.finish();
        }
        if (error == 0)
            error = commitFailure.exchange(0);
        if (error == 0)
            error = temp.moveTo(name);
        // A sticky folder lets nobody but its owner and the file's replace
        // the file, though its mode lets them write into it.
        if (replacing && (error == EPERM || error == EACCES) && (earlier.st_uid != ::geteuid())) {
            held.reset();
            return writeInPlace(folder, name, bytes);
        }
        if (error != 0)
            failWithError(error);
        saveStep("rename");
        if ((error = fsyncFolder(folder)) != 0)
            failWithError(error);
        return;
    }
}

void writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    // The file at the end of the links is the one replaced; the links stay.
    QByteArray target = QFile::encodeName(path);
    struct stat earlier {};
    if (const int error = followLinksAt(AT_FDCWD, target, earlier))
        failWithError(error);
    const UniqueFd folder(::open(folderOf(target).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        failWithError(errno);
    writeFileAt(folder.get(), target.mid(target.lastIndexOf('/') + 1), bytes);
}

}  // namespace platform
