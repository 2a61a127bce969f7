// UTF-8 and UTF-16 read as web browsers read them: every malformed part
// becomes one U+FFFD and reading goes on.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// Text of UTF-8 bytes: one U+FFFD for each longest run of bytes that starts
// a sequence but cannot be completed (also at the end), one for each other
// byte that starts no character.
QString decodeUtf8(QByteArrayView bytes);

// Text of UTF-16 bytes in the given byte order: a lone surrogate and an odd
// last byte each become U+FFFD.
QString decodeUtf16(QByteArrayView bytes, bool bigEndian);

// Writes a code point as one or two UTF-16 units; returns the place behind.
char16_t* putCodePoint(char16_t* out, char32_t c);

}  // namespace platform
