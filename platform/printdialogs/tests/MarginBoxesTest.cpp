// The print dialog's page margins: read whole as typed, in the user's locale
// and the unit shown, or refused with a message naming the margin; what they
// hold reaches the printer and the preview, and comes back in the next dialog.

#include "platform/dialogs/tests/RecordingBoxes.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/ShownNumbers.h"
#include "platform/oleaut/text/tests/DecimalCommaScope.h"
#include "platform/oleaut/text/tests/LocaleScope.h"
#include "platform/printdialogs/PrintJob.h"
#include "platform/printdialogs/PrintPreviewWindow.h"
#include "platform/printdialogs/PrinterSetup.h"
#include "platform/printdialogs/QtPrintDialogProvider.h"
#include "platform/printdialogs/TypedMarginBoxes.h"
#include "platform/printdialogs/tests/PdfMediaBox.h"
#include "platform/win/services/DialogServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace rux::printing;

namespace {

using rux::dialogs::test::RecordingBoxes;

// Qt's own page setup over a printer with the same margin all round, its margin boxes taken over.
struct PageSetup {
    // Members are built in the order they are declared: the printer first, then margins, whose
    // initializer puts the margins on that printer, and only then the dialog that shows them. With
    // printer declared below margins, the call would reach a printer not yet made.
    explicit PageSetup(double marginMm)
        : margins(printer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm)))
    {
    }
    QPrinter printer{QPrinter::HighResolution};
    bool margins;
    QPageSetupDialog dialog{&printer};
    // Runs last, because the boxes are looked up among the dialog's children. The tests assert it
    // before anything else, since the "Typed" boxes they ask for exist only once it has succeeded.
    bool takenOver = TakeOverMarginBoxes(dialog);
    template <typename Box>
    Box* Find(const char* name)
    {
        // Null when no child has this name and type, so the tests assert the pointers before they
        // use them.
        return dialog.findChild<Box*>(name);
    }
};

