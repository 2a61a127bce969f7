/*
 * Tests HTTP fetching, charset decoding and picture loading against a LoopbackServer on the local
 * host that can serve fixed, raw, silent, trickled or endless answers. Each request is shaped by a
 * RequestRule carrying a deadline, a byte cap and a stop test, and it must always reach ready
 * state 4, with failures reported through a flag and a Chinese reason. Bodies are decoded by their
 * charset label, or by a byte-order mark that takes precedence over the label, and pictures that
 * are cut off, not pictures, or over their cap give a null image. Helpers build a striped GIF by
 * hand and a small JPEG.
 */
#include "platform/http_request.h"
#include "platform/picture_loader.h"
#include "platform/testing/loopback_server.h"
#include "platform/testing/test_helpers.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace platform;
using testing_support::LoopbackServer;

namespace {

// Sends a GET under the given deadline and blocks until it is done, then reports the failure flag
// and returns the decoded text; a failed request must still reach state 4.
QString fetch(const QString& url, bool* failed, int timeoutMs = 2000)
{
    RequestRule rule;
    rule.deadlineMs = timeoutMs;
    HttpRequest r(rule);
    r.open("get", url);
    r.send();
    r.waitUntilDone();
    EXPECT_EQ(r.readyState(), 4);
    *failed = r.failed();
    return r.responseText();
}

// A GIF of grey stripes: 8-bit codes, the table cleared before it grows
// past them, so that no dictionary is needed to write it.
QByteArray gifBytes(int width, int height)
{
    QByteArray gif("GIF89a");
    // GIF numbers are 16-bit little-endian.
    auto word = [&](int value) { gif += char(value & 0xFF); gif += char(value >> 8); };
    word(width);
    word(height);
    // Flag byte F7 declares a global table of 2^(7+1) = 256 entries; the two zero bytes are the
    // background index and the aspect ratio.
    gif += QByteArray("\xF7\0\0", 3);  // a global table of 256 colours
    // Entry i has red, green and blue all equal to i, giving grey.
    for (int i = 0; i < 256; ++i)
        gif += QByteArray(3, char(i));
    // Image separator, then the image's left, top, width and height.
    gif += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    gif += QByteArray("\0\x08", 2);  // no local table; 8-bit codes
    QByteArray codes;
    // Codes are packed least significant bit first; bits holds the pending bits and count how many
    // there are.
    quint32 bits = 0;
    int count = 0;
    // Every code is written 9 bits wide, and each full byte is emitted at once. Example: code 256
    // gives bits 256, count 9, so byte 00 is emitted, leaving bits 1 and count 1.
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            codes += char(bits & 0xFF);
    };
    for (int i = 0; i < width * height; ++i) {
        // A clear code every 200 pixels keeps the decoder's table below 258 + 200 = 458 entries,
        // so the code width never has to grow beyond 9 bits.
        if (i % 200 == 0)
            put(256);
        // Pixel value is row × 16 + column, kept to its low 8 bits, so the stripes shift by 16 on
        // each row.
        put((i / width * 16 + i % width) & 0xFF);
    }
    // Code 257 ends the image data; any bits left over are then flushed as a last byte.
    put(257);
    if (count > 0)
        codes += char(bits & 0xFF);
    // Data goes out in sub-blocks of at most 255 bytes, each preceded by its length byte.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size()) + block;
    }
    // A zero-length block ends the data and ";" is the trailer.
    return gif + QByteArray("\0;", 2);
}

QByteArray jpegBytes()
{
    return testing_support::encodedImage(testing_support::patternImage(16, 12), "JPG");
}

}  // namespace

TEST(HttpRequest, TextByCharsetAndEveryFailureReachesStateFour)
{
    LoopbackServer server;
    // No charset is given here, so the UTF-8 bytes are read as UTF-8; "/g" holds the GBK bytes of
    // "魔方".
    server.serve("/u", QString::fromUtf8("魔方 a&b").toUtf8());
    server.serve("/g", QByteArray("\xC4\xA7\xB7\xBD"), "text/html; charset=GBK");
    server.serveRaw("/garbage", "not http at all");
    server.silence("/silent");
    bool failed = true;
    EXPECT_EQ(fetch(server.base() + "/u", &failed), QString::fromUtf8("魔方 a&b"));
    EXPECT_FALSE(failed);
    EXPECT_EQ(fetch(server.base() + "/g", &failed), QString::fromUtf8("魔方"));
    fetch(server.base() + "/garbage", &failed);
    EXPECT_TRUE(failed);
    // The silent path never answers, so only the 300 ms deadline ends this request.
    fetch(server.base() + "/silent", &failed, 300);
    EXPECT_TRUE(failed);
    // Port 1 on the local host refuses the connection, and "not an address" is no URL at all; both
    // must still report failure.
    fetch("http://127.0.0.1:1/refused", &failed);
    EXPECT_TRUE(failed);
    fetch("not an address", &failed);
    EXPECT_TRUE(failed);
    // The server recorded "/silent", so that request really was sent before it timed out.
    EXPECT_TRUE(server.requests.contains("/silent"));
}

