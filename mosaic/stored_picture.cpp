#include "mosaic/stored_picture.h"

#include "platform/picture_buffer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace mosaic {

namespace {

// An unnamed file in the folder, gone when it is closed.
int unnamedFile(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    int fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR))
        return fd;
    // A file system without unnamed files: a named one, unlinked at once.
    QByteArray pattern = path + "/undo-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.constData());
    return fd;
}

// Writes the bytes into an unnamed file in the folder; -1 when the folder
// cannot take them all (missing, not writable, full).
int writtenFile(const QString& folder, const char* bits, qint64 bytes)
{
    const int fd = unnamedFile(folder);
    if (fd < 0)
        return -1;
    // Room for the whole picture first, so that a full disk fails at once
    // rather than after most of the picture was written.
    bool ok = ::fallocate(fd, 0, 0, off_t(bytes)) == 0 || errno == EOPNOTSUPP || errno == EINTR;
    for (qint64 done = 0; ok && done < bytes;) {
        const ssize_t n = ::pwrite(fd, bits + done, size_t(bytes - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n;
    }
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

QStringList defaultStoreFolders()
{
    QStringList folders;
    const QString tmpDir = QFile::decodeName(qgetenv("TMPDIR"));
    for (const QString& folder : {QDir::tempPath(), tmpDir, QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)}) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QString path = QFileInfo(folder).canonicalFilePath();
        if (!folders.contains(path))
            folders.push_back(path);
    }
    return folders;
}

StoredPicture::StoredPicture(QImage picture) : size_(picture.size()), picture_(std::move(picture))
{
}

StoredPicture::~StoredPicture()
{
    if (file_ >= 0)
        ::close(file_);
}

QImage StoredPicture::write(const QStringList& folders)
{
    QImage picture = held();
    int fd = -1;
    if (picture.bytesPerLine() == size_.width() * qsizetype(sizeof(QRgb))) {
        const char* bits = reinterpret_cast<const char*>(picture.constBits());
        for (const QString& folder : folders)
            if ((fd = writtenFile(folder, bits, bytes())) >= 0)
                break;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd < 0) {
        state_.store(State::Failed, std::memory_order_release);
        return QImage();
    }
    file_ = fd;
    picture_ = QImage();
    state_.store(State::Written, std::memory_order_release);
    return picture;  // with this the last holder of the buffer, unless another still shows it
}

qint64 StoredPicture::heldBytes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return picture_.isNull() ? 0 : picture_.sizeInBytes();
}

QImage StoredPicture::held() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return picture_;
}

QImage StoredPicture::load(QImage buffer) const
{
    QImage picture = held();
    if (!picture.isNull())
        return picture;
    if (buffer.size() != size_ || buffer.format() != QImage::Format_RGB32 || !buffer.isDetached())
        buffer = platform::newPictureImage(size_);
    if (buffer.isNull() || buffer.bytesPerLine() != size_.width() * qsizetype(sizeof(QRgb)))
        return QImage();
    char* bits = reinterpret_cast<char*>(buffer.bits());
    for (qint64 done = 0; done < bytes();) {
        const ssize_t n = ::pread(file_, bits + done, size_t(bytes() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return QImage();
        done += n;
    }
    return buffer;
}

}  // namespace mosaic
