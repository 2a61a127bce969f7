#include "platform/cjk_decode.h"

#include "platform/legacy_decode.h"
#include "platform/unicode_decode.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool inRange(int c, int low, int high)
{
    return c >= low && c <= high;
}

// An index table by pointer, 0 where a pointer is no character.
template <typename Unit>
using Index = std::vector<Unit>;

template <typename Unit>
struct Mend {
    int pointer;
    Unit c;
};

// Reads every pointer's bytes with the converter, then applies the mends.
template <typename Unit, typename BytesOf>
Index<Unit> readIndex(const char* iconvName, int size, BytesOf bytesOf, std::initializer_list<Mend<Unit>> mends)
{
    Index<Unit> index(size_t(size), 0);
    IconvCharacterReader reader(iconvName);
    for (int p = 0; p < size; ++p) {
        const std::string bytes = bytesOf(p);
        if (bytes.empty())
            continue;
        const char32_t c = reader.read(bytes.data(), bytes.size());
        if (sizeof(Unit) == 4 || c < 0x10000)
            index[size_t(p)] = Unit(c);
    }
    for (const Mend<Unit>& m : mends)
        index[size_t(m.pointer)] = m.c;
    return index;
}

// Shift_JIS pointers 8836 to 10715 are the user-defined area, read into
// the private range before the index is consulted.
constexpr int kShiftJisPrivateFirst = 8836;
constexpr int kShiftJisPrivateLast = 10715;

// jis0208, as code page 932 reads it: the NEC row 13, the NEC-selected and
// the IBM extensions, the desktop's symbols such as U+FF5E at 81 60, as the
// web's index has them too.

const Index<char16_t>& jis0208()
{
    static const Index<char16_t> index = readIndex<char16_t>(
        "CP932", 11280,
        [](int p) {
            if (p >= kShiftJisPrivateFirst && p <= kShiftJisPrivateLast)
                return std::string();
            const int lead = p / 188, trail = p % 188;
            return std::string{char(lead + (lead < 0x1F ? 0x81 : 0xC1)), char(trail + (trail < 0x3F ? 0x40 : 0x41))};
        },
        {});
    return index;
}

// jis0212, as EUC-JP reads it behind 8F.

const Index<char16_t>& jis0212()
{
    static const Index<char16_t> index = readIndex<char16_t>(
        "EUC-JP", 94 * 94,
        [](int p) { return std::string{char(0x8F), char(0xA1 + p / 94), char(0xA1 + p % 94)}; }, {});
    return index;
}

