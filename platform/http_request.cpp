/*
 * Runs HTTP requests through one shared network manager and turns each outcome into a body, a
 * charset and a failure text for users. A request is opened with a method and address, sent, then
 * usually waited on. send connects the reply's signals to readBody and finish, which gather the
 * body under a size cap. Both finish and fail drop the reply, set state_ to 4 and emit ended.
 * waitUntilDone runs a local event loop bounded by the rule's deadline and stop test, and fetchUrl
 * chains these calls for a GET.
 */
#include "platform/http_request.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <algorithm>

namespace platform {

namespace {

// Every request shares this manager, made on first use and parented to the application object,
// which owns it from then on.
QNetworkAccessManager* manager()
{
    static QNetworkAccessManager* nam = new QNetworkAccessManager(QCoreApplication::instance());
    return nam;
}

// Matches the parameter name case-insensitively and strips quotes: for text/html; Charset="GBK" it
// returns GBK. It returns empty when no charset is given.
QByteArray charsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset="))
            return p.mid(8).trimmed().replace('"', "");
    }
    return {};
}

// An answer with an HTTP error status (400, 404, 500 ...): Qt reports it as
// an error, but the body is a page like any other.
bool isStatusError(QNetworkReply* reply)
{
    // Without a status code no HTTP answer came, so the error lies with the connection itself.
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const int e = int(reply->error());
    // Qt numbers its content errors and its server errors in two contiguous blocks, which these
    // ranges cover. A 404 answer maps to ContentNotFoundError inside the first block, so finish
    // keeps its page and sets no failure.
    return e == QNetworkReply::ProtocolInvalidOperationError ||
           (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
           (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

// How much of a body Qt may hold that we have not read yet.
constexpr qint64 kReadAheadBytes = qint64(1) << 20;

// How often a waiting request asks its stop test.
constexpr int kStopCheckMs = 50;

}  // namespace

QString networkFailureText(QNetworkReply::NetworkError error, const QString& qtText)
{
    using E = QNetworkReply;
    switch (error) {
    case E::NoError: return {};
    case E::ConnectionRefusedError: return QStringLiteral("连接被拒绝");
    case E::RemoteHostClosedError: return QStringLiteral("连接被服务器关闭");
    case E::HostNotFoundError: return QStringLiteral("找不到主机");
    case E::TimeoutError: return QStringLiteral("超时");
    case E::OperationCanceledError: return QStringLiteral("已取消");
    case E::SslHandshakeFailedError: return QStringLiteral("安全连接失败");
    // These three codes all mean the network is not there, so they share one phrase.
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError: return QStringLiteral("网络不可用");
    case E::TooManyRedirectsError: return QStringLiteral("重定向过多");
    case E::InsecureRedirectError: return QStringLiteral("不安全的重定向");
    case E::ProxyConnectionRefusedError: return QStringLiteral("代理服务器拒绝连接");
    case E::ProxyConnectionClosedError: return QStringLiteral("连接被代理服务器关闭");
    case E::ProxyNotFoundError: return QStringLiteral("找不到代理服务器");
    case E::ProxyTimeoutError: return QStringLiteral("代理服务器超时");
    case E::ProxyAuthenticationRequiredError: return QStringLiteral("代理服务器要求验证身份");
    case E::ContentAccessDenied: return QStringLiteral("拒绝访问");
    case E::ContentOperationNotPermittedError: return QStringLiteral("不允许此操作");
    case E::ContentNotFoundError: return QStringLiteral("找不到页面");
    case E::AuthenticationRequiredError: return QStringLiteral("需要验证身份");
    case E::ContentReSendError: return QStringLiteral("需要重新发送请求");
    case E::ContentConflictError: return QStringLiteral("内容冲突");
    case E::ContentGoneError: return QStringLiteral("页面已不存在");
    case E::ProtocolUnknownError: return QStringLiteral("不支持的协议");
    case E::ProtocolInvalidOperationError: return QStringLiteral("无效的请求");
    case E::ProtocolFailure: return QStringLiteral("服务器的回应无法识别");
    case E::InternalServerError: return QStringLiteral("服务器内部错误");
    case E::OperationNotImplementedError: return QStringLiteral("服务器不支持此请求");
    case E::ServiceUnavailableError: return QStringLiteral("服务暂不可用");
    // The Unknown codes carry no specific reason, so Qt's own text is kept in parentheses.
    case E::UnknownProxyError: return QStringLiteral("代理服务器错误（") + qtText + QStringLiteral("）");
    case E::UnknownContentError: return QStringLiteral("内容错误（") + qtText + QStringLiteral("）");
    case E::UnknownServerError: return QStringLiteral("服务器错误（") + qtText + QStringLiteral("）");
    // UnknownNetworkError and any code not listed reach the general network wrapper below.
    case E::UnknownNetworkError: break;
    }
    return QStringLiteral("网络错误（") + qtText + QStringLiteral("）");
}

RequestRule pictureRule(int deadlineMs, std::function<bool()> stop)
{
    RequestRule rule;
    rule.deadlineMs = deadlineMs;
    rule.maxBytes = kPictureBodyCap;
    rule.stop = std::move(stop);
    return rule;
}

HttpRequest::HttpRequest(RequestRule rule, QObject* parent) : QObject(parent), rule_(std::move(rule)) {}

HttpRequest::~HttpRequest()
{
    dropReply();
}

void HttpRequest::open(const QString& method, const QString& url)
{
    method_ = method;
    url_ = url;
    state_ = 0;
}

void HttpRequest::send()
{
    const QUrl url(url_, QUrl::TolerantMode);
    // State 1 means under way. The earlier outcome is cleared, and sent_ starts the clock that
    // waitUntilDone's deadline is measured from.
    state_ = 1;
    failed_ = false;
    tooLong_ = false;
    error_.clear();
    body_.clear();
    sent_.start();
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) {
        // fail emits ended before send returns, so waitUntilDone then finds state 4 and returns at
        // once.
        fail(QStringLiteral("无效的地址：") + url_);
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed unless they go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = manager()->sendCustomRequest(request, method_.toUpper().toLatin1());
    // Qt's network thread reads no further ahead than this, so a body that
    // never ends cannot pile up in memory while it is refused and aborted.
    reply_->setReadBufferSize(kReadAheadBytes);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        // A body announced beyond the cap is refused before it arrives. The
        // reply is aborted once its signal has returned: Qt's reply does not
        // take an abort from inside this signal.
        const QVariant length = reply_ ? reply_->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        // A missing header gives an invalid value, so only a declared length above maxBytes
        // refuses early. An undeclared long body is caught in readBody instead.
        if (length.isValid() && length.toLongLong() > rule_.maxBytes) {
            tooLong_ = true;
            // The queued finish calls readBody, which sees tooLong_ and fails with the size
            // reason.
            QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
        }
    });
    connect(reply_, &QNetworkReply::readyRead, this, &HttpRequest::readBody);
    connect(reply_, &QNetworkReply::finished, this, &HttpRequest::finish);
}

