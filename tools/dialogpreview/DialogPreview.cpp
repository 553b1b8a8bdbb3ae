// Opens a sample dialog of the dialog kit, built from a template as the
// program's dialogs are, or shows it offscreen and saves the picture. With
// --lang de the texts are German, to see dialogs widen to fit them.

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DateTimeControl.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dialogs/ListControls.h"
#include "platform/dialogs/PropertySheet.h"
#include "platform/dialogs/UpDownControl.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/help/HelpView.h"
#include "platform/printdialogs/PrintPreviewWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace rux::dialogs;

namespace {

// Sample texts of the keys the sample dialogs use.
const std::map<std::wstring, std::pair<std::wstring, std::wstring>>& Texts()
{
    // Built on the first call and kept for the rest of the run, so returning a reference is sound.
    // In each pair the first text is English and the second German; the translator in main picks
    // one of them.
    static const std::map<std::wstring, std::pair<std::wstring, std::wstring>> texts = {
        {L"diDocumentProperties", {L"Document Properties", L"Dokumenteigenschaften"}},
        {L"didpName", {L"Name:", L"Name:"}},
        {L"didpDescription", {L"Description:", L"Ausführliche Beschreibung:"}},
        {L"diOK", {L"OK", L"OK"}},
        {L"diCancel", {L"Cancel", L"Abbrechen"}},
        {L"diControls", {L"Controls", L"Steuerelemente"}},
        {L"dcTitle", {L"Title:", L"Überschrift:"}},
        {L"dcCopies", {L"Copies:", L"Anzahl der Kopien:"}},
        {L"dcStart", {L"Start:", L"Beginn:"}},
        {L"dcKind", {L"Kind:", L"Art:"}},
        {L"dcBold", {L"Bold", L"Fett"}},
        {L"dcItalic", {L"Italic", L"Kursiv"}},
        {L"dcPortrait", {L"Portrait", L"Hochformat"}},
        {L"dcLandscape", {L"Landscape", L"Querformat"}},
        {L"dcColumns", {L"Columns", L"Spalten"}},
        {L"dcPage", {L"Page", L"Seite"}},
        {L"dcProgress", {L"Progress:", L"Fortschritt:"}},
        {L"diParameters", {L"Parameters", L"Parameter"}},
        {L"diMain", {L"Main", L"Allgemein"}},
        {L"diFonts", {L"Fonts", L"Schriftarten"}},
    };
    return texts;
}

DialogTemplate PropertiesTemplate()
{
    // Captions and labels are given as keys, not as texts, and are turned into words by the
    // translator. The rectangles are left, top, width and height with a margin of 7: the name box
    // ends at 42 plus 159, which is 201, and 7 more give the width of 208; the buttons end at 148
    // plus 14, which is 162, and 7 more give the height of 169.
    DialogTemplate dialog;
    dialog.id = 101;
    dialog.caption = L"diDocumentProperties";
    dialog.width = 208;
    dialog.height = 169;
    // Controls that are not addressed later have the id -1, while 1001 and 1002 are the ids
    // PropertiesDialog exchanges. ES_WANTRETURN lets Enter start a new line in the description;
    // without it the key would press the default button.
    dialog.controls = {
        StaticText(-1, L"didpName", {7, 9, 31, 8}),
        EditBox(1001, {42, 7, 159, 12}, ES_AUTOHSCROLL),
        StaticText(-1, L"didpDescription", {7, 27, 73, 8}),
        EditBox(1002, {7, 37, 194, 100}, ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN),
        Button(IDOK, L"diOK", {97, 148, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"diCancel", {151, 148, 50, 14}),
    };
    return dialog;
}

class PropertiesDialog : public Dialog {
public:
    PropertiesDialog() : Dialog(PropertiesTemplate()) {}
    std::wstring name = L"Office move";
    // Lines in a Windows edit control are separated by a carriage return and a line feed, hence
    // the pair in this text.
    std::wstring description = L"Moving the office to the new site.\r\nPhases: planning, preparation, move.";

protected:
    // Ties each control to its field by id, so an id changed in PropertiesTemplate has to be
    // changed here too.
    void DoDataExchange(DataExchange& exchange) override
    {
        exchange.Text(1001, name);
        exchange.Text(1002, description);
    }
};

// Serves both the standalone dialog and the page of a property sheet, which share controls and ids
// so that FillControls can fill either. They differ in caption, in the child setting and in the
// two buttons added at the end.
DialogTemplate ControlsTemplate(bool child)
{
    DialogTemplate dialog;
    dialog.caption = child ? L"diMain" : L"diControls";
    dialog.child = child;
    dialog.width = 260;
    dialog.height = 170;
    ControlTemplate group = Control(ControlKind::GroupBox, -1, {150, 7, 103, 38}, 0, L"dcColumns");
    // The order counts. UDS_AUTOBUDDY attaches the up-down control to the control just before it,
    // so 12 has to follow edit box 11, whose number it then sets. WS_GROUP on radio button 15
    // starts a group that 16 joins by coming after it, which makes the two exclude each other.
    dialog.controls = {
        StaticText(-1, L"dcTitle", {7, 9, 50, 8}),
        EditBox(10, {60, 7, 85, 14}, ES_AUTOHSCROLL),
        StaticText(-1, L"dcCopies", {7, 27, 50, 8}),
        EditBox(11, {60, 25, 40, 14}, ES_NUMBER),
        Control(ControlKind::UpDown, 12, {100, 25, 11, 14},
                UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS),
        StaticText(-1, L"dcStart", {7, 45, 50, 8}),
        Control(ControlKind::DateTime, 13, {60, 43, 85, 14}, WS_TABSTOP),
        StaticText(-1, L"dcKind", {7, 63, 50, 8}),
        ComboBox(14, {60, 61, 85, 80}, CBS_DROPDOWNLIST),
        group,
        RadioButton(15, L"dcPortrait", {157, 18, 90, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        RadioButton(16, L"dcLandscape", {157, 30, 90, 10}, BS_AUTORADIOBUTTON),
        CheckBox(17, L"dcBold", {150, 52, 50, 10}, BS_AUTOCHECKBOX),
        CheckBox(18, L"dcItalic", {203, 52, 50, 10}, BS_AUTOCHECKBOX),
        ListBox(19, {7, 82, 138, 60}, LBS_NOTIFY),
        Control(ControlKind::CheckListBox, 20, {150, 66, 103, 76}, WS_TABSTOP),
        StaticText(-1, L"dcProgress", {7, 152, 50, 8}),
        Control(ControlKind::Progress, 21, {60, 151, 85, 10}),
    };
    // A page leaves closing to the sheet around it, so only the standalone dialog gets OK and
    // Cancel.
    if (!child) {
        dialog.controls.push_back(Button(IDOK, L"diOK", {150, 149, 50, 14}, BS_DEFPUSHBUTTON));
        dialog.controls.push_back(Button(IDCANCEL, L"diCancel", {203, 149, 50, 14}));
    }
    return dialog;
}

// Needs the controls to exist already, so both callers run it from OnInitDialog. The ids and the
// types asked for have to match ControlsTemplate.
void FillControls(Dialog& dialog)
{
    dialog.SetItemText(10, L"Office move");
    // The range is set before the position, so that 2 is judged against 1 to 99 and not against
    // whatever limits applied before.
    dialog.ItemAs<UpDownControl>(12)->SetRange(1, 99);
    dialog.ItemAs<UpDownControl>(12)->SetPosition(2);
    for (const wchar_t* kind : {L"Task", L"Milestone", L"Summary"})
        AddString(dialog.Item(14), kind);
    // Neither this combo box nor the list box below has a sorting style, so an index follows the
    // order of adding: 1 is Milestone here, and 2 is Move in the list.
    SetCurrentIndex(dialog.Item(14), 1);
    dialog.CheckButton(16, BST_CHECKED);
    dialog.CheckButton(17, BST_CHECKED);
    for (const wchar_t* name : {L"Planning", L"Preparation", L"Move", L"Follow-up"})
        AddString(dialog.Item(19), name);
    SetCurrentIndex(dialog.Item(19), 2);
    for (const wchar_t* name : {L"Name", L"Start", L"Finish", L"Duration", L"Resources"}) {
        const int index = AddString(dialog.Item(20), name);
        // Uses the index AddString returned. The first three entries, 0 to 2, are ticked: Name,
        // Start and Finish.
        SetItemCheck(dialog.Item(20), index, index < 3 ? BST_CHECKED : BST_UNCHECKED);
    }
    dialog.ItemAs<QProgressBar>(21)->setValue(60);
}

class ControlsDialog : public Dialog {
public:
    ControlsDialog() : Dialog(ControlsTemplate(false)) {}

protected:
    bool OnInitDialog() override
    {
        // The controls are filled before the base class does its own initialising, so that step
        // already finds the values in place; ControlsPage keeps the same order.
        FillControls(*this);
        return Dialog::OnInitDialog();
    }
};

class ControlsPage : public PropertyPage {
public:
    ControlsPage() : PropertyPage(ControlsTemplate(true)) {}

protected:
    bool OnInitDialog() override
    {
        FillControls(*this);
        return PropertyPage::OnInitDialog();
    }
};

class SamplePages : public rux::printing::PrintDocument {
public:
    bool BeginPrinting(HDC, int& pageCount) override
    {
        // The page count goes back through the reference parameter, so the caller knows how many
        // pages there are before it asks for one.
        pageCount = 3;
        return true;
    }
    bool PrintPage(HDC dc, int page) override
    {
        // Positions and sizes are fractions of the device's printable area, so the page looks
        // alike at different resolutions. On a device of 2000 by 3000 the box runs from 200, 300
        // to 1800, 450, and the text starts at 200, 600 with a font height of 100.
        const int width = GetDeviceCaps(dc, HORZRES);
        const int height = GetDeviceCaps(dc, VERTRES);
        Rectangle(dc, width / 10, height / 10, width * 9 / 10, height / 10 + height / 20);
        const std::wstring text = L"Page " + std::to_wstring(page);
        // A negative height asks GDI for the height of the characters themselves; a positive one
        // would include the internal leading and give smaller letters.
        const HFONT font = CreateFontW(-height / 30, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
        const HGDIOBJ previous = SelectObject(dc, font);
        TextOutW(dc, width / 10, height / 5, text.c_str(), int(text.size()));
        // The previous font goes back first, because a GDI object must not be deleted while it is
        // selected into a device context.
        SelectObject(dc, previous);
        DeleteObject(font);
        return true;
    }
    // There is nothing to release at the end, since PrintPage deletes the font it makes for each
    // page.
    void EndPrinting(HDC) override {}
};

bool SaveWindow(QWidget& window, const char* path)
{
    window.show();
    // Handling the events of showing a window can queue further ones for layout and painting, so a
    // single pass might grab the window half drawn.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool saved = window.grab().save(QString::fromLocal8Bit(path));
    if (!saved)
        std::fprintf(stderr, "cannot save %s\n", path);
    return saved;
}

// Without a path the dialog runs as usual, and a result of 0 or more counts as success. With one,
// the dialog is saved and cancelled by code, so its own result says nothing and the exit status
// depends on whether the picture was written.
int RunDialog(Dialog& dialog, const char* save)
{
    if (!save)
        return dialog.DoModal() >= 0 ? 0 : 1;
    // Starts as false, so the function also reports failure if the runner's code is never reached.
    bool saved = false;
    // Has to be in place before DoModal and to live until it returns. The callback gets the
    // dialog's window, saves it and ends the dialog, so that DoModal comes back without a user.
    ScopedModalRunner runner([&](QWidget& window) {
        saved = SaveWindow(window, save);
        DialogOf(&window)->EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    return saved ? 0 : 1;
}

int RunSheet(const char* save)
{
    ControlsPage first;
    // The second page has no class of its own; its template is built by a lambda that is called on
    // the spot to supply the constructor's argument.
    PropertyPage second([] {
        DialogTemplate page;
        page.caption = L"diFonts";
        page.width = 200;
        page.height = 100;
        page.controls = {CheckBox(30, L"dcBold", {7, 7, 80, 10}, BS_AUTOCHECKBOX)};
        return page;
    }());
    // Declared after its pages and so destroyed before them, which keeps the pages alive for as
    // long as the sheet exists.
    PropertySheet sheet(L"diParameters");
    sheet.AddPage(first);
    sheet.AddPage(second);
    if (!save)
        return sheet.DoModal() >= 0 ? 0 : 1;
    bool saved = false;
    ScopedModalRunner runner([&](QWidget& window) {
        // Marks the first page as changed before the picture is taken, so the sheet is shown in
        // that state.
        PropertySheetOf(&window)->Page(0)->SetModified();
        saved = SaveWindow(window, save);
        PropertySheetOf(&window)->PressCancel();
    });
    sheet.DoModal();
    return saved ? 0 : 1;
}

int RunPreview(const char* save)
{
    SamplePages pages;
    rux::printing::PrintSettings settings;
    // Built from the document and the settings, both declared earlier so that they outlive the
    // window.
    rux::printing::PrintPreviewWindow preview(pages, settings);
    // Moves one page forward, so the preview does not stand on its opening page when it is shown
    // or saved.
    preview.NextPage();
    if (!save)
        return preview.exec() >= 0 ? 0 : 1;
    return SaveWindow(preview, save) ? 0 : 1;
}

int RunHelp(const char* save)
{
    // The folder and the page in it are deleted when this object goes out of scope. Both ways out
    // of the function finish with the view before that happens.
    QTemporaryDir folder;
    QFile page(folder.filePath("index.html"));
    page.open(QIODevice::WriteOnly);
    page.write("<html><body><h2>Getting started</h2><p>Plan tasks on the chart, link them and watch the "
               "dates follow.</p><p><a href=\"https://example.org/video\">Watch the video tutorial</a></p>"
               "</body></html>");
    // Closing writes out what QFile still holds in its buffer, so the view finds the whole page
    // when it opens the file by name.
    page.close();
    rux::help::HelpView view;
    view.resize(480, 360);
    view.Navigate(folder.filePath("index.html").toStdWString());
    if (!save) {
        view.show();
        // Blocks until the window is closed, which also keeps the temporary folder in existence
        // while the page is on view.
        return QApplication::exec();
    }
    return SaveWindow(view, save) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Stays null unless --save is given, and null is what the Run functions take as the request to
    // show a live window.
    const char* save = nullptr;
    std::string which = "properties";
    bool german = false;
    for (int i = 1; i < argc; ++i) {
        // An option counts only if a value follows, which the step of the index then consumes. An
        // option without its value, or an unknown word, is passed over. A language other than de
        // leaves the texts English.
        if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            save = argv[++i];
        else if (std::strcmp(argv[i], "--dialog") == 0 && i + 1 < argc)
            which = argv[++i];
        else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc)
            german = std::strcmp(argv[++i], "de") == 0;
    }
    // Copies the language flag, so it has to follow the loop that reads the arguments. It lives
    // until main returns and so covers whichever dialog is opened.
    ScopedTranslator translator([german](std::wstring_view key) {
        const auto found = Texts().find(std::wstring(key));
        // A key without an entry is shown as it stands, so a missing text is visible in the dialog
        // instead of leaving a gap.
        if (found == Texts().end())
            return std::wstring(key);
        return german ? found->second.second : found->second.first;
    });
    if (which == "properties") {
        PropertiesDialog dialog;
        return RunDialog(dialog, save);
    }
    if (which == "controls") {
        ControlsDialog dialog;
        return RunDialog(dialog, save);
    }
    if (which == "sheet")
        return RunSheet(save);
    if (which == "preview")
        return RunPreview(save);
    if (which == "help")
        return RunHelp(save);
    // Reached only when the name given with --dialog matches none of the five above.
    std::fprintf(
        stderr,
        "usage: dialog_preview [--dialog properties|controls|sheet|preview|help] [--lang de] [--save file.png]\n");
    return 2;
}
