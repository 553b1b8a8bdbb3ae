/*
 * Runs a set of borrowed pages as a modal window with tabs. DoModal builds the window, activates
 * the first page, waits in the installed modal runner or in Qt's own loop, and then tears
 * everything down. Page changes from tab clicks and from code meet in SetActivePage, which asks
 * the old page to let go and the new one to accept. The buttons go through ApplyAll or OnReset to
 * End, which stores the result DoModal returns. shown_ is the active page's index, or -1 before
 * there is one.
 */
#include "platform/dialogs/PropertySheet.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/DialogUnits.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace rux::dialogs {

namespace {

// The sheet's window: Escape and the close box cancel, Enter presses OK.
class SheetWindow : public QDialog {
public:
    SheetWindow(PropertySheet& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet) {}
    PropertySheet& Sheet() const { return sheet_; }
    void reject() override { sheet_.PressCancel(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier)
            sheet_.PressOK();
        else if (event->key() == Qt::Key_Escape)
            sheet_.PressCancel();
        else
            QDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The window must not close by itself: PressCancel reaches End, which hides it through
        // done.
        event->ignore();
        sheet_.PressCancel();
    }

private:
    PropertySheet& sheet_;
};

// The client size of a page in pixels, from its template and font.
QSize PageSize(const PropertyPage& page)
{
    // The size comes from the template alone, so a page can be measured before its window is made.
    const DialogTemplate& pageTemplate = page.Template();
    const DialogBaseUnits units = BaseUnitsOf(DialogFont(pageTemplate.fontFace, pageTemplate.fontPoints));
    return QSize(DialogUnitsToPixelsX(pageTemplate.width, units), DialogUnitsToPixelsY(pageTemplate.height, units));
}

} // namespace

PropertySheet::PropertySheet(std::wstring captionKey, DWORD flags) : captionKey_(std::move(captionKey)), flags_(flags)
{
}

PropertySheet::~PropertySheet()
{
    // The page windows sit inside window_, so each page destroys its own before window_ is
    // deleted. Clearing sheet_ keeps a later SetModified from reaching a sheet that is gone. The
    // pages must therefore still exist here.
    for (PropertyPage* page : pages_) {
        page->DestroyWindow();
        page->sheet_ = nullptr;
    }
    delete window_.data();
}

void PropertySheet::AddPage(PropertyPage& page)
{
    // Tabs are made once, in Build, so a page added while the sheet is running gets none.
    page.sheet_ = this;
    pages_.push_back(&page);
}

// Null for an index outside the pages lets callers pass shown_ while it is still -1.
PropertyPage* PropertySheet::Page(int index) const
{
    return index >= 0 && index < PageCount() ? pages_[size_t(index)] : nullptr;
}

void PropertySheet::Build(QWidget* parent)
{
    window_ = new SheetWindow(*this, parent);
    window_->setWindowTitle(QString::fromStdWString(TranslateText(captionKey_)));
    auto* layout = new QVBoxLayout(window_);
    tabs_ = new QTabWidget(window_);
    layout->addWidget(tabs_);
    // Collects the greatest width and the greatest height separately: pages of 200 by 150 and 180
    // by 220 give 200 by 220. With every holder at least this large, the sheet need not grow when
    // a bigger page is first shown.
    QSize largest;
    for (PropertyPage* page : pages_)
        largest = largest.expandedTo(PageSize(*page));
    for (PropertyPage* page : pages_) {
        // Each tab starts as an empty holder that SetActivePage fills on first use. Holders are
        // added in page order, so a tab index is also a page index.
        auto* holder = new QWidget(tabs_);
        holder->setMinimumSize(largest);
        tabs_->addTab(holder, QString::fromStdWString(TranslateText(page->Template().caption)));
    }
    auto* buttons = new QDialogButtonBox(window_);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QObject::connect(ok, &QPushButton::clicked, window_, [this] { PressOK(); });
    QObject::connect(cancel, &QPushButton::clicked, window_, [this] { PressCancel(); });
    if (HasApplyButton()) {
        apply_ = buttons->addButton(QDialogButtonBox::Apply);
        // Nothing has been reported yet; UpdateApply enables the button once a page is modified.
        apply_->setEnabled(false);
        QObject::connect(apply_, &QPushButton::clicked, window_, [this] { PressApply(); });
    }
    layout->addWidget(buttons);
    // Connected last because adding the first tab already sends currentChanged, which would
    // activate a page in the middle of the build.
    QObject::connect(tabs_, &QTabWidget::currentChanged, window_, [this](int index) { OnTabChanging(index); });
}