void HttpRequest::readBody()
{
    if (!reply_)
        return;
    // readBody runs on each readyRead and once more from finish, so data that came after the last
    // signal is kept.
    body_ += reply_->readAll();
    if (tooLong_ || body_.size() > rule_.maxBytes) {
        // Going over the cap discards everything gathered, so a refused body never reaches the
        // caller.
        body_.clear();
        fail(QStringLiteral("回应过大"));
    }
}

void HttpRequest::finish()
{
    // The queued call from metaDataChanged and the reply's finished signal can both arrive. Only
    // the first, while reply_ is set and state_ is 1, does the work.
    if (!reply_ || state_ != 1)
        return;
    readBody();
    if (state_ != 1)
        return;  // refused for its size
    QNetworkReply* reply = reply_;
    charset_ = charsetOf(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    // A transport failure marks the request failed. An HTTP error status does not, so its page
    // stays in body_ as an ordinary answer.
    if (reply->error() != QNetworkReply::NoError && !isStatusError(reply)) {
        failed_ = true;
        error_ = networkFailureText(reply->error(), reply->errorString());
    }
    dropReply();
    state_ = 4;
    emit ended();
}

void HttpRequest::fail(const QString& reason)
{
    // The reply is dropped first, so none of its signals reach this request after the reason is
    // set.
    dropReply();
    failed_ = true;
    error_ = reason;
    state_ = 4;
    emit ended();
}

void HttpRequest::dropReply()
{
    if (!reply_)
        return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    // The reply is disconnected before the abort, so anything the abort makes it emit cannot
    // re-enter finish or readBody. deleteLater defers the delete because the reply may still be
    // inside one of its own signals.
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

QString HttpRequest::responseText() const
{
    return decodeCharset(body_, charset_);
}

void HttpRequest::waitUntilDone()
{
    // stopped is false when the rule gives no stop test.
    const auto stopped = [this] { return rule_.stop && rule_.stop(); };
    // A stop already true cancels before any loop starts.
    if (state_ == 1 && stopped())
        fail(QStringLiteral("已取消"));
    if (state_ != 1)
        return;

    QEventLoop loop;
    connect(this, &HttpRequest::ended, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, this, [this] {
        if (state_ == 1)
            fail(QStringLiteral("超时"));
    });
    // The deadline counts from send, not from this call. With deadlineMs 10000 and 3000 ms already
    // spent, the timer gets 7000. A deadline already past gives 0 and fires on the loop's first
    // pass.
    deadline.start(int(std::max<qint64>(0, rule_.deadlineMs - sent_.elapsed())));
    QTimer stopCheck;
    connect(&stopCheck, &QTimer::timeout, this, [this, stopped] {
        if (state_ == 1 && stopped())
            fail(QStringLiteral("已取消"));
    });
    // The stop test is polled every kStopCheckMs only when one is given.
    if (rule_.stop)
        stopCheck.start(kStopCheckMs);

    // The loop returns once finish or fail emits ended, whichever comes first.
    loop.exec();
    // The loop also ends when the application quits; the request goes with it.
    if (state_ == 1)
        fail(QStringLiteral("已取消"));
}

QString Fetched::text() const
{
    return decodeCharset(body, charset);
}

// Runs a GET to its end on the calling thread. On failure only failed and error are filled, and
// body and charset keep their defaults.
Fetched fetchUrl(const QString& url, const RequestRule& rule)
{
    HttpRequest request(rule);
    request.open(QStringLiteral("get"), url);
    request.send();
    request.waitUntilDone();
    Fetched fetched;
    fetched.failed = request.failed();
    fetched.error = request.errorText();
    if (!fetched.failed) {
        fetched.body = request.responseBody();
        fetched.charset = request.charset();
    }
    return fetched;
}

}  // namespace platform