// big5, as the Hong Kong converter reads it. The converter leaves unread
// the Hong Kong codes that duplicate a character Big5 already holds, a few
// symbols of the first rows and the control pictures at A3 C0, and reads
// some symbols of rows A1 and A2 as other characters; the web's table has
// them as below.
const std::initializer_list<Mend<char32_t>> kBig5Mends = {
    {2082, 0x7BB8}, {2088, 0x7C06}, {2103, 0x7CCE}, {2114, 0x7DD2}, {2123, 0x7E1D}, {2148, 0x8005},
    {2151, 0x8028}, {2221, 0x83C1}, {2239, 0x84A8}, {2244, 0x840F}, {2303, 0x89A6}, {2304, 0x89A9},
    {2354, 0x8D77}, {2400, 0x90FD}, {2413, 0x92B9}, {2477, 0x975C}, {2498, 0x97FF}, {2605, 0x9F16},
    {2673, 0x8503}, {2746, 0x5159}, {2747, 0x515B}, {2748, 0x515D}, {2749, 0x515E}, {2771, 0x936E},
    {2780, 0x7479}, {2990, 0x6D67}, {3087, 0x799B}, {3259, 0x9097}, {3301, 0x975D}, {3436, 0x701E},
    {3451, 0x5B28}, {4136, 0x7201}, {4138, 0x77D7}, {4141, 0x7E87}, {4182, 0x99D6}, {4206, 0x91D4},
    {4220, 0x60DE}, {4230, 0x6FB6}, {4241, 0x8F36}, {4258, 0x4FBB}, {4273, 0x71DF}, {4279, 0x9104},
    {4282, 0x9DF0}, {4294, 0x83CF}, {4329, 0x5C10}, {4330, 0x79E3}, {4349, 0x5A67}, {4419, 0x8F0B},
    {4422, 0x7B51}, {4494, 0x62D0}, {4624, 0x6062}, {4694, 0x75F9}, {4708, 0x6C4A}, {4742, 0x9B2E},
    {4748, 0x9F17}, {4815, 0x50ED}, {4828, 0x5F0C}, {4902, 0x880F}, {4922, 0x62CE}, {4982, 0x7468},
    {4992, 0x7162}, {4997, 0x7250}, {5029, 0x2027}, {5038, 0xFE51}, {5050, 0x2574}, {5120, 0x00AF},
    {5121, 0xFFE3}, {5123, 0x02CD}, {5153, 0xFF5E}, {5168, 0x2295}, {5169, 0x2299}, {5180, 0xFF0F},
    {5181, 0xFF3C}, {5182, 0x2215}, {5183, 0xFE68}, {5185, 0xFFE5}, {5187, 0xFFE0}, {5188, 0xFFE1},
    {5287, 0x5341}, {5289, 0x5345}, {5432, 0x2400}, {5433, 0x2401}, {5434, 0x2402}, {5435, 0x2403},
    {5436, 0x2404}, {5437, 0x2405}, {5438, 0x2406}, {5439, 0x2407}, {5440, 0x2408}, {5441, 0x2409},
    {5442, 0x240A}, {5443, 0x240B}, {5444, 0x240C}, {5445, 0x240D}, {5446, 0x240E}, {5447, 0x240F},
    {5448, 0x2410}, {5449, 0x2411}, {5450, 0x2412}, {5451, 0x2413}, {5452, 0x2414}, {5453, 0x2415},
    {5454, 0x2416}, {5455, 0x2417}, {5456, 0x2418}, {5457, 0x2419}, {5458, 0x241A}, {5459, 0x241B},
    {5460, 0x241C}, {5461, 0x241D}, {5462, 0x241E}, {5463, 0x241F}, {5464, 0x2421}, {5465, 0x20AC},
    {10942, 0x5EF4}, {10946, 0x65E0}, {10948, 0x7676}, {10950, 0x96B6}, {10957, 0x3003}, {10958, 0x4EDD},
    {19028, 0x5029}, {19035, 0x507D}, {19088, 0x5305}, {19096, 0x5344}, {19112, 0x537F}, {19162, 0x5605},
    {19240, 0x5A77}, {19299, 0x5E75}, {19305, 0x5ED0}, {19326, 0x5F58}, {19355, 0x60A4}, {19398, 0x6490},
    {19439, 0x6674}, {19454, 0x675E}, {19553, 0x6C9C}, {19554, 0x6E1D}, {19557, 0x6E2F}, {19611, 0x716E},
    {19643, 0x732A}, {19672, 0x745C}, {19697, 0x74E9}, {19748, 0x7809},
};

const Index<char32_t>& big5()
{
    static const Index<char32_t> index = readIndex<char32_t>(
        "BIG5-HKSCS", 126 * 157,
        [](int p) {
            const int trail = p % 157;
            return std::string{char(0x81 + p / 157), char(trail + (trail < 0x3F ? 0x40 : 0x62))};
        },
        kBig5Mends);
    return index;
}

// euc-kr, as the unified Hangul code reads it.

const Index<char16_t>& eucKr()
{
    static const Index<char16_t> index = readIndex<char16_t>(
        "CP949", 126 * 190, [](int p) { return std::string{char(0x81 + p / 190), char(0x41 + p % 190)}; },
        {});
    return index;
}

// What a pair of bytes gives: none, one code point, or (Big5's four letters
// with a mark) a letter and a mark.
struct Pair {
    char32_t first = 0;
    char16_t second = 0;
};

