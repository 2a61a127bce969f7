#include "platform/picture_header.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <cstring>

namespace platform {

namespace {

// A JPEG file's markers are walked no further than this into the file.
constexpr qint64 kJpegScanBytes = qint64{16} << 20;

bool readExactly(QIODevice& device, char* to, qint64 count)
{
    return device.read(to, count) == count;
}

// Reads a device in large blocks and hands out its bytes by offset, so that a
// walk over many small markers costs one read per block, not per byte.
class BlockReader {
public:
    BlockReader(QIODevice& device, qint64 start) : device_(device), start_(start) {}

    // The byte at `at` (from the start), or -1 past the end or on a failed read.
    int byteAt(qint64 at)
    {
        if (at < blockAt_ || at >= blockAt_ + block_.size()) {
            if (!device_.seek(start_ + at))
                return -1;
            block_ = device_.read(kBlockBytes);
            blockAt_ = at;
            if (block_.isEmpty())
                return -1;
        }
        return uchar(block_[at - blockAt_]);
    }

    // Copies `count` bytes from `at`; false when the device ends before them.
    bool bytesAt(qint64 at, uchar* to, int count)
    {
        if (at >= blockAt_ && at + count <= blockAt_ + block_.size()) {
            std::memcpy(to, block_.constData() + (at - blockAt_), size_t(count));
            return true;
        }
        for (int i = 0; i < count; ++i) {
            const int byte = byteAt(at + i);
            if (byte < 0)
                return false;
            to[i] = uchar(byte);
        }
        return true;
    }

