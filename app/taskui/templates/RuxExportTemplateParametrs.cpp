/*
 * Builds the export dialog in code and takes it from opening to a checked target. OnInitDialog
 * brings Folder into its leading-slash form and shows the members in the controls, while
 * DoDataExchange ties Folder and Name to the two edit boxes in both directions. OnBrowse changes
 * Folder through the folder chooser. OnOK reads the controls, lets CheckExport judge them and
 * closes the dialog once the result in Target is accepted or a replacement is confirmed.
 */
#include "app/taskui/templates/RuxExportTemplateParametrs.h"

#include "platform/choosers/ChooserServices.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

namespace rux::templates {

namespace {

dialogs::DialogTemplate ExportTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = RuxExportTemplateParametrs::kTemplateId;
    dialog.caption = L"diExportToTemplate";
    dialog.width = 260;
    dialog.height = 96;
    dialog.controls = {
        StaticText(-1, L"sInputTemplateFolder", {7, 7, 246, 8}),
        EditBox(RuxExportTemplateParametrs::kFolderId, {7, 18, 184, 14}, ES_AUTOHSCROLL | ES_READONLY),
        Button(RuxExportTemplateParametrs::kBrowseId, L"sSelectTemplateFolder", {196, 18, 57, 14}),
        StaticText(-1, L"sInputTemplateName", {7, 39, 246, 8}),
        EditBox(RuxExportTemplateParametrs::kNameId, {7, 50, 246, 14}, ES_AUTOHSCROLL),
        Button(IDOK, L"OK", {146, 75, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"Cancel", {203, 75, 50, 14}),
    };
    return dialog;
}

} // namespace

RuxExportTemplateParametrs::RuxExportTemplateParametrs() : Dialog(ExportTemplate()) {}

bool RuxExportTemplateParametrs::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    // empty() is tested first because front() on an empty string is undefined. An empty preset
    // becomes "/", "Plans" becomes "/Plans", and "/Plans" stays as it is.
    if (Folder.empty() || Folder.front() != L'/')
        Folder.insert(Folder.begin(), L'/');
    UpdateData(false);
    return result;
}

void RuxExportTemplateParametrs::DoDataExchange(dialogs::DataExchange& exchange)
{
    exchange.Text(kFolderId, Folder);
    exchange.Text(kNameId, Name);
}

bool RuxExportTemplateParametrs::OnCommand(int id, WORD code)
{
    if (id == kBrowseId && code == BN_CLICKED) {
        OnBrowse();
        return true;
    }
    return Dialog::OnCommand(id, code);
}

void RuxExportTemplateParametrs::OnBrowse()
{
    // Saves a name already typed into Name; without this the UpdateData(false) at the end would
    // put the old Name back over it.
    UpdateData(true);
    choosers::FolderRequest request;
    request.owner = Window();
    request.title = dialogs::TranslateText(L"sTemplateBrowseForFolderTitle");
    request.root = BaseFolder;
    const choosers::FolderAnswer answer = choosers::BrowseForFolder(request);
    if (!answer.accepted)
        return;
    // An empty result stands for a choice that does not lie below BaseFolder; Folder then keeps
    // its earlier value.
    const std::wstring folder = ExportFolderFromChoice(BaseFolder, answer.path);
    if (folder.empty()) {
        ShowError(L"sTemplateFolderOutside");
        return;
    }
    Folder = folder;
    UpdateData(false);
}

void RuxExportTemplateParametrs::OnOK()
{
    if (!UpdateData(true))
        return;
    Target = CheckExport(BaseFolder, Folder, Name);
    // The refusals show their message and return before EndDialog, so the dialog stays open and
    // the entries can be corrected.
    switch (Target.check) {
    case ExportCheck::NoName: ShowError(L"sNotInputedNameOfTemplate"); return;
    case ExportCheck::BadName: ShowError(L"sTemplateNameRefused"); return;
    case ExportCheck::NoFolder:
    case ExportCheck::FolderMissing: ShowError(L"sFolderNotExist"); return;
    case ExportCheck::FileExists: {
        const std::wstring question = dialogs::TranslateText(L"sDoYouWantReplaceExistingTemplate");
        // No is the default button, and an answer other than Yes goes back to the open dialog.
        if (::MessageBoxW(nullptr, question.c_str(), dialogs::TranslateText(L"sGanttChart").c_str(),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
        break;
    }
    case ExportCheck::Accepted: break;
    }
    EndDialog(IDOK);
}

void RuxExportTemplateParametrs::ShowError(const wchar_t* key)
{
    const std::wstring text = dialogs::TranslateText(key);
    ::MessageBoxW(nullptr, text.c_str(), dialogs::TranslateText(L"sGanttChart").c_str(), MB_OK | MB_ICONERROR);
}

} // namespace rux::templates
