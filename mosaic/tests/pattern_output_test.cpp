/*
 * Runs the mosaic main form's pattern output from end to end: symbol text and line layout,
 * text-pattern saves in GBK, preview generation and BMP saves, and how refused settings,
 * unwritable folders and failing disks are reported. Each test builds a LoadedForm, which gives a
 * loaded Form1 that writes into its own temporary folder. The test then sets the form's text and
 * check boxes, clicks its buttons and reads back the recorded message boxes, the preview window
 * and the saved files. Saved files are named by a 14-digit stamp, so the tests find them by
 * listing the folder by extension.
 */
#include "mosaic/form1.h"
#include "mosaic/form2.h"
#include "mosaic/pattern_text.h"
#include "mosaic/tests/picture_checks.h"
#include "platform/color_value.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/window_helpers.h"
#include "platform/text_file.h"
#include "platform/time_text.h"

#include <QDir>
#include <QImageReader>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <utility>
#include <gtest/gtest.h>

using namespace mosaic;
using testing_support::MessageRecorder;

using testing_support::u8;

namespace {


// A Form1 loaded and pointed at a fresh temporary folder, so the saves of one test land where only
// that test looks and are removed with it.
struct LoadedForm {
    // Declared before form: members start in declaration order, so the folder exists when form
    // takes its path, and form is destroyed before the folder goes.
    QTemporaryDir dir;
    Form1 form{dir.path()};
    LoadedForm() { form.Form_Load(); }

    // A 6 x 2 picture in the six face colours, every target 0: each sample
    // matches its own face exactly.
    void facePicture()
    {
        // Column x takes face colour x, so the six columns cover faceColor[0] to faceColor[5] and
        // both rows are alike.
        QImage img(6, 2, QImage::Format_RGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x)
                img.setPixel(x, y, platform::toQRgb(form.palette.faceColor[size_t(x)]));
        form.Picture1->setImage(img);
        for (auto* box : form.Text3)
            box->setText("0");
        // Width and height equal the picture's size; one more is refused, as RefusalsWriteNothing
        // shows with width 7.
        form.Text1->setText("6");
        form.Text2->setText("2");
    }
    QStringList saved(const QString& ext) const
    {
        // Gives bare file names, so callers join them with dir.filePath before reading.
        return QDir(dir.path()).entryList({"*." + ext}, QDir::Files);
    }
};

}  // namespace

TEST(PatternText, SymbolsAndLines)
{
    // Six symbols are needed: five are refused and a seventh is dropped.
    EXPECT_FALSE(faceSymbols("RGBWO"));
    const auto lower = faceSymbols("rgbwoyk");
    ASSERT_TRUE(lower);
    // Indexes 0 and 5 of "rgbwoyk" are r and y, in full-width form and still lower case; k is not
    // taken.
    EXPECT_EQ((*lower)[0] + (*lower)[5], u8("ｒｙ"));
    const FaceSymbols symbols = *faceSymbols("RGBWOY");
    const std::vector<int16_t> faces{0, 0, 0, 1, 1, 1, 2};
    // With separators on and order 3, a space follows every third symbol: seven faces give three
    // R, a space, three G, a space, one B.
    EXPECT_EQ(patternLine(faces, symbols, true, 3), u8("ＲＲＲ ＧＧＧ Ｂ"));
    EXPECT_EQ(patternLine(faces, symbols, false, 3), u8("ＲＲＲＧＧＧＢ"));
    // Order 0 with separators off gives one unbroken run, as off does at order 3.
    EXPECT_EQ(patternLine(faces, symbols, false, 0), u8("ＲＲＲＧＧＧＢ"));
    // A line of exactly three symbols still ends in the space after the third.
    EXPECT_EQ(patternLine({0, 1, 2}, symbols, true, 3), u8("ＲＧＢ "));

    // Characters beyond the basic plane count once each, and stay whole.
    EXPECT_FALSE(faceSymbols(u8("😀😀😀")));
    EXPECT_FALSE(faceSymbols(u8("😀😀😀ab")));
    // Seven characters with the first six taken: the letter at index 1 comes back full-width and
    // the emoji come back unchanged.
    const auto faces6 = faceSymbols(u8("😀a😀😀😀😀😀"));
    ASSERT_TRUE(faces6);
    EXPECT_EQ((*faces6)[0], u8("😀"));
    EXPECT_EQ((*faces6)[1], u8("ａ"));
    EXPECT_EQ((*faces6)[5], u8("😀"));
    EXPECT_EQ(patternLine({0, 1}, *faces6, false, 3), u8("😀ａ"));
}

