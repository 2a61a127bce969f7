// How much memory the program may use, and the share of it the undo history
// keeps pictures in.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace mosaic {

// The smallest of the machine's physical memory, the memory limit of the
// program's control group and its address-space limit, in bytes.
qint64 usableMemory();

// The memory limit of a control group, from the lines of /proc/self/cgroup
// and the folder its tree is mounted at (version 2 there, version 1 under
// memory/): the smallest of its own and its parent groups' limits.
qint64 groupMemoryLimit(const QByteArray& groups, const QString& root);

// Bytes of pictures the undo history keeps in memory: a quarter of what the
// program may use, which leaves the rest to the working picture, its backing
// copy, an effect's result, the preview and the system.
qint64 historyMemoryBudget();

// Bytes of pictures that no folder takes the undo history may keep in
// memory beyond its budget: three quarters of what the program may use.
qint64 historyMemoryLimit();

// The memory the system has at hand (MemAvailable) in the text of
// /proc/meminfo, in bytes; the largest number where the text does not say.
qint64 availableMemoryIn(const QByteArray& meminfo);

// Whether that many bytes of memory could be had now (address space, the
// system's commit and the memory it has at hand), found without touching
// them.
bool memoryAvailable(qint64 bytes);

}  // namespace mosaic
