/*
 * Tests the draw window Form1 by building it over a temporary directory that holds a list file and
 * two banner images, calling Form_Load, then checking its layout, reel labels, buttons and drawn
 * list. A draw is driven by clicking Command2 and, from a zero-delay timer that fires while the
 * spin pumps events, clicking Command1, so each mouseClick on Command2 returns only once the draw
 * has ended. Form_Load must come before any check, and the helpers here only prepare files or read
 * pixels.
 */
#include "compdraw/draw_form.h"
#include "platform/testing/test_helpers.h"
#include "platform/text_file.h"

#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace compdraw;
using compdraw::draw::Form1;

using testing_support::u8;
using testing_support::writeBytes;

namespace {



void writeBanners(const QTemporaryDir& dir)
{
    // ASSERT_TRUE in a void helper leaves only the helper on failure, so the calling test goes on
    // and fails later on the missing banner.
    ASSERT_TRUE(testing_support::patternImage(927, 250).save(dir.filePath(u8("底部_927_250.jpg")), "JPG"));
    ASSERT_TRUE(testing_support::patternImage(927, 70).save(dir.filePath(u8("标题_927_70.jpg")), "JPG"));
}

// A banner whose top ten rows are red and the rest blue.
QImage redTopBanner(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Only the top ten rows are red, so the tests check red at rows 0 and 6 and not at 12, leaving
    // room for JPEG blur at the border.
    QPainter(&image).fillRect(0, 0, width, 10, Qt::red);
    return image;
}

bool isRed(QRgb c)
{
    // Loose limits, since JPEG never keeps pure red exactly.
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

}  // namespace

TEST(DrawWindow, LayoutAndStartUp)
{
    QTemporaryDir dir;
    writeBanners(dir);
    // The list is written in the ANSI encoding with CRLF ends; the second line carries a
    // parenthesised part and a WCA ID and still counts as a name.
    writeBytes(dir.filePath("list.txt"), platform::encodeAnsi(u8("甲乙丙+M\r\nJia Yi(丁戊)+F+2010XXXX01\r\n")));
    Form1 w(dir.path());
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), u8("抽奖 v2+141217"));
    EXPECT_EQ(w.size(), QSize(927, 517));
    // Reel labels come in pairs, ln[2r] and ln[2r+1]; the reels step 200 pixels across, so ln[2]
    // of reel 1 sits at x 360 and ln[5] of reel 2 at x 560.
    EXPECT_EQ(w.ln[2]->geometry(), QRect(360, 70, 200, 200));
    EXPECT_EQ(w.ln[5]->geometry(), QRect(560, 270, 200, 200));
    EXPECT_EQ(w.ln[1]->caption(), u8("？"));
    EXPECT_EQ(w.Picture2->geometry(), QRect(0, 270, 927, 249));
    EXPECT_EQ(w.Image1[0]->geometry(), QRect(0, -2, 927, 250));
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_EQ(w.nameCount, 2);
    // reelChars is indexed by reel, then by name: reel 1 holds 乙 from 甲乙丙 and an empty string for
    // the second name.
    EXPECT_EQ(w.entrants.reelChars[1], QStringList({u8("乙"), QString()}));
    EXPECT_EQ(w.drawnList, QStringLiteral("\r\n"));
    EXPECT_FALSE(w.Image1[0]->pixmap().isNull());
    EXPECT_FALSE(w.Image1[1]->pixmap().isNull());
    // The strips lie over the reel labels.
    EXPECT_EQ(w.childAt(200, 20), w.Image1[1]);
    EXPECT_EQ(w.childAt(200, 300), w.Image1[0]);
}

TEST(DrawWindow, BrokenLineStopsStartUpBeforeReelsAndBanners)
{
    QTemporaryDir dir;
    writeBanners(dir);
    // The upper-case name still finds the list; the line with an unclosed parenthesis ends reading
    // with one name counted, and the reels and banners stay unloaded even though the banner files
    // exist.
    writeBytes(dir.filePath("LIST.TXT"), platform::encodeAnsi(u8("甲乙\n戊(己\n丙丁\n")));
    Form1 w(dir.path());
    w.Form_Load();
    EXPECT_EQ(w.nameCount, 1);
    EXPECT_TRUE(w.entrants.reelChars[0].isEmpty());
    EXPECT_TRUE(w.Image1[0]->pixmap().isNull());
    EXPECT_TRUE(w.Image1[1]->pixmap().isNull());
}

