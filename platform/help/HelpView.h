#pragma once
// The help browser's page view: local HTML pages, navigated to by path or
// address. Links inside a page to other local pages are followed in place;
// links that leave the program open in the user's browser and leave the page
// as it was. A page that cannot be read shows a short page saying so.

#include <QTextBrowser>

#include <string>

namespace rux::help {

// The address of a path or URL as given: "\" separators of stored paths become "/",
// a plain path becomes a file address.
QUrl AddressOf(const std::wstring& pathOrUrl);

class HelpView : public QTextBrowser {
public:
    explicit HelpView(QWidget* parent = nullptr);

    void Navigate(const std::wstring& pathOrUrl);
    // The page shown: its local path, empty when none.
    std::wstring CurrentPage() const;
    // Whether the page shown is the one that says a page could not be read.
    bool ShowsMissingPage() const { return missing_; }

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    void ShowMissing(const QUrl& url);

    bool missing_ = false;
};

} // namespace rux::help
