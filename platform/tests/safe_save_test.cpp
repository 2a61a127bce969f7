// The atomic writer against what users bring: links, devices, read-only
// files, long names, a program killed mid-save, two saves at once.
#include "platform/error_text.h"
#include "platform/file_lock.h"
#include "platform/file_reader.h"
#include "platform/testing/as_nobody.h"
#include "platform/testing/child_process.h"
#include "platform/testing/file_kinds.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/test_helpers.h"
#include "platform/text_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testing_support::fileBytes;
using testing_support::kindOf;
using testing_support::linkText;
using testing_support::makeDeviceOrFifo;
using testing_support::makeLink;
using testing_support::permissionsOf;
using testing_support::u8;
using testing_support::writeBytes;

namespace {

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QStringList entriesOf(const QTemporaryDir& dir)
{
    return entriesOf(dir.path());
}

std::string reasonOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const TextFileError& e) {
        return e.what();
    }
    return "no failure";
}

// The reason a failure with this system error number gives.
std::string reasonFor(int error)
{
    return systemErrorText(error).toStdString();
}

// While it lives, the writer uses a named temporary file, as on a file
// system without unnamed ones.
struct NamedTemporary {
    explicit NamedTemporary(bool on) { useNamedTemporaryForTesting(on); }
    ~NamedTemporary() { useNamedTemporaryForTesting(false); }
};

}  // namespace

TEST(SafeSave, FailedWritesLeaveTheEarlierFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    const QByteArray earlier(12000, 'e');
    writeFileAtomic(path, earlier);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    // The disk fills after 4 KB of a 16 KB file.
    {
        testing_support::FileSizeLimit limit(4096);
        EXPECT_EQ(reasonOf([&] { writeFileAtomic(path, QByteArray(16000, 'n')); }), reasonFor(EFBIG));
    }
    EXPECT_EQ(fileBytes(path), earlier);
    // A file that fits in one write, failing at the very end.
    failNextCommitForTesting(ENOSPC);
    EXPECT_EQ(reasonOf([&] { writeAnsiLines(path, {"x"}); }), reasonFor(ENOSPC));
    EXPECT_EQ(fileBytes(path), earlier);
    EXPECT_EQ(entriesOf(dir), QStringList{"a.txt"});  // no temporary file left

    // A name taken by a folder: the folder stays.
    QDir(dir.path()).mkdir("b.txt");
    EXPECT_EQ(reasonOf([&] { writeFileAtomic(dir.filePath("b.txt"), "x"); }), reasonFor(EISDIR));
    EXPECT_EQ(reasonOf([&] { writeFileAtomic(dir.filePath("none/c.txt"), "x"); }), reasonFor(ENOENT));
    EXPECT_EQ(entriesOf(dir), (QStringList{"a.txt", "b.txt"}));

    // A good write replaces the file and keeps its permissions.
    writeFileAtomic(path, "new");
    EXPECT_EQ(fileBytes(path), "new");
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A link to the file stays a link.
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.txt")));
    writeFileAtomic(dir.filePath("link.txt"), "through");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.txt")).isSymLink());
    EXPECT_EQ(fileBytes(path), "through");
}