// Every failure Qt names is told in Chinese; Qt's own words stand only behind
// the failures Qt leaves unnamed.
TEST(HttpRequest, EveryNetworkFailureHasAChineseReason)
{
    const QMetaEnum errors = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    const QString qtText = QStringLiteral("Qt text");
    // Walks every enumerator of QNetworkReply::NetworkError through QMetaEnum.
    for (int i = 0; i < errors.keyCount(); ++i) {
        const auto error = QNetworkReply::NetworkError(errors.value(i));
        const QString text = networkFailureText(error, qtText);
        SCOPED_TRACE(errors.key(i));
        if (error == QNetworkReply::NoError) {
            EXPECT_TRUE(text.isEmpty());
            continue;
        }
        ASSERT_FALSE(text.isEmpty());
        EXPECT_GE(text[0].unicode(), 0x4E00);  // starts in Chinese
        // Keys beginning with "Unknown" are the unnamed ones; only their text includes Qt's words,
        // and the others hold no ASCII letter.
        const bool unnamed = QByteArray(errors.key(i)).startsWith("Unknown");
        EXPECT_EQ(text.contains(qtText), unnamed);
        if (!unnamed) {
            EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; }));
        }
    }
    EXPECT_EQ(networkFailureText(QNetworkReply::TooManyRedirectsError, qtText), QStringLiteral("重定向过多"));
    // A number outside the enumeration wraps Qt's text in the generic network error form.
    EXPECT_EQ(networkFailureText(QNetworkReply::NetworkError(1234), qtText), QStringLiteral("网络错误（Qt text）"));

    // A redirect loop, as a request meets it.
    LoopbackServer server;
    // A 302 that points back at itself makes the request fail with the too-many-redirects reason.
    server.serveRaw("/loop", "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const Fetched loop = fetchUrl(server.base() + "/loop", RequestRule{});
    EXPECT_TRUE(loop.failed);
    EXPECT_EQ(loop.error, QStringLiteral("重定向过多"));
}

TEST(HttpRequest, EachCharsetByItsOwnDecoderAndMarksWithoutOne)
{
    // U+20000 takes four bytes in GB18030; "€" is A2 E3 there (GBK has it at 80).
    const QByteArray gb18030("\x95\x32\x82\x36\xA2\xE3\xC4\xA7\xB7\xBD", 10);
    // The expected text is U+20000, the euro sign and "魔方".
    const QString wide = QString::fromUtf8("\xF0\xA0\x80\x80€魔方");
    LoopbackServer server;
    server.serve("/gb18030", gb18030, "text/html; charset=GB18030");
    // The parameter name is matched without regard to case, and a quoted value is accepted.
    server.serve("/quoted", gb18030, "text/html; Charset=\"gb18030\"");
    // Under the gbk label, byte 80 reads as the euro and C4 A7 as "魔".
    server.serve("/gbk", "\x80\xC4\xA7", "text/html; charset=gbk");
    // A UTF-16LE page with its mark and no charset; a UTF-8 page with its mark.
    server.serve("/utf16", QByteArray("\xFF\xFE\x54\x9B\xB9\x65\x41\x00", 8), "text/html");
    server.serve("/utf16be", QByteArray("\xFE\xFF\x9B\x54\x00\x41", 6), "text/html");
    server.serve("/utf8bom", "\xEF\xBB\xBF" + QString::fromUtf8("魔方").toUtf8(), "text/html");
    server.serve("/plain", QString::fromUtf8("魔方").toUtf8(), "text/html");
    bool failed = true;
    EXPECT_EQ(fetch(server.base() + "/gb18030", &failed), wide);
    EXPECT_EQ(fetch(server.base() + "/quoted", &failed), wide);
    EXPECT_EQ(fetch(server.base() + "/gbk", &failed), QString::fromUtf8("€魔"));
    EXPECT_EQ(fetch(server.base() + "/utf16", &failed), QString::fromUtf8("魔方A"));
    EXPECT_EQ(fetch(server.base() + "/utf16be", &failed), QString::fromUtf8("魔A"));
    EXPECT_EQ(fetch(server.base() + "/utf8bom", &failed), QString::fromUtf8("魔方"));
    EXPECT_EQ(fetch(server.base() + "/plain", &failed), QString::fromUtf8("魔方"));
    EXPECT_FALSE(failed);

    // Bytes GB18030 cannot read become U+FFFD and decoding goes on; so does a
    // character cut off at the end.
    const QString bad = decodeCharset(QByteArray("a\xFF\x95\x32" "b\x81", 6), "GB18030");
    EXPECT_EQ(bad, QStringLiteral("a\uFFFD\uFFFD2b\uFFFD"));
    EXPECT_EQ(decodeCharset(QByteArray(), "gb18030"), QString());
    // A charset nobody knows reads as UTF-8, unless a mark says otherwise.
    EXPECT_EQ(decodeCharset(QString::fromUtf8("魔").toUtf8(), "x-unknown"), QString::fromUtf8("魔"));
    EXPECT_EQ(decodeCharset(QByteArray("\xFF\xFE\x54\x9B", 4), "x-unknown"), QString::fromUtf8("魔"));
    EXPECT_EQ(decodeCharset(QByteArray("\x82\xA0", 2), "Shift_JIS"), QString::fromUtf8("あ"));
}

