// The web's legacy encodings with index tables: gb18030 (which every GBK
// label also names) and the single-byte encodings. The tables come from
// iconv, mended where the web's indexes map a byte sequence otherwise.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>

namespace platform {

// Text of gb18030 bytes: two-byte and four-byte sequences, 80 as the euro;
// a sequence that is no character becomes one U+FFFD, and an ASCII byte
// that ends it is read on its own.
QString decodeGb18030(QByteArrayView bytes);

// Text of bytes in a single-byte encoding that iconv knows by that name;
// a byte the encoding leaves unused becomes U+FFFD. Where iconv has no such
// converter, bytes 80 to FF all become U+FFFD.
QString decodeSingleByte(QByteArrayView bytes, const char* iconvName);

// Reads one character at a time with iconv, each from a fresh state; the
// multi-byte decoders build their tables with it too.
class IconvCharacterReader {
public:
    explicit IconvCharacterReader(const char* charset);
    ~IconvCharacterReader();
    IconvCharacterReader(const IconvCharacterReader&) = delete;
    IconvCharacterReader& operator=(const IconvCharacterReader&) = delete;

    bool ok() const;

    // The code point of bytes (at most four) that make exactly one whole
    // character, else 0. The final flush gives out a character that a
    // converter holds back to see whether a combining mark follows
    // (windows-1258 does).
    char32_t read(const char* bytes, size_t size);

private:
    void* cd_;  // the iconv_t
};

}  // namespace platform