TEST(SafeSave, DevicesFifosSocketsAndFoldersAreRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    const mode_t deviceKind = makeDeviceOrFifo(dir.filePath("dev"));
    ASSERT_NE(deviceKind, 0u);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0666), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray sockPath = QFile::encodeName(dir.filePath("sock"));
    ASSERT_LT(size_t(sockPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, sockPath.constData(), size_t(sockPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(sock);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(makeLink("dev", dir.filePath("z.txt")));
    ASSERT_TRUE(makeLink("z.txt", dir.filePath("zz.txt")));
    ASSERT_TRUE(makeLink("folder", dir.filePath("f.txt")));
    const QStringList before = entriesOf(dir);

    const struct {
        const char* name;
        int error;
    } refused[] = {{"z.txt", EPERM}, {"zz.txt", EPERM}, {"dev", EPERM}, {"fifo", EPERM},
                   {"sock", EPERM},  {"folder", EISDIR}, {"f.txt", EISDIR}};
    for (const auto& r : refused) {
        EXPECT_EQ(reasonOf([&] { writeFileAtomic(dir.filePath(r.name), "x"); }), reasonFor(r.error)) << r.name;
    }
    EXPECT_EQ(kindOf(dir.filePath("dev")), deviceKind);
    EXPECT_EQ(kindOf(dir.filePath("fifo")), mode_t(S_IFIFO));
    EXPECT_EQ(kindOf(dir.filePath("sock")), mode_t(S_IFSOCK));
    EXPECT_EQ(kindOf(dir.filePath("folder")), mode_t(S_IFDIR));
    for (const char* link : {"z.txt", "zz.txt", "f.txt"})
        EXPECT_EQ(kindOf(dir.filePath(link)), mode_t(S_IFLNK)) << link;
    EXPECT_EQ(entriesOf(dir), before);
    EXPECT_TRUE(entriesOf(dir.filePath("folder")).isEmpty());
}

TEST(SafeSave, EveryLinkOfAChainStaysALink)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file.txt");
    writeFileAtomic(file, "old");
    ASSERT_TRUE(makeLink("file.txt", dir.filePath("x.txt")));
    ASSERT_TRUE(makeLink("x.txt", dir.filePath("chain.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(makeLink("../chain.txt", dir.filePath("sub/up.txt")));  // relative to its own folder
    ASSERT_TRUE(makeLink(QFile::encodeName(dir.filePath("sub/up.txt")), dir.filePath("abs.txt")));

    writeFileAtomic(dir.filePath("chain.txt"), "one");
    EXPECT_EQ(fileBytes(file), "one");
    writeAnsiLines(dir.filePath("abs.txt"), {u8("郑伟")});
    EXPECT_EQ(readAnsiLines(file), QStringList{u8("郑伟")});
    EXPECT_EQ(linkText(dir.filePath("x.txt")), "file.txt");
    EXPECT_EQ(linkText(dir.filePath("chain.txt")), "x.txt");
    EXPECT_EQ(linkText(dir.filePath("sub/up.txt")), "../chain.txt");
    EXPECT_EQ(kindOf(dir.filePath("abs.txt")), mode_t(S_IFLNK));
    EXPECT_EQ(kindOf(file), mode_t(S_IFREG));

    // A dangling link names the file to create; the link stays.
    ASSERT_TRUE(makeLink("made.txt", dir.filePath("d.txt")));
    writeFileAtomic(dir.filePath("d.txt"), "made");
    EXPECT_EQ(fileBytes(dir.filePath("made.txt")), "made");
    EXPECT_EQ(linkText(dir.filePath("d.txt")), "made.txt");
    // A dangling link into a missing folder, and a loop: refused, nothing made.
    ASSERT_TRUE(makeLink("none/n.txt", dir.filePath("e.txt")));
    EXPECT_EQ(reasonOf([&] { writeFileAtomic(dir.filePath("e.txt"), "x"); }), reasonFor(ENOENT));
    ASSERT_TRUE(makeLink("loop2.txt", dir.filePath("loop1.txt")));
    ASSERT_TRUE(makeLink("loop1.txt", dir.filePath("loop2.txt")));
    EXPECT_EQ(reasonOf([&] { writeFileAtomic(dir.filePath("loop1.txt"), "x"); }), reasonFor(ELOOP));
    EXPECT_EQ(entriesOf(dir), (QStringList{"abs.txt", "chain.txt", "d.txt", "e.txt", "file.txt", "loop1.txt",
                                           "loop2.txt", "made.txt", "sub", "x.txt"}));
    EXPECT_EQ(kindOf(dir.filePath("loop1.txt")), mode_t(S_IFLNK));

    // 40 links in a row are followed, one more is a loop to the system too.
    QString previous = "file.txt";
    for (int i = 1; i <= 41; ++i) {
        const QString name = QStringLiteral("l%1").arg(i);
        ASSERT_TRUE(makeLink(QFile::encodeName(previous), dir.filePath(name)));
        previous = name;
    }
    writeFileAtomic(dir.filePath("l40"), "forty");
    EXPECT_EQ(fileBytes(file), "forty");
    EXPECT_EQ(reasonOf([&] { writeFileAtomic(dir.filePath("l41"), "x"); }), reasonFor(ELOOP));
    EXPECT_EQ(fileBytes(file), "forty");
}

// Permissions bite only for a user other than root: the writes run in a
// child process as the user "nobody".
TEST(SafeSave, AFileTheUserMayNotWriteIsRefusedAndKept)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("w");
    ASSERT_TRUE(QDir().mkpath(base + "/ro"));
    testing_support::writeBytes(base + "/ro.txt", "earlier");
    testing_support::writeBytes(base + "/rw.txt", "earlier");
    testing_support::writeBytes(base + "/wo.txt", "earlier");
    testing_support::writeBytes(base + "/wo2.txt", "earlier");
    testing_support::writeBytes(base + "/wo2.txt.earlier~", "copy");
    testing_support::writeBytes(base + "/ro/in.txt", "earlier");
    ASSERT_TRUE(makeLink("ro.txt", base + "/link.txt"));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    for (const char* entry : {"", "/ro", "/ro.txt", "/rw.txt", "/wo.txt", "/wo2.txt", "/wo2.txt.earlier~",
                              "/ro/in.txt", "/link.txt"}) {
        if (!testing_support::giveToChild(base + entry))
            GTEST_SKIP() << "no user to run the case as";
    }
    ::chmod(QFile::encodeName(base + "/ro.txt").constData(), 0444);
    ::chmod(QFile::encodeName(base + "/ro").constData(), 0555);
    ::chmod(QFile::encodeName(base + "/wo.txt").constData(), 0200);
    ::chmod(QFile::encodeName(base + "/wo2.txt").constData(), 0200);

    const std::string denied = reasonFor(EACCES);
    const int code = testing_support::exitCodeAsNobody([&] {
        if (reasonOf([&] { writeFileAtomic(base + "/ro.txt", "new"); }) != denied)
            return 1;
        if (reasonOf([&] { writeAnsiLines(base + "/link.txt", {"new"}); }) != denied)
            return 2;
        // A read-only folder: neither a replaced nor a new file.
        if (reasonOf([&] { writeFileAtomic(base + "/ro/in.txt", "new"); }) != denied)
            return 3;
        if (reasonOf([&] { writeFileAtomic(base + "/ro/new.txt", "new"); }) != denied)
            return 4;
        if (reasonOf([&] { writeFileAtomic(base + "/rw.txt", "new"); }) != "no failure")
            return 5;
        // A file the user may write but not read is replaced.
        if (reasonOf([&] { writeFileAtomic(base + "/wo.txt", "new"); }) != "no failure")
            return 6;
        // Its copy from a killed save cannot go back: the save says so, and
        // does not leave the copy to be put over the new content later.
        if (reasonOf([&] { writeFileAtomic(base + "/wo2.txt", "new"); }).find("wo2.txt.earlier~") == std::string::npos)
            return 7;
        return 0;
    });
    if (code == -1)
        GTEST_SKIP() << "no child process as another user";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fileBytes(base + "/ro.txt"), "earlier");
    EXPECT_EQ(permissionsOf(base + "/ro.txt"), mode_t(0444));
    EXPECT_EQ(fileBytes(base + "/ro/in.txt"), "earlier");
    EXPECT_EQ(fileBytes(base + "/rw.txt"), "new");
    EXPECT_EQ(fileBytes(base + "/wo.txt"), "new");
    EXPECT_EQ(permissionsOf(base + "/wo.txt"), mode_t(0200));
    EXPECT_EQ(fileBytes(base + "/wo2.txt"), "earlier");
    EXPECT_EQ(entriesOf(base),
              (QStringList{"link.txt", "ro", "ro.txt", "rw.txt", "wo.txt", "wo2.txt", "wo2.txt.earlier~"}));
    EXPECT_EQ(entriesOf(base + "/ro"), QStringList{"in.txt"});
}

// With an unnamed temporary file and with the named one of a file system
// that has none: long names, permissions, and nothing left beside the target.
TEST(SafeSave, BothKindsOfTemporaryFileTakeEveryLegalNameAndLeaveNothing)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary" : "unnamed temporary");
        const NamedTemporary kind(named);
        QTemporaryDir dir;
        const QStringList names = {QString(248, u'a') + ".txt", u8("中").repeated(83) + ".txt",
                                   QString(251, u'b') + ".txt"};
        for (const QString& name : names) {
            ASSERT_LE(QFile::encodeName(name).size(), 255);
            const QStringList lines = {name, u8("郑伟")};
            EXPECT_EQ(reasonOf([&] { writeAnsiLines(dir.filePath(name), lines); }), "no failure");
            EXPECT_EQ(readAnsiLines(dir.filePath(name)), lines);
            writeAnsiLines(dir.filePath(name), {"again"});  // replacing under the long name
            EXPECT_EQ(readAnsiLines(dir.filePath(name)), QStringList{"again"});
        }
        EXPECT_EQ(reasonOf([&] { writeFileAtomic(dir.filePath(QString(252, u'c') + ".txt"), "x"); }),
                  reasonFor(ENAMETOOLONG));

        // A new file gets 0666 less the umask; a replaced one keeps its mode.
        const mode_t savedMask = ::umask(027);
        writeFileAtomic(dir.filePath("new.txt"), "x");
        ::umask(077);
        writeFileAtomic(dir.filePath("new2.txt"), "x");
        ::chmod(QFile::encodeName(dir.filePath("new.txt")).constData(), 0604);
        writeFileAtomic(dir.filePath("new.txt"), "y");
        ::umask(savedMask);
        EXPECT_EQ(permissionsOf(dir.filePath("new2.txt")), mode_t(0600));
        EXPECT_EQ(permissionsOf(dir.filePath("new.txt")), mode_t(0604));
        EXPECT_EQ(fileBytes(dir.filePath("new.txt")), "y");

        failNextCommitForTesting(ENOSPC);
        EXPECT_EQ(reasonOf([&] { writeFileAtomic(dir.filePath("new.txt"), "z"); }), reasonFor(ENOSPC));
        EXPECT_EQ(fileBytes(dir.filePath("new.txt")), "y");
        QStringList expected = names;
        expected << "new.txt" << "new2.txt";
        expected.sort();
        EXPECT_EQ(entriesOf(dir), expected);
    }
}

