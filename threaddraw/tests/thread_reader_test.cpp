/*
 * Tests the thread reader end to end through Form1, against a LoopbackServer that serves synthetic
 * forum pages built by threadPage and numberedFloors. Each case registers paths on the server and
 * builds a Form1 from loopbackSettings with the server's base address. It sets the thread number
 * in Text1 and calls Command1_Click, which returns only once the read has ended, so every check
 * can run right after it. Results are read from the message log given by messages(form), the
 * window title, Combo1, Text2[1], List3 and the cubers store. The page helpers normalizePage,
 * pageCountOf, floorsOf, nextPageAddress and isThreadNumber are also checked directly, with no
 * server.
 */
#include "threaddraw/form1.h"
#include "threaddraw/thread_reader.h"

#include "forum_pages.h"
#include "platform/testing/loopback_server.h"
#include "platform/testing/test_helpers.h"
#include "platform/text_file.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forum_pages;
using testing_support::LoopbackServer;
using threaddraw::Form1;

namespace {

// Log lines that close a read which got every page. A read that stops short logs the same lines
// except the first, as the failed-input case further down shows.
const QStringList kCompleteTail = {QStringLiteral("读取完成"), QStringLiteral("刷新列表"), QStringLiteral("检查重复"),
                                   QString(37, '-')};

}  // namespace

TEST(ThreadReader, PageTextsAreCut)
{
    const QString page = threaddraw::normalizePage(QString::fromUtf8(
        threadPage("123", {{"2", "amy", "hi<br/>there&#160;!"}}, 3, "p/123?pn=2&amp;x=1")));
    // pageCountOf returns the total page count as text. It finds it both with and without a next
    // link, so a last page still reports its total.
    EXPECT_EQ(threaddraw::pageCountOf(QString::fromUtf8(threadPage("123", {}, 3, "p/1"))), QStringLiteral("3"));
    EXPECT_EQ(threaddraw::pageCountOf(QString::fromUtf8(threadPage("123", {}, 1))), QStringLiteral("1"));
    const auto floors = threaddraw::floorsOf(page, [] { return QStringLiteral("123"); });
    ASSERT_EQ(floors.size(), 1);
    EXPECT_EQ(floors[0].id, QStringLiteral("amy"));
    EXPECT_EQ(floors[0].floor, QStringLiteral("2"));
    EXPECT_EQ(floors[0].text, QStringLiteral("hi\r\nthere !"));
    EXPECT_EQ(threaddraw::nextPageAddress(page, "http://h/"), QStringLiteral("http://h/p/123?pn=2&x=1"));
    // Only a non-empty run of digits passes, so the empty string and "12 3" with an inner blank
    // are both rejected.
    EXPECT_TRUE(threaddraw::isThreadNumber("3488426195"));
    EXPECT_FALSE(threaddraw::isThreadNumber("12 3"));
    EXPECT_FALSE(threaddraw::isThreadNumber(""));
}

// Text1 is left as the form sets it, and the read asks for /p/123. A one-page thread logs no
// per-page progress line, and List3 stays empty because nothing failed.
TEST(ThreadReader, OnePageThread)
{
    LoopbackServer server;
    server.serve("/p/123", threadPage("123", numberedFloors(1, 3), 1));
    Form1 form(loopbackSettings(server.base()));
    form.Command1_Click();
    EXPECT_EQ(messages(form), QStringList{QStringLiteral("获取帖子信息")} + kCompleteTail +
                                  QStringList{QStringLiteral("获取过程完成")});
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" 获取过程完成")));
    EXPECT_EQ(form.Combo1->count(), 3);
    EXPECT_EQ(form.Text2[1]->text(), QStringLiteral("3"));
    EXPECT_EQ(form.List3->listCount(), 0);
}