TEST(PatternText, FileBytesInGbk)
{
    LoadedForm f;
    Form1& w = f.form;
    f.facePicture();
    // Separators on; the order comes from the form's defaults, and the save stores it as cubeOrder
    // 3.
    w.Check3->setValue(1);
    MessageRecorder messages;
    w.Command6->click();
    const QStringList files = f.saved("txt");
    ASSERT_EQ(files.size(), 1);
    // Fourteen digits and .txt: the name is a time stamp, which the other tests rely on.
    EXPECT_TRUE(QRegularExpression("^\\d{14}\\.txt$").match(files[0]).hasMatch()) << files[0].toStdString();
    EXPECT_EQ(messages.texts, QStringList{u8("已保存为") + files[0]});
    EXPECT_EQ(messages.titles, QStringList{u8("保存成功")});
    // Seven columns (the last beyond the picture, white), three rows (the
    // last white), a space after every third symbol, an empty line after row 3.
    const QByteArray face = QByteArray::fromHex("a3d2a3c7a3c220a3d7a3cfa3d920a3d70d0a");
    const QByteArray white = QByteArray::fromHex("a3d7a3d7a3d720a3d7a3d7a3d720a3d70d0a");
    // Both picture rows give the same bytes, the third row is white, and one more CRLF is the
    // empty line.
    EXPECT_EQ(testing_support::fileBytes(f.dir.filePath(files[0])), face + face + white + "\r\n");
    EXPECT_EQ(w.cubeOrder, 3);
    EXPECT_TRUE(w.cubeSep);
    // A text save never shows the preview.
    EXPECT_FALSE(w.form2()->isVisible());
}

TEST(PatternText, RefusalsWriteNothing)
{
    LoadedForm f;
    Form1& w = f.form;
    f.facePicture();
    MessageRecorder messages;
    w.Text9->setText("RGBWO");
    w.Command6->click();
    w.Text9->setText("RGBWOY");
    // Width 7 is one more than the 6-pixel picture.
    w.Text1->setText("7");
    w.Command6->click();
    w.Text1->setText("0");
    w.Command6->click();
    w.Text1->setText("6");
    w.Check3->setValue(1);
    // Order 0 is refused only while separators are on.
    w.Text7->setText("0");
    w.Command6->click();
    EXPECT_EQ(messages.texts, (QStringList{u8("文本符号少于6个"), u8("宽高像素值超过图片最大像素值"),
                                           u8("宽度必须大于0"), u8("魔方阶数必须大于0")}));
    EXPECT_EQ(messages.titles, QStringList(4, u8("错误")));
    // None of the four refusals created a file.
    EXPECT_TRUE(f.saved("txt").isEmpty());
    // Order 0 with the separators off is fine.
    w.Check3->setValue(0);
    w.Command6->click();
    EXPECT_EQ(f.saved("txt").size(), 1);

    // Three characters of two units each are still three; six of them are
    // taken, and a save names the whole character GBK cannot hold.
    messages.texts.clear();
    messages.titles.clear();
    w.Text9->setText(u8("😀😀😀"));
    w.Command6->click();
    w.Text9->setText(u8("😀😀😀😀😀😀"));
    // Six emoji pass the count, but GBK cannot encode them, so the save fails and the count stays
    // at the one file from the order-0 save.
    w.Command6->click();
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[0], u8("文本符号少于6个"));
    EXPECT_TRUE(messages.texts[1].startsWith(u8("无法保存文件"))) << messages.texts[1].toStdString();
    EXPECT_TRUE(messages.texts[1].endsWith(u8("字符“😀”无法以GBK编码保存"))) << messages.texts[1].toStdString();
    EXPECT_EQ(messages.titles, QStringList(2, u8("错误")));
    EXPECT_EQ(f.saved("txt").size(), 1);
    w.Text9->setText("RGBWOY");

    // A folder that cannot be written: an error, never 保存成功.
    Form1 lost(f.dir.filePath("missing"));
    lost.Form_Load();
    messages.texts.clear();
    messages.titles.clear();
    lost.Command6->click();
    // An image save without any generation first still tries to write and reports the same way.
    lost.Command1->click();
    ASSERT_EQ(messages.titles, QStringList(2, u8("错误")));
    EXPECT_TRUE(messages.texts[0].startsWith(u8("无法保存文件")));
    EXPECT_TRUE(messages.texts[0].endsWith(u8(".txt\n找不到文件或文件夹"))) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[1].endsWith(u8(".bmp\n找不到文件或文件夹"))) << messages.texts[1].toStdString();
}

