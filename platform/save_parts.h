// The parts the suite's saves are made of: whole writes, temporary files
// that take their name only once complete, flushed folders, and the record
// of a save's steps that tests read.
#pragma once

#include "platform/unique_fd.h"

#include <QByteArray>
#include <cstddef>
#include <sys/types.h>

namespace platform {

// Writes all bytes, going on after short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size);

// Writes bytes at the start of an open file, cuts it there and flushes it.
// With `seams`, the test seam "half written" is passed halfway.
bool overwrite(int fd, const QByteArray& bytes, bool seams = false);

// Copies every extended attribute of an open file (its ACL among them, as
// system.posix_acl_access) to another, which keeps no ACL the first has
// not. False when one of them cannot be read or set.
bool copyAttributes(int from, int to);

// Flushes a folder's entries. Returns 0 or the error number.
int fsyncFolder(int folder);

// A step of a save that reached the disk, for the tests' record.
void saveStep(const char* what);

// A place where a test may stop a save.
void saveSeam(const char* where);

// A file a save writes before it takes its place: unnamed while written
// where the file system can, else under a short temporary name. Whatever
// it leaves behind goes when it ends.
class TemporaryFile {
public:
    // Created with the mode (less the umask) in the folder.
    TemporaryFile(int folder, mode_t mode);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_.get(); }

    // Gives the written file a temporary name and closes it. Returns 0 or
    // the error number.
    int finish();

    // Then moves it over the target; afterwards nothing is left to remove.
    int moveTo(const QByteArray& target);

    // Instead of both: gives the written, flushed file the name `name`,
    // which must not exist yet, and closes it. Returns 0 or the error number.
    int linkAs(const QByteArray& name);

private:
    // Links the unnamed file under a name: through the descriptor itself
    // where the saver may, else through its /proc link.
    int linkUnnamed(const QByteArray& name);

    int folder_;
    QByteArray name_;
    UniqueFd fd_;
};

}  // namespace platform