// Each next link is served under its unescaped path, so the reader must follow
// "p/123?pn=2&amp;x=1" as "/p/123?pn=2&x=1". The three shared author ids give one duplicate
// report: "[3]" counts bob's replies and "2 5 9" lists his floors.
TEST(ThreadReader, ThreePagesByNextLinksWithDuplicateReport)
{
    LoopbackServer server;
    QList<TestFloor> p1 = numberedFloors(1, 4), p2 = numberedFloors(5, 8), p3 = numberedFloors(9, 10);
    p1[1].id = p2[0].id = p3[0].id = QStringLiteral("bob");  // floors 2, 5 and 9
    server.serve("/p/123", threadPage("123", p1, 3, "p/123?pn=2&amp;x=1"));
    server.serve("/p/123?pn=2&x=1", threadPage("123", p2, 3, "p/123?pn=3&amp;x=1"));
    server.serve("/p/123?pn=3&x=1", threadPage("123", p3, 3));
    Form1 form(loopbackSettings(server.base()));
    form.Command1_Click();
    EXPECT_EQ(messages(form),
              (QStringList{QStringLiteral("获取帖子信息"), QStringLiteral("读取第2/3页"), QStringLiteral("读取第3/3页")} +
               kCompleteTail +
               QStringList{QStringLiteral("[3]bob →在2 5 9 重复回复"), QStringLiteral("获取过程完成")}));
    EXPECT_EQ(form.cubers.filledCount(), 10);
    EXPECT_EQ(form.Text2[1]->text(), QStringLiteral("10"));
    // Combo1 holds one "floor|id" item per floor in floor order, so index 1 is floor 2.
    EXPECT_EQ(form.Combo1->itemText(1), QStringLiteral("2|bob"));
    EXPECT_EQ(form.Combo1->itemText(9), QStringLiteral("10|u10"));
}

// Each thread claims 4 pages but stops early for its own reason. Thread 1's second page is built
// with the final flag off, thread 2's second page is not HTTP, and thread 3's second page never
// answers. Thread 4 has no readable counter, and thread 5 points at port 1, where nothing listens.
// The expected floor counts are those read before the stop.
TEST(ThreadReader, ReadsEndingShortKeepTheirFloors)
{
    LoopbackServer server;
    server.serve("/p/1", threadPage("1", numberedFloors(1, 3), 4, "p/1?pn=2"));
    server.serve("/p/1?pn=2", threadPage("1", numberedFloors(4, 5), 4, "p/1?pn=3", false));
    server.serve("/p/2", threadPage("2", numberedFloors(1, 3), 4, "p/2?pn=2"));
    server.serveRaw("/p/2?pn=2", "garbage, no answer at all");
    server.serve("/p/3", threadPage("3", numberedFloors(1, 2), 4, "p/3?pn=2"));
    server.silence("/p/3?pn=2");
    // A next-page link but no page counter: the count is no number.
    server.serve("/p/4", QByteArray(threadPage("4", numberedFloors(1, 2), 4, "p/4?pn=2")).replace("第1/", "x"));

    struct Case {
        QString base, thread;
        int floors;
    };
    const QList<Case> cases = {{server.base(), "1", 5},
                               {server.base(), "2", 3},
                               {server.base(), "3", 2},
                               {server.base(), "4", 2},
                               {QStringLiteral("http://127.0.0.1:1"), "5", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thread.toStdString());
        // The second argument is the deadline in milliseconds; 400 keeps the silent-page case
        // short.
        Form1 form(loopbackSettings(c.base, 400));
        form.Text1->setText(c.thread);
        QStringList titles;
        // Drops the first 9 characters of each title, so only the status after the title's fixed
        // prefix is compared.
        QObject::connect(&form, &QWidget::windowTitleChanged, [&](const QString& t) { titles << t.mid(9); });
        form.Command1_Click();
        EXPECT_TRUE(titles.contains(QStringLiteral("！未完整读取贴子楼层")));
        const QStringList m = messages(form);
        ASSERT_GE(m.size(), 2);
        EXPECT_TRUE(m.contains(QStringLiteral("！未完整读取贴子楼层")));
        EXPECT_FALSE(m.contains(QStringLiteral("读取完成")));
        EXPECT_EQ(m.last(), QStringLiteral("获取过程完成"));
        ASSERT_EQ(form.List3->listCount(), 1);
        EXPECT_TRUE(form.List3->list(0).endsWith(QStringLiteral(" ！未完整读取贴子楼层")));
        EXPECT_EQ(form.cubers.filledCount(), c.floors);
        EXPECT_EQ(form.Combo1->count(), c.floors);
        // When no floor was read, Text2[1] is left blank rather than showing "0".
        EXPECT_EQ(form.Text2[1]->text(), c.floors ? QString::number(c.floors) : QString());
    }
}