int PropertySheet::DoModal(QWidget* parent)
{
    // A sheet that is already running, or that has no pages, is refused with -1.
    if (window_ || pages_.empty())
        return -1;
    ended_ = false;
    // Cancel is the result unless End stores another.
    result_ = IDCANCEL;
    shown_ = -1;
    Build(parent);
    SetActivePage(0);
    OnShowSheet();
    if (const ModalRunner& runner = CurrentModalRunner()) {
        runner(*window_);
        // A runner may return without a button having been pressed, which counts as cancel.
        if (!ended_)
            End(IDCANCEL);
    } else {
        window_->exec();
    }
    // Pages destroy their windows first, since deleting the sheet's window would take its child
    // widgets along. The caller's page objects stay and can be shown again.
    for (PropertyPage* page : pages_)
        page->DestroyWindow();
    delete window_.data();
    // These belonged to the deleted window and are plain pointers, so they are reset by hand;
    // window_ is a QPointer and clears itself.
    tabs_ = nullptr;
    apply_ = nullptr;
    shown_ = -1;
    return result_;
}

int PropertySheet::ActiveIndex() const
{
    return shown_;
}

void PropertySheet::OnTabChanging(int index)
{
    // switching_ marks tab moves made by the sheet itself, which must not start another page
    // change.
    if (switching_ || index == shown_)
        return;
    if (!SetActivePage(index)) {
        // The page refused: the tab goes back to the one still shown.
        switching_ = true;
        tabs_->setCurrentIndex(shown_);
        switching_ = false;
    }
}

bool PropertySheet::SetActivePage(int index)
{
    PropertyPage* page = Page(index);
    if (!page || !tabs_)
        return false;
    if (index == shown_)
        return true;
    // The old page is asked before the new one is made, so a refusal leaves nothing to undo. On
    // the first call shown_ is -1 and there is no page to ask.
    if (PropertyPage* current = Page(shown_); current && !current->OnKillActive())
        return false;
    if (!page->HasWindow()) {
        QWidget* holder = tabs_->widget(index);
        page->Create(holder, false);
        // The layout keeps the page filling its holder as the sheet is resized.
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page->Window());
    }
    // A page that refuses keeps the window just made, so ApplyAll and PressCancel include it from
    // now on.
    if (!page->OnSetActive())
        return false;
    shown_ = index;
    page->Window()->show();
    switching_ = true;
    tabs_->setCurrentIndex(index);
    switching_ = false;
    return true;
}

void PropertySheet::SetTabText(int index, const std::wstring& text)
{
    if (tabs_ && index >= 0 && index < tabs_->count())
        tabs_->setTabText(index, QString::fromStdWString(text));
}

std::wstring PropertySheet::TabText(int index) const
{
    return tabs_ ? tabs_->tabText(index).toStdWString() : std::wstring();
}

bool PropertySheet::IsApplyEnabled() const
{
    return apply_ && apply_->isEnabled();
}

void PropertySheet::UpdateApply()
{
    // Pages not made yet are counted as well, since the flag is kept in the page object and not in
    // its window.
    if (apply_)
        apply_->setEnabled(
            std::any_of(pages_.begin(), pages_.end(), [](const PropertyPage* p) { return p->IsModified(); }));
}

bool PropertySheet::ApplyAll()
{
    // Pages left earlier saved their data on leaving, so only the shown one still has to.
    if (PropertyPage* current = Page(shown_); current && !current->OnKillActive())
        return false;
    for (int i = 0; i < PageCount(); ++i) {
        PropertyPage* page = pages_[size_t(i)];
        if (!page->HasWindow())
            continue;
        // Pages are applied in tab order up to the first refusal. If page 1 of three refuses, page
        // 0 has been applied, page 2 has not, and all modified flags stay, so a further attempt
        // applies page 0 again.
        if (!page->OnApply()) {
            SetActivePage(i);
            return false;
        }
    }
    // The flags are written directly, not through SetModified, so the button is updated once at
    // the end.
    for (PropertyPage* page : pages_)
        page->modified_ = false;
    UpdateApply();
    return true;
}

void PropertySheet::PressOK()
{
    if (ApplyAll())
        End(IDOK);
}

void PropertySheet::PressApply()
{
    if (IsApplyEnabled())
        ApplyAll();
}

void PropertySheet::PressCancel()
{
    // Pages without a window were never opened and have nothing to reset. OnReset returns nothing,
    // so a page cannot stop the cancel.
    for (PropertyPage* page : pages_)
        if (page->HasWindow())
            page->OnReset();
    End(IDCANCEL);
}

void PropertySheet::End(int result)
{
    result_ = result;
    ended_ = true;
    // done ends Qt's modal loop. If the window is not visible, ended_ and result_ alone carry the
    // outcome to DoModal.
    if (window_ && window_->isVisible())
        window_->done(result);
}

PropertySheet* PropertySheetOf(QWidget* window)
{
    // SheetWindow does not declare Q_OBJECT, so qobject_cast could not single it out.
    auto* sheetWindow = dynamic_cast<SheetWindow*>(window);
    return sheetWindow ? &sheetWindow->Sheet() : nullptr;
}

} // namespace rux::dialogs
