/*
 * Turns an errno value into the text a user sees. Numbers met in file work map to fixed phrases,
 * and any other non-zero number is wrapped around the system's own description, so every code
 * yields a message.
 */
#include "platform/error_text.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The reasons a user can meet while reading, saving or replacing a file.
const char* errorReason(int error)
{
    // Several numbers share one phrase (EFBIG and EOVERFLOW, ENXIO and ENODEV), so a reason alone
    // does not tell which number was met.
    switch (error) {
    case ENOENT: return "找不到文件或文件夹";
    case ENOTDIR: return "路径中有一项不是文件夹";
    case EACCES: return "拒绝访问";
    case EPERM: return "不允许此操作";
    case EROFS: return "磁盘受写入保护";
    case ENOSPC: return "磁盘空间不足";
    case EDQUOT: return "磁盘配额不足";
    case EFBIG: return "文件太大";
    case EOVERFLOW: return "文件太大";
    case EISDIR: return "是文件夹，不是文件";
    case ELOOP: return "链接层数过多";
    case ENAMETOOLONG: return "文件名太长";
    case EEXIST: return "文件已存在";
    case ENOTEMPTY: return "文件夹不是空的";
    case EIO: return "磁盘读写错误";
    case EBUSY: return "资源正忙";
    case ETXTBSY: return "文件正被另一程序使用";
    case EMFILE: return "程序打开的文件过多";
    case ENFILE: return "系统打开的文件过多";
    case ENOMEM: return "内存不足";
    case EXDEV: return "不能跨磁盘操作";
    case EAGAIN: return "资源暂不可用";
    case ENOLCK: return "无法锁定文件";
    case EDEADLK: return "文件锁定冲突";
    case EINVAL: return "参数错误";
    case ESTALE: return "文件已失效";
    case ENXIO: return "找不到设备";
    case ENODEV: return "找不到设备";
    case EOPNOTSUPP: return "不支持此操作";
    case ENOSYS: return "系统不支持此操作";
    case EMLINK: return "链接过多";
    case EBADF: return "文件句柄无效";
    case EINTR: return "操作被中断";
    case ETIMEDOUT: return "超时";
    case ECANCELED: return "已取消";
    // nullptr marks a number without a phrase of its own, which sends systemErrorText to the
    // system description instead.
    default: return nullptr;
    }
}

}  // namespace

QString systemErrorText(int error)
{
    if (error == 0)
        return {};
    // A phrase from the table wins over the system text, so these reasons read the same whatever
    // the system's locale.
    if (const char* reason = errorReason(error))
        return QString::fromUtf8(reason);
    char buffer[256];
    // The GNU strerror_r: thread-safe, and it returns the description.
    const char* description = ::strerror_r(error, buffer, sizeof buffer);
    // The description comes in the locale's encoding, hence fromLocal8Bit, and is wrapped in the
    // general reason with full-width parentheses.
    return QStringLiteral("系统错误（") + QString::fromLocal8Bit(description) + QStringLiteral("）");
}

}  // namespace platform