TEST(ThreadReader, ThreadNumberTrimmedOrEndedAsAFailedFetchAndSecondClickWhileWaiting)
{
    LoopbackServer server;
    server.serve("/p/123", threadPage("123", numberedFloors(1, 2), 1));
    server.silence("/p/77");
    Form1 form(loopbackSettings(server.base(), 600));
    // Surrounding blanks are trimmed before the number is used in the request path and in the
    // author cut.
    form.Text1->setText(" 123\t");  // blanks around a number, as pasted
    form.Command1_Click();
    ASSERT_EQ(form.cubers.filledCount(), 2);  // authors cut with the trimmed number
    EXPECT_EQ(form.Text2[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(server.requests, QStringList{"/p/123"});

    // Anything but digits: the read starts, then ends as a failed first fetch
    // would, and nothing typed reaches an address.
    for (const char* typed : {"12a", "1 23", "../x", "123?pn=2", "１２３"}) {
        SCOPED_TRACE(typed);
        // An old entry is added before each click. The single entry checked afterwards shows that
        // each read clears List3 first.
        form.List3->addListItem("old log");
        form.Text1->setText(QString::fromUtf8(typed));
        form.Command1_Click();
        EXPECT_EQ(messages(form), (QStringList{QStringLiteral("获取帖子信息"), QStringLiteral("！未完整读取贴子楼层"),
                                               QStringLiteral("刷新列表"), QStringLiteral("检查重复"), QString(37, '-'),
                                               QStringLiteral("获取过程完成")}));
        EXPECT_EQ(form.cubers.filledCount(), 0);
        EXPECT_EQ(form.Combo1->count(), 0);
        ASSERT_EQ(form.List3->listCount(), 1);
        EXPECT_TRUE(form.List3->list(0).endsWith(QStringLiteral(" ！未完整读取贴子楼层")));
        EXPECT_EQ(form.Text2[1]->text(), QString());
        // The request count stays at 1, so none of these inputs, including fullwidth digits and
        // path fragments, was ever sent to the server.
        EXPECT_EQ(server.requests.size(), 1);
    }

    form.Text1->setText("77");
    bool secondRan = false;
    // Fires 100 ms into the wait on the silent /p/77, well before the 600 ms deadline. The nested
    // click while reading() is true must not start a second fetch, which the single /p/77 request
    // proves.
    QTimer::singleShot(100, &form, [&] {
        EXPECT_TRUE(form.reading());
        form.Command1_Click();
        secondRan = true;
    });
    form.Command1_Click();
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(server.requests.count(QStringLiteral("/p/77")), 1);
    EXPECT_FALSE(form.reading());
}

TEST(ThreadReader, ErrorStatusSlowAndEndlessPages)
{
    LoopbackServer server;
    // An error status with a valid one-page thread is a page like any other.
    server.serve("/p/404", threadPage("404", numberedFloors(1, 3), 1), "text/html; charset=utf-8", "404 Not Found");
    // A first page that trickles one byte every 200 ms, and one that never
    // ends: the deadline and the cap end them as failed fetches.
    server.trickle("/p/5", 100000, 200);
    server.endless("/p/6");
    Form1 form(loopbackSettings(server.base(), 1000));
    // 1 << 20 is 1 MiB. The endless page must overrun this cap before the read gives up.
    form.settings.pageCap = 1 << 20;

    form.Text1->setText("404");
    form.Command1_Click();
    EXPECT_EQ(form.cubers.filledCount(), 3);
    EXPECT_TRUE(messages(form).contains(QStringLiteral("读取完成")));

    for (const char* thread : {"5", "6"}) {
        SCOPED_TRACE(thread);
        form.Text1->setText(thread);
        QElapsedTimer clock;
        clock.start();
        form.Command1_Click();
        EXPECT_LT(clock.elapsed(), 1000 + 2000);
        EXPECT_FALSE(form.reading());
        EXPECT_TRUE(messages(form).contains(QStringLiteral("！未完整读取贴子楼层")));
        EXPECT_EQ(form.cubers.filledCount(), 0);

        // The button works again.
        form.Text1->setText("404");
        form.Command1_Click();
        EXPECT_EQ(form.cubers.filledCount(), 3);
    }
    // More than 1 MiB sent shows the cap was reached, and under 40 MiB shows the client closed the
    // connection instead of draining the stream.
    EXPECT_GT(server.endlessBytesSent, 1 << 20);
    EXPECT_LT(server.endlessBytesSent, qint64(40) << 20);  // the client hung up
}

TEST(ThreadReader, PagesInEveryLabelOfTheirCharset)
{
    // A one-page thread whose author and text are Chinese, served in the
    // encoding a label names, with no byte-order mark.
    const QString page = QString::fromUtf8(
        threadPage("123", {{"1", QStringLiteral("魔方达人"), QStringLiteral("濮鸿静")}, {"2", "bob", "hi"}}, 1));
    // Writes each UTF-16 code unit as two bytes, high byte first when bigEndian. For example, 'A'
    // (U+0041) gives 00 41 big-endian and 41 00 little-endian. No byte-order mark is added, so the
    // charset label alone decides the decoding.
    const auto utf16 = [&page](bool bigEndian) {
        QByteArray bytes;
        for (const QChar c : page) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            bytes += bigEndian ? hi : lo;
            bytes += bigEndian ? lo : hi;
        }
        return bytes;
    };
    struct Case {
        const char* label;
        QByteArray body;
    };
    QList<Case> cases;
    // Every label in this group, including " x-gbk " with blanks around it, gets the bytes from
    // platform::encodeAnsi. The labels must therefore be trimmed and matched case-insensitively.
    for (const char* label : {"chinese", "csiso58gb231280", "gb_2312-80", "iso-ir-58", "GB2312", " x-gbk ", "csgb2312"})
        cases.append({label, platform::encodeAnsi(page)});
    for (const char* label : {"unicode", "ucs-2", "csunicode", "iso-10646-ucs-2", "unicodefeff", "utf-16", "UTF-16LE"})
        cases.append({label, utf16(false)});
    // Only these two labels select big-endian. Plain "unicode" and "utf-16" are expected to mean
    // little-endian.
    for (const char* label : {"unicodefffe", "utf-16be"})
        cases.append({label, utf16(true)});
    for (const char* label : {"unicode-1-1-utf-8", "x-unicode20utf8", "utf8"})
        cases.append({label, page.toUtf8()});

    LoopbackServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.serve("/p/123", c.body, QByteArray("text/html; charset=") + c.label);
        Form1 form(loopbackSettings(server.base()));
        form.Command1_Click();
        ASSERT_EQ(form.cubers.filledCount(), 2);
        EXPECT_EQ(form.cubers.slot(0).id, QStringLiteral("魔方达人"));
        EXPECT_EQ(form.cubers.slot(0).text, QStringLiteral("濮鸿静"));
        EXPECT_TRUE(messages(form).contains(QStringLiteral("读取完成")));
    }
}

