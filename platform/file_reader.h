// The one way the suite opens a file to read it: without waiting for a FIFO's
// writer or a device, regular files only, and never more than a cap.
#pragma once

#include "platform/unique_fd.h"

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

// Throws TextFileError with the system's description of an error number.
[[noreturn]] void failWithError(int error);

// The path of an open descriptor through /proc, for calls that take none.
QByteArray descriptorPath(int fd);

// Whether such paths can be used here (/proc may be hidden).
bool procAvailable();

// Tests: while on, the process acts as where /proc cannot be read.
void hideProcForTesting(bool hidden);

// Far above any text file the suite reads (pages, lists, option files).
constexpr qint64 kTextReadCap = 64 * 1024 * 1024;

// Far above any picture file the suite reads whole (banners, avatars): a
// 48 MP photo as an uncompressed BMP.
constexpr qint64 kPictureReadCap = 256 * 1024 * 1024;

// The folder part of a path; a relative path stays relative to the folder
// it started from, whose name is never turned into text.
QByteArray folderOf(const QByteArray& path);

// Follows the chain of links from `path` (relative to the folder handle
// `folder` or AT_FDCWD) to its last entry, up to 40 as the kernel does:
// `path` becomes that entry's path and `entry` its status (st_mode 0 when it
// does not exist). Returns 0 or the error number.
int followLinksAt(int folder, QByteArray& path, struct stat& entry);

// Opens `name` relative to the folder handle `folder` (or AT_FDCWD) for
// reading, with `extraFlags` (such as O_NOFOLLOW) added. The open does not
// wait; anything that is not a regular file is refused (a folder with
// EISDIR, a device, FIFO or socket with EPERM). The open file holds a
// shared lock (see lockFile): a save into the file itself is neither under
// way nor seen half-done. A copy left beside the file by an interrupted save
// is put back first. Throws TextFileError with the system's description of
// the error, kFileBusyText when a save holds the file past the wait, or why
// a copy could not be put back.
UniqueFd openRegularFile(int folder, const QByteArray& name, int extraFlags = 0);

// Reads the whole of an open file; one larger than `cap` bytes is refused
// with EFBIG. Throws TextFileError.
QByteArray readOpenFile(int fd, qint64 cap);

// Both: the whole of a regular file, at most `cap` bytes.
QByteArray readRegularFile(int folder, const QByteArray& name, qint64 cap, int extraFlags = 0);

}  // namespace platform
