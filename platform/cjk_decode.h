// The web's Chinese (traditional), Japanese and Korean multi-byte
// encodings, read as browsers read them. The index tables come from iconv's
// converters, mended where the web's indexes map a byte sequence otherwise.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// In each decoder a byte sequence that is no character becomes one U+FFFD,
// and an ASCII byte that ends it is read again on its own.

// Big5 with the Hong Kong additions; four codes give a letter and a mark.
QString decodeBig5(QByteArrayView bytes);

// EUC-JP: JIS X 0208 with the NEC and IBM rows, 8E half-width katakana and
// 8F JIS X 0212.
QString decodeEucJp(QByteArrayView bytes);

// ISO-2022-JP: ASCII, JIS X 0201 Roman and katakana, and JIS X 0208 by
// escape sequences; an escape sequence right after another is an error.
QString decodeIso2022Jp(QByteArrayView bytes);

// Shift_JIS as the desktop's code page 932, its user-defined area in the
// private range, 80 as U+0080.
QString decodeShiftJis(QByteArrayView bytes);

// EUC-KR with the unified Hangul code's additions.
QString decodeEucKr(QByteArrayView bytes);

}  // namespace platform