TEST(SafeSave, AKilledSaveLeavesOnlyTheEarlierFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("k.txt");
    const QByteArray earlier(1 << 20, 'e');
    writeFileAtomic(path, earlier);
    const QByteArray folder = QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath()) + '/';

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const QByteArray big(200 << 20, 'n');
        try {
            writeFileAtomic(path, big);
        } catch (const TextFileError&) {
            _exit(2);
        }
        _exit(0);
    }
    // The child is killed as soon as it holds a file open in the folder:
    // its save is under way.
    bool killed = false;
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    const QString fds = QStringLiteral("/proc/%1/fd").arg(child);
    while (!killed && waitpid(child, &status, WNOHANG) == 0 && waited.elapsed() < 60000) {
        for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (linkText(fds + u'/' + fd).startsWith(folder)) {
                kill(child, SIGKILL);
                killed = true;
                break;
            }
        }
        if (!killed)
            QThread::usleep(200);
    }
    if (!killed)
        kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ASSERT_TRUE(killed) << "the save was not caught under way";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(entriesOf(dir), QStringList{"k.txt"});
    EXPECT_EQ(fileBytes(path), earlier);
}

// Writers in processes of their own, as two programs saving the same file;
// every read in between sees one whole file.
TEST(SafeSave, TwoWritersAtOnceEachWriteWhole)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary" : "unnamed temporary");
        const NamedTemporary kind(named);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        constexpr int kWriters = 3;
        const auto content = [](int writer) { return QByteArray(100000 + writer, char('a' + writer)); };
        writeFileAtomic(path, content(0));

        std::vector<pid_t> writers;
        for (int w = 0; w < kWriters; ++w) {
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                int failures = 0;
                for (int i = 0; i < 30; ++i) {
                    try {
                        writeFileAtomic(path, content(w));
                    } catch (const TextFileError&) {
                        ++failures;
                    }
                }
                _exit(failures);
            }
            writers.push_back(child);
        }
        int torn = 0;
        int failed = 0;
        QElapsedTimer waited;
        waited.start();
        while (!writers.empty()) {
            const QByteArray seen = fileBytes(path);
            const int writer = seen.isEmpty() ? -1 : seen[0] - 'a';
            if (writer < 0 || writer >= kWriters || seen != content(writer))
                ++torn;
            for (auto it = writers.begin(); it != writers.end();) {
                int status = 0;
                const bool overdue = waited.elapsed() > 60000;
                if (overdue)
                    kill(*it, SIGKILL);
                if (waitpid(*it, &status, overdue ? 0 : WNOHANG) == 0) {
                    ++it;
                    continue;
                }
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    ++failed;
                it = writers.erase(it);
            }
        }
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(torn, 0);
        EXPECT_EQ(entriesOf(dir), QStringList{"t.txt"});
    }
}

