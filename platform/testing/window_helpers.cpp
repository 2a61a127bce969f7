/*
 * Test helpers that catch message boxes through the message hook and fake file drops by sending a
 * drag-enter and then a drop event directly to a widget.
 */
#include "platform/testing/window_helpers.h"

#include "platform/message_box.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace testing_support {

MessageRecorder::MessageRecorder()
{
    platform::setMessageHook([this](const QString& text, const QString& title) {
        texts << text;
        titles << title;
    });
}

MessageRecorder::~MessageRecorder()
{
    // Clearing the hook keeps it from calling into a destroyed recorder.
    platform::setMessageHook({});
}

namespace {

void sendDrop(QWidget* target, const QMimeData& data)
{
    // (1, 1) lies inside any widget that is at least 2 pixels a side.
    const QPoint at(1, 1);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}

}  // namespace

void dropUrls(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    sendDrop(target, data);
}

void dropUriList(QWidget* target, const QByteArray& uriList)
{
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    sendDrop(target, data);
}

void dropFileBytes(QWidget* target, const QByteArray& path)
{
    dropUriList(target, "file://" + path.toPercentEncoding("/") + "\r\n");
}

}  // namespace testing_support