TEST(PatternOutput, SavesOnAFullDiskKeepTheEarlierFilesAndSayWhy)
{
    LoadedForm f;
    Form1& w = f.form;
    // The BMP alone holds 60 * 60 * 3 = 10800 pixel bytes, well over the 4096-byte limit below.
    w.Picture1->setImage(testing_support::patternImage(60, 60));
    w.Text1->setText("60");
    w.Text2->setText("60");
    // Earlier files under every name the next seconds give.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList names;
    for (int second = 0; second < 5; ++second)
        for (const char* ext : {".BMP", ".txt"})
            names << platform::stampName(now.addSecs(second)) + ext;
    for (const QString& name : names)
        testing_support::writeBytes(f.dir.filePath(name), "earlier " + name.toUtf8());

    MessageRecorder messages;
    // Two rounds: EFBIG from a size limit that stops writing, and ENOSPC injected into each save's
    // final commit; each round saves the image, then the text.
    for (const auto& [error, reason] : {std::pair{EFBIG, u8("文件太大")}, std::pair{ENOSPC, u8("磁盘空间不足")}}) {
        messages.texts.clear();
        messages.titles.clear();
        if (error == EFBIG) {
            // The disk fills after 4 KB of each file.
            testing_support::FileSizeLimit limit(4096);
            w.Command1->click();
            w.Command6->click();
        } else {
            // The last step of each save fails.
            platform::failNextCommitForTesting(error);
            w.Command1->click();
            // Armed again, once for each save.
            platform::failNextCommitForTesting(error);
            w.Command6->click();
        }
        EXPECT_EQ(messages.titles, QStringList(2, u8("错误")));
        ASSERT_EQ(messages.texts.size(), 2);
        EXPECT_TRUE(messages.texts[0].startsWith(u8("无法保存文件")));
        // The image save is reported first, in click order, and each message ends with the
        // extension and its reason.
        EXPECT_TRUE(messages.texts[0].endsWith(".bmp\n" + reason)) << messages.texts[0].toStdString();
        EXPECT_TRUE(messages.texts[1].endsWith(".txt\n" + reason)) << messages.texts[1].toStdString();
    }
    // Every earlier file keeps its own bytes after both rounds.
    for (const QString& name : names)
        EXPECT_EQ(testing_support::fileBytes(f.dir.filePath(name)), "earlier " + name.toUtf8());
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files).size(), names.size());  // no temporary file left
}

TEST(Generation, DrawsThePreviewAndSavesA24BitBmp)
{
    LoadedForm f;
    Form1& w = f.form;
    f.facePicture();
    // Check2 on gives the white gap colour checked below.
    w.Check2->setValue(1);
    MessageRecorder messages;
    w.Command2->click();
    EXPECT_TRUE(messages.texts.isEmpty());
    Form2* preview = w.form2();
    ASSERT_TRUE(preview->isVisible());
    const QImage& img = preview->picture()->image();
    // 27 by 11: four pixels for each of the 6 by 2 picture's pixels, plus 3 more each way.
    ASSERT_EQ(img.size(), QSize(6 * 4 + 3, 2 * 4 + 3));
    EXPECT_EQ(w.gapColor, 0xFFFFFF);
    EXPECT_EQ(preview->picture()->point(0, 0), 0xFFFFFF);
    // Samples at (2,2), (6,4) and (22,6) land in faces 0, 1 and 5, and (0,0) lands in the gap.
    EXPECT_EQ(preview->picture()->point(2, 2), w.palette.faceColor[0]);
    EXPECT_EQ(preview->picture()->point(6, 4), w.palette.faceColor[1]);
    EXPECT_EQ(preview->picture()->point(22, 6), w.palette.faceColor[5]);

    w.Command1->click();
    const QStringList files = f.saved("BMP");
    ASSERT_EQ(files.size(), 1);
    // The file on disk ends in .BMP while the message uses .bmp, so the check swaps the last four
    // characters.
    EXPECT_EQ(messages.texts, QStringList{u8("已保存为") + files[0].chopped(4) + ".bmp"});
    EXPECT_EQ(messages.titles, QStringList{u8("保存成功")});
    // Saving hides the preview.
    EXPECT_FALSE(preview->isVisible());
    const QByteArray bytes = testing_support::fileBytes(f.dir.filePath(files[0]));
    ASSERT_GT(bytes.size(), 30);
    EXPECT_EQ(bytes.left(2), "BM");
    // Byte 28 of a BMP file is the bits-per-pixel field of its info header.
    EXPECT_EQ(int(bytes[28]), 24);
    QImageReader reader(f.dir.filePath(files[0]));
    const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
    // Read back and converted to the preview's format, the file matches the preview pixel for
    // pixel.
    EXPECT_EQ(back, img);
}