// Decodes an encoding of single bytes and pairs of bytes. single(byte) is
// the code point of a byte 80 to FF that stands alone, 0 for one that leads
// a pair, U+FFFD for one that is no character; pair(lead, trail) gives what
// a pair reads as. A lead with no character behind it gives one U+FFFD, and
// its trail byte is read again when it is ASCII.
template <typename Single, typename PairOf>
QString decodePairs(QByteArrayView bytes, Single single, PairOf pairOf)
{
    // No byte gives more than one UTF-16 unit: a pair gives at most two.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar c = b[i];
        if (c < 0x80) {
            *out++ = c, ++i;
            continue;
        }
        if (const char16_t alone = single(c)) {
            *out++ = alone, ++i;
            continue;
        }
        if (i + 1 == n) {
            *out++ = kReplacement;
            break;
        }
        const uchar trail = b[i + 1];
        const Pair pair = pairOf(c, trail);
        if (pair.first != 0) {
            out = putCodePoint(out, pair.first);
            if (pair.second != 0)
                *out++ = pair.second;
            i += 2;
            continue;
        }
        *out++ = kReplacement;
        i += trail < 0x80 ? 1 : 2;
    }
    text.truncate(out - start);
    return text;
}

}  // namespace

QString decodeBig5(QByteArrayView bytes)
{
    const Index<char32_t>& index = big5();
    return decodePairs(
        bytes, [](uchar c) { return inRange(c, 0x81, 0xFE) ? char16_t(0) : kReplacement; },
        [&index](uchar lead, uchar trail) {
            if (!inRange(trail, 0x40, 0x7E) && !inRange(trail, 0xA1, 0xFE))
                return Pair{};
            const int pointer = (lead - 0x81) * 157 + trail - (trail < 0x7F ? 0x40 : 0x62);
            switch (pointer) {
            case 1133: return Pair{0x00CA, 0x0304};
            case 1135: return Pair{0x00CA, 0x030C};
            case 1164: return Pair{0x00EA, 0x0304};
            case 1166: return Pair{0x00EA, 0x030C};
            default: return Pair{index[size_t(pointer)], 0};
            }
        });
}

QString decodeShiftJis(QByteArrayView bytes)
{
    const Index<char16_t>& index = jis0208();
    return decodePairs(
        bytes,
        [](uchar c) {
            if (c == 0x80)
                return char16_t(0x80);
            if (inRange(c, 0xA1, 0xDF))
                return char16_t(0xFF61 - 0xA1 + c);
            return inRange(c, 0x81, 0x9F) || inRange(c, 0xE0, 0xFC) ? char16_t(0) : kReplacement;
        },
        [&index](uchar lead, uchar trail) {
            if (!inRange(trail, 0x40, 0x7E) && !inRange(trail, 0x80, 0xFC))
                return Pair{};
            const int pointer = (lead - (lead < 0xA0 ? 0x81 : 0xC1)) * 188 + trail - (trail < 0x7F ? 0x40 : 0x41);
            if (pointer >= kShiftJisPrivateFirst && pointer <= kShiftJisPrivateLast)
                return Pair{char32_t(0xE000 - kShiftJisPrivateFirst + pointer), 0};
            return Pair{index[size_t(pointer)], 0};
        });
}

QString decodeEucKr(QByteArrayView bytes)
{
    const Index<char16_t>& index = eucKr();
    return decodePairs(
        bytes, [](uchar c) { return inRange(c, 0x81, 0xFE) ? char16_t(0) : kReplacement; },
        [&index](uchar lead, uchar trail) {
            if (!inRange(trail, 0x41, 0xFE))
                return Pair{};
            return Pair{index[size_t((lead - 0x81) * 190 + trail - 0x41)], 0};
        });
}

