/*
 * Checks that systemErrorText turns errno values into Chinese messages, falling back to the
 * system's own words only for numbers it has no name for. It also checks that file-layer failures
 * throw TextFileError carrying that number, or 0 when no system call failed, with what() equal to
 * the mapped text.
 */
#include "platform/error_text.h"
#include "platform/path_beneath.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/test_helpers.h"
#include "platform/text_file.h"
#include "platform/unique_fd.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::u8;

TEST(SystemErrorText, FileFailuresInChineseWithTheSystemsWordsOnlyBehindAnUnnamedOne)
{
    // Each listed error must give text that is not empty, starts at or above U+4E00 and holds no
    // ASCII character at all.
    for (const int error :
         {ENOENT, ENOTDIR, EACCES, EPERM,  EROFS,  ENOSPC, EDQUOT, EFBIG,      EOVERFLOW, EISDIR, ELOOP, ENAMETOOLONG,
          EEXIST, ENOTEMPTY, EIO,  EBUSY,  ETXTBSY, EMFILE, ENFILE, ENOMEM,     EXDEV,     EAGAIN, ENOLCK, EDEADLK,
          EINVAL, ESTALE,  ENXIO,  ENODEV, EOPNOTSUPP, ENOSYS, EMLINK, EBADF, EINTR,      ETIMEDOUT, ECANCELED}) {
        const QString text = systemErrorText(error);
        SCOPED_TRACE(std::strerror(error));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_GE(text[0].unicode(), 0x4E00);  // starts in Chinese
        EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }));
    }
    EXPECT_EQ(systemErrorText(0), QString());
    EXPECT_EQ(systemErrorText(EACCES), u8("拒绝访问"));
    EXPECT_EQ(systemErrorText(ENOSPC), u8("磁盘空间不足"));
    EXPECT_EQ(systemErrorText(ETXTBSY), u8("文件正被另一程序使用"));
    // ENOEXEC and 9999 have no Chinese name, so the strerror text, read from the local encoding,
    // is wrapped in the fallback form.
    for (const int unnamed : {ENOEXEC, 9999})
        EXPECT_EQ(systemErrorText(unnamed), u8("系统错误（") + QString::fromLocal8Bit(std::strerror(unnamed)) + u8("）"));

    // Failures carry their number; a failure no system call gave carries 0.
    QTemporaryDir dir;
    // Runs the failing call, checks that its message matches the mapping of its number, and
    // returns that number, or -1 if nothing was thrown.
    const auto numberOf = [](const auto& failing) {
        try {
            failing();
        } catch (const TextFileError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), systemErrorText(e.error()));
            return e.error();
        }
        return -1;
    };
    EXPECT_EQ(numberOf([&] { readFileBytes(dir.filePath("none.txt")); }), ENOENT);
    EXPECT_EQ(numberOf([&] {
                  // The file size limit object lives only inside this lambda, so writing 10000
                  // bytes against a limit of 4096 fails with EFBIG.
                  testing_support::FileSizeLimit limit(4096);
                  writeFileAtomic(dir.filePath("big.txt"), QByteArray(10000, 'x'));
              }),
              EFBIG);
    const UniqueFd root(::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // Resolving "../outside.txt" beneath a directory descriptor opened with O_PATH climbs out of
    // that directory and fails with EXDEV.
    EXPECT_EQ(numberOf([&] { resolveBeneath(root.get(), "../outside.txt"); }), EXDEV);
    try {
        encodeAnsi(u8("😀"));
        ADD_FAILURE() << "encoded a character GBK cannot hold";
    } catch (const TextFileError& e) {
        EXPECT_EQ(e.error(), 0);
    }
}