TEST(HttpRequest, CharsetLabelsAsBrowsersReadThem)
{
    // Labels are trimmed of white space and matched without regard to case; an unknown label, or
    // one with an inner space, gives null.
    EXPECT_STREQ(charsetForLabel(" Chinese\t")->name, "GBK");
    EXPECT_STREQ(charsetForLabel("ISO-IR-58")->name, "GBK");
    EXPECT_STREQ(charsetForLabel("unicodeFEFF")->name, "UTF-16LE");
    EXPECT_STREQ(charsetForLabel("latin1")->name, "windows-1252");
    EXPECT_FALSE(charsetForLabel("x-none"));
    EXPECT_FALSE(charsetForLabel("utf 8"));
    EXPECT_EQ(decodeCharset("\xCF\xF0\xE8", "cp1251"), QString::fromUtf8("При"));
    EXPECT_EQ(decodeCharset("\xA4\x40", "big5"), QString::fromUtf8("一"));
    // x-user-defined maps byte 80 to U+F780.
    EXPECT_EQ(decodeCharset("a\x80", "x-user-defined"), QStringLiteral("a\uF780"));
    // iso-2022-kr decodes as the replacement encoding, so the whole input becomes a single U+FFFD.
    EXPECT_EQ(decodeCharset("<p>x</p>", "iso-2022-kr"), QStringLiteral("\uFFFD"));
    // A byte-order mark goes before the label.
    EXPECT_EQ(decodeCharset("\xEF\xBB\xBF\xE9\xAD\x94", "gbk"), QString::fromUtf8("魔"));
    // The label "unicode" still yields to a big-endian mark.
    EXPECT_EQ(decodeCharset(QByteArray("\xFE\xFF\x9B\x54", 4), "unicode"), QString::fromUtf8("魔"));
}

