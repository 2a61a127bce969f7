// The web's legacy encodings with index tables: gb18030 (which every GBK
// label also names) and the single-byte encodings. The tables come from
// iconv, mended where the web's indexes map a byte sequence otherwise.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// Text of gb18030 bytes: two-byte and four-byte sequences, 80 as the euro;
// a sequence that is no character becomes one U+FFFD, and an ASCII byte
// that ends it is read on its own.
QString decodeGb18030(QByteArrayView bytes);

// Text of bytes in a single-byte encoding that iconv knows by that name;
// a byte the encoding leaves unused becomes U+FFFD. Where iconv has no such
// converter, bytes 80 to FF all become U+FFFD.
QString decodeSingleByte(QByteArrayView bytes, const char* iconvName);

}  // namespace platform
