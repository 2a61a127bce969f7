#include "platform/legacy_decode.h"

#include "platform/unicode_decode.h"

#include <array>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// gb18030's two tables: the two-byte sequences by pointer (lead 81 to FE,
// trail 40 to 7E and 80 to FE) and the four-byte sequences of the basic
// plane by pointer; 0 where a sequence is no character.
struct Gb18030Tables {
    std::vector<char16_t> twoByte = std::vector<char16_t>(126 * 190);
    std::vector<char16_t> fourByte = std::vector<char16_t>(39420);
};

constexpr int twoBytePointer(unsigned sequence)
{
    const unsigned trail = sequence & 0xFF;
    return int(((sequence >> 8) - 0x81) * 190 + trail - (trail < 0x7F ? 0x40 : 0x41));
}

// Where the web's index differs from iconv's GB18030 (the 2005 mappings with
// the 2022 changes): A3 A0 stays the ideographic space, as deployed pages
// use it, and six FE row characters stay in the private range rather than
// beyond the basic plane.
constexpr std::pair<unsigned, char16_t> kTwoByteMends[] = {
    {0xA3A0, 0x3000}, {0xFE51, 0xE816}, {0xFE52, 0xE817}, {0xFE53, 0xE818},
    {0xFE6C, 0xE831}, {0xFE76, 0xE83B}, {0xFE91, 0xE855},
};

// Four-byte sequences that iconv no longer reads since those characters got
// two-byte sequences; on the web they still read as those characters:
// pointer ranges and their first code point.
struct FourByteRange {
    int pointer;
    int count;
    char16_t first;
};
constexpr FourByteRange kFourByteMends[] = {{19057, 8, 0x9FB4}, {39076, 10, 0xFE10}};

const Gb18030Tables& gb18030Tables()
{
    static const Gb18030Tables tables = [] {
        Gb18030Tables t;
        IconvCharacterReader reader("GB18030");
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char bytes[2] = {char(lead), char(trail)};
                const char32_t c = reader.read(bytes, 2);
                t.twoByte[size_t(twoBytePointer(unsigned(lead << 8 | trail)))] = c < 0x10000 ? char16_t(c) : 0;
            }
        for (const auto& [sequence, c] : kTwoByteMends)
            t.twoByte[size_t(twoBytePointer(sequence))] = c;
        for (int p = 0; p < int(t.fourByte.size()); ++p) {
            const char bytes[4] = {char(0x81 + p / 12600), char(0x30 + p / 1260 % 10), char(0x81 + p / 10 % 126),
                                   char(0x30 + p % 10)};
            const char32_t c = reader.read(bytes, 4);
            t.fourByte[size_t(p)] = c < 0x10000 ? char16_t(c) : 0;
        }
        for (const FourByteRange& r : kFourByteMends)
            for (int i = 0; i < r.count; ++i)
                t.fourByte[size_t(r.pointer + i)] = char16_t(r.first + i);
        return t;
    }();
    return tables;
}

// The code point of a four-byte sequence's pointer, 0 for none.
char32_t fourByteCodePoint(const Gb18030Tables& t, int pointer)
{
    if (pointer < int(t.fourByte.size()))
        return t.fourByte[size_t(pointer)];
    if (pointer >= 189000 && pointer <= 1237575)
        return char32_t(0x10000 + pointer - 189000);
    return 0;
}

// A single-byte encoding's characters for bytes 80 to FF.
using HighHalf = std::array<char16_t, 128>;

struct SingleByteMend {
    const char* iconvName;
    std::initializer_list<std::pair<uchar, char16_t>> bytes;
};

// Where the web's indexes differ from iconv's tables besides the control
// codes below.
const SingleByteMend kSingleByteMends[] = {
    {"CP1255", {{0xCA, 0x05BA}}},
    {"KOI8-U", {{0xAE, 0x045E}, {0xBE, 0x040E}}},
    {"MACINTOSH", {{0xF0, 0xF8FF}}},
    {"MAC-CYRILLIC", {{0xFF, 0x20AC}}},
};

// The Windows code pages read bytes 80 to 9F that they leave unused as the
// control codes of the same number, and so does the web.
bool isWindowsCodePage(const char* iconvName)
{
    return std::strncmp(iconvName, "CP12", 4) == 0 || std::strcmp(iconvName, "CP874") == 0;
}

