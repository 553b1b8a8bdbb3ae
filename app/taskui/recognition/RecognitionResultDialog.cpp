/*
 * Builds the results dialog from a template in code and fills it with the ink's picture and the
 * recognised text. The text travels through the data exchange, while the picture is placed once
 * when the dialog opens, so both must be set before DoModal.
 */
#include "app/taskui/recognition/RecognitionResultDialog.h"

#include "platform/dialogs/DataExchange.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace rux::recognition {

namespace {

dialogs::DialogTemplate ResultTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = RecognitionResultDialog::kTemplateId;
    dialog.caption = L"sRecognitionResults";
    dialog.width = 260;
    dialog.height = 170;
    // ES_WANTRETURN lets Enter start a new line in the text instead of pressing the default OK
    // button.
    dialog.controls = {
        Control(ControlKind::GroupBox, RecognitionResultDialog::kInkBoxId, {7, 7, 246, 90}, 0, L"diInkData"),
        EditBox(RecognitionResultDialog::kTextId, {7, 103, 246, 40},
                ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP),
        Button(IDOK, L"diOK", {93, 150, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Button(IDCANCEL, L"diCancel", {148, 150, 50, 14}, WS_TABSTOP),
        Button(RecognitionResultDialog::kCancelAllId, L"diCancelAll", {203, 150, 50, 14}, WS_TABSTOP),
    };
    return dialog;
}

} // namespace

RecognitionResultDialog::RecognitionResultDialog() : Dialog(ResultTemplate()) {}

bool RecognitionResultDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    TranslateDialog();
    // Comes after the base initialisation because it looks up the ink box among the dialog's
    // controls.
    ShowInk();
    return result;
}

void RecognitionResultDialog::ShowInk()
{
    QWidget* box = Item(kInkBoxId);
    if (box == nullptr || picture_.isNull())
        return;
    // The ink is only shown, in its own coordinates inside the box.
    auto* layout = new QVBoxLayout(box);
    // The box is the parent, so Qt deletes the label together with it.
    auto* ink = new QLabel(box);
    ink->setPixmap(QPixmap::fromImage(picture_));
    ink->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(ink);
}

void RecognitionResultDialog::DoDataExchange(dialogs::DataExchange& exchange)
{
    exchange.Text(kTextId, text_);
}

bool RecognitionResultDialog::OnCommand(int id, WORD code)
{
    if (id == kCancelAllId && code == BN_CLICKED) {
        // The button's own id becomes the result of DoModal, which lets the caller tell Cancel All
        // from Cancel; OK and Cancel are left to the base class.
        EndDialog(kCancelAllId);
        return true;
    }
    return Dialog::OnCommand(id, code);
}

} // namespace rux::recognition