namespace {

constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// A POSIX ACL as the kernel stores it: the file's owner may read and write,
// one more user may read, nobody else anything.
QByteArray aclLettingUserRead(uint32_t user)
{
    struct Entry {
        uint16_t tag;
        uint16_t perm;
        uint32_t id;
    };
    const uint32_t version = 2;
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 4, user}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    QByteArray bytes(reinterpret_cast<const char*>(&version), sizeof version);
    bytes += QByteArray(reinterpret_cast<const char*>(entries), sizeof entries);
    return bytes;
}

QByteArray attributeOf(const QString& path, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t n = ::lgetxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return n < 0 ? QByteArray() : value.left(n);
}

struct stat statusOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Records the writer's steps while it lives.
struct StepRecord {
    std::vector<std::string> steps;
    StepRecord() { recordWriterStepsForTesting(&steps); }
    ~StepRecord() { recordWriterStepsForTesting(nullptr); }
};

}  // namespace

// Saved as root, a file of another user and group keeps owner, group, mode,
// extended attributes and ACL; the folder is flushed after the rename.
TEST(SafeSave, AReplacedFileKeepsOwnerModeAttributesAndAcl)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeBytes(path, "earlier");
    const QByteArray name = QFile::encodeName(path);
    if (::geteuid() != 0 || ::chown(name.constData(), kOtherUser, kOtherGroup) != 0)
        GTEST_SKIP() << "files of another user need root";
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    ASSERT_EQ(::lsetxattr(name.constData(), "user.origin", "forum", 5, 0), 0);
    const QByteArray acl = aclLettingUserRead(4242);
    const bool aclKept = ::lsetxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) == 0;
    const mode_t mode = statusOf(path).st_mode & 07777;

    StepRecord record;
    writeFileAtomic(path, "new list");
    EXPECT_EQ(fileBytes(path), "new list");
    const struct stat after = statusOf(path);
    EXPECT_EQ(after.st_uid, kOtherUser);
    EXPECT_EQ(after.st_gid, kOtherGroup);
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_EQ(attributeOf(path, "user.origin"), "forum");
    if (aclKept) {
        EXPECT_EQ(attributeOf(path, "system.posix_acl_access"), acl);
    }
    EXPECT_EQ(record.steps, (std::vector<std::string>{"fsync file", "rename", "fsync folder"}));
    EXPECT_EQ(entriesOf(dir), QStringList{"list.txt"});
}

