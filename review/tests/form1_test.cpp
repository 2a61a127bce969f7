/*
 * Drives Form1 through its widgets in a live window. Each test builds a LoadedForm over a fresh
 * temporary program folder, clicks or types into controls, then checks captions, enabled states
 * and the option files written under that folder. Saves and reads go through the option-state
 * functions, so results are compared against saveOptionState, optionStateLines, defaultOptions and
 * writeArticle. Result captions carry a leading HH:MM:SS stamp, which matchesCaption checks.
 */
#include "review/form1.h"

#include "review/article.h"
#include "review/option_state.h"
#include "platform/testing/file_kinds.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/test_helpers.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace review;

using testing_support::u8;

namespace {


// dir is declared before form, so the folder exists when the form is built on its path. Members
// are destroyed in reverse order, so the form goes before its folder is removed.
struct LoadedForm {
    QTemporaryDir dir;
    Form1 form{dir.path()};
    // Form_Load runs before show, so every test starts from the loaded defaults in a visible
    // window.
    LoadedForm()
    {
        form.Form_Load();
        form.show();
    }
    // A real press and release 6 pixels from the left edge at half the height. Unlike a key
    // toggle, this reaches the form's mouse-release handling, as the space-bar case below shows.
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
};

// The whole title must be a stamp of three two-digit fields followed at once by the message. The
// messages passed begin with a space, so "12:34:56 保存成功" matches. escape keeps the message
// literal, and the anchors reject any extra text.
bool matchesCaption(const QString& title, const char* message)
{
    return QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d") + QRegularExpression::escape(u8(message)) + "$")
        .match(title)
        .hasMatch();
}

}  // namespace

// Checks the loaded layout: title, size, geometry and parentage of tab 4 and its frames, list
// items, the default values, and the t/c accessors.
TEST(ReviewForm, StartUp)
{
    LoadedForm f;
    Form1& w = f.form;
    EXPECT_EQ(w.windowTitle(), "Revoran v1.0");
    EXPECT_EQ(w.size(), QSize(718, 453));
    EXPECT_EQ(w.tabs[4]->title(), u8("性能"));
    EXPECT_EQ(w.tabs[4]->geometry(), QRect(276, 4, 311, 445));
    EXPECT_EQ(w.Frame2->geometry(), QRect(26, 326, 263, 109));
    EXPECT_EQ(w.Frame1->parentWidget(), w.tabs[4]);
    EXPECT_EQ(w.Check1[44]->parentWidget(), w.Frame2);
    EXPECT_EQ(w.Check1[44]->text(), u8("加长卡角"));
    EXPECT_EQ(w.Combo1[14]->count(), 3);
    EXPECT_EQ(w.Combo1[14]->itemText(1), u8("略微匹配其它贴纸"));
    // After Form_Load, every list stands at its first item.
    for (int i = 0; i < kListCount; ++i)
        EXPECT_EQ(w.Combo1[i]->listIndex(), 0) << i;
    EXPECT_TRUE(w.optionValues() == defaultOptions());
    EXPECT_EQ(w.t(5), "200");
    EXPECT_EQ(w.c(2), u8("优越"));
    // c takes list indices 0 to 35 and t takes 0 upward, so 36 and -1 throw.
    EXPECT_THROW(w.c(36), std::out_of_range);
    EXPECT_THROW(w.t(-1), std::out_of_range);
    EXPECT_TRUE(w.Text2->isHidden());
    EXPECT_TRUE(w.Command3->isHidden());
    EXPECT_EQ(w.Command1->text(), u8("生成评测"));
    EXPECT_TRUE(w.Check1[12]->font().bold());
    EXPECT_FALSE(w.Check1[13]->font().bold());
    for (int i = 0; i < kLabelCount; ++i)
        EXPECT_NE(w.Label1[i], nullptr) << i;
}

