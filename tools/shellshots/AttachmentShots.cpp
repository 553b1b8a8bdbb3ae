/*
 * Gives the first task of the tree three scratch files as attachments, pictures the manager dialog
 * that lists them, then takes the same number of attachments off again. The dialog is created only
 * after the adding, so it opens on the filled list.
 */
#include "tools/shellshots/AttachmentShots.h"
#include "tools/pictures/Pictures.h"

#include "app/taskui/attachments/RuxManageAttachmentsDlg.h"
#include "platform/dialogs/views/ListView.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QTemporaryDir>

#include <fstream>
#include <string>

bool SaveAttachmentShots(QWidget& owner, ITaskTree& tree, const QDir& folder)
{
    CComPtr<IEnumTasks> tasks;
    CComPtr<ITask> task;
    if (FAILED(tree.EnumTasks(&tasks)) || FAILED(tasks->Item(0, &task)) || !task)
        return false;
    CComPtr<IAttachments> attachments;
    if (FAILED(task->get_Attachments(&attachments)))
        return false;
    // Deleted with everything in it when the function returns, which is after the attachments have
    // been removed from the task.
    QTemporaryDir files;
    const std::pair<const char*, std::size_t> sources[] = {
        {"Floor plan, third floor.pdf", 184320}, {"Moving company quote.pdf", 52224}, {"Box labels.xlsx", 9216}};
    LONG added = 0;
    for (const auto& [name, size] : sources) {
        const std::string path = files.filePath(QString::fromUtf8(name)).toStdString();
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        CComPtr<IAttachment> attachment;
        if (SUCCEEDED(attachments->Add(CComBSTR(QString::fromStdString(path).toStdWString().c_str()),
                                       CComBSTR(QString::fromUtf8(name).toStdWString().c_str()), &attachment)))
            ++added;
    }
    rux::taskui::RuxManageAttachmentsDlg manager(task);
    bool saved = false;
    if (manager.Create(&owner)) {
        manager.List()->SelectRow(1, true);
        Settle();
        saved = Save(manager.Window()->grab(), folder, "attachments-dialog.png");
        manager.DestroyWindow();
    }
    LONG count = 0;
    attachments->get_Count(&count);
    // Removes from the highest index down, so attachments the task already had stay as long as Add
    // appends. With 2 there before and 3 added, count is 5 and indexes 4, 3 and 2 go.
    for (LONG left = added; left > 0 && count > 0; --left, --count)
        attachments->Remove(count - 1);
    return saved && added == 3;
}
