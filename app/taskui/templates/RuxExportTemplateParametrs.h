#pragma once
// The dialog of the template export: the template's name and the folder below
// "Gantt Parts" it goes into (read-only, chosen with the folder browser). The
// caller sets Name, BaseFolder and Folder before the modal loop; after OK,
// Target holds the file to write. OK refuses a missing or unsafe name and a
// folder that is missing or outside "Gantt Parts", and asks before replacing.

#include "app/taskui/templates/TemplateExport.h"

#include "platform/dialogs/Dialog.h"

#include <string>

namespace rux::templates {

class RuxExportTemplateParametrs : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5080;
    static constexpr int kNameId = 1015;
    static constexpr int kFolderId = 1016;
    static constexpr int kBrowseId = 1045;

    RuxExportTemplateParametrs();

    std::wstring Name;
    std::wstring BaseFolder; // "Gantt Parts", with a trailing separator
    std::wstring Folder;     // below BaseFolder, beginning with a separator
    ExportTarget Target;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    bool OnCommand(int id, WORD code) override;
    void OnOK() override;

private:
    void OnBrowse();
    void ShowError(const wchar_t* key);
};

} // namespace rux::templates
