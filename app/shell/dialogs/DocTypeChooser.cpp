#include "app/shell/dialogs/DocTypeChooser.h"

#include "platform/win/windows/Window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace rux::shell {

namespace {

DocTypeChooser::Answer& TestAnswer()
{
    static DocTypeChooser::Answer answer;
    return answer;
}

QWidget* OwnerWidget(HWND owner)
{
    auto window = win::FindWindowObject(owner);
    return window && window->frame ? window->frame->window() : nullptr;
}

} // namespace

int DocTypeChooser::Choose(HWND owner, const std::wstring& caption, const std::vector<std::wstring>& names)
{
    if (TestAnswer())
        return TestAnswer()(names);
    QDialog dialog(OwnerWidget(owner));
    dialog.setWindowTitle(QString::fromStdWString(caption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget;
    for (const std::wstring& name : names)
        list->addItem(QString::fromStdWString(name));
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

void DocTypeChooser::SetAnswerForTesting(Answer answer)
{
    TestAnswer() = std::move(answer);
}

} // namespace rux::shell