TEST(ThreadReader, AuthorsBeyondGbkStayApartOnGbkLabelledPages)
{
    // Pages labelled GBK carry four-byte GB18030 sequences for what GBK
    // lacks: 喵😀 and 喵😊 (DF F7 94 39 FC 36 and DF F7 94 39 FD 36) are two
    // authors, whichever GBK label the answer names.
    QByteArray body = platform::encodeAnsi(QString::fromUtf8(threadPage(
        "123", {{"1", "mA", "hi"}, {"2", "mB", "yo"}, {"3", "mA", "again"}}, 1)));
    // The page is built with plain placeholders, and the raw four-byte sequences are then swapped
    // in, so the served body holds bytes that encodeAnsi alone would not produce.
    body.replace("mA", "\xDF\xF7\x94\x39\xFC\x36").replace("mB", "\xDF\xF7\x94\x39\xFD\x36");
    const QString smile = QString::fromUtf8("喵😀"), blush = QString::fromUtf8("喵😊");
    LoopbackServer server;
    for (const char* label : {"gbk", "GB2312", "chinese", "x-gbk", "gb18030"}) {
        SCOPED_TRACE(label);
        server.serve("/p/123", body, QByteArray("text/html; charset=") + label);
        Form1 form(loopbackSettings(server.base()));
        form.Command1_Click();
        ASSERT_EQ(form.cubers.filledCount(), 3);
        EXPECT_EQ(form.Combo1->itemText(0), QStringLiteral("1|") + smile);
        EXPECT_EQ(form.Combo1->itemText(1), QStringLiteral("2|") + blush);
        // Floors 1 and 3 share the first author, so the two authors are kept apart and one
        // duplicate report lists "1 3".
        EXPECT_TRUE(messages(form).contains(QStringLiteral("[2]") + smile + QStringLiteral(" →在1 3 重复回复")));
    }
}