// The insert replaces the selection and marks the text as modified. setText would clear that mark,
// and without it Enter commits nothing. An empty text counts as typing too, since it removes what
// was selected. sendEvent returns only after the key is handled, so value, text and recorded
// messages can be checked right after the call.
void Type(QLineEdit& box, const QString& text)
{
    box.selectAll();
    box.insert(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
}

// Each text typed into the top margin, shown in millimetres, under a German user and an American one;
// NaN: refused with a message naming the margin, and the margin stays 10 mm.
TEST(MarginBoxes, AMarginIsReadWholeInTheUnitShownOrRefused)
{
    // NaN compares unequal even to itself, so the rows are sorted with std::isnan below and not
    // with ==.
    constexpr double no = std::numeric_limits<double>::quiet_NaN();
    // The columns part where the separators do: "2,5" is 2.5 for the German user and refused for
    // the American, while "2.5" is 2.5 for both. "1.000" is refused under German and 1 under
    // American, and "1,000" is the other way round. A refusal may come from a text that does not
    // read or from a number outside the box's range; the rows do not tell the two apart.
    const struct {
        const char* typed;
        double german;
        double english;
    } cases[] = {
        {"2,5", 2.5, no}, {"2.5", 2.5, 2.5}, {"2,5 mm", 2.5, no}, {"12.5MM", 12.5, 12.5},
        {" 40 ", 40, 40}, {"2 cm", no, no},  {"2 in", no, no},    {"2 mm mm", no, no},
        {"mm", no, no},   {"", no, no},      {"abc", no, no},     {"3x", no, no},
        {"-1", no, no},   {"1.000", no, 1},  {"1,000", 1, no},    {"1.234,5", no, no},
    };
    for (const bool german : {true, false}) {
        // The scopes sit in pointers declared outside the branch, as one made inside it would end
        // with it. They come before the page setup, so the locale is in force while its boxes are
        // filled and outlasts the dialog.
        std::unique_ptr<rux::test::DecimalCommaScope> commaUser;
        std::unique_ptr<rux::test::LocaleScope> pointUser;
        if (german)
            commaUser = std::make_unique<rux::test::DecimalCommaScope>();
        else
            pointUser = std::make_unique<rux::test::LocaleScope>(rux::EnglishUnitedStatesProfile());
        PageSetup setup(10);
        ASSERT_TRUE(setup.margins && setup.takenOver);
        auto* top = setup.Find<QLineEdit>("topMarginTyped");
        auto* kept = setup.Find<QDoubleSpinBox>("topMargin");
        ASSERT_TRUE(top && kept);
        // isVisibleTo asks whether the box would show if the dialog did. The dialog is not shown
        // in this test, so isVisible would be false even for a box nobody had hidden.
        EXPECT_FALSE(kept->isVisibleTo(&setup.dialog));
        EXPECT_EQ(top->text(), "10 mm");
        for (const auto& c : cases) {
            const double expected = german ? c.german : c.english;
            const std::string row = std::string(german ? "German " : "English ") + c.typed;
            // Each row starts from 10 mm. After an accepted row the change signal rewrites the
            // typed box; after a refused one the value is 10 already and the refusal has put the
            // text back.
            kept->setValue(10);
            // A new recorder for each row keeps the message count to that row. It is declared
            // before the scope that installs it, so it is destroyed after the scope has ended.
            RecordingBoxes boxes;
            const rux::win::ScopedDialogProvider scope(boxes);
            Type(*top, QString::fromUtf8(c.typed));
            if (std::isnan(expected)) {
                EXPECT_EQ(kept->value(), 10) << row;
                ASSERT_EQ(boxes.texts.size(), 1u) << row;
                // Both kinds of refusal begin with the margin's label, so this check holds for a
                // bad number and for one out of range.
                EXPECT_NE(boxes.texts[0].find(L"Top margin"), std::wstring::npos) << row;
                EXPECT_EQ(top->text(), "10 mm") << row;
            } else {
                EXPECT_EQ(kept->value(), expected) << row;
                EXPECT_TRUE(boxes.texts.empty()) << row;
                // An accepted text is rewritten from the value: " 40 " becomes "40 mm", and
                // "12.5MM" gets the unit as the box writes it.
                EXPECT_EQ(top->text().toStdWString(), rux::ShownNumber(expected) + L" mm") << row;
            }
        }
    }
}

TEST(MarginBoxes, AnotherUnitIsShownAndReadAndABoxLeftWithoutTypingWritesNothing)
{
    const rux::test::LocaleScope english(rux::EnglishUnitedStatesProfile());
    // A margin of 0 is 0 in both units, so converting it does not change the value and sends no
    // valueChanged. Only the connection to the unit list's activated signal can then refresh the
    // text.
    PageSetup setup(0);
    ASSERT_TRUE(setup.margins && setup.takenOver);
    auto* units = setup.Find<QComboBox>("unitCombo");
    auto* left = setup.Find<QLineEdit>("leftMarginTyped");
    auto* kept = setup.Find<QDoubleSpinBox>("leftMargin");
    ASSERT_TRUE(units && left && kept);
    // The unit is found by the data stored with the entry, not by its visible wording. findData
    // gives -1 when nothing matches, which the assertion stops before it is used as an index.
    const int inches = units->findData(QVariant::fromValue(QPageLayout::Inch));
    ASSERT_GE(inches, 0);
    units->setCurrentIndex(inches);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the test sends it by hand.
    emit units->activated(inches);
    EXPECT_EQ(left->text(), "0 in") << "a margin of 0 shows the new unit too";
    RecordingBoxes boxes;
    const rux::win::ScopedDialogProvider scope(boxes);
    Type(*left, "0.75 in");
    EXPECT_EQ(kept->value(), 0.75);
    // With inches shown, the "mm" is not stripped as the unit and the text does not read as a
    // number. The one message counted below is from this entry; "0.75 in" gave none.
    Type(*left, "2 mm");
    EXPECT_EQ(kept->value(), 0.75);
    EXPECT_EQ(boxes.texts.size(), 1u);
    // Six decimals are as many as the hidden box keeps after the take-over, so the value is stored
    // whole. Setting it also rewrites the typed box, which leaves its text unmodified.
    kept->setValue(0.123456);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter is sent directly because Type would mark the text as modified. Commit then returns
    // true without reading the text, and the key goes on to the line edit.
    QApplication::sendEvent(left, &enter);
    EXPECT_EQ(kept->value(), 0.123456) << "the shown text, not typed, is not read back";
}

// A margin that does not read is not checked on the way to Cancel, which reads nothing; should the focus move
// on from Cancel to another box or to OK, the margin is read then.
TEST(MarginBoxes, CancelChecksNoMarginButTheFocusMovingOnFromItDoes)
{
    const rux::test::LocaleScope english(rux::EnglishUnitedStatesProfile());
    PageSetup setup(10);
    ASSERT_TRUE(setup.margins && setup.takenOver);
    auto* top = setup.Find<QLineEdit>("topMarginTyped");
    auto* buttons = setup.Find<QDialogButtonBox>("buttons");
    if (!buttons)
        buttons = setup.dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(top && buttons);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(cancel && ok);
    // Focus moves only within a shown, active window. Without these two calls the typed box would
    // get no focus-out event and nothing would be tested.
    setup.dialog.show();
    QApplication::setActiveWindow(&setup.dialog);
    RecordingBoxes boxes;
    const rux::win::ScopedDialogProvider scope(boxes);
    // Cancel can take the focus by click or by Tab. Neither reason is among those for which the
    // typed box returns early, the window losing activation or a popup opening.
    for (Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::TabFocusReason}) {
        // One recorder serves both rounds, so the message of the first must go before the second
        // is counted.
        boxes.texts.clear();
        top->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(top->hasFocus());
        top->selectAll();
        top->insert("abc");
        // The focus-out handler finds a button with the reject role holding the focus. It leaves
        // "abc" unread and waits for the focus to leave that button.
        cancel->setFocus(reason);
        EXPECT_TRUE(boxes.texts.empty()) << reason;
        // The focus goes from Cancel to another widget of the same window, which sets off the
        // waiting commit. The refusal then puts the old value and the focus back in the margin
        // box, ready for the next round.
        ok->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(boxes.texts.size(), 1u) << reason << ": leaving Cancel for OK reads the margin";
        EXPECT_NE(boxes.texts[0].find(L"abc"), std::wstring::npos) << reason;
    }
    setup.dialog.reject();
}