TEST(DrawWindow, DrawLandsOnTheWinnerAndListsIt)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("list.txt"), platform::encodeAnsi(u8("甲乙丙\r\n丁戊\r\n")));
    Form1 w(dir.path(), draw::DrawSettings{0});
    w.Form_Load();
    // The timer is queued before the click, so it runs inside the spin started by Command2 and
    // presses Command1 there.
    for (int draw = 0; draw < 2; ++draw) {
        // "停止" right after "开始": the first pumping of the free spin presses it.
        QTimer::singleShot(0, &w, [&w] {
            EXPECT_FALSE(w.Command2->isEnabled());
            QTest::mouseClick(w.Command1, Qt::LeftButton);
            EXPECT_FALSE(w.Command1->isEnabled());
        });
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        ASSERT_EQ(w.List1->listCount(), draw + 1);
        EXPECT_EQ(w.List1->list(draw), w.winner);
        EXPECT_TRUE(w.Command2->isEnabled());
        EXPECT_FALSE(w.Command1->isEnabled());
        // After landing, each reel shows the winner's character on its even label at y 70, with
        // the odd label parked 200 pixels higher at -130.
        const auto chars = reelCharsOf(w.winner);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(w.ln[2 * r]->y(), 70);
            EXPECT_EQ(w.ln[2 * r + 1]->y(), -130);
            EXPECT_EQ(w.ln[2 * r]->caption(), chars[r]);
        }
    }
    // A winner is not drawn again while another name is left.
    EXPECT_NE(w.List1->list(0), w.List1->list(1));
}

// No list, or a list without a name that can win: the title says so, "停止"
// lands the reels on the empty result and "开始" can be pressed again.
TEST(DrawWindow, WithoutNamesStopShowsTheEmptyResultAndStartWorksAgain)
{
    // An empty file, no file at all, and a list whose lines hold no name that can win; only the
    // missing file gives the "cannot be read" title.
    for (const char* list : {"", "none", "甲\r\n  \r\n乙 \r\n"}) {
        SCOPED_TRACE(list);
        QTemporaryDir dir;
        writeBanners(dir);
        if (QByteArray(list) != "none")
            writeBytes(dir.filePath("list.txt"), platform::encodeAnsi(u8(list)));
        Form1 w(dir.path(), draw::DrawSettings{0});
        w.Form_Load();
        w.show();
        EXPECT_EQ(w.windowTitle(), QByteArray(list) == "none" ? u8("抽奖 v2+141217（名单无法读取）")
                                                             : u8("抽奖 v2+141217（名单中没有可抽的名字）"));
        for (int draw = 0; draw < 2; ++draw) {
            QTimer::singleShot(0, &w, [&w] {
                EXPECT_FALSE(w.Command2->isEnabled());
                QTest::mouseClick(w.Command1, Qt::LeftButton);
                EXPECT_FALSE(w.Command1->isEnabled());
                // Pressing Command1 sets stopFlag even when there is nothing to land on.
                EXPECT_TRUE(w.stopFlag);
            });
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            EXPECT_TRUE(w.Command2->isEnabled());
            EXPECT_FALSE(w.Command1->isEnabled());
            EXPECT_EQ(w.winner, QString());
            for (int r = 0; r < 3; ++r) {
                EXPECT_EQ(w.ln[2 * r]->y(), 70);
                EXPECT_EQ(w.ln[2 * r]->caption(), QString());
            }
            EXPECT_EQ(w.List1->listCount(), 0);
        }
        EXPECT_EQ(w.drawnList, QStringLiteral("\r\n"));
    }
}

TEST(DrawWindow, ClosingDuringTheSpinEndsTheDraw)
{
    QTemporaryDir dir;
    Form1 w(dir.path(), draw::DrawSettings{0});
    w.Form_Load();
    w.show();
    // Closing from inside the spin must end the draw loop, or the click would never return.
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    QTest::mouseClick(w.Command2, Qt::LeftButton);  // returns once the window is gone
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.List1->listCount(), 0);
}

// A banner cut off part-way, as a broken download or copy leaves it, is no
// picture: its image stays empty, the other banner shows.
TEST(DrawWindow, ACutOffBannerLeavesItsImageEmpty)
{
    QTemporaryDir dir;
    writeBanners(dir);
    writeBytes(dir.filePath("list.txt"), platform::encodeAnsi(u8("甲乙\r\n")));
    const QByteArray whole = testing_support::encodedImage(testing_support::patternImage(927, 70), "JPG");
    // Only the first half of a valid JPEG is written over the title banner.
    writeBytes(dir.filePath(u8("标题_927_70.jpg")), whole.left(whole.size() / 2));
    Form1 w(dir.path());
    w.Form_Load();
    EXPECT_TRUE(w.Image1[1]->pixmap().isNull());
    EXPECT_FALSE(w.Image1[0]->pixmap().isNull());
}

