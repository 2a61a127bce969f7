/*
 * Turns bytes into text: a byte order mark at the start wins over any label, a label that
 * charsetForLabel knows picks its decoder through decodeIn, and anything else is read as UTF-8.
 */
#include "platform/charset_decode.h"

#include "platform/cjk_decode.h"
#include "platform/legacy_decode.h"
#include "platform/unicode_decode.h"

#include <optional>

namespace platform {

namespace {

// Bytes 00 to 7F as ASCII, 80 to FF into the private range U+F780 to U+F7FF.
QString decodeUserDefined(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes[i]);
        // One character per byte, so the text is as long as the bytes: 0x41 stays 'A', 0x80
        // becomes U+F780, 0xFF becomes U+F7FF.
        text[i] = QChar(b < 0x80 ? char16_t(b) : char16_t(0xF780 + b - 0x80));
    }
    return text;
}

}  // namespace

QString decodeIn(const QByteArray& bytes, const Charset& charset)
{
    switch (charset.kind) {
    // UTF-8 leaves the switch for the decodeUtf8 call below.
    case CharsetKind::Utf8: break;
    case CharsetKind::Utf16LE: return decodeUtf16(bytes, false);
    case CharsetKind::Utf16BE: return decodeUtf16(bytes, true);
    case CharsetKind::Gb18030: return decodeGb18030(bytes);
    case CharsetKind::SingleByte: return decodeSingleByte(bytes, charset.iconvName);
    case CharsetKind::UserDefined: return decodeUserDefined(bytes);
    // Empty bytes give empty text; any other input gives one U+FFFD, however long.
    case CharsetKind::Replacement: return bytes.isEmpty() ? QString() : QString(QChar(0xFFFD));
    case CharsetKind::Big5: return decodeBig5(bytes);
    case CharsetKind::EucJp: return decodeEucJp(bytes);
    case CharsetKind::Iso2022Jp: return decodeIso2022Jp(bytes);
    case CharsetKind::ShiftJis: return decodeShiftJis(bytes);
    case CharsetKind::EucKr: return decodeEucKr(bytes);
    }
    return decodeUtf8(bytes);
}

std::optional<QString> decodeByMark(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeUtf8(view.sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(view.sliced(2), bytes[0] == '\xFE');
    return std::nullopt;
}

QString decodeCharset(const QByteArray& bytes, const QByteArray& charset)
{
    // A mark decides even against a label naming another encoding.
    if (const std::optional<QString> text = decodeByMark(bytes))
        return *text;
    if (const std::optional<Charset> named = charsetForLabel(charset))
        return decodeIn(bytes, *named);
    return decodeUtf8(bytes);
}

}  // namespace platform