// The print dialog as the user meets it: the Properties page shows the margins the request keeps, and
// gives back what is typed into them.
TEST(MarginBoxes, ThePrintDialogsPropertiesShowTheKeptMarginsAndGiveBackWhatIsTyped)
{
    const rux::test::DecimalCommaScope german;
    QTemporaryDir folder;
    PrintDialogRequest request;
    request.settings.printToFile = true;
    request.settings.fileName = (folder.path() + "/margins.pdf").toStdWString();
    // QMarginsF takes left, top, right, bottom: 100 mm at the sides and 60 mm at top and bottom.
    request.settings.margins = PageMargins{QMarginsF(100, 60, 100, 60), QPageLayout::Millimeter};
    QString shownLeft;
    QString shownTop;
    bool propertiesFound = false;
    // ShowPrintDialog does not return until its dialog closes, so the steps are queued beforehand
    // and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* properties = dialog->findChild<QPushButton*>("properties");
        // Queued before the click on Properties, because that click returns only when the page it
        // opens has closed. This inner step runs while the page is open.
        QTimer::singleShot(0, [&] {
            QWidget* page = QApplication::activeModalWidget();
            auto* top = page ? page->findChild<QLineEdit*>("topMarginTyped") : nullptr;
            auto* left = page ? page->findChild<QLineEdit*>("leftMarginTyped") : nullptr;
            auto* buttons = page ? page->findChild<QDialogButtonBox*>() : nullptr;
            propertiesFound = top && left && buttons;
            if (propertiesFound) {
                shownLeft = left->text();
                shownTop = top->text();
                // Typed with a point under a German user: it reads as 25.5, as "2.5" reads as 2.5
                // in the table above.
                Type(*top, "25.5");
                buttons->button(QDialogButtonBox::Ok)->click();
            } else if (auto* open = qobject_cast<QDialog*>(page)) {
                // Closes a page that lacks the expected widgets. Left open, it would keep the
                // click on Properties from returning, and the test would hang where it should
                // fail.
                open->reject();
            }
        });
        if (properties)
            properties->click();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (buttons)
            buttons->button(QDialogButtonBox::Ok)->click();
        else
            dialog->reject();
    });
    QtPrintDialogProvider provider;
    const PrintDialogAnswer answer = provider.ShowPrintDialog(request);
    ASSERT_TRUE(propertiesFound);
    EXPECT_EQ(shownLeft, "100 mm");
    EXPECT_EQ(shownTop, "60 mm");
    ASSERT_TRUE(answer.accepted);
    ASSERT_TRUE(answer.settings.margins);
    // The answer names its own unit, so the margins go through a page layout that converts them,
    // and the checks hold in millimetres whichever unit comes back.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, answer.settings.margins->margins,
                             answer.settings.margins->unit);
    EXPECT_DOUBLE_EQ(layout.margins(QPageLayout::Millimeter).top(), 25.5);
    EXPECT_DOUBLE_EQ(layout.margins(QPageLayout::Millimeter).left(), 100);
}