TEST(Generation, RefusedSettingsDrawNothing)
{
    LoadedForm f;
    Form1& w = f.form;
    MessageRecorder messages;
    w.Text1->setText("261");
    w.Command2->click();
    w.Text1->setText("0");
    w.Command2->click();
    // Width 131 passes the size check, so the next refusals come from the other fields.
    w.Text1->setText("131");
    w.Text6->setText("40000");
    w.Command2->click();
    w.Text6->setText("3");
    w.Check3->setValue(1);
    w.Text7->setText("-2");
    w.Command2->click();
    w.Text7->setText("3");
    w.Text6->setText("30000");
    // Both sizes pass the range check but would make the preview too large.
    w.Text5->setText("30000");
    w.Command2->click();
    EXPECT_EQ(messages.texts, (QStringList{u8("宽高像素值超过图片最大像素值"), u8("宽度必须大于0"),
                                           u8("矩形大小超出范围"), u8("魔方阶数必须大于0"), u8("预览图片过大")}));
    // No refusal shows a preview, and cubeOrder and gapColor keep their start values of 0: refused
    // settings are never stored.
    EXPECT_FALSE(w.form2()->isVisible());
    EXPECT_EQ(w.cubeOrder, 0);
    EXPECT_EQ(w.gapColor, 0);
}

TEST(Generation, PreviewMenuAndClosing)
{
    LoadedForm f;
    Form1& w = f.form;
    w.Text1->setText("20");
    w.Text2->setText("20");
    w.Command2->click();
    Form2* preview = w.form2();
    ASSERT_TRUE(preview->isVisible());
    // A left click opens no menu; the right click below does.
    QTest::mouseClick(preview->picture(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(w.menu1->isVisible());
    QTest::mouseClick(preview->picture(), Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_TRUE(w.menu1->isVisible());
    const QList<QAction*> items = w.menu1->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), u8("保存图片"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), u8("关闭"));
    // Hidden by hand so the menu does not stay open for the rest of the test.
    w.menu1->hide();
    // 关闭 hides and keeps the drawing; the close box discards it.
    const QImage drawn = preview->picture()->image();
    w.m3->trigger();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(preview->picture()->image(), drawn);
    preview->show();
    // The close box resets the picture to 1 by 1 with its one point at 0.
    preview->close();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(preview->picture()->image().size(), QSize(1, 1));
    EXPECT_EQ(preview->picture()->point(0, 0), 0);
    // A second generation works as the first.
    w.Command2->click();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->picture()->image(), drawn);
}

TEST(Generation, SmallPatternFillsThePreview)
{
    LoadedForm f;
    picture_checks::smallPatternFillsThePreview(f.form);
}

TEST(Generation, SecondClickWhileRunningIsIgnored)
{
    LoadedForm f;
    Form1& w = f.form;
    f.facePicture();
    MessageRecorder messages;
    // Events run between rows: a queued second click and a width edit that
    // gives no column step arrive in the middle of the run.
    QTimer::singleShot(0, &w, [&] {
        w.Check2->setValue(1);
        w.Command2->click();
        w.Text1->setText("abc");
    });
    w.Command2->click();
    // The run keeps the Check2 value it started with, so there is no white gap.
    EXPECT_EQ(w.gapColor, 0);
    EXPECT_EQ(w.form2()->picture()->point(22, 6), w.palette.faceColor[5]);
    // Point (22,10) lies in the third row, which is drawn white beyond the picture; column 22
    // shows that the width was not reread as "abc".
    EXPECT_EQ(w.form2()->picture()->point(22, 10), 0xFFFFFF);  // third row, all columns kept

    // The width is restored so the text save is accepted.
    w.Text1->setText("6");
    // The same for a text save: the queued click writes no second file, and the edited width does
    // not cut the columns.
    QTimer::singleShot(0, &w, [&] {
        w.Command6->click();
        w.Text1->setText("abc");
    });
    w.Command6->click();
    EXPECT_EQ(messages.titles, QStringList{u8("保存成功")});
    const QStringList files = f.saved("txt");
    ASSERT_EQ(files.size(), 1);
    const QByteArray bytes = testing_support::fileBytes(f.dir.filePath(files[0]));
    EXPECT_EQ(bytes.count("\r\n"), 3);
    // Three lines of seven symbols at two GBK bytes each, plus CRLF: 3 * (14 + 2) = 48, with no
    // spaces and no empty line because Check3 stays off.
    EXPECT_EQ(bytes.size(), 3 * (7 * 2 + 2));
}
