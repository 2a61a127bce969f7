#include "mosaic/undo_history.h"

#include "mosaic/effects.h"
#include "mosaic/memory_budget.h"
#include "mosaic/tests/loaded_form.h"
#include "platform/testing/child_process.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/random_image.h"
#include "platform/testing/window_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mosaic;

namespace {

QImage picture(int n)
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(qRgb(n, 0, 0));
    return img;
}

}  // namespace

TEST(UndoHistory, HundredSlotsWithShift)
{
    UndoHistory h;
    h.reset(picture(0));
    for (int n = 1; n <= 99; ++n)
        h.push(picture(n));
    EXPECT_EQ(h.undoIndex, 99);
    EXPECT_EQ(h.slot(0), picture(0));
    EXPECT_EQ(h.slot(99), picture(99));
    // The 100th push drops the start picture.
    h.push(picture(100));
    EXPECT_EQ(h.undoIndex, 99);
    EXPECT_EQ(h.slot(0), picture(1));
    EXPECT_EQ(h.slot(98), picture(99));
    EXPECT_EQ(h.newest(), picture(100));
    for (int i = 0; i < 120; ++i)
        h.stepBack();
    EXPECT_EQ(h.undoIndex, 0);
    EXPECT_EQ(h.newest(), picture(1));
}

TEST(UndoHistory, PushAfterUndoOverwritesAndSharesPixels)
{
    UndoHistory h;
    h.reset(picture(0));
    h.push(picture(1));
    h.push(picture(2));
    h.stepBack();  // restored 2, index 1
    h.push(picture(3));
    EXPECT_EQ(h.undoIndex, 2);
    EXPECT_EQ(h.newest(), picture(3));
    h.stepBack();
    EXPECT_EQ(h.newest(), picture(1));

    // Snapshots share the picture's pixels; the shift moves them, it does not copy.
    const QImage same = picture(9);
    h.reset(same);
    for (int n = 0; n < 99; ++n)
        h.push(n == 50 ? picture(50) : same);
    const uchar* kept = h.slot(50).constBits();
    h.push(same);
    EXPECT_EQ(h.slot(49).constBits(), kept);
    EXPECT_EQ(h.slot(0).constBits(), same.constBits());
    EXPECT_EQ(h.slot(99).constBits(), same.constBits());
}

TEST(UndoHistory, WhereNoFolderTakesThePicturesEveryStepIsKept)
{
    // The temporary folder missing, missing with another place to go, full
    // after 4 KB, and missing as the system's (TMPDIR) with the usual places
    // after it.
    enum Case { Missing, Elsewhere, Full, SystemMissing };
    for (const Case c : {Missing, Elsewhere, Full, SystemMissing}) {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing");
        const QByteArray savedTmp = qgetenv("TMPDIR");
        if (c == SystemMissing)
            qputenv("TMPDIR", QFile::encodeName(missing));
        platform::PictureBox box;
        box.setImage(testing_support::randomImage(200, 150, 1));
        UndoHistory h;
        qputenv("TMPDIR", savedTmp);
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        h.watch(&box);
        h.reset();
        const qint64 picture = box.image().sizeInBytes();
        h.setMemoryBudget(3 * picture + picture / 2);
        if (c == Missing)
            h.setStoreFolders({missing});
        else if (c != SystemMissing)
            h.setStoreFolders({missing, dir.path()});
        std::vector<QImage> shots{box.image().copy()};
        {
            std::unique_ptr<testing_support::FileSizeLimit> limit;
            if (c == Full)
                limit = std::make_unique<testing_support::FileSizeLimit>(4096);
            for (int n = 0; n < 30; ++n) {
                h.push();
                box.setImage(testing_support::randomImage(200, 150, 2 + n));
                shots.push_back(box.image().copy());
                h.settle();
            }
        }
        EXPECT_EQ(h.undoIndex, 30) << c;
        if (c == Missing || c == Full)
            EXPECT_EQ(h.storedBytes(), 0) << c;  // kept in memory
        else
            EXPECT_GE(h.storedBytes(), 25 * picture) << c;  // kept in another folder
        for (int n = 29; n >= 0; --n) {
            ASSERT_TRUE(h.restoreNewest());
            h.stepBack();
            ASSERT_EQ(box.image(), shots[size_t(n)]) << c << " undo to " << n;
        }
    }
}