// A print that takes no page setup from the dialog is offered none: its Properties show no page size and no
// margins to choose, while a print that takes them is offered both.
TEST(MarginBoxes, ThePageSetupIsOfferedOnlyToAPrintThatTakesIt)
{
    for (const bool offered : {true, false}) {
        QTemporaryDir folder;
        PrintDialogRequest request;
        request.settings.printToFile = true;
        request.settings.fileName = (folder.path() + "/page.pdf").toStdWString();
        request.offerPageSetup = offered;
        bool propertiesOpened = false;
        bool sizeShown = false;
        bool marginsShown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QTimer::singleShot(0, [&] {
                QWidget* page = QApplication::activeModalWidget();
                // If Properties opened nothing, the active modal widget is still the print dialog
                // itself, which must not be taken for the page.
                if (page && page != dialog) {
                    propertiesOpened = true;
                    auto* size = page->findChild<QComboBox*>("pageSizeCombo");
                    auto* top = page->findChild<QLineEdit*>("topMarginTyped");
                    // Present, visible and enabled together count as offered, so a control that is
                    // missing, hidden or greyed out counts as not offered.
                    sizeShown = size && size->isVisibleTo(page) && size->isEnabled();
                    marginsShown = top && top->isVisibleTo(page) && top->isEnabled();
                }
                if (auto* open = qobject_cast<QDialog*>(page); open && open != dialog)
                    open->reject();
            });
            if (auto* properties = dialog->findChild<QPushButton*>("properties"))
                properties->click();
            dialog->reject();
        });
        QtPrintDialogProvider provider;
        provider.ShowPrintDialog(request);
        // Without this check the round that expects nothing to be offered would pass even if the
        // page had never opened.
        ASSERT_TRUE(propertiesOpened) << offered;
        EXPECT_EQ(sizeShown, offered);
        EXPECT_EQ(marginsShown, offered);
    }
}

// A page the document fills whole: what the printer lets it draw on.
class FilledPage : public PrintDocument {
public:
    // Filled when printing begins, so a value still at 0 means that the document was never
    // started.
    int widthMm = 0;
    int heightMm = 0;
    bool BeginPrinting(HDC dc, int& pageCount) override
    {
        widthMm = GetDeviceCaps(dc, HORZSIZE);
        heightMm = GetDeviceCaps(dc, VERTSIZE);
        pageCount = 1;
        return true;
    }
    bool PrintPage(HDC dc, int) override
    {
        // HORZRES and VERTRES give the drawable area in device pixels. FillRect leaves out the
        // right and bottom edges, so a rectangle from 0 to the full count covers it exactly.
        const RECT all{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
        return FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))) != 0;
    }
    void EndPrinting(HDC) override {}
};

// The left and right of the widest run of black across the middle of the preview (the page's shadow is
// another); -1 for none.
std::pair<int, int> BlackAcross(PrintPreviewWindow& preview)
{
    // The window is shown before its picture is taken, and the run is measured on the row at half
    // the picture's height.
    preview.show();
    const QImage shown = preview.Preview()->grab().toImage();
    // The starting pair has a span of -1, so even a single black pixel, with a span of 0, replaces
    // it. The first value stays -1 when no black is found.
    std::pair<int, int> widest{-1, -2};
    int start = -1;
    // Goes one step past the last column, where black is false, so that a run touching the right
    // edge is closed too. The width test comes first and keeps pixel from being asked for that
    // column.
    for (int x = 0; x <= shown.width(); ++x) {
        const bool black = x < shown.width() && qGray(shown.pixel(x, shown.height() / 2)) < 40;
        if (black && start < 0)
            start = x;
        if (!black && start >= 0) {
            // A run starting at 10 and ending at 19 is closed at x = 20 with a span of 9. Of two
            // equally wide runs the left one stays.
            if (x - 1 - start > widest.second - widest.first)
                widest = {start, x - 1};
            start = -1;
        }
    }
    return widest;
}