// Enabled states follow a mouse click on a check box. Unticking Check1[1] greys lists 7 to 9 only,
// and unticking Check1[36] greys its dependants. Greyed controls keep their values.
TEST(ReviewForm, MouseReleaseSetsEnabledStates)
{
    LoadedForm f;
    Form1& w = f.form;
    f.click(w.Check1[1]);  // untick 拼接
    EXPECT_EQ(w.Check1[1]->value(), 0);
    for (int i : {7, 8, 9})
        EXPECT_FALSE(w.Combo1[i]->isEnabled()) << i;
    EXPECT_TRUE(w.Combo1[10]->isEnabled());
    f.click(w.Check1[1]);
    for (int i : {7, 8, 9})
        EXPECT_TRUE(w.Combo1[i]->isEnabled()) << i;

    // The space bar toggles the value only.
    QTest::keyClick(w.Check1[1], Qt::Key_Space);
    // The key press set the value to 0, yet Combo1[7] keeps the state set by the last click, so
    // enabling is tied to the click and not to the value.
    EXPECT_EQ(w.Check1[1]->value(), 0);
    EXPECT_TRUE(w.Combo1[7]->isEnabled());

    f.click(w.Check1[36]);  // untick 角块
    for (int i : {25, 30, 35, 37, 42, 44})
        EXPECT_FALSE(w.Check1[i]->isEnabled()) << i;
    EXPECT_FALSE(w.Combo1[28]->isEnabled());
    EXPECT_FALSE(w.Combo1[35]->isEnabled());
    EXPECT_TRUE(w.Check1[24]->isEnabled());
    EXPECT_EQ(w.Check1[30]->value(), 0);  // values stay
}

// The saved file holds checks[12] = 0 and checks[36] = 2. Reading it sets those values but leaves
// every enabled state as the form had it, and a successful read changes no caption.
TEST(ReviewForm, ReadingAFileLeavesEnabledStates)
{
    LoadedForm f;
    Form1& w = f.form;
    OptionValues v = defaultOptions();
    v.texts[0] = "k";
    v.checks[12] = 0;
    v.checks[36] = 2;
    saveOptionState(w.programFolder, "k", v);
    w.Text1[0]->setText("k");
    f.click(w.Command2[1]);
    EXPECT_EQ(w.windowTitle(), "Revoran v1.0");
    EXPECT_EQ(w.Check1[12]->value(), 0);
    for (int i : {13, 24, 41, 43})
        EXPECT_TRUE(w.Check1[i]->isEnabled()) << i;
    EXPECT_TRUE(w.Combo1[27]->isEnabled());
    EXPECT_TRUE(w.Combo1[34]->isEnabled());

    // A click on the greyed 角块 ticks it, the next clears it.
    f.click(w.Check1[36]);
    EXPECT_EQ(w.Check1[36]->value(), 1);
    EXPECT_TRUE(w.Check1[25]->isEnabled());
    f.click(w.Check1[36]);
    EXPECT_EQ(w.Check1[36]->value(), 0);
    // Once 0 again, Check1[36] greys Check1[25] as a direct untick does.
    EXPECT_FALSE(w.Check1[25]->isEnabled());
}

