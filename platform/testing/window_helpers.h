// Helpers of the window tests: message boxes recorded, files dropped.
#pragma once

#include "platform/testing/test_helpers.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class QUrl;
class QWidget;

namespace testing_support {

// Records message boxes instead of showing them, for the life of the object.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList texts;
    QStringList titles;
};

// Drags and drops the given addresses onto a widget that accepts drops
// (a drag enter, then the drop, as a user's drop arrives).
void dropUrls(QWidget* target, const QList<QUrl>& urls);

// The same for a drop whose "text/uri-list" data are these bytes as they
// arrive from the desktop (percent-encoded names of any bytes).
void dropUriList(QWidget* target, const QByteArray& uriList);

// Drops the file at a path given as the system's bytes, named in the list
// by its percent-encoded bytes as a file manager names it.
void dropFileBytes(QWidget* target, const QByteArray& path);

}  // namespace testing_support