// Where a replacement could not keep the file as it was, the save writes into
// the file itself: a file with two names, a file of another user saved by a
// group member in a shared folder, a file of another user in a sticky folder.
TEST(SafeSave, SavesThatCannotReplaceWriteIntoTheFileAndKeepIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeBytes(path, "old list");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("other.txt")).constData()), 0);
    {
        StepRecord record;
        writeAnsiLines(path, {u8("郑伟+M")});
        EXPECT_EQ(record.steps, (std::vector<std::string>{"in place", "fsync folder", "fsync file", "fsync folder"}));
    }
    EXPECT_EQ(readAnsiLines(dir.filePath("other.txt")), QStringList{u8("郑伟+M")});
    EXPECT_EQ(statusOf(path).st_nlink, nlink_t(2));
    EXPECT_EQ(entriesOf(dir), (QStringList{"list.txt", "other.txt"}));

    // A write that fails part-way (a full disk) puts the earlier content back.
    const QByteArray before = fileBytes(path);
    {
        testing_support::FileSizeLimit limit(4096);
        EXPECT_EQ(reasonOf([&] { writeFileAtomic(path, QByteArray(10000, 'x')); }), reasonFor(EFBIG));
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(fileBytes(dir.filePath("other.txt")), before);
    EXPECT_EQ(entriesOf(dir), (QStringList{"list.txt", "other.txt"}));

    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user need root";
    // Root's files, written by another user: in a folder open to all, and in
    // a sticky one.
    const QString shared = dir.filePath("shared");
    const QString sticky = dir.filePath("sticky");
    for (const auto& [folder, mode] : {std::pair{shared, 0777}, std::pair{sticky, 01777}}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
        writeBytes(folder + "/list.txt", "root's list");
        ASSERT_EQ(::chmod(QFile::encodeName(folder + "/list.txt").constData(), 0666), 0);
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const int code = testing_support::exitCodeAsNobody([&] {
        if (reasonOf([&] { writeFileAtomic(shared + "/list.txt", "member's list"); }) != "no failure")
            return 1;
        if (reasonOf([&] { writeFileAtomic(sticky + "/list.txt", "member's list"); }) != "no failure")
            return 2;
        return 0;
    });
    if (code == -1)
        GTEST_SKIP() << "no child process as another user";
    EXPECT_EQ(code, 0);
    for (const QString& folder : {shared, sticky}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(fileBytes(folder + "/list.txt"), "member's list");
        EXPECT_EQ(statusOf(folder + "/list.txt").st_uid, uid_t(0));
        EXPECT_EQ(statusOf(folder + "/list.txt").st_mode & 07777, mode_t(0666));
        EXPECT_EQ(entriesOf(folder), QStringList{"list.txt"});
    }
}

namespace {

// The saver of a child process waits at this seam of its save, after
// telling the test through the pipe, until it is killed.
int seamPipe = -1;
const char* seamWanted = nullptr;

void waitAtSeam(const char* where)
{
    if (std::strcmp(where, seamWanted) != 0)
        return;
    const char ready = 'r';
    if (::write(seamPipe, &ready, 1) != 1)
        _exit(3);
    for (;;)
        ::pause();
}

// Saves `bytes` into `path` in a child process that is killed at the seam;
// false when the save did not reach it.
bool killSaveAt(const char* where, const QString& path, const QByteArray& bytes)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        ::close(fds[0]);
        seamPipe = fds[1];
        seamWanted = where;
        setSaveSeamForTesting(waitAtSeam);
        try {
            writeFileAtomic(path, bytes);
        } catch (const TextFileError&) {
            _exit(2);
        }
        _exit(0);
    }
    ::close(fds[1]);
    char ready = 0;
    const bool reached = child > 0 && ::read(fds[0], &ready, 1) == 1;
    ::close(fds[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        int status = 0;
        testing_support::waitForChild(child, status);
    }
    return reached;
}

// While they live, the process acts as where /proc cannot be read, and a
// lock is waited for a moment only.
struct ProcHidden {
    ProcHidden() { hideProcForTesting(true); }
    ~ProcHidden() { hideProcForTesting(false); }
};
struct ShortLockWait {
    ShortLockWait() { setLockWaitForTesting(200); }
    ~ShortLockWait() { setLockWaitForTesting(0); }
};

// Bytes that tell any two offsets apart, so a mix of two contents shows.
QByteArray numberedBytes(int size, char salt)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + (i >> 8) + salt) & 0xFF);
    return bytes;
}

}  // namespace