QString decodeEucJp(QByteArrayView bytes)
{
    const Index<char16_t>& jis0208Index = jis0208();
    const Index<char16_t>& jis0212Index = jis0212();
    // No byte gives more than one UTF-16 unit.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar c = b[i];
        if (c < 0x80) {
            *out++ = c, ++i;
            continue;
        }
        if (c != 0x8E && c != 0x8F && !inRange(c, 0xA1, 0xFE)) {
            *out++ = kReplacement, ++i;
            continue;
        }
        if (i + 1 == n) {
            *out++ = kReplacement;
            break;
        }
        uchar lead = c, trail = b[i + 1];
        if (c == 0x8E && inRange(trail, 0xA1, 0xDF)) {
            *out++ = char16_t(0xFF61 - 0xA1 + trail), i += 2;
            continue;
        }
        // 8F leads a JIS X 0212 pair.
        qsizetype length = 2;
        const bool supplementary = c == 0x8F && inRange(trail, 0xA1, 0xFE);
        if (supplementary) {
            if (i + 2 == n) {
                *out++ = kReplacement;
                break;
            }
            lead = trail, trail = b[i + 2], length = 3;
        }
        char16_t code = 0;
        if (inRange(lead, 0xA1, 0xFE) && inRange(trail, 0xA1, 0xFE))
            code = (supplementary ? jis0212Index : jis0208Index)[size_t((lead - 0xA1) * 94 + trail - 0xA1)];
        if (code != 0) {
            *out++ = code, i += length;
            continue;
        }
        *out++ = kReplacement;
        i += trail < 0x80 ? length - 1 : length;
    }
    text.truncate(out - start);
    return text;
}

QString decodeIso2022Jp(QByteArrayView bytes)
{
    enum class State { Ascii, Roman, Katakana, LeadByte, TrailByte, EscapeStart, Escape };
    const Index<char16_t>& index = jis0208();
    // No byte gives more than one UTF-16 unit.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    State state = State::Ascii;
    State outputState = State::Ascii;  // the state the last escape sequence chose
    int lead = 0;
    bool justEscaped = false;  // the last thing read was an escape sequence
    // The end of the bytes is read as -1, so that a state waiting for more
    // ends; putting a byte back steps i back.
    for (qsizetype i = 0;;) {
        const int byte = i < n ? b[i] : -1;
        ++i;
        switch (state) {
        case State::Ascii:
        case State::Roman:
        case State::Katakana:
        case State::LeadByte:
            if (byte == 0x1B) {
                state = State::EscapeStart;
                break;
            }
            if (byte == -1) {
                text.truncate(out - start);
                return text;
            }
            justEscaped = false;
            if (state == State::Katakana) {
                *out++ = inRange(byte, 0x21, 0x5F) ? char16_t(0xFF61 - 0x21 + byte) : kReplacement;
            } else if (state == State::LeadByte) {
                if (inRange(byte, 0x21, 0x7E))
                    lead = byte, state = State::TrailByte;
                else
                    *out++ = kReplacement;
            } else if (byte > 0x7F || byte == 0x0E || byte == 0x0F) {
                *out++ = kReplacement;
            } else if (state == State::Roman && byte == 0x5C) {
                *out++ = 0x00A5;
            } else if (state == State::Roman && byte == 0x7E) {
                *out++ = 0x203E;
            } else {
                *out++ = char16_t(byte);
            }
            break;
        case State::TrailByte:
            if (byte == 0x1B) {
                state = State::EscapeStart;
                *out++ = kReplacement;
                break;
            }
            state = State::LeadByte;
            if (inRange(byte, 0x21, 0x7E)) {
                const char16_t code = index[size_t((lead - 0x21) * 94 + byte - 0x21)];
                *out++ = code != 0 ? code : kReplacement;
                break;
            }
            if (byte == -1)
                --i;
            *out++ = kReplacement;
            break;
        case State::EscapeStart:
            if (byte == 0x24 || byte == 0x28) {
                lead = byte, state = State::Escape;
                break;
            }
            --i;
            justEscaped = false, state = outputState;
            *out++ = kReplacement;
            break;
        case State::Escape: {
            State chosen = State::Escape;  // none
            if (lead == 0x28 && byte == 0x42)
                chosen = State::Ascii;
            else if (lead == 0x28 && byte == 0x4A)
                chosen = State::Roman;
            else if (lead == 0x28 && byte == 0x49)
                chosen = State::Katakana;
            else if (lead == 0x24 && (byte == 0x40 || byte == 0x42))
                chosen = State::LeadByte;
            lead = 0;
            if (chosen != State::Escape) {
                state = outputState = chosen;
                if (justEscaped)
                    *out++ = kReplacement;
                justEscaped = true;
                break;
            }
            // Not an escape sequence: the two bytes behind the escape are read
            // again (at the end, the one).
            i -= 2;
            justEscaped = false, state = outputState;
            *out++ = kReplacement;
            break;
        }
        }
    }
}

}  // namespace platform