    // Where the next byte of this value stands from `at` on; -1 when the
    // device ends first.
    qint64 find(qint64 at, uchar value)
    {
        for (;;) {
            if (byteAt(at) < 0)
                return -1;
            const qint64 inBlock = at - blockAt_;
            const void* hit = std::memchr(block_.constData() + inBlock, value, size_t(block_.size() - inBlock));
            if (hit)
                return blockAt_ + (static_cast<const char*>(hit) - block_.constData());
            at = blockAt_ + block_.size();
        }
    }

private:
    static constexpr qint64 kBlockBytes = 64 * 1024;
    QIODevice& device_;
    qint64 start_;
    QByteArray block_;
    qint64 blockAt_ = 0;
};

// Where the coded data of a scan that starts at `at` ends: at the first
// marker other than a stuffed zero or a restart marker; -1 when the file ends
// first.
qint64 scanEnd(BlockReader& file, qint64 at)
{
    for (;;) {
        at = file.find(at, 0xFF);
        if (at < 0)
            return -1;
        const int next = file.byteAt(at + 1);
        if (next < 0)
            return -1;
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF)
            at += 1;
        else
            return at;
    }
}

// Walks a JPEG file's markers from after its start-of-image marker, no
// further than `limit` bytes, skipping the coded data behind each scan header:
// visit(marker, at, length) sees each marker (length 0 for one without a
// length) and returns false to end the walk. True when the visitor ended it;
// false when the file ends or breaks first.
template <typename Visit>
bool walkJpeg(BlockReader& file, qint64 limit, Visit visit)
{
    qint64 at = 2;
    while (at < limit) {
        uchar head[4];
        if (!file.bytesAt(at, head, 1))
            return false;
        if (head[0] != 0xFF) {
            // Stray bytes before a marker: the decoder skips them to the next
            // marker, and so does the walk.
            if ((at = file.find(at, 0xFF)) < 0)
                return false;
            continue;
        }
        if (!file.bytesAt(at, head, 2))
            return false;
        const uchar marker = head[1];
        if (marker == 0xFF) {  // fill byte
            at += 1;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {  // markers without a length
            if (!visit(marker, at, 0))
                return true;
            at += 2;
            continue;
        }
        if (!file.bytesAt(at + 2, head + 2, 2))
            return false;
        const int length = qFromBigEndian<quint16>(head + 2);
        if (length < 2)
            return false;
        if (!visit(marker, at, length))
            return true;
        at += 2 + length;
        if (marker == 0xDA && (at = scanEnd(file, at)) < 0)
            return false;
    }
    return false;
}

QSize jpegSize(QIODevice& device, qint64 start)
{
    BlockReader file(device, start);
    QSize size;
    walkJpeg(file, kJpegScanBytes, [&](uchar marker, qint64 at, int length) {
        // The end of the image, or a scan that began without a frame header,
        // ends the walk without a size.
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                                 marker != 0xCC;
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        if (!frameHeader)
            return true;
        uchar sof[5];  // precision, height, width
        if (length < 7 || !file.bytesAt(at + 4, sof, 5))
            return false;
        const int height = qFromBigEndian<quint16>(sof + 1);
        const int width = qFromBigEndian<quint16>(sof + 3);
        if (width != 0 && height != 0)  // a height given later (DNL) is no size here
            size = QSize(width, height);
        return false;
    });
    return size;
}

// A JPEG file is whole when its markers lead to its end-of-image marker.
bool jpegWhole(QIODevice& device, qint64 start)
{
    BlockReader file(device, start);
    bool ended = false;
    walkJpeg(file, std::numeric_limits<qint64>::max(), [&](uchar marker, qint64, int) {
        ended = marker == 0xD9;
        return !ended;
    });
    return ended;
}

QSize bmpSize(QIODevice& device, qint64 start)
{
    uchar header[26];  // file header (14 bytes), then the info header's size and dimensions
    if (!device.seek(start) || !readExactly(device, reinterpret_cast<char*>(header), sizeof header))
        return {};
    const quint32 infoSize = qFromLittleEndian<quint32>(header + 14);
    if (infoSize == 12) {  // the old core header: 16-bit dimensions
        const int width = qFromLittleEndian<quint16>(header + 18);
        const int height = qFromLittleEndian<quint16>(header + 20);
        return width > 0 && height > 0 ? QSize(width, height) : QSize();
    }
    if (infoSize < 16)
        return {};
    const qint32 width = qFromLittleEndian<qint32>(header + 18);
    const qint32 height = qFromLittleEndian<qint32>(header + 22);  // negative: rows top-down
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return {};
    return QSize(width, std::abs(height));
}

// A BMP file is whole when it holds the pixel rows its header declares: the
// rows' bytes for an uncompressed image, the declared image size for a
// compressed one.
bool bmpWhole(QIODevice& device, qint64 start)
{
    uchar header[38];  // file header (14 bytes), then the info header up to its image size
    if (!device.seek(start) || !readExactly(device, reinterpret_cast<char*>(header), 26))
        return false;
    const qint64 offset = qFromLittleEndian<quint32>(header + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(header + 14);
    qint64 width = 0, height = 0, bits = 0, compression = 0, imageSize = 0;
    if (infoSize == 12) {  // the old core header
        width = qFromLittleEndian<quint16>(header + 18);
        height = qFromLittleEndian<quint16>(header + 20);
        bits = qFromLittleEndian<quint16>(header + 24);
    } else if (infoSize >= 16) {
        if (!readExactly(device, reinterpret_cast<char*>(header) + 26, std::min<quint32>(infoSize, 24) - 12))
            return false;
        width = qFromLittleEndian<qint32>(header + 18);
        height = std::abs(qint64(qFromLittleEndian<qint32>(header + 22)));
        bits = qFromLittleEndian<quint16>(header + 28);
        compression = infoSize >= 20 ? qFromLittleEndian<quint32>(header + 30) : 0;
        imageSize = infoSize >= 24 ? qFromLittleEndian<quint32>(header + 34) : 0;
    }
    if (width <= 0 || height == 0)
        return true;  // no size to judge by: the reader judges the file
    // Uncompressed rows, also with colour masks; any other kind by its size.
    qint64 needed = imageSize;
    if (compression == 0 || compression == 3 || compression == 6) {
        const qint64 rowBytes = (width * bits + 31) / 32 * 4;
        if (rowBytes > 0 && height > std::numeric_limits<qint64>::max() / 2 / rowBytes)
            return false;
        needed = rowBytes * height;
    }
    return device.size() - start >= offset + needed;
}

// A GIF file is whole when the coded data of its first picture, the one
// shown, ends: what follows it (more frames, the trailer) is not needed.
bool gifWhole(QIODevice& device, qint64 start)
{
    BlockReader file(device, start);
    const qint64 total = device.size() - start;
    // Past a colour table flagged in `flags`; -1 when the file ends first.
    auto pastTable = [&](qint64 at, int flags) -> qint64 {
        const qint64 end = at + ((flags & 0x80) ? 3 * (qint64(2) << (flags & 7)) : 0);
        return end > total ? -1 : end;
    };
    // Past a chain of sub-blocks ended by an empty one; -1 when the file ends first.
    auto pastBlocks = [&](qint64 at) -> qint64 {
        for (;;) {
            const int size = at < total ? file.byteAt(at) : -1;
            if (size < 0)
                return -1;
            at += 1 + size;
            if (size == 0)
                return at;
        }
    };
    const int screenFlags = file.byteAt(10);
    if (screenFlags < 0)
        return false;
    qint64 at = pastTable(13, screenFlags);
    while (at >= 0) {
        const int kind = at < total ? file.byteAt(at) : -1;
        if (kind == 0x21) {  // an extension: its label, then its blocks
            at = pastBlocks(at + 2);
        } else if (kind == 0x2C) {  // a picture: its place, its table, its code size, its data
            const int flags = file.byteAt(at + 9);
            if (flags < 0 || (at = pastTable(at + 10, flags)) < 0)
                return false;
            return pastBlocks(at + 1) >= 0;
        } else {
            return kind >= 0;  // the trailer or a broken file: the reader judges it
        }
    }
    return false;
}

}  // namespace

bool pictureIsWhole(QIODevice& device)
{
    if (!device.isOpen() || !device.isReadable() || device.isSequential())
        return false;
    const qint64 start = device.pos();
    const QByteArray magic = device.peek(2);
    bool whole = true;  // other formats: their readers refuse a cut-off file
    if (magic == QByteArray("\xFF\xD8", 2))
        whole = jpegWhole(device, start);
    else if (magic == "BM")
        whole = bmpWhole(device, start);
    else if (magic == "GI")
        whole = gifWhole(device, start);
    device.seek(start);
    return whole;
}

QSize declaredPictureSize(QIODevice& device)
{
    if (!device.isOpen() || !device.isReadable() || device.isSequential())
        return {};
    const qint64 start = device.pos();
    const QByteArray magic = device.peek(2);
    QSize size;
    if (magic == QByteArray("\xFF\xD8", 2))
        size = jpegSize(device, start);
    else if (magic == "BM")
        size = bmpSize(device, start);
    device.seek(start);
    return size;
}

}  // namespace platform