// A save into a file with a second name, killed after its copy of the
// earlier content is made and halfway through the new content: the next
// read, or the next save, finds the earlier content whole and the copy gone.
TEST(SafeSave, ASaveIntoTheFileKilledPartWayIsPutBack)
{
    for (const char* where : {"copy made", "half written"}) {
        for (const bool readNext : {true, false}) {
            SCOPED_TRACE(std::string(where) + (readNext ? ", then read" : ", then saved"));
            QTemporaryDir dir;
            const QString path = dir.filePath(u8("名单.txt"));
            const QByteArray earlier = numberedBytes(4 << 20, 'e');
            writeBytes(path, earlier);
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("other.txt")).constData()), 0);
            ::chmod(QFile::encodeName(path).constData(), 0640);
            const bool otherOwner = ::geteuid() == 0 && ::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherGroup) == 0;

            ASSERT_TRUE(killSaveAt(where, path, numberedBytes(3 << 20, 'n')));
            // The copy of a killed save: whole, under its fixed name, with the
            // file's owner and mode.
            const QString copy = dir.filePath(u8("名单.txt") + ".earlier~");
            EXPECT_EQ(fileBytes(copy), earlier);
            EXPECT_EQ(permissionsOf(copy), mode_t(0640));
            if (otherOwner) {
                EXPECT_EQ(statusOf(copy).st_uid, kOtherUser);
                EXPECT_EQ(statusOf(copy).st_gid, kOtherGroup);
            }
            if (readNext) {
                // Read through a link: the copy lies beside the file it leads to.
                ASSERT_TRUE(makeLink(QFile::encodeName(u8("名单.txt")), dir.filePath("link.txt")));
                EXPECT_EQ(readFileBytes(dir.filePath("link.txt")), earlier);
                ::unlink(QFile::encodeName(dir.filePath("link.txt")).constData());
            } else {
                writeFileAtomic(path, "after");
                EXPECT_EQ(fileBytes(dir.filePath("other.txt")), "after");
            }
            EXPECT_EQ(fileBytes(dir.filePath("other.txt")), readNext ? earlier : QByteArray("after"));
            EXPECT_EQ(entriesOf(dir), (QStringList{"other.txt", u8("名单.txt")}));
        }
    }
    // A name of the longest length still has a copy of its own.
    QTemporaryDir dir;
    const QString longName = u8("中").repeated(83) + ".txt";
    writeBytes(dir.filePath(longName), "earlier");
    ASSERT_EQ(::link(QFile::encodeName(dir.filePath(longName)).constData(), QFile::encodeName(dir.filePath("b")).constData()), 0);
    ASSERT_TRUE(killSaveAt("half written", dir.filePath(longName), QByteArray(1000, 'n')));
    EXPECT_EQ(entriesOf(dir).size(), 3);
    EXPECT_EQ(readFileBytes(dir.filePath(longName)), "earlier");
    EXPECT_EQ(entriesOf(dir), (QStringList{"b", longName}));
}

