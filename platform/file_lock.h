// Locks on open files between the suite's programs: a save into a file
// holds an exclusive lock on it, a read a shared one. The wait for a lock
// ends after a few seconds.
#pragma once

namespace platform {

enum class FileLock { Shared, Exclusive };

// How long a lock is waited for.
constexpr int kLockWaitMilliseconds = 5000;

// The text of a lock that did not come in time.
extern const char* const kFileBusyText;

// Takes an open file description lock of the kind on the whole open file
// (`fd` open for reading for a shared lock, for writing for an exclusive
// one), held until the last descriptor of that open ends. Another holder
// is waited for up to kLockWaitMilliseconds; then TextFileError with
// kFileBusyText. Returns false without a lock where the file system keeps
// none; throws TextFileError with the system's text on any other failure.
bool lockFile(int fd, FileLock kind);

// Tests: locks are waited for that many milliseconds; 0 restores the wait.
void setLockWaitForTesting(int milliseconds);

}  // namespace platform