TEST(PictureLoader, LocalAndServedPicturesMatchAndFailuresGiveNoPicture)
{
    QTemporaryDir dir;
    const QByteArray jpeg = jpegBytes();
    QFile f(dir.filePath("a.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpeg);
    f.close();
    LoopbackServer server;
    server.serve("/a.jpg", jpeg, "image/jpeg");
    server.serve("/text", "<html>no picture</html>");
    const QImage local = LoadPicture(dir.filePath("a.jpg"));
    ASSERT_FALSE(local.isNull());
    QByteArray received;
    // The served picture must equal the one loaded from disk, and the received bytes must be the
    // JPEG exactly as sent.
    EXPECT_EQ(LoadPicture(server.base() + "/a.jpg", &received, pictureRule(2000)), local);
    EXPECT_EQ(received, jpeg);
    EXPECT_TRUE(LoadPicture(dir.filePath("missing.jpg")).isNull());
    EXPECT_TRUE(LoadPicture(server.base() + "/text", nullptr, platform::pictureRule(2000)).isNull());
    EXPECT_TRUE(LoadPicture(server.base() + "/missing.jpg", nullptr, platform::pictureRule(2000)).isNull());
}

// A picture cut off part-way gives no picture, whichever the cut, also when
// a thumbnail inside it ends where the picture does not; a whole one reads,
// also with bytes after its end.
TEST(PictureLoader, PicturesCutOffPartWayGiveNoPicture)
{
    // An odd width of 927 pixels; the progressive variant is written by Qt's JPEG writer with
    // progressive scans.
    const QImage image = testing_support::patternImage(927, 70);
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(image));
    }
    QByteArray withThumbnail = testing_support::encodedImage(image, "JPG");
    const QByteArray thumbnail = "Exif\0\0" + testing_support::encodedImage(testing_support::patternImage(8, 8), "JPG");
    // The APP1 length covers its own two bytes, hence +2; the segment goes right after the
    // start-of-image marker at offset 2.
    const int length = int(thumbnail.size()) + 2;
    withThumbnail.insert(2, QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + thumbnail);
    // Stray bytes between two segments, as some editors of camera data leave
    // them: the decoder skips them to the next marker.
    QByteArray strayBytes = testing_support::encodedImage(image, "JPG");
    // APP0 must follow the start marker so that its big-endian length at bytes 4 and 5 can locate
    // the segment's end, and four zero bytes are inserted exactly there.
    ASSERT_EQ(strayBytes.mid(2, 2), QByteArray("\xFF\xE0", 2));
    strayBytes.insert(4 + (uchar(strayBytes[4]) << 8 | uchar(strayBytes[5])), QByteArray(4, '\0'));
    QTemporaryDir dir;
    LoopbackServer server;
    struct Case {
        const char* name;
        QByteArray whole;
    };
    const QList<Case> cases = {{"jpeg", testing_support::encodedImage(image, "JPG")},
                               {"progressive", progressive},
                               {"thumbnail", withThumbnail},
                               {"stray bytes", strayBytes},
                               {"bmp", testing_support::encodedImage(image, "BMP")},
                               // Its first picture whole: the trailer is not needed.
                               {"gif", gifBytes(300, 70).chopped(1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        testing_support::writeBytes(path, c.whole);
        EXPECT_FALSE(LoadPicture(path).isNull());
        testing_support::writeBytes(path, c.whole + "trailing bytes");
        EXPECT_FALSE(LoadPicture(path).isNull());
        // Cutting at the half, two bytes short or one byte short must each give no picture.
        for (const qsizetype cut : {c.whole.size() / 2, c.whole.size() - 2, c.whole.size() - 1}) {
            testing_support::writeBytes(path, c.whole.left(cut));
            EXPECT_TRUE(LoadPicture(path).isNull()) << cut;
        }
        const QByteArray served = "/" + QByteArray(c.name);
        // Served with three quarters of its bytes, the picture must also load as null.
        server.serve(served, c.whole.left(c.whole.size() * 3 / 4), "image/jpeg");
        EXPECT_TRUE(LoadPicture(server.base() + served, nullptr, pictureRule(2000)).isNull());
    }
}

TEST(HttpRequest, ErrorStatusIsAPageAndOverCapIsAFailure)
{
    LoopbackServer server;
    // 404 and 500 answers are returned as pages, not as failures.
    server.serve("/gone", "<p>页面不存在</p>", "text/html; charset=utf-8", "404 Not Found");
    server.serve("/broken", "<p>oops</p>", "text/html", "500 Internal Server Error");
    server.serve("/ten", "0123456789");
    server.serve("/eleven", "0123456789A");
    bool failed = true;
    EXPECT_EQ(fetch(server.base() + "/gone", &failed), QString::fromUtf8("<p>页面不存在</p>"));
    EXPECT_FALSE(failed);
    EXPECT_EQ(fetch(server.base() + "/broken", &failed), QStringLiteral("<p>oops</p>"));
    EXPECT_FALSE(failed);

    RequestRule tenBytes;
    // With a cap of 10 bytes, a body of exactly 10 passes, while 11 fails and leaves the body
    // empty.
    tenBytes.maxBytes = 10;
    EXPECT_EQ(fetchUrl(server.base() + "/ten", tenBytes).body, QByteArray("0123456789"));
    const Fetched over = fetchUrl(server.base() + "/eleven", tenBytes);
    EXPECT_TRUE(over.failed);
    EXPECT_TRUE(over.body.isEmpty());
}

TEST(HttpRequest, TrickleEndlessAndStopAllEnd)
{
    LoopbackServer server;
    // One byte a second: each byte comes well within the deadline, the whole
    // answer never does.
    server.trickle("/trickle", 1000, 1000);
    server.endless("/page");
    server.endless("/picture.jpg", "image/jpeg");
    server.silence("/silent");

    QElapsedTimer clock;
    clock.start();
    RequestRule rule;
    rule.deadlineMs = 2500;
    // The 2500 ms deadline covers the whole answer, so the request fails after at least about 2400
    // ms and well before 4500 ms.
    EXPECT_TRUE(fetchUrl(server.base() + "/trickle", rule).failed);
    EXPECT_GE(clock.elapsed(), 2400);
    EXPECT_LT(clock.elapsed(), 2500 + 2000);

    // Endless answers end at the cap, and the client hangs up.
    RequestRule page;
    page.maxBytes = qint64(4) << 20;
    EXPECT_TRUE(fetchUrl(server.base() + "/page", page).failed);
    // The server may get ahead of the cap by buffered bytes, but it must stop within 32 MiB of it
    // once the client hangs up.
    EXPECT_GT(server.endlessBytesSent, page.maxBytes);
    EXPECT_LT(server.endlessBytesSent, page.maxBytes + (qint64(32) << 20));
    const qint64 afterPage = server.endlessBytesSent;
    RequestRule picture = pictureRule();
    picture.maxBytes = qint64(2) << 20;
    // The byte buffer starts out as "old" to show that a failed load clears it.
    QByteArray bytes = "old";
    EXPECT_TRUE(LoadPicture(server.base() + "/picture.jpg", &bytes, picture).isNull());
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_GT(server.endlessBytesSent - afterPage, picture.maxBytes);
    EXPECT_LT(server.endlessBytesSent - afterPage, picture.maxBytes + (qint64(32) << 20));

    // The real caps, 64 MiB for a page and 16 MiB for a picture, refuse an
    // answer that announces more before any of it arrives.
    for (const auto& [rule, cap] : {std::pair{RequestRule{}, kPageBodyCap}, std::pair{pictureRule(), kPictureBodyCap}}) {
        for (const qint64 length : {cap, cap + 1}) {
            const QByteArray path = "/announced" + QByteArray::number(length);
            // Only "abc" follows the header, so a length equal to the cap may fail for other
            // reasons but never with the too-large reason, while cap + 1 is refused with it from
            // the header alone.
            server.serveRaw(path, "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\nabc");
            HttpRequest r(rule);
            r.open("get", server.base() + QString::fromLatin1(path));
            r.send();
            r.waitUntilDone();
            EXPECT_EQ(r.readyState(), 4);
            EXPECT_EQ(r.failed() && r.errorText() == QStringLiteral("回应过大"), length > cap) << length;
        }
    }

    // The stop test ends a wait at once, and a request stopped before its
    // wait never waits.
    clock.start();
    RequestRule stopping;
    // The stop test turns true after 200 ms, and the wait on the silent path must end within 500
    // ms of that.
    stopping.stop = [&clock] { return clock.elapsed() > 200; };
    EXPECT_TRUE(fetchUrl(server.base() + "/silent", stopping).failed);
    EXPECT_LT(clock.elapsed(), 200 + 500);
    // A stop test that is true from the start must end the request before 200 ms have passed.
    stopping.stop = [] { return true; };
    clock.start();
    EXPECT_TRUE(fetchUrl(server.base() + "/silent", stopping).failed);
    EXPECT_LT(clock.elapsed(), 200);
}

TEST(HttpRequest, TheWaitSleeps)
{
    LoopbackServer server;
    server.silence("/silent");
    RequestRule rule;
    rule.deadlineMs = 2000;
    rule.stop = [] { return false; };
    // Sums user and system CPU time of the process, in seconds.
    const auto cpuSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds();
    EXPECT_TRUE(fetchUrl(server.base() + "/silent", rule).failed);
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = double(clock.elapsed()) / 1000.0;
    EXPECT_GE(wall, 1.9);
    // During a two-second wait, CPU time must stay under a tenth of wall time, so the wait blocks
    // rather than spins, even with a stop test to check.
    EXPECT_LT(cpu, wall / 10) << "cpu " << cpu << " s over a wait of " << wall << " s";
    std::printf("silent wait: %.3f s wall, %.3f s cpu\n", wall, cpu);
}
