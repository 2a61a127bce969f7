// The copy of a file's earlier content that a save into the file itself
// keeps beside the file until the new content is whole and flushed. A copy
// found with no save under way is from a save that was interrupted: its
// content goes back into the file before the file is read or saved again.
#pragma once

#include <QByteArray>
#include <sys/stat.h>

namespace platform {

// The copy's fixed name: the file's name followed by ".earlier~". A name too
// long for that keeps its first bytes and a hash of the whole name instead.
QByteArray earlierCopyName(const QByteArray& name);

// Makes the copy of `earlier`, the content of the folder's entry `name`
// (open as `file`, with the status `status`): written as an unnamed file,
// given the file's owner, group and mode where the saver may (never letting
// anyone read it who may not read the file), flushed, and only then named.
// Throws TextFileError; a failure leaves no copy behind.
void makeEarlierCopy(int folder, const QByteArray& name, int file, const struct stat& status,
                     const QByteArray& earlier);

// Removes the copy once the file holds its new content, and flushes the
// folder. Returns 0 or the error number.
int removeEarlierCopy(int folder, const QByteArray& name);

// With `file` (the entry, open for reading and writing) locked exclusively:
// where a copy lies beside it, writes the copy's content back into the file,
// flushes it and removes the copy. When that cannot be done the copy stays,
// and TextFileError says why.
void restoreEarlierContent(int folder, const QByteArray& name, int file);

// Whether a copy lies beside the entry.
bool hasEarlierCopy(int folder, const QByteArray& name);

// The same as restoreEarlierContent for a caller that holds no lock on the
// file: opens the entry and locks it first.
void recoverInterruptedSave(int folder, const QByteArray& name);

}  // namespace platform