TEST(PageMargins, WhatIsPrintedAndPreviewedLiesWithinTheMargins)
{
    QTemporaryDir folder;
    PrintSettings plain;
    plain.printToFile = true;
    plain.fileName = (folder.path() + "/plain.pdf").toStdWString();
    PrintSettings margins = plain;
    margins.fileName = (folder.path() + "/margins.pdf").toStdWString();
    // Left 100, top 20, right 60, bottom 30. Four different numbers make a swapped side show up in
    // the checks.
    margins.margins = PageMargins{QMarginsF(100, 20, 60, 30), QPageLayout::Millimeter};

    FilledPage printed;
    QPrinter printer(QPrinter::HighResolution);
    ApplySettings(printer, margins);
    ASSERT_TRUE(RunPrintJob(printer, printed, margins).completed);
    // On A4, 210 by 297 mm, this leaves 50 mm across and 247 mm down.
    EXPECT_EQ(printed.widthMm, 210 - 100 - 60);
    EXPECT_EQ(printed.heightMm, 297 - 20 - 30);
    const PrintSettings back = SettingsOf(printer);
    ASSERT_TRUE(back.margins);
    EXPECT_EQ(back.margins->margins, margins.margins->margins);
    EXPECT_EQ(back.margins->unit, QPageLayout::Millimeter);

    FilledPage plainShown;
    FilledPage marginShown;
    PrintPreviewWindow plainPreview(plainShown, plain);
    PrintPreviewWindow marginPreview(marginShown, margins);
    // Read before either preview is shown, so the constructor must already have begun the
    // document.
    EXPECT_GT(plainShown.widthMm, 190);
    EXPECT_EQ(marginShown.widthMm, 210 - 100 - 60);
    const auto [plainLeft, plainRight] = BlackAcross(plainPreview);
    const auto [marginLeft, marginRight] = BlackAcross(marginPreview);
    ASSERT_GE(plainLeft, 0);
    ASSERT_GE(marginLeft, 0);
    // The page is shown the same size: 100 mm from its left edge against a few, 60 from its right.
    const double pixelsPerMm = double(plainRight - plainLeft) / plainShown.widthMm;
    // Black starts at 3.53 mm on the plain page and at 100 mm on the other, a shift of 96.47 mm.
    // At 2 pixels to the millimetre that would be about 193 pixels, give or take 6.
    EXPECT_NEAR(marginLeft - plainLeft, (100 - 3.53) * pixelsPerMm, 3 * pixelsPerMm);
    EXPECT_NEAR(plainRight - marginRight, (60 - 3.53) * pixelsPerMm, 3 * pixelsPerMm);
}

// A page size set in the print dialog reaches the printed file and the preview, and comes back from the
// printer with the other settings.
TEST(PageSize, WhatIsPrintedAndPreviewedHasThePageSizeChosen)
{
    QTemporaryDir folder;
    PrintSettings settings;
    settings.printToFile = true;
    settings.fileName = (folder.path() + "/a5.pdf").toStdWString();
    settings.pageSize = QPageSize(QPageSize::A5);
    settings.margins = PageMargins{QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter};

    FilledPage printed;
    QPrinter printer(QPrinter::HighResolution);
    ApplySettings(printer, settings);
    ASSERT_TRUE(RunPrintJob(printer, printed, settings).completed);
    // A5 is 148 by 210 mm, and margins of 10 mm on each side leave 128 by 190.
    EXPECT_EQ(printed.widthMm, 148 - 20);
    EXPECT_EQ(printed.heightMm, 210 - 20);
    // The media box covers the whole sheet, margins included, so it proves the paper size apart
    // from the drawable area checked above.
    const std::optional<QSizeF> media = rux::printing::test::FirstMediaBox(folder.path() + "/a5.pdf");
    ASSERT_TRUE(media);
    // PDF measures in points of 1/72 inch, so A5 is about 420 by 595. The tolerance of one point
    // allows for rounding.
    const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    EXPECT_NEAR(media->width(), a5.width(), 1.0);
    EXPECT_NEAR(media->height(), a5.height(), 1.0);
    const PrintSettings back = SettingsOf(printer);
    ASSERT_TRUE(back.pageSize);
    EXPECT_EQ(back.pageSize->id(), QPageSize::A5);

    FilledPage shown;
    PrintPreviewWindow preview(shown, settings);
    EXPECT_EQ(shown.widthMm, 148 - 20);
    EXPECT_EQ(shown.heightMm, 210 - 20);
}

} // namespace