// Command2[0] saves to the file named by Text1[0], and Command2[1] reads it back. The read
// restores lists and checks and also overwrites texts, so t(2) returns to the saved empty text.
TEST(ReviewForm, SaveAndReadCaptions)
{
    LoadedForm f;
    Form1& w = f.form;
    w.Text1[0]->setText(u8("魔方"));
    w.Combo1[5]->setListIndex(2);
    w.Check1[40]->setValue(1);
    f.click(w.Command2[0]);
    EXPECT_TRUE(matchesCaption(w.windowTitle(), " 保存成功")) << w.windowTitle().toStdString();
    const QByteArray saved = testing_support::fileBytes(w.programFolder + u8("/魔方.txt"));
    // 6 texts + 36 lists + 45 checks = 87 lines, each ending in CR LF.
    EXPECT_EQ(saved.count("\r\n"), 87);

    w.Combo1[5]->setListIndex(0);
    w.Check1[40]->setValue(0);
    w.Text1[2]->setText("x");
    f.click(w.Command2[1]);
    EXPECT_EQ(w.Combo1[5]->listIndex(), 2);
    EXPECT_EQ(w.Check1[40]->value(), 1);
    EXPECT_EQ(w.t(2), "");

    // A character GBK cannot hold fails the save and keeps the file.
    w.Text1[1]->setText(u8("\xF0\x9F\x98\x80"));
    f.click(w.Command2[0]);
    EXPECT_TRUE(w.windowTitle().contains(QRegularExpression(u8("^\\d\\d:\\d\\d:\\d\\d 保存失败：.+"))))
        << w.windowTitle().toStdString();
    // The failed save leaves the bytes of the earlier successful save.
    EXPECT_EQ(testing_support::fileBytes(w.programFolder + u8("/魔方.txt")), saved);

    // A name leading outside the folder is refused.
    w.Text1[0]->setText("../x");
    f.click(w.Command2[1]);
    EXPECT_TRUE(w.windowTitle().contains(QRegularExpression(u8("^\\d\\d:\\d\\d:\\d\\d 读取失败：.+"))));

    // Line 7 beyond the list: the texts are read, then the read fails.
    QStringList lines = optionStateLines(defaultOptions());
    lines[0] = "bad";
    lines[3] = "9cm";
    lines[6] = "3";
    platform::writeAnsiLines(w.programFolder + "/bad.txt", lines);
    w.Text1[0]->setText("bad");
    w.Combo1[0]->setListIndex(1);
    f.click(w.Command2[1]);
    EXPECT_TRUE(w.windowTitle().contains(QRegularExpression(u8("^\\d\\d:\\d\\d:\\d\\d 读取失败：.+"))));
    EXPECT_EQ(w.t(3), "9cm");
    EXPECT_EQ(w.Combo1[0]->listIndex(), 1);
}

// A pasted CR LF keeps only the text before it. A 40000-character text and a check value of 2
// survive the round trip.
TEST(ReviewForm, PastedLineBreaksAndLongTextsSaveAndReadBack)
{
    LoadedForm f;
    Form1& w = f.form;
    w.Text1[0]->setText(u8("魔方"));
    QApplication::clipboard()->setText(u8("三阶\r\n第二行"));
    w.Text1[1]->setFocus();
    QTest::keySequence(w.Text1[1], QKeySequence::Paste);
    EXPECT_EQ(w.t(1), u8("三阶"));
    const QString longText(40000, u'评');
    w.Text1[2]->setText(longText);
    w.Combo1[35]->setListIndex(3);
    w.Check1[44]->setValue(2);
    const OptionValues saved = w.optionValues();
    f.click(w.Command2[0]);
    EXPECT_TRUE(matchesCaption(w.windowTitle(), " 保存成功")) << w.windowTitle().toStdString();

    w.Text1[1]->clear();
    w.Text1[2]->clear();
    w.Combo1[35]->setListIndex(0);
    w.Check1[44]->setValue(0);
    w.Text1[0]->setText(u8("魔方"));
    // The title is reset first, which shows that a successful read sets no caption of its own.
    w.setWindowTitle("Revoran v1.0");
    f.click(w.Command2[1]);
    EXPECT_EQ(w.windowTitle(), "Revoran v1.0");
    EXPECT_TRUE(w.optionValues() == saved);
    EXPECT_EQ(w.t(2), longText);
}

