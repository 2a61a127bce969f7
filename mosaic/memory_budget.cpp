#include "mosaic/memory_budget.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <limits>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace mosaic {

namespace {

// A limit from a control-group file: its number, or none for "max" or a
// file that cannot be read.
qint64 limitIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::numeric_limits<qint64>::max();
    bool ok = false;
    const qint64 bytes = file.readLine(64).trimmed().toLongLong(&ok);
    return ok && bytes > 0 ? bytes : std::numeric_limits<qint64>::max();
}

// The smallest limit in the group folder at path and in each folder above it
// up to the root: a limit set on a parent group holds for the groups in it.
qint64 limitUpFrom(const QString& root, QString path, const QString& file)
{
    qint64 limit = std::numeric_limits<qint64>::max();
    for (;;) {
        limit = std::min(limit, limitIn(root + path + QLatin1Char('/') + file));
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return limit;
        path.truncate(slash);
    }
}

}  // namespace

qint64 groupMemoryLimit(const QByteArray& groups, const QString& root)
{
    qint64 limit = std::numeric_limits<qint64>::max();
    for (const QByteArray& line : groups.split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 3)
            continue;
        const QString path = QString::fromUtf8(parts[2]);
        if (parts[0] == "0" && parts[1].isEmpty())
            limit = std::min(limit, limitUpFrom(root, path, QStringLiteral("memory.max")));
        else if (parts[1].split(',').contains("memory"))
            limit = std::min(limit, limitUpFrom(root + QStringLiteral("/memory"), path,
                                                QStringLiteral("memory.limit_in_bytes")));
    }
    // Inside a container the group's own folder is the root of the tree.
    limit = std::min(limit, limitIn(root + QStringLiteral("/memory.max")));
    return std::min(limit, limitIn(root + QStringLiteral("/memory/memory.limit_in_bytes")));
}

namespace {

// The memory limit of the program's control group.
qint64 groupLimit()
{
    QFile groups(QStringLiteral("/proc/self/cgroup"));
    return groupMemoryLimit(groups.open(QIODevice::ReadOnly) ? groups.readAll() : QByteArray(),
                            QStringLiteral("/sys/fs/cgroup"));
}

}  // namespace

qint64 usableMemory()
{
    qint64 usable = qint64(sysconf(_SC_PHYS_PAGES)) * qint64(sysconf(_SC_PAGESIZE));
    if (usable <= 0)
        usable = std::numeric_limits<qint64>::max();
    usable = std::min(usable, groupLimit());
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        usable = std::min(usable, qint64(std::min<rlim_t>(space.rlim_cur, rlim_t(std::numeric_limits<qint64>::max()))));
    return usable;
}

qint64 historyMemoryBudget()
{
    return usableMemory() / 4;
}

qint64 historyMemoryLimit()
{
    return usableMemory() / 4 * 3;
}

qint64 availableMemoryIn(const QByteArray& meminfo)
{
    for (const QByteArray& line : meminfo.split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        const qint64 kib = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        if (ok && kib >= 0)
            return kib * 1024;
    }
    return std::numeric_limits<qint64>::max();
}

bool memoryAvailable(qint64 bytes)
{
    if (bytes <= 0)
        return true;
    // Without an address-space limit the mapping below is promised far beyond
    // what the system holds; using that much would end in the system killing
    // the program.
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly) && availableMemoryIn(meminfo.readAll()) < bytes)
        return false;
    void* probe = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    ::munmap(probe, size_t(bytes));
    return true;
}

}  // namespace mosaic
