#include "platform/earlier_copy.h"

#include "platform/error_text.h"
#include "platform/file_lock.h"
#include "platform/file_reader.h"
#include "platform/save_parts.h"
#include "platform/text_file.h"

#include <QCryptographicHash>
#include <QString>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray kSuffix = ".earlier~";

// Why a copy could not be put back.
[[noreturn]] void cannotRestore(const QByteArray& name, const QString& reason)
{
    throw TextFileError(
        QStringLiteral("未完成的保存留下的副本“%1”无法放回：%2").arg(QString::fromUtf8(earlierCopyName(name)), reason).toStdString());
}

[[noreturn]] void cannotRestore(const QByteArray& name, int error)
{
    cannotRestore(name, systemErrorText(error));
}

// Whether the folder's entry is still the open file.
bool stillNamed(int folder, const QByteArray& name, int file)
{
    struct stat named {};
    struct stat open {};
    return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(file, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The copy's permission bits: the file's, where the copy has the file's
// owner, group and access list; else only what everyone may do with the
// file, and the copy's owner may read and write it.
mode_t copyMode(const struct stat& file, const struct stat& copy, bool attributesKept)
{
    const mode_t mode = file.st_mode & 0777;
    const mode_t owner = copy.st_uid == file.st_uid ? (mode & 0700) | 0600 : 0600;
    if (!attributesKept)
        return owner;
    if (copy.st_gid == file.st_gid)
        return owner | (mode & 0077);
    const mode_t everyone = mode & (mode >> 3) & 07;
    return owner | everyone << 3 | everyone;
}

// Whether a regular file under a copy's name can be one a save of `file`
// made: its owner is the file's, root, this user, or one the file's mode
// lets write it. Another user's file in a shared folder is no copy.
bool madeBySave(const struct stat& copy, const struct stat& file)
{
    return S_ISREG(copy.st_mode) &&
           (copy.st_uid == file.st_uid || copy.st_uid == 0 || copy.st_uid == ::geteuid() ||
            (file.st_mode & S_IWOTH) != 0 || ((file.st_mode & S_IWGRP) != 0 && copy.st_gid == file.st_gid));
}

}  // namespace

QByteArray earlierCopyName(const QByteArray& name)
{
    if (name.size() + kSuffix.size() <= NAME_MAX)
        return name + kSuffix;
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(8);
    qsizetype keep = NAME_MAX - kSuffix.size() - hash.size() - 1;
    // Cut between characters of a UTF-8 name.
    while (keep > 0 && (uchar(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.left(keep) + '.' + hash + kSuffix;
}

void makeEarlierCopy(int folder, const QByteArray& name, int file, const struct stat& status,
                     const QByteArray& earlier)
{
    TemporaryFile copy(folder, 0600);
    if (!writeAll(copy.fd(), earlier.constData(), size_t(earlier.size())))
        failWithError(errno);
    // Owner and group first: a change of owner clears some mode bits.
    if (::fchown(copy.fd(), status.st_uid, status.st_gid) != 0)
        (void)::fchown(copy.fd(), uid_t(-1), status.st_gid);
    struct stat given {};
    if (::fstat(copy.fd(), &given) != 0)
        failWithError(errno);
    const bool attributesKept = copyAttributes(file, copy.fd());
    if (::fchmod(copy.fd(), copyMode(status, given, attributesKept)) != 0 || ::fsync(copy.fd()) != 0)
        failWithError(errno);
    if (const int error = copy.linkAs(earlierCopyName(name)))
        failWithError(error);
    if (const int error = fsyncFolder(folder)) {
        removeEarlierCopy(folder, name);
        failWithError(error);
    }
}

int removeEarlierCopy(int folder, const QByteArray& name)
{
    if (::unlinkat(folder, earlierCopyName(name).constData(), 0) != 0)
        return errno;
    return fsyncFolder(folder);
}

bool hasEarlierCopy(int folder, const QByteArray& name)
{
    struct stat copy {};
    struct stat file {};
    return ::fstatat(folder, earlierCopyName(name).constData(), &copy, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(folder, name.constData(), &file, AT_SYMLINK_NOFOLLOW) == 0 && madeBySave(copy, file);
}

void restoreEarlierContent(int folder, const QByteArray& name, int file)
{
    const UniqueFd copy(
        ::openat(folder, earlierCopyName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!copy.valid()) {
        if (errno == ENOENT || errno == ELOOP)
            return;
        cannotRestore(name, errno);
    }
    struct stat own {};
    if (::fstat(copy.get(), &st) != 0 || ::fstat(file, &own) != 0)
        cannotRestore(name, errno);
    if (!madeBySave(st, own))
        return;
    QByteArray earlier;
    try {
        earlier = readOpenFile(copy.get(), std::numeric_limits<qint64>::max() / 2);
    } catch (const TextFileError& e) {
        cannotRestore(name, QString::fromUtf8(e.what()));
    }
    if (!overwrite(file, earlier))
        cannotRestore(name, errno);
    saveStep("restore");
    if (const int error = removeEarlierCopy(folder, name))
        cannotRestore(name, error);
}

void recoverInterruptedSave(int folder, const QByteArray& name)
{
    for (int attempt = 0;; ++attempt) {
        const UniqueFd file(::openat(folder, name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!file.valid())
            cannotRestore(name, errno);
        struct stat st {};
        if (::fstat(file.get(), &st) != 0)
            cannotRestore(name, errno);
        if (!S_ISREG(st.st_mode))
            cannotRestore(name, EPERM);
        if (!lockFile(file.get(), FileLock::Exclusive))
            cannotRestore(name, ENOLCK);
        // Replaced while the lock was waited for: the new file is the one.
        if (stillNamed(folder, name, file.get()))
            return restoreEarlierContent(folder, name, file.get());
        if (attempt == 3)
            throw TextFileError(kFileBusyText);
    }
}

}  // namespace platform
