#include "platform/file_lock.h"

#include "platform/file_reader.h"
#include "platform/text_file.h"

#include <QElapsedTimer>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>

namespace platform {

const char* const kFileBusyText = "文件正被另一程序使用";

namespace {

std::atomic<int> lockWait{kLockWaitMilliseconds};

}  // namespace

void setLockWaitForTesting(int milliseconds)
{
    lockWait = milliseconds > 0 ? milliseconds : kLockWaitMilliseconds;
}

bool lockFile(int fd, FileLock kind)
{
    struct flock whole {};
    whole.l_type = kind == FileLock::Shared ? F_RDLCK : F_WRLCK;
    whole.l_whence = SEEK_SET;  // from the start to the end, however far it grows
    QElapsedTimer waited;
    waited.start();
    // Tried again and again rather than queued: a queued wait cannot be
    // given an end without a signal.
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0)
            return true;
        const int error = errno;
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS)
            return false;
        if (error != EAGAIN && error != EACCES && error != EINTR)
            failWithError(error);
        if (waited.elapsed() >= lockWait)
            throw TextFileError(kFileBusyText);
        const timespec pause{0, 2 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace platform