// A FIFO or a link to an endless device as the list or a banner: start-up
// ends at once as for a missing list, or with that banner empty.
TEST(DrawWindow, SpecialFilesAsListOrBannerEndAtOnce)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "/dev/zero");
        // Either a FIFO, whose open would block, or a link to an endless device; the test ending
        // at all is part of what it checks.
        const auto makeSpecial = [&](const QString& path) {
            if (fifo)
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
            else
                ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path).constData()), 0);
        };
        QTemporaryDir dir;
        writeBanners(dir);
        makeSpecial(dir.filePath("list.txt"));
        {
            Form1 w(dir.path());
            w.Form_Load();
            EXPECT_EQ(w.nameCount, 0);
            EXPECT_TRUE(w.Image1[0]->pixmap().isNull());
        }
        ASSERT_TRUE(QFile::remove(dir.filePath("list.txt")));
        writeBytes(dir.filePath("list.txt"), platform::encodeAnsi(u8("甲乙丙+M\r\n")));
        ASSERT_TRUE(QFile::remove(dir.filePath(u8("底部_927_250.jpg"))));
        makeSpecial(dir.filePath(u8("底部_927_250.jpg")));
        Form1 w(dir.path());
        w.Form_Load();
        EXPECT_EQ(w.nameCount, 1);
        EXPECT_TRUE(w.Image1[0]->pixmap().isNull());
        EXPECT_FALSE(w.Image1[1]->pixmap().isNull());
    }
}

TEST(DrawWindow, BannersOfAnySizeShowFromTheirTopLeftCorner)
{
    // One height shorter than both strips and one taller than both.
    for (const int height : {40, 300}) {
        SCOPED_TRACE(height);
        QTemporaryDir dir;
        writeBytes(dir.filePath("list.txt"), platform::encodeAnsi(u8("甲乙\r\n")));
        ASSERT_TRUE(redTopBanner(927, height).save(dir.filePath(u8("标题_927_70.jpg")), "JPG"));
        ASSERT_TRUE(redTopBanner(927, height).save(dir.filePath(u8("底部_927_250.jpg")), "JPG"));
        Form1 w(dir.path());
        w.Form_Load();
        w.show();
        // The title banner's first row at the strip's top; the bottom banner
        // starts two rows above its strip, as its image control does.
        const QImage title = w.Picture1->grab().toImage();
        const QImage bottom = w.Picture2->grab().toImage();
        EXPECT_TRUE(isRed(title.pixel(400, 0)));
        EXPECT_TRUE(isRed(title.pixel(400, 6)));
        EXPECT_FALSE(isRed(title.pixel(400, 12)));
        EXPECT_TRUE(isRed(bottom.pixel(400, 0)));
        EXPECT_TRUE(isRed(bottom.pixel(400, 6)));
        EXPECT_FALSE(isRed(bottom.pixel(400, 12)));
        // Taller than the strip: clipped at the strip's bottom, nothing below it.
        EXPECT_EQ(w.childAt(400, 275), w.Image1[0]);
        EXPECT_NE(w.childAt(400, 100), w.Image1[1]);
    }
}

TEST(DrawWindow, LongWinnersAreClippedWithoutAScrollBar)
{
    QTemporaryDir dir;
    // The stored line keeps the gender and ID parts, so the list entry is longer than the name
    // alone.
    const QString longName = u8("JohnathanAlexanderSmithsonianWellington+M+2008SMIT01");
    writeBytes(dir.filePath("list.txt"), platform::encodeAnsi(longName + u8("\r\n")));
    Form1 w(dir.path(), draw::DrawSettings{0});
    w.Form_Load();
    QTimer::singleShot(0, &w, [&w] { QTest::mouseClick(w.Command1, Qt::LeftButton); });
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    ASSERT_EQ(w.List1->listCount(), 1);
    EXPECT_EQ(w.List1->list(0), longName);
    w.show();
    // Lets the shown window lay out before the scroll bar is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.List1->horizontalScrollBar()->isVisible());
    // The viewport keeps the whole inner height, so no room is set aside for a horizontal scroll
    // bar.
    EXPECT_EQ(w.List1->viewport()->height(), w.List1->height() - 2 * w.List1->frameWidth());
}
