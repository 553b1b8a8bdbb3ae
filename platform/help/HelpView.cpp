/*
 * Shows local help pages and keeps track of whether the last request failed. Navigate and clicked
 * links both end in doSetSource, which hands outside addresses on, resolves relative ones and then
 * loads the file or puts up the missing page.
 */
#include "platform/help/HelpView.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/help/ExternalLinks.h"

#include <QFileInfo>

namespace rux::help {

QUrl AddressOf(const std::wstring& pathOrUrl)
{
    QString text = QString::fromStdWString(pathOrUrl).trimmed();
    const QUrl url(text);
    // Addresses with these schemes are returned unchanged, before backslashes are replaced in what
    // is taken for a path.
    if (IsExternal(url) || url.scheme() == QLatin1String("file"))
        return url;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QUrl::fromLocalFile(text);
}

HelpView::HelpView(QWidget* parent) : QTextBrowser(parent)
{
    // Keeps QTextBrowser from opening outside links itself, so that clicks on them reach
    // doSetSource.
    setOpenExternalLinks(false);
    setOpenLinks(true);
}

void HelpView::Navigate(const std::wstring& pathOrUrl)
{
    setSource(AddressOf(pathOrUrl));
}

std::wstring HelpView::CurrentPage() const
{
    return missing_ ? std::wstring() : source().toLocalFile().toStdWString();
}

void HelpView::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    if (IsExternal(name)) {
        OpenExternally(name);
        return;
    }
    QUrl url = name;
    if (url.isRelative() && source().isValid())
        url = source().resolved(name);
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile() || !file.isReadable()) {
        ShowMissing(url);
        return;
    }
    missing_ = false;
    QTextBrowser::doSetSource(url, type);
}

void HelpView::ShowMissing(const QUrl& url)
{
    // The base class is not told of the failed address, so source() still names the last loaded
    // page. Relative links go on resolving against it, and this flag is what makes CurrentPage
    // empty.
    missing_ = true;
    const QString title = QString::fromStdWString(dialogs::TranslateText(L"The page cannot be shown."));
    // Both texts are escaped so that a path containing < or & is shown literally instead of being
    // read as markup.
    setHtml(QStringLiteral("<h3>%1</h3><p>%2</p>").arg(title.toHtmlEscaped(), url.toLocalFile().toHtmlEscaped()));
}

} // namespace rux::help