// A save that finds a killed save's copy puts it back and then keeps that
// content in a copy of its own: a failure or a kill of this save too still
// leaves the earlier content.
TEST(SafeSave, ASaveAfterAKilledOneKeepsTheEarlierContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    const QByteArray earlier = numberedBytes(100000, 'e');
    writeBytes(path, earlier);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("other.txt")).constData()), 0);

    ASSERT_TRUE(killSaveAt("half written", path, numberedBytes(90000, 'n')));
    failNextCommitForTesting(ENOSPC);
    EXPECT_EQ(reasonOf([&] { writeFileAtomic(path, "failed"); }), reasonFor(ENOSPC));
    EXPECT_EQ(fileBytes(path), earlier);

    ASSERT_TRUE(killSaveAt("half written", path, numberedBytes(90000, 'n')));
    ASSERT_TRUE(killSaveAt("copy made", path, numberedBytes(80000, 'm')));
    EXPECT_EQ(fileBytes(dir.filePath("list.txt.earlier~")), earlier);
    EXPECT_EQ(readFileBytes(path), earlier);
    EXPECT_EQ(entriesOf(dir), (QStringList{"list.txt", "other.txt"}));
}

// In a shared folder another user may put a file under a copy's name: it is
// no copy a save made, so it is neither put into the file nor removed.
TEST(SafeSave, ACopyOfAnotherUserWhoMayNotWriteTheFileIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const QString path = dir.filePath("list.txt");
    writeBytes(path, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    const QString copy = dir.filePath("list.txt.earlier~");
    const int code = testing_support::exitCodeAsNobody([&] {
        QFile planted(copy);
        return planted.open(QIODevice::WriteOnly) && planted.write("planted") == 7 ? 0 : 1;
    });
    if (code == -1)
        GTEST_SKIP() << "no second user";
    ASSERT_EQ(code, 0);
    ASSERT_EQ(statusOf(copy).st_uid, kOtherUser);

    EXPECT_EQ(readFileBytes(path), "earlier");
    writeFileAtomic(path, "saved");
    EXPECT_EQ(readFileBytes(path), "saved");
    EXPECT_EQ(fileBytes(copy), "planted");
}

// A folder whose default ACL lets another user read what is made in it:
// a file without an ACL of its own gets none from the save, neither in its
// replacement nor in the copy a save into it keeps.
TEST(SafeSave, AFolderDefaultAclGivesNoAccessTheFileDidNotGive)
{
    QTemporaryDir dir;
    const QByteArray acl = aclLettingUserRead(kOtherUser);
    if (::setxattr(QFile::encodeName(dir.path()).constData(), "system.posix_acl_default", acl.constData(),
                   size_t(acl.size()), 0) != 0)
        GTEST_SKIP() << "no ACLs here";
    const QString path = dir.filePath("list.txt");
    const QString single = dir.filePath("single.txt");
    for (const QString& file : {path, single}) {
        writeBytes(file, "earlier");
        ::removexattr(QFile::encodeName(file).constData(), "system.posix_acl_access");
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        ASSERT_EQ(attributeOf(file, "system.posix_acl_access"), QByteArray());
    }
    writeFileAtomic(single, "saved");
    EXPECT_EQ(attributeOf(single, "system.posix_acl_access"), QByteArray());
    EXPECT_EQ(permissionsOf(single), mode_t(0640));

    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("other.txt")).constData()), 0);
    ASSERT_TRUE(killSaveAt("copy made", path, "new"));
    EXPECT_EQ(attributeOf(dir.filePath("list.txt.earlier~"), "system.posix_acl_access"), QByteArray());
    EXPECT_EQ(readFileBytes(path), "earlier");
}

