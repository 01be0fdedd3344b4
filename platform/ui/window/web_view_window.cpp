/*
 * Fetches a page with Qt's network classes, shows it in a QTextBrowser laid over the window, and
 * prints it. Navigate starts a request and returns; the finished handler later decodes the body
 * and fills the browser, or hands the address to the desktop. The reply pointer in Impl marks the
 * load under way, so a new Navigate or the window's end can drop the old one unheard. The browser
 * exists only between OnCreate and the end of the window's widget, so the methods that use it test
 * for it first.
 */
#include "platform/ui/window/web_view_window.h"

#include <QAbstractTextDocumentLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/print_target.h"
#include "platform/ui/print/start_print_document.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window/window_host.h"

namespace platform::ui {
namespace {

// Pages are laid out for a screen of this many dots per inch and scaled to
// the printer's.
constexpr double kScreenDpi = 96.0;

bool IsWebAddress(const QUrl& url) {
    // An address without a scheme, such as "page.html", fails here, and so does one with a scheme
    // but no host.
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") &&
           !url.host().isEmpty();
}

// HTML says its character set in its head at best; a page that is valid
// UTF-8 is taken as such, anything else as Latin-1, which reads every byte.
QString DecodePage(const QByteArray& bytes, const QString& contentType) {
    // A named character set other than UTF-8 goes straight to Latin-1, without trying UTF-8 first.
    // With no charset at all the bytes decide.
    if (!contentType.contains("utf-8", Qt::CaseInsensitive) &&
        contentType.contains("charset=", Qt::CaseInsensitive)) {
        return QString::fromLatin1(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The decoder puts replacement characters where bytes are malformed and goes on, so the error
    // flag can be judged only after decoding.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString ProblemPage(const QString& url, const QString& reason) {
    return "<html><body style=\"font-family: Arial, sans-serif\"><h3>The page could not be "
           "shown.</h3><p>" +
           url.toHtmlEscaped() + "</p><p>" + reason.toHtmlEscaped() + "</p></body></html>";
}

}  // namespace

struct WebViewWindow::Impl {
    QNetworkAccessManager network;
    // The browser belongs to the window's widget in Qt's object tree. QPointer turns null when Qt
    // deletes it, which is what the null tests elsewhere rely on.
    QPointer<QTextBrowser> browser;
    QPointer<QNetworkReply> reply;
    // The base for relative links. It changes only when a fetched page is shown, not for a problem
    // page or content passed to the desktop.
    QUrl current;

    // Runs before the members are destroyed, so the reply is aborted while its network manager
    // still exists.
    ~Impl() { Abandon(); }

    // The load under way goes without telling anyone.
    void Abandon() {
        if (!reply) return;
        QNetworkReply* old = reply;
        // Cleared and disconnected before abort(), because abort() emits finished at once and the
        // handler would otherwise treat the old load as the current one.
        reply = nullptr;
        old->disconnect();
        old->abort();
        old->deleteLater();
    }
};

WebViewWindow::WebViewWindow() : m_impl(std::make_unique<Impl>()) {}

WebViewWindow::~WebViewWindow() {
    // Called here, while the object is still a WebViewWindow with its m_impl. From the base
    // destructor kWmDestroy would reach only Window's own OnDestroy.
    DestroyWindow();
}

void WebViewWindow::OnCreate() {
    QWidget* widget = WidgetOf(*this);
    if (widget == nullptr) return;
    auto* browser = new QTextBrowser(widget);
    // Keeps QTextBrowser from loading links by itself; anchorClicked then leads them through
    // Navigate.
    browser->setOpenLinks(false);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setGeometry(0, 0, widget->width(), widget->height());
    browser->show();
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& link) {
        // A link to "b.html" on a page at /a/index.html becomes /a/b.html on the same host.
        const QUrl target = m_impl->current.resolved(link);
        if (IsWebAddress(target)) {
            Navigate(target.toString().toStdString());
        } else {
            GetDialogService().OpenUrl(target.toString(QUrl::FullyEncoded).toStdString());
        }
    });
    // A right click asks the window's parents for their menu, as a click on
    // any window of the program does.
    browser->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        browser, &QWidget::customContextMenuRequested, browser, [this, browser](const QPoint& at) {
            const QPoint screen = browser->mapToGlobal(at);
            SendMessage(kWmContextMenu, GetHandle(), MakePointParam(screen.x(), screen.y()));
        });
    m_impl->browser = browser;
    if (!m_location.empty()) Navigate(m_location);
}

void WebViewWindow::OnDestroy() {
    m_impl->Abandon();
}

void WebViewWindow::OnSize(uint32_t, int32_t cx, int32_t cy) {
    if (m_impl->browser) m_impl->browser->setGeometry(0, 0, cx, cy);
}

bool WebViewWindow::IsLoading() const {
    return m_impl->reply != nullptr;
}