TEST(ReviewForm, SaveOnAFullDiskKeepsTheFileAndSaysWhy)
{
    LoadedForm f;
    Form1& w = f.form;
    w.Text1[0]->setText("X");
    w.Text1[1]->setText(QString(5000, u'旧'));
    f.click(w.Command2[0]);
    const QByteArray before = testing_support::fileBytes(w.programFolder + "/X.txt");
    w.Text1[1]->setText(QString(6000, u'新'));
    {
        // The 4096-byte size limit holds only inside this block. The 6000-character save exceeds
        // it, while the earlier file must keep its bytes.
        testing_support::FileSizeLimit limit(4096);
        f.click(w.Command2[0]);
    }
    EXPECT_TRUE(matchesCaption(w.windowTitle(), " 保存失败：文件太大"))
        << w.windowTitle().toStdString();
    EXPECT_EQ(testing_support::fileBytes(w.programFolder + "/X.txt"), before);
    // The next commit fails as if the disk were full; the caption gives that reason and the file
    // again stays as before.
    platform::failNextCommitForTesting(ENOSPC);
    f.click(w.Command2[0]);
    EXPECT_TRUE(matchesCaption(w.windowTitle(), " 保存失败：磁盘空间不足"))
        << w.windowTitle().toStdString();
    EXPECT_EQ(testing_support::fileBytes(w.programFolder + "/X.txt"), before);
}

// Command1 writes writeArticle(articleInputOf(values)) into Text2 and shows Text2 and Command3. A
// second click replaces the whole text. Command3 hides both controls but keeps the text.
TEST(ReviewForm, ArticleShowsReplacesAndHides)
{
    LoadedForm f;
    Form1& w = f.form;
    w.Text1[0]->setText("A");
    f.click(w.Command1);
    EXPECT_TRUE(w.Text2->isVisible());
    EXPECT_TRUE(w.Command3->isVisible());
    OptionValues v = defaultOptions();
    v.texts[0] = "A";
    EXPECT_EQ(w.Text2->text(), writeArticle(articleInputOf(v)));
    EXPECT_TRUE(w.Text2->text().startsWith(u8("A评测\r\n")));

    w.Text1[0]->setText("B");
    w.Combo1[29]->setListIndex(1);
    f.click(w.Command1);
    EXPECT_TRUE(w.Text2->text().startsWith(u8("B评测\r\n")));
    EXPECT_FALSE(w.Text2->text().contains(u8("A评测")));
    // Combo1[29] at item 1 adds this sentence to the article.
    EXPECT_TRUE(w.Text2->text().contains(u8("中块使用了直线倒角。")));

    const QString article = w.Text2->text();
    f.click(w.Command3);
    EXPECT_TRUE(w.Text2->isHidden());
    EXPECT_TRUE(w.Command3->isHidden());
    EXPECT_EQ(w.Text2->text(), article);
}

// A backslash-separated name through a link to an outside folder is refused, and nothing is
// written outside.
TEST(ReviewForm, SavesThroughLinksSayWhyTheyAreRefused)
{
    LoadedForm f;
    Form1& w = f.form;
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), w.programFolder + "/linked"));
    w.Text1[0]->setText(u8("linked\\魔方"));
    f.click(w.Command2[0]);
    EXPECT_TRUE(matchesCaption(w.windowTitle(), " 保存失败：路径/文件访问错误")) << w.windowTitle().toStdString();
    EXPECT_TRUE(QDir(outside.path()).isEmpty());

    // makeDeviceOrFifo gives 0 when it could make neither kind of entry.
    ASSERT_NE(testing_support::makeDeviceOrFifo(w.programFolder + "/dev"), 0u);
    ASSERT_TRUE(testing_support::makeLink("dev", w.programFolder + "/z.txt"));
    w.Text1[0]->setText("z");
    f.click(w.Command2[0]);
    EXPECT_TRUE(matchesCaption(w.windowTitle(), " 保存失败：不允许此操作"))
        << w.windowTitle().toStdString();
    EXPECT_EQ(testing_support::kindOf(w.programFolder + "/z.txt"), mode_t(S_IFLNK));

    // A long Chinese name saves.
    w.Text1[0]->setText(u8("中").repeated(83));
    f.click(w.Command2[0]);
    EXPECT_TRUE(matchesCaption(w.windowTitle(), " 保存成功")) << w.windowTitle().toStdString();
}
