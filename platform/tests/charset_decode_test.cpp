#include "platform/charset_decode.h"

#include <QList>
#include <gtest/gtest.h>

using platform::decodeCharset;

namespace {

// Text of code points, so that expectations can name what they hold.
QString codePoints(std::initializer_list<char32_t> points)
{
    QString text;
    for (const char32_t c : points)
        text += QString::fromUcs4(&c, 1);
    return text;
}

struct Fact {
    const char* label;
    QByteArray bytes;
    QString text;
};

}  // namespace

TEST(CharsetDecode, EveryGbkLabelReadsAsGb18030)
{
    // The euro at 80 and at A2 E3, A3 A0 as the ideographic space, the
    // vertical forms at A6 D9, the user-defined areas, FE 51 in the private
    // range, and four-byte sequences: U+0080, U+E7C7, U+FE10 (also reached by
    // two bytes), U+20000, 😀, U+10FFFF.
    const QByteArray bytes("\x80\xA2\xE3\xA3\xA0\xA6\xD9\xAA\xA1\xA1\x40\xFE\xFE\xFE\x51"
                           "\x81\x30\x81\x30\x81\x35\xF4\x37\x84\x31\x82\x36\x95\x32\x82\x36"
                           "\x94\x39\xFC\x36\xE3\x32\x9A\x35",
                           39);
    const QString text = codePoints({0x20AC, 0x20AC, 0x3000, 0xFE10, 0xE000, 0xE4C6, 0xE4C5, 0xE816, 0x80, 0xE7C7,
                                     0xFE10, 0x20000, 0x1F600, 0x10FFFF});
    // Bytes that start no character: a lead byte before a byte that cannot
    // follow it gives one U+FFFD and the ASCII byte stays; four-byte
    // sequences outside the ranges and sequences cut off at the end each
    // give one U+FFFD.
    const QByteArray bad("\x81\x7F\xFF\x84\x31\xA5\x30\xE3\x32\x9A\x36\x81\x30x\x81\x30\x81", 17);
    const QString badText = codePoints({0xFFFD, 0x7F, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, '0', 'x', 0xFFFD});
    for (const char* label : {"gbk", "GBK", "gb2312", "chinese", "csgb2312", "csiso58gb231280", "gb_2312",
                              "gb_2312-80", "iso-ir-58", "x-gbk", "cp936", "windows-936", "gb18030"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(decodeCharset(bytes, label), text);
        EXPECT_EQ(decodeCharset(bad, label), badText);
        EXPECT_EQ(decodeCharset("\xC4\xA7\xB7", label), codePoints({0x9B54, 0xFFFD}));
    }
}

TEST(CharsetDecode, MalformedUnicodeAsTheWebReadsIt)
{
    const QList<Fact> facts = {
        // UTF-8: one U+FFFD per maximal part of a sequence, surrogates and
        // overlong forms byte by byte.
        {"utf-8", "a\xE9\xAD", codePoints({'a', 0xFFFD})},
        {"utf-8", "\xE9\xAD" "b\xF0\x9F\x98" "c", codePoints({0xFFFD, 'b', 0xFFFD, 'c'})},
        {"utf-8", "\xED\xA0\x80", codePoints({0xFFFD, 0xFFFD, 0xFFFD})},
        {"utf-8", "\xC0\xAF\xF4\x90\x80\x80", QString(6, QChar(0xFFFD))},
        {"utf-8", "\xF0\x9F\x98\x80\xE9\xAD\x94", codePoints({0x1F600, 0x9B54})},
        {"x-unknown", "\xE9\xAD", codePoints({0xFFFD})},
        {"gbk", "\xEF\xBB\xBF\xE9\xAD", codePoints({0xFFFD})},
        // UTF-16: lone surrogates and an odd last byte become U+FFFD.
        {"utf-16le", QByteArray("\x00\xD8" "A\x00", 4), codePoints({0xFFFD, 'A'})},
        {"utf-16le", QByteArray("\x00\xDC\x3D\xD8\x00\xDE" "A", 7), codePoints({0xFFFD, 0x1F600, 0xFFFD})},
        {"utf-16le", QByteArray("\x3D\xD8", 2), codePoints({0xFFFD})},
        {"utf-16be", QByteArray("\xD8\x3D\x00" "B", 4), codePoints({0xFFFD, 'B'})},
        {"x-unknown", QByteArray("\xFF\xFE\x00\xD8", 4), codePoints({0xFFFD})},
    };
    for (const Fact& f : facts) {
        SCOPED_TRACE(f.label + (" " + f.bytes.toHex(' ')).toStdString());
        EXPECT_EQ(decodeCharset(f.bytes, f.label), f.text);
    }
}

TEST(CharsetDecode, SingleByteEncodingsByTheWebsIndexes)
{
    // Bytes the converters read otherwise: control codes where the desktop
    // code pages leave a byte unused, the Web's additions, and no letter
    // merged with a following mark or held back at the end.
    const QList<Fact> facts = {
        {"windows-1258", "id_A", QStringLiteral("id_A")},
        {"windows-1258", "A\xEC" "a\xCC", codePoints({'A', 0x0301, 'a', 0x0300})},
        {"windows-1255", "\xE0\xC7\xCA\xD9", codePoints({0x05D0, 0x05B7, 0x05BA, 0xFFFD})},
        {"windows-1252", "\x80\x81\x8D\x8F\x90\x9D", codePoints({0x20AC, 0x81, 0x8D, 0x8F, 0x90, 0x9D})},
        {"windows-1250", "\x81\x83\x88\x90\x98", codePoints({0x81, 0x83, 0x88, 0x90, 0x98})},
        {"windows-1251", "\x98\xC0", codePoints({0x98, 0x0410})},
        {"windows-1253", "\x81\x9F\xAA\xFF", codePoints({0x81, 0x9F, 0xFFFD, 0xFFFD})},
        {"windows-1254", "\x8E\x9E", codePoints({0x8E, 0x9E})},
        {"windows-1257", "\x8A\x9F\xA1", codePoints({0x8A, 0x9F, 0xFFFD})},
        {"windows-874", "\x81\x9F\xDB", codePoints({0x81, 0x9F, 0xFFFD})},
        {"koi8-u", "\xAE\xBE\xAD", codePoints({0x045E, 0x040E, 0x0491})},
        {"koi8-ru", "\xAE", codePoints({0x045E})},
        {"macintosh", "\xF0\xDB\xBD", codePoints({0xF8FF, 0x20AC, 0x03A9})},
        {"x-mac-cyrillic", "\xFF\xA2", codePoints({0x20AC, 0x0490})},
        {"iso-8859-2", "\x80\xA1", codePoints({0x80, 0x0104})},
        {"iso-8859-3", "\xA5", codePoints({0xFFFD})},
        {"iso-8859-8-i", "\xFD\xE0", codePoints({0x200E, 0x05D0})},
        {"ibm866", "\xFF\x80", codePoints({0xA0, 0x0410})},
        {"latin1", "\x80\xE9", codePoints({0x20AC, 0xE9})},
    };
    for (const Fact& f : facts) {
        SCOPED_TRACE(f.label + (" " + f.bytes.toHex(' ')).toStdString());
        EXPECT_EQ(decodeCharset(f.bytes, f.label), f.text);
    }
}

TEST(CharsetDecode, MultiByteEncodingsByTheWebsIndexes)
{
    // Codes the system's converters read otherwise or not at all, and bytes
    // that are no character: one U+FFFD for a lead and its trail byte, the
    // trail byte read again when it is ASCII.
    const QList<Fact> facts = {
        // Big5: four codes give a letter and a mark, Hong Kong codes beyond
        // the basic plane, duplicates of Big5 characters, A1 C3, A2 CC, A3 E1.
        {"big5", "\x88\x62\x88\x64\x88\xA3\x88\xA5", codePoints({0xCA, 0x304, 0xCA, 0x30C, 0xEA, 0x304, 0xEA, 0x30C})},
        {"big5-hkscs", "\x87\x45\x9F\xCB\xA1\xC3\xA2\xCC\xA3\xE1\xA4\x40",
         codePoints({0x27267, 0x50ED, 0xFFE3, 0x5341, 0x20AC, 0x4E00})},
        {"big5", "\x81" "A\x80\x87\x80x\xA4", codePoints({0xFFFD, 'A', 0xFFFD, 0xFFFD, 'x', 0xFFFD})},
        // Big5: Hong Kong duplicates in rows 96, 9B, A0, C6 and FA to FE,
        // the symbols of rows A1 and A2 the Hong Kong converter reads
        // otherwise, the control pictures at A3 C0, and codes no table holds.
        {"big5", "\x96\xED\x9B\x76\xA0\xD5\xC6\xCF\xFA\x5F\xFE\xDD",
         codePoints({0x701E, 0x7201, 0x7468, 0x5EF4, 0x5029, 0x7809})},
        {"big5", "\xA1\x45\xA1\x5A\xA1\xF2\xA1\xFE\xA2\x40\xA2\x41\xA2\x44",
         codePoints({0x2027, 0x2574, 0x2295, 0xFF0F, 0xFF3C, 0x2215, 0xFFE5})},
        {"big5", "\xA3\xC0\xA3\xE0\xA3\xE1\xA3\xE2\xC8\xA5\xA0\xD3",
         codePoints({0x2400, 0x2421, 0x20AC, 0xFFFD, 0xFFFD, 0xFFFD})},
        // EUC-JP: the desktop's wave dash, the NEC row 13 and the IBM rows,
        // half-width katakana, JIS X 0212 behind 8F.
        {"euc-jp", "\xA1\xC1\xAD\xA1\xF9\xA1\x8E\xB1\x8F\xA2\xB7\x8F\xB0\xA1",
         codePoints({0xFF5E, 0x2460, 0x7E8A, 0xFF71, 0xFF5E, 0x4E02})},
        {"x-euc-jp", "\x8F\xA2" "A\xA1" "B\x8E\xE0\x8F", codePoints({0xFFFD, 'A', 0xFFFD, 'B', 0xFFFD, 0xFFFD})},
        // Shift_JIS: 80 alone, 81 60 as U+FF5E, the user-defined area, the
        // IBM extensions, row 13.
        {"shift_jis", "\x80\x81\x60\xF0\x40\xFA\x40\x87\x40\xB1\x82\xA0",
         codePoints({0x80, 0xFF5E, 0xE000, 0x2170, 0x2460, 0xFF71, 0x3042})},
        {"sjis", "\xA0\xFD\x81 \x81", codePoints({0xFFFD, 0xFFFD, 0xFFFD, ' ', 0xFFFD})},
        // ISO-2022-JP: JIS X 0208, Roman, katakana; an escape sequence right
        // after another, an unknown one, and a pair cut off.
        {"iso-2022-jp", "\x1B$B\x21\x41\x1B(J\x5C\x7E\x1B(I\x31\x1B(Bz", codePoints({0xFF5E, 0xA5, 0x203E, 0xFF71, 'z'})},
        {"csiso2022jp", "a\x1B(B\x1B(Bb\x1B(Xc\x0E", codePoints({'a', 0xFFFD, 'b', 0xFFFD, '(', 'X', 'c', 0xFFFD})},
        {"iso-2022-jp", "\x1B$B\x30\x21\x21\x1B(Ba\x1B$B\x21", codePoints({0x4E9C, 0xFFFD, 'a', 0xFFFD})},
        // EUC-KR: the unified Hangul code's additions and the euro.
        {"euc-kr", "\xB0\xA1\x81\x41\xA2\xE6\xA2\xE7", codePoints({0xAC00, 0xAC02, 0x20AC, 0xAE})},
        {"korean", "\x81 \xFF\xC9\xA1\xB0", codePoints({0xFFFD, ' ', 0xFFFD, 0xFFFD, 0xFFFD})},
    };
    for (const Fact& f : facts) {
        SCOPED_TRACE(f.label + (" " + f.bytes.toHex(' ')).toStdString());
        EXPECT_EQ(decodeCharset(f.bytes, f.label), f.text);
    }
}