// Two programs saving one file with two names take turns; a third reading
// it meanwhile sees one save whole each time.
TEST(SafeSave, TwoProgramsSavingOneLinkedFileTakeTurns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    const QByteArray contents[] = {numberedBytes(300000, 'a'), numberedBytes(120000, 'b')};
    writeFileAtomic(path, contents[1]);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("same.txt")).constData()), 0);
    const QString stop = dir.filePath("stop");
    const auto isWhole = [&](const QByteArray& seen) { return seen == contents[0] || seen == contents[1]; };

    std::vector<pid_t> children;
    for (int w = 0; w < 2; ++w) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            int failures = 0;
            for (int i = 0; i < 100; ++i) {
                try {
                    writeFileAtomic(w == 0 ? path : dir.filePath("same.txt"), contents[w]);
                } catch (const TextFileError&) {
                    ++failures;
                }
            }
            _exit(failures);
        }
        children.push_back(child);
    }
    const pid_t reader = fork();
    ASSERT_NE(reader, -1);
    if (reader == 0) {
        int mixed = 0;
        while (!QFile::exists(stop)) {
            try {
                if (!isWhole(readFileBytes(path)))
                    ++mixed;
            } catch (const TextFileError&) {
                ++mixed;
            }
        }
        _exit(std::min(mixed, 100));
    }
    for (const pid_t child : children) {
        int status = 0;
        EXPECT_TRUE(testing_support::waitForChild(child, status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "failed saves: " << WEXITSTATUS(status);
    }
    writeBytes(stop, "");
    int status = 0;
    EXPECT_TRUE(testing_support::waitForChild(reader, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "mixed reads: " << WEXITSTATUS(status);
    EXPECT_TRUE(isWhole(fileBytes(path)));
    EXPECT_EQ(statusOf(path).st_nlink, nlink_t(2));
    ::unlink(QFile::encodeName(stop).constData());
    EXPECT_EQ(entriesOf(dir), (QStringList{"list.txt", "same.txt"}));
}

// Where /proc cannot be read, a file is still replaced by a rename and
// keeps its owner, mode and attributes.
TEST(SafeSave, WithoutProcTheRenameKeepsAttributes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeBytes(path, "earlier");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), 0604), 0);
    if (::lsetxattr(name.constData(), "user.origin", "forum", 5, 0) != 0)
        GTEST_SKIP() << "no extended attributes here";
    const bool otherOwner = ::geteuid() == 0 && ::chown(name.constData(), kOtherUser, kOtherGroup) == 0;
    ProcHidden hidden;
    for (const QByteArray& bytes : {QByteArray("first"), QByteArray("second, longer")}) {
        StepRecord record;
        writeFileAtomic(path, bytes);
        EXPECT_EQ(record.steps, (std::vector<std::string>{"fsync file", "rename", "fsync folder"}));
        EXPECT_EQ(readFileBytes(path), bytes);
    }
    EXPECT_EQ(attributeOf(path, "user.origin"), "forum");
    EXPECT_EQ(permissionsOf(path), mode_t(0604));
    if (otherOwner) {
        EXPECT_EQ(statusOf(path).st_uid, kOtherUser);
    }
    EXPECT_EQ(entriesOf(dir), QStringList{"list.txt"});
}

// A lock another program holds past the wait ends a read and a save with
// the reason; a copy that cannot be put back stays, and the read says why.
TEST(SafeSave, ABusyFileOrACopyThatCannotGoBackEndsTheReadWithTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeBytes(path, "earlier");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("other.txt")).constData()), 0);
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &whole), 0);
        const ShortLockWait shortWait;
        // The lock is the held descriptor's own, so this process waits for it as another would.
        EXPECT_EQ(reasonOf([&] { readFileBytes(path); }), u8("文件正被另一程序使用").toStdString());
        EXPECT_EQ(reasonOf([&] { writeFileAtomic(path, "new"); }), u8("文件正被另一程序使用").toStdString());
        ::close(fd);
    }
    EXPECT_EQ(fileBytes(path), "earlier");
    EXPECT_EQ(entriesOf(dir), (QStringList{"list.txt", "other.txt"}));

    // A copy left by a killed save of root's file; a user who may read the
    // file but not write it cannot put it back.
    const QString copy = dir.filePath("list.txt.earlier~");
    writeBytes(copy, "before the save");
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(path).constData(), 0644);
    ::chmod(QFile::encodeName(copy).constData(), 0644);
    if (::geteuid() == 0) {
        const int code = testing_support::exitCodeAsNobody([&] {
            const std::string reason = reasonOf([&] { readFileBytes(path); });
            return reason.find("list.txt.earlier~") != std::string::npos &&
                           reason.find(reasonFor(EACCES)) != std::string::npos
                       ? 0
                       : 1;
        });
        if (code != -1) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(fileBytes(copy), "before the save");
            EXPECT_EQ(fileBytes(path), "earlier");
        }
    }
    // Whoever may write the file puts the copy back.
    EXPECT_EQ(readFileBytes(path), "before the save");
    EXPECT_EQ(entriesOf(dir), (QStringList{"list.txt", "other.txt"}));
}
