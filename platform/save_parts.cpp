/*
 * Supplies the pieces a save is built from: full writes, copying extended attributes, flushing
 * folders, and a temporary file that gets a name only once it is complete. TemporaryFile opens an
 * unnamed O_TMPFILE file in the target folder when named files are not forced and the process can
 * later link it (through /proc or CAP_DAC_READ_SEARCH). Otherwise it creates a file under a random
 * ".tmp" name. After writing, the caller either calls finish() and then moveTo() to rename it over
 * the target, or calls linkAs() for a name that must not exist yet. Three process-wide atomics let
 * tests force named files, record steps and stop a save at seams.
 */
#include "platform/save_parts.h"

#include "platform/atomic_write.h"
#include "platform/file_reader.h"

#include <QList>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <string>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Attempts run from 0 to this value inclusive, so a save gives up after 101 name collisions.
constexpr int kNameAttempts = 100;

// Test switches that every save reads; because they are atomics, a test may set them while a save
// runs on another thread without a data race.
std::atomic<bool> namedTemporaryOnly{false};
std::atomic<std::vector<std::string>*> stepLog{nullptr};
std::atomic<void (*)(const char*)> seamCall{nullptr};

// A short temporary name: ".tmp" and six random letters or digits, far
// below the length of any legal target name.
QByteArray temporaryName()
{
    // bounded(36) gives 0 to 35, so the terminating NUL of this array is never picked.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = ".tmp";
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(36)];
    return name;
}

// Creates a file under a new temporary name in a folder; `name` receives it.
UniqueFd createNamed(int folder, mode_t mode, QByteArray& name)
{
    // O_EXCL makes a taken name fail with EEXIST instead of opening someone else's file, and then
    // a new name is drawn. errno is saved before clear(), which could change it, and `name` is
    // emptied so it holds no name of a file this call never created.
    for (int attempt = 0;; ++attempt) {
        name = temporaryName();
        UniqueFd fd(::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd.valid())
            return fd;
        if (errno != EEXIST || attempt == kNameAttempts) {
            const int error = errno;
            name.clear();
            failWithError(error);
        }
    }
}

// Whether the process may link an open unnamed file by its descriptor
// alone, which needs no /proc.
bool mayLinkDescriptors()
{
    // Version 3 reports 64 capability bits in two 32-bit words: CAP_DAC_READ_SEARCH / 32 picks the
    // word and % 32 picks the bit. linkat with AT_EMPTY_PATH requires this capability.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_DAC_READ_SEARCH / 32].effective & (1u << (CAP_DAC_READ_SEARCH % 32))) != 0;
}

}  // namespace

void useNamedTemporaryForTesting(bool on)
{
    namedTemporaryOnly = on;
}

void recordWriterStepsForTesting(std::vector<std::string>* steps)
{
    stepLog = steps;
}

void setSaveSeamForTesting(void (*seam)(const char* where))
{
    seamCall = seam;
}

// The pointer is loaded once, so a log that a test clears at the same moment is either used whole
// or skipped.
void saveStep(const char* what)
{
    if (std::vector<std::string>* log = stepLog.load())
        log->emplace_back(what);
}

void saveSeam(const char* where)
{
    if (const auto call = seamCall.load())
        call(where);
}

// A short write continues from where it stopped: for 10 bytes, if write returns 4, the next call
// writes the other 6. A zero return sets EIO so the caller's errno names a failure instead of a
// stale value.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Writes in two halves so a seam can stop the save midway; for 7 bytes, 3 are written, then 4.
// ftruncate removes the tail of a longer earlier file.
bool overwrite(int fd, const QByteArray& bytes, bool seams)
{
    const size_t half = size_t(bytes.size()) / 2;
    if (::lseek(fd, 0, SEEK_SET) != 0 || !writeAll(fd, bytes.constData(), half))
        return false;
    if (seams)
        saveSeam("half written");
    return writeAll(fd, bytes.constData() + half, size_t(bytes.size()) - half) &&
           ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}