TEST(ThreadReader, AFailedFetchSaysWhy)
{
    LoopbackServer server;
    server.serve("/p/123", threadPage("123", numberedFloors(1, 2), 3, "p/123?pn=2"));
    server.silence("/p/123?pn=2");
    server.endless("/p/9");
    server.serveRaw("/p/8", "HTTP/1.1 302 Found\r\nLocation: /p/8\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    server.serveRaw("/p/6", "not http at all");
    struct Case {
        QString base, thread, failure;
        int floors;
    };
    // Each case pairs a failure with its message and the floors kept. The silent second page of
    // thread 123 times out after two floors, /p/9 exceeds the cap, /p/8 redirects to itself, and
    // /p/6 answers with no HTTP status line.
    const QList<Case> cases = {
        {QStringLiteral("http://127.0.0.1:1"), "123", QStringLiteral("！读取第1页失败：连接被拒绝"), 0},
        {server.base(), "123", QStringLiteral("！读取第2页失败：超时"), 2},
        {server.base(), "9", QStringLiteral("！读取第1页失败：回应过大"), 0},
        {server.base(), "8", QStringLiteral("！读取第1页失败：重定向过多"), 0},
        {server.base(), "6", QStringLiteral("！读取第1页失败：连接被服务器关闭"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        Form1 form(loopbackSettings(c.base, 500));
        // 1 << 16 is 64 KiB, so the endless page trips the size limit quickly.
        form.settings.pageCap = 1 << 16;
        form.Text1->setText(c.thread);
        QStringList titles;
        QObject::connect(&form, &QWidget::windowTitleChanged, [&](const QString& t) { titles << t.mid(9); });
        form.Command1_Click();
        const QStringList m = messages(form);
        const qsizetype at = m.indexOf(c.failure);
        ASSERT_GE(at, 0) << m.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(titles.contains(c.failure));
        // The failure line must be followed directly by the incomplete-read line and then the list
        // refresh, with no completion line between them.
        EXPECT_EQ(m.mid(at + 1, 2), (QStringList{QStringLiteral("！未完整读取贴子楼层"), QStringLiteral("刷新列表")}));
        EXPECT_EQ(m.last(), QStringLiteral("获取过程完成"));
        EXPECT_EQ(form.cubers.filledCount(), c.floors);
    }
}