void WebViewWindow::Navigate(const std::string& url) {
    // Kept even when there is no browser yet, since OnCreate starts the load from it.
    m_location = url;
    if (!m_impl->browser) return;
    m_impl->Abandon();
    const QUrl address(QString::fromStdString(url));
    if (!IsWebAddress(address)) {
        // "mailto:..." has a scheme and goes to the desktop, while "page.html" has none and gets
        // the problem page. Either way the loaded handler runs before Navigate returns.
        if (address.isValid() && !address.scheme().isEmpty()) {
            GetDialogService().OpenUrl(url);
        } else {
            m_impl->browser->setHtml(
                ProblemPage(QString::fromStdString(url), "This is not a web address."));
        }
        if (m_loaded) m_loaded();
        return;
    }
    QNetworkRequest request(address);
    // A redirect from http to https is followed, but one from https back to http is not.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_impl->network.get(request);
    m_impl->reply = reply;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply](qint64 received, qint64) {
                         // Aborting emits finished with a cancelled error, so a page past the
                         // limit of 8,388,608 bytes ends as a problem page, not as a truncated
                         // one.
                         if (received > kMostPageBytes) reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
        // Scheduled first so that each return below leaves the reply to be freed. It stays usable
        // until control is back in the event loop.
        reply->deleteLater();
        if (m_impl->reply != reply) return;
        m_impl->reply = nullptr;
        if (!m_impl->browser) return;
        const QUrl finalUrl = reply->url();
        const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        QTextBrowser& browser = *m_impl->browser;
        // A server's own error page (404 and the like) is a page to show;
        // a failed connection is not.
        if (reply->error() != QNetworkReply::NoError &&
            reply->error() < QNetworkReply::ContentAccessDenied) {
            browser.setHtml(ProblemPage(finalUrl.toString(), reply->errorString()));
            if (m_loaded) m_loaded();
            return;
        }
        const QByteArray body = reply->readAll();
        // A missing content type is taken as HTML. Prefixes are compared because the header may go
        // on with "; charset=...".
        if (contentType.isEmpty() || contentType.startsWith("text/html") ||
            contentType.startsWith("application/xhtml")) {
            m_impl->current = finalUrl;
            browser.setHtml(DecodePage(body, contentType));
        } else if (contentType.startsWith("text/plain")) {
            m_impl->current = finalUrl;
            browser.setPlainText(DecodePage(body, contentType));
        } else {
            GetDialogService().OpenUrl(finalUrl.toString(QUrl::FullyEncoded).toStdString());
        }
        if (m_loaded) m_loaded();
    });
}

std::string WebViewWindow::GetPageText() const {
    if (!m_impl->browser) return {};
    return TextFromQt(m_impl->browser->toPlainText());
}

std::string WebViewWindow::GetPageTitle() const {
    if (!m_impl->browser) return {};
    return TextFromQt(m_impl->browser->documentTitle());
}

int32_t WebViewWindow::PrintPage(PrintTarget& printer, int32_t copies) const {
    if (!m_impl->browser) return 0;
    // At least 1, as both resolutions are divisors below.
    const int32_t dpiX = std::max(printer.GetDeviceCaps(kLogPixelsX), 1);
    const int32_t dpiY = std::max(printer.GetDeviceCaps(kLogPixelsY), 1);
    // The unprintable margin is taken off twice, once for each side.
    const int32_t width =
        printer.GetDeviceCaps(kPhysicalWidth) - 2 * printer.GetDeviceCaps(kPhysicalOffsetX);
    const int32_t height =
        printer.GetDeviceCaps(kPhysicalHeight) - 2 * printer.GetDeviceCaps(kPhysicalOffsetY);
    if (width <= 0 || height <= 0) return 0;
    // A copy is laid out, so the printer's page size doesn't reflow the text on the screen.
    std::unique_ptr<QTextDocument> document(m_impl->browser->document()->clone());
    // Printer dots become layout units: 4800 dots at 600 dpi give 4800 * 96 / 600 = 768.
    const QSizeF page(width * kScreenDpi / dpiX, height * kScreenDpi / dpiY);
    document->setPageSize(page);
    const int32_t pages = std::max(document->pageCount(), 1);
    if (!StartPrintDocument(printer, m_location)) return 0;
    int32_t sheets = 0;
    for (int32_t copy = 0; copy < std::max(copies, 1); ++copy) {
        for (int32_t p = 0; p < pages; ++p) {
            if (printer.StartPage() <= 0) break;
            DeviceContext& dc = printer.Dc();
            if (auto* image = dynamic_cast<ImageContext*>(&dc)) {
                QPainter painter(&ImageOf(*image));
                // Scaling comes first, so the translation is in layout units. It lifts page p to
                // the top of the sheet, and the rectangle below limits drawing to that page.
                painter.scale(dpiX / kScreenDpi, dpiY / kScreenDpi);
                painter.translate(0, -p * page.height());
                document->drawContents(&painter, QRectF(QPointF(0, p * page.height()), page));
            } else {
                // A printer that records calls gets the page's lines as text.
                const int32_t lineHeight = std::max(dc.GetTextMetrics().height, 1);
                int32_t y = 0;
                for (const QString& line : document->toPlainText().split(QChar::LineFeed))
                    dc.TextOut(0, (y++) * lineHeight, TextFromQt(line));
                // The whole text went on one sheet, so this ends the loop for the current copy.
                p = pages;
            }
            printer.EndPage();
            ++sheets;
        }
    }
    printer.EndDoc();
    return sheets;
}

bool WebViewWindow::PrintWithDialog() const {
    PrintJob job = GetPrintDialogService().DoPrintDialog(kPdNoSelection | kPdHidePrintToFile);
    // A job without a printer counts as nothing printed.
    return job.printer && PrintPage(*job.printer, job.copies) > 0;
}

}  // namespace platform::ui
