/*
 * Decodes UTF-8 and UTF-16 bytes into a QString by writing UTF-16 units straight into a string
 * sized for the worst case, then truncating it to what was written. decodeUtf8 is a small state
 * machine: a lead byte sets how many continuation bytes must follow and the allowed range of the
 * next one, and each finished code point goes out through putCodePoint. decodeUtf16 holds a high
 * surrogate until the next unit shows whether it is matched.
 */
#include "platform/unicode_decode.h"

namespace platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

char16_t* putCodePoint(char16_t* out, char32_t c)
{
    if (c < 0x10000) {
        *out++ = char16_t(c);
    } else {
        *out++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
        *out++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    return out;
}

QString decodeUtf8(QByteArrayView bytes)
{
    // No input byte gives more than one UTF-16 unit, and a four-byte
    // sequence gives two.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    // code gathers the payload bits; lower and upper bound the next continuation byte.
    char32_t code = 0;
    int needed = 0, seen = 0;
    uchar lower = 0x80, upper = 0xBF;
    for (qsizetype i = 0; i < n;) {
        const uchar c = b[i];
        if (needed == 0) {
            ++i;
            if (c < 0x80) {
                *out++ = c;
            } else if (c >= 0xC2 && c <= 0xDF) {
                needed = 1, code = c & 0x1F;
            } else if (c >= 0xE0 && c <= 0xEF) {
                // A narrowed first range rejects overlong forms after E0 or F0, surrogates after
                // ED and code points above 0x10FFFF after F4; ED A0, for instance, fails because
                // A0 is above 9F.
                lower = c == 0xE0 ? 0xA0 : 0x80;
                upper = c == 0xED ? 0x9F : 0xBF;
                needed = 2, code = c & 0x0F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                lower = c == 0xF0 ? 0x90 : 0x80;
                upper = c == 0xF4 ? 0x8F : 0xBF;
                needed = 3, code = c & 0x07;
            } else {
                *out++ = kReplacement;
            }
            continue;
        }
        if (c < lower || c > upper) {
            // The sequence ends here; the byte is read again on its own.
            needed = seen = 0, lower = 0x80, upper = 0xBF;
            *out++ = kReplacement;
            continue;
        }
        ++i;
        // Only the first continuation byte has a narrowed range; later ones take the full 80 to
        // BF.
        lower = 0x80, upper = 0xBF;
        code = (code << 6) | (c & 0x3F);
        if (++seen == needed) {
            out = putCodePoint(out, code);
            needed = seen = 0;
        }
    }
    // An incomplete sequence at the end yields one U+FFFD for all of its bytes.
    if (needed != 0)
        *out++ = kReplacement;
    text.truncate(out - start);
    return text;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // Each pair of bytes yields at most one unit, and the extra unit holds a final U+FFFD.
    QString text(bytes.size() / 2 + 1, Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    char16_t lead = 0;
    for (qsizetype i = 0; i + 1 < n;) {
        const char16_t unit = bigEndian ? char16_t(b[i] << 8 | b[i + 1]) : char16_t(b[i + 1] << 8 | b[i]);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (lead != 0) {
            // A high surrogate takes only a low one; any other unit is read
            // again on its own.
            *out++ = low ? lead : kReplacement;
            if (low) {
                *out++ = unit;
                i += 2;
            }
            lead = 0;
            continue;
        }
        i += 2;
        if (high)
            lead = unit;
        else
            *out++ = low ? kReplacement : unit;
    }
    // A pending high surrogate and an odd last byte together still give only one U+FFFD.
    if (lead != 0 || n % 2 != 0)
        *out++ = kReplacement;
    text.truncate(out - start);
    return text;
}

}  // namespace platform