TEST(MemoryBudget, AParentGroupsLimitHoldsForTheProgramsGroup)
{
    QTemporaryDir root;
    const auto put = [&](const QString& file, const QByteArray& text) {
        QDir().mkpath(QFileInfo(root.filePath(file)).path());
        QFile f(root.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // A limit on the slice, none on the program's own scope.
    put("user.slice/app.slice/memory.max", "2147483648\n");
    put("user.slice/app.slice/tilvane.scope/memory.max", "max\n");
    EXPECT_EQ(groupMemoryLimit("0::/user.slice/app.slice/tilvane.scope\n", root.path()), qint64{2} << 30);
    put("user.slice/app.slice/tilvane.scope/memory.max", "1073741824\n");
    EXPECT_EQ(groupMemoryLimit("0::/user.slice/app.slice/tilvane.scope\n", root.path()), qint64{1} << 30);
    // The first version of the tree: the limit on the group above.
    put("memory/jobs/memory.limit_in_bytes", "536870912\n");
    put("memory/jobs/42/memory.limit_in_bytes", "9223372036854771712\n");
    EXPECT_EQ(groupMemoryLimit("5:cpu:/\n4:memory:/jobs/42\n", root.path()), qint64{512} << 20);
    EXPECT_EQ(groupMemoryLimit("0::/elsewhere\n", root.path()), std::numeric_limits<qint64>::max());
}

TEST(MemoryBudget, MemoryTheSystemHasNotAtHandIsNotAvailable)
{
    EXPECT_EQ(availableMemoryIn("MemTotal:  4000 kB\nMemFree:  10 kB\nMemAvailable:    2048 kB\n"), 2048 * 1024);
    EXPECT_EQ(availableMemoryIn("MemTotal:  4000 kB\n"), std::numeric_limits<qint64>::max());
    // Without an address-space limit the system promises far more than it
    // holds: what it has at hand decides.
    QFile meminfo("/proc/meminfo");
    ASSERT_TRUE(meminfo.open(QIODevice::ReadOnly));
    const qint64 available = availableMemoryIn(meminfo.readAll());
    ASSERT_LT(available, std::numeric_limits<qint64>::max());
    EXPECT_FALSE(memoryAvailable(available + (qint64{1} << 30)));
    EXPECT_TRUE(memoryAvailable(qint64{16} << 20));
}

namespace {

size_t pixelHash(const QImage& image)
{
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(image.constBits()), size_t(image.sizeInBytes())));
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
// Not under the sanitizers: they reserve more address space than any limit.
TEST(UndoHistory, HundredClicksOnAPhotoWhoseSnapshotsDoNotFitInMemory)
{
    LoadedForm f;
    Form1& w = f.form;
    w.Picture1->setImage(testing_support::randomImage(4000, 3000, 9));
    w.writeBackingCopy();
    w.saveUndo();  // as after a drop
    w.undoHistory.settle();  // no worker thread is left for the child, which has none
    const qint64 picture = w.Picture1->image().sizeInBytes();
    QTemporaryDir dir;

    // Written out; and with nowhere to write them, kept in memory until it
    // runs out, when the oldest steps go.
    for (const bool nowhere : {false, true}) {
        const int clicks = nowhere ? 60 : UndoHistory::kSlots;
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // 2 GB more than the process uses now: 100 snapshots need 4.8 GB,
            // 60 kept in memory 2.9 GB.
            if (!testing_support::limitAddressSpace(rlim_t{2} << 30))
                _exit(10);
            w.undoHistory.setMemoryBudget(historyMemoryBudget());
            if (nowhere)
                w.undoHistory.setStoreFolders({dir.filePath("missing")});
            testing_support::MessageRecorder boxes;
            std::vector<size_t> before;
            for (int n = 0; n < clicks; ++n) {
                before.push_back(pixelHash(w.Picture1->image()));
                w.Command5_Click(n % kEffects);
                QCoreApplication::processEvents();
                w.undoHistory.settle();
                if (!boxes.texts.isEmpty()) {
                    std::fprintf(stderr, "click %d: %s\n", n, qPrintable(boxes.texts[0]));
                    _exit(1);
                }
                if (!nowhere && w.undoHistory.snapshotBytes() > w.undoHistory.memoryBudget()) {
                    std::fprintf(stderr, "click %d: %lld bytes in memory\n", n, w.undoHistory.snapshotBytes());
                    _exit(2);
                }
            }
            const int kept = w.undoHistory.undoIndex;
            if (nowhere ? kept < 15 || kept >= clicks : w.undoHistory.storedBytes() < 50 * picture) {
                std::fprintf(stderr, "%d steps kept, %lld bytes written\n", kept, w.undoHistory.storedBytes());
                _exit(3);
            }
            for (int n = clicks - 1; n >= clicks - 1 - kept; --n) {
                w.Command4[n % 2]->click();
                if (pixelHash(w.Picture1->image()) != before[size_t(n)] || !boxes.texts.isEmpty()) {
                    std::fprintf(stderr, "undo to %d differs\n", n);
                    _exit(4);
                }
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_TRUE(testing_support::waitForChild(child, status)) << "the clicks did not end";
        ASSERT_TRUE(WIFEXITED(status)) << nowhere << " signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << nowhere;
    }
}

TEST(UndoHistory, AnUndoWithoutMemoryForTheWrittenPictureChangesNothing)
{
    LoadedForm f;
    Form1& w = f.form;
    // 24 MP: more than a thread's memory arena, which may hand out what it
    // reserved without asking the system.
    w.Picture1->setImage(testing_support::randomImage(6000, 4000, 5));
    w.writeBackingCopy();
    w.saveUndo();
    w.undoHistory.setMemoryBudget(0);
    const QImage photo = w.Picture1->image().copy();
    // The photo is written out; a small picture dropped after it leaves no
    // buffer of the photo's size at hand.
    w.saveUndo();
    w.Picture1->setImage(testing_support::randomImage(40, 30, 6));
    w.writeBackingCopy();
    w.undoHistory.settle();
    ASSERT_GE(w.undoHistory.storedBytes(), photo.sizeInBytes());
    const QImage small = w.Picture1->image().copy();

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Room for 20 MB more than now; the photo needs 96 MB.
        if (!testing_support::limitAddressSpace(rlim_t{20} << 20))
            _exit(10);
        testing_support::MessageRecorder boxes;
        const int16_t index = w.undoHistory.undoIndex;
        w.Command4[0]->click();
        if (boxes.texts != QStringList{QString::fromUtf8("图片太大，内存不足")})
            _exit(1);
        if (w.Picture1->image() != small || w.PicBACK->image() != small || w.undoHistory.undoIndex != index)
            _exit(2);
        // With memory again the undo gives the photo back.
        const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &none);
        w.Command4[0]->click();
        _exit(w.Picture1->image() == photo && w.undoHistory.undoIndex == index - 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_TRUE(testing_support::waitForChild(child, status)) << "the undo did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(UndoHistory, TightMemoryDropsNoStepWhoseAllPicturesAreWritten)
{
    LoadedForm f;
    Form1& w = f.form;
    w.Picture1->setImage(testing_support::randomImage(6000, 4000, 7));
    w.writeBackingCopy();
    w.saveUndo();
    w.undoHistory.setMemoryBudget(0);
    // Every step's picture written out; the last one's buffer kept for the next.
    for (int n = 0; n < 3; ++n) {
        w.Command5_Click(n);
        w.undoHistory.settle();
    }
    ASSERT_EQ(w.undoHistory.undoIndex, 4);
    ASSERT_GT(w.undoHistory.spareBytes(), 0);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Room for the step, not for another picture: the one it replaces is
        // being written when the step ends, the steps before are on disk.
        if (!testing_support::limitAddressSpace(rlim_t{64} << 20))
            _exit(10);
        testing_support::MessageRecorder boxes;
        w.Command5_Click(3);
        w.undoHistory.settle();
        if (!boxes.texts.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(boxes.texts[0]));
            _exit(1);
        }
        if (w.undoHistory.undoIndex != 5) {
            std::fprintf(stderr, "%d steps kept\n", int(w.undoHistory.undoIndex));
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_TRUE(testing_support::waitForChild(child, status)) << "the click did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// After the tests that fork: painting a large picture starts a pool of
// threads that a forked child would wait for in vain.
TEST(UndoHistory, BackToBackClicksKeepTheBudgetAndEveryStep)
{
    // A 12 MP photo, a budget of three pictures and 100 clicks that never
    // wait for the pictures being written.
    LoadedForm f;
    Form1& w = f.form;
    w.Picture1->setImage(testing_support::randomImage(4000, 3000, 9));
    w.writeBackingCopy();
    w.saveUndo();  // as after a drop
    const qint64 picture = w.Picture1->image().sizeInBytes();
    w.undoHistory.setMemoryBudget(3 * picture);
    testing_support::MessageRecorder boxes;
    std::vector<size_t> before;
    for (int n = 0; n < UndoHistory::kSlots; ++n) {
        before.push_back(pixelHash(w.Picture1->image()));
        w.Command5_Click(n % kErase);
        QCoreApplication::processEvents();
        ASSERT_LE(w.undoHistory.heldBytes(), w.undoHistory.memoryBudget() + picture) << "click " << n;
        ASSERT_TRUE(boxes.texts.isEmpty()) << "click " << n;
    }
    for (int n = UndoHistory::kSlots - 1; n >= 0; --n) {
        w.Command4[n % 2]->click();
        ASSERT_EQ(pixelHash(w.Picture1->image()), before[size_t(n)]) << "undo to " << n;
        ASSERT_LE(w.undoHistory.heldBytes(), w.undoHistory.memoryBudget() + picture) << "undo to " << n;
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}
