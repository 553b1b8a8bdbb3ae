/*
 * Builds the form for the two texts from a template and moves them between the public members and
 * the edits. Right after loading, each edit's text is read back and kept, and a later save
 * compares against that reading, so an untouched edit leaves its member alone.
 */
#include "app/shell/dialogs/DocumentPropertiesDialog.h"

#include "platform/dialogs/DataExchange.h"

namespace rux::shell {

namespace {

dialogs::DialogTemplate DocumentPropertiesTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = DocumentPropertiesDialog::kTemplateId;
    dialog.caption = L"diDocumentProperties";
    dialog.width = 208;
    dialog.height = 169;
    dialog.controls = {
        StaticText(-1, L"didpName", {7, 9, 31, 8}),
        EditBox(DocumentPropertiesDialog::kNameId, {42, 7, 159, 12}, ES_AUTOHSCROLL),
        StaticText(-1, L"didpDescription", {7, 27, 73, 8}),
        EditBox(DocumentPropertiesDialog::kDescriptionId, {7, 37, 194, 100},
                ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN),
        Button(IDOK, L"diOK", {97, 148, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"diCancel", {151, 148, 50, 14}),
    };
    return dialog;
}

// Saving keeps the member when the edit still shows what loading put there.
void ExchangeEdited(dialogs::DataExchange& exchange, int id, std::wstring& value, const std::wstring& shown)
{
    if (!exchange.Saving()) {
        exchange.Text(id, value);
        return;
    }
    std::wstring text;
    exchange.Text(id, text);
    // If "a\nb" was given and the edit shows it as "a\r\nb", an untouched edit reads back equal to
    // the shown text and the member stays "a\nb".
    if (text != shown)
        value = std::move(text);
}

} // namespace

DocumentPropertiesDialog::DocumentPropertiesDialog() : Dialog(DocumentPropertiesTemplate()) {}

bool DocumentPropertiesDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    // These readings must follow the loading of the edits: taken earlier they would be empty, and
    // any loaded text would count as changed by the user.
    shownName_ = ItemText(kNameId);
    shownDescription_ = ItemText(kDescriptionId);
    TranslateDialog();
    return result;
}

void DocumentPropertiesDialog::DoDataExchange(dialogs::DataExchange& exchange)
{
    ExchangeEdited(exchange, kNameId, name, shownName_);
    ExchangeEdited(exchange, kDescriptionId, description, shownDescription_);
}

} // namespace rux::shell