HighHalf highHalfOf(const char* iconvName)
{
    HighHalf half;
    IconvCharacterReader reader(iconvName);
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = char(b);
        const char32_t c = reader.read(&byte, 1);
        half[size_t(b - 0x80)] = c != 0 && c < 0x10000 ? char16_t(c) : kReplacement;
        if (half[size_t(b - 0x80)] == kReplacement && b < 0xA0 && isWindowsCodePage(iconvName))
            half[size_t(b - 0x80)] = char16_t(b);
    }
    for (const SingleByteMend& mend : kSingleByteMends)
        if (std::strcmp(mend.iconvName, iconvName) == 0)
            for (const auto& [byte, c] : mend.bytes)
                half[size_t(byte - 0x80)] = c;
    return half;
}

const HighHalf& highHalf(const char* iconvName)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const HighHalf>> tables;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<const HighHalf>& table = tables[iconvName];
    if (!table)
        table = std::make_unique<const HighHalf>(highHalfOf(iconvName));
    return *table;
}

}  // namespace

IconvCharacterReader::IconvCharacterReader(const char* charset) : cd_(iconv_open("UTF-32BE", charset)) {}

IconvCharacterReader::~IconvCharacterReader()
{
    if (ok())
        iconv_close(cd_);
}

bool IconvCharacterReader::ok() const
{
    return cd_ != reinterpret_cast<iconv_t>(-1);
}

char32_t IconvCharacterReader::read(const char* bytes, size_t size)
{
    if (!ok() || size > 4)
        return 0;
    char in[4];
    std::memcpy(in, bytes, size);
    unsigned char out[16];
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = size, outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
        return 0;
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
        return 0;
    if (sizeof out - outLeft != 4)
        return 0;
    return char32_t(out[0]) << 24 | char32_t(out[1]) << 16 | char32_t(out[2]) << 8 | out[3];
}

QString decodeGb18030(QByteArrayView bytes)
{
    const Gb18030Tables& t = gb18030Tables();
    // No input byte gives more than one UTF-16 unit, and a four-byte
    // sequence gives at most two.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    const auto isDigit = [](uchar c) { return c >= 0x30 && c <= 0x39; };
    const auto isLeadRange = [](uchar c) { return c >= 0x81 && c <= 0xFE; };
    for (qsizetype i = 0; i < n;) {
        const uchar c = b[i];
        if (c < 0x80) {
            *out++ = c, ++i;
            continue;
        }
        if (c == 0x80 || c == 0xFF) {
            *out++ = c == 0x80 ? char16_t(0x20AC) : kReplacement, ++i;
            continue;
        }
        if (i + 1 == n) {
            *out++ = kReplacement;
            break;
        }
        const uchar c2 = b[i + 1];
        if (isDigit(c2)) {
            // A four-byte sequence. One that breaks off is one U+FFFD and
            // reading goes on at its second byte; one cut off at the end is
            // one U+FFFD.
            if (i + 2 == n || (isLeadRange(b[i + 2]) && i + 3 == n)) {
                *out++ = kReplacement;
                break;
            }
            if (!isLeadRange(b[i + 2]) || !isDigit(b[i + 3])) {
                *out++ = kReplacement, ++i;
                continue;
            }
            const int pointer = (c - 0x81) * 12600 + (c2 - 0x30) * 1260 + (b[i + 2] - 0x81) * 10 + (b[i + 3] - 0x30);
            const char32_t code = fourByteCodePoint(t, pointer);
            if (code != 0)
                out = putCodePoint(out, code);
            else
                *out++ = kReplacement;
            i += 4;
            continue;
        }
        const bool trail = (c2 >= 0x40 && c2 <= 0x7E) || (c2 >= 0x80 && c2 <= 0xFE);
        const char16_t code = trail ? t.twoByte[size_t(twoBytePointer(unsigned(c << 8 | c2)))] : 0;
        if (code != 0) {
            *out++ = code, i += 2;
            continue;
        }
        // No character: an ASCII byte behind the lead is read on its own.
        *out++ = kReplacement;
        i += c2 < 0x80 ? 1 : 2;
    }
    text.truncate(out - start);
    return text;
}

QString decodeSingleByte(QByteArrayView bytes, const char* iconvName)
{
    const HighHalf& half = highHalf(iconvName);
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes) {
        const auto c = uchar(byte);
        *out++ = c < 0x80 ? char16_t(c) : half[size_t(c - 0x80)];
    }
    return text;
}

}  // namespace platform