bool copyAttributes(int from, int to)
{
    QByteArray list;
    // The list can grow between the call that gets its size and the call that reads it; ERANGE
    // then repeats both.
    for (;;) {
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;  // a file system without attributes has none to keep
        list.resize(size);
        const ssize_t got = ::flistxattr(from, list.data(), size_t(list.size()));
        if (got >= 0) {
            list.resize(got);
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    // Names are separated by NUL bytes, and the final NUL leaves an empty entry, which is skipped
    // below.
    const QList<QByteArray> attributes = list.split('\0');
    // An ACL the folder's default gave the new file goes where the earlier
    // file had none: it would let others in whom the file kept out.
    if (!attributes.contains("system.posix_acl_access") &&
        ::fremovexattr(to, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    for (const QByteArray& attribute : attributes) {
        if (attribute.isEmpty())
            continue;
        QByteArray value;
        ssize_t got = -1;
        do {
            const ssize_t size = ::fgetxattr(from, attribute.constData(), nullptr, 0);
            if (size < 0)
                return false;
            value.resize(size);
            got = ::fgetxattr(from, attribute.constData(), value.data(), size_t(value.size()));
        } while (got < 0 && errno == ERANGE);
        if (got < 0 || ::fsetxattr(to, attribute.constData(), value.constData(), size_t(got), 0) != 0)
            return false;
    }
    return true;
}

// Opens "." relative to the folder descriptor; the step is recorded only when the flush succeeded.
int fsyncFolder(int folder)
{
    const UniqueFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0)
        return errno;
    saveStep("fsync folder");
    return 0;
}

TemporaryFile::TemporaryFile(int folder, mode_t mode) : folder_(folder)
{
    if (!namedTemporaryOnly && (procAvailable() || mayLinkDescriptors())) {
        fd_ = UniqueFd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (fd_.valid())
            return;
        // EISDIR: a kernel that knows no O_TMPFILE; the others: a file
        // system without unnamed files.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            failWithError(errno);
    }
    fd_ = createNamed(folder, mode, name_);
}

// Closes before unlinking; after moveTo, name_ is empty and nothing is removed.
TemporaryFile::~TemporaryFile()
{
    fd_.reset();
    if (!name_.isEmpty())
        ::unlinkat(folder_, name_.constData(), 0);
}

int TemporaryFile::linkUnnamed(const QByteArray& name)
{
    if (::linkat(fd_.get(), "", folder_, name.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    // On EEXIST the /proc route would hit the same name, so the error is returned for the caller
    // to pick another.
    if (errno == EEXIST || !procAvailable())
        return errno;
    const QByteArray self = descriptorPath(fd_.get());
    return ::linkat(AT_FDCWD, self.constData(), folder_, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int TemporaryFile::finish()
{
    if (name_.isEmpty()) {
        // Links the unnamed file under random names until one is free; name_ is set so the
        // destructor removes it if moveTo is never reached.
        for (int attempt = 0;; ++attempt) {
            const QByteArray name = temporaryName();
            const int error = linkUnnamed(name);
            if (error == 0) {
                name_ = name;
                break;
            }
            if (error != EEXIST || attempt == kNameAttempts)
                return error;
        }
    }
    // release() keeps UniqueFd from closing the descriptor a second time, so the error returned by
    // close reaches the caller.
    return ::close(fd_.release()) == 0 ? 0 : errno;
}

int TemporaryFile::moveTo(const QByteArray& target)
{
    // The rename replaces the target in one step; the temporary name no longer exists, so name_ is
    // cleared.
    if (::renameat(folder_, name_.constData(), folder_, target.constData()) != 0)
        return errno;
    name_.clear();
    return 0;
}

int TemporaryFile::linkAs(const QByteArray& name)
{
    // A named file gets its second name here and loses its first when the
    // object ends.
    const int error = name_.isEmpty() ? linkUnnamed(name)
                      : ::linkat(folder_, name_.constData(), folder_, name.constData(), 0) == 0 ? 0
                                                                                                : errno;
    // The descriptor is closed whether or not the link succeeded.
    fd_.reset();
    return error;
}

}  // namespace platform
