#include "tools/shellshots/FileShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/commands/ShellCommandIds.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/QtDialogProvider.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QStringDecoder>
#include <QTimer>

#include <cstdio>

namespace {

using namespace rux::shell;

// The file dialog of Save As is the program's own, filled in as a user would:
// the XML type chosen, a bare name typed, pictured over the main window, then
// accepted. Message boxes are not expected here: they are named and answered No.
class PicturedSaveAs : public rux::win::IDialogProvider {
public:
    PicturedSaveAs(QWidget& window, QDir folder, QString name)
        : window_(window), folder_(std::move(folder)), name_(std::move(name))
    {
    }
    bool pictured = false;

    int ShowMessageBox(const rux::win::MessageBoxRequest& request) override
    {
        std::fprintf(stderr, "unexpected message during Save As: %ls\n", request.text.c_str());
        return IDNO;
    }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest& request) override
    {
        QTimer::singleShot(0, [this] { FillIn(20); });
        return rux::win::QtDialogProvider().ShowFileDialog(request);
    }

private:
    // Waits for the dialog to be shown, tries is how often it still looks for it.
    void FillIn(int tries)
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (tries > 0)
                QTimer::singleShot(50, [this, tries] { FillIn(tries - 1); });
            return;
        }
        for (const QString& filter : dialog->nameFilters())
            if (filter.contains(QStringLiteral("*.xml")))
                dialog->selectNameFilter(filter);
        dialog->selectFile(name_);
        Settle();
        dialog->move(window_.geometry().center() - dialog->rect().center());
        pictured = Save(Shot(window_, {dialog}), folder_, "saveas-xml-dialog.png");
        // Accepted as its Save button does, the name checked by the dialog itself.
        static_cast<QDialog*>(dialog)->accept();
    }

    QWidget& window_;
    QDir folder_;
    QString name_;
};

// True when the file is an XML text in any of its encodings, not a package.
bool IsPlainXml(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(256);
    QStringDecoder decoder(QStringConverter::encodingForData(head).value_or(QStringConverter::Utf8));
    const QString text = decoder(head);
    return text.startsWith(QStringLiteral("<?xml"));
}

void AddTeam(IGanttChartControl& chart)
{
    CComPtr<IResources> resources;
    if (FAILED(chart.get_Resources(&resources)) || !resources)
        return;
    const struct {
        const wchar_t* name;
        double cost;
    } team[] = {{L"Alice", 42}, {L"Bob", 35}, {L"Carol", 28.5}};
    for (const auto& member : team) {
        CComPtr<IResource> resource;
        if (SUCCEEDED(resources->Add(CComBSTR(member.name), &resource)))
            resource->put_Cost(member.cost);
    }
}

} // namespace

bool SaveFileShots(GanttApplication& application, const QDir& folder)
{
    RuxGanttDisplayApplication& central = *application.Central();
    QWidget& window = application.MainFrame()->Window();
    if (IGanttChartControl* chart = central.ChartControl())
        AddTeam(*chart);

    folder.mkpath(QStringLiteral("saved"));
    const QDir saved(folder.filePath(QStringLiteral("saved")));
    QFile::remove(saved.filePath(QStringLiteral("Office move.xml")));
    PicturedSaveAs dialogs(window, folder, saved.filePath(QStringLiteral("Office move")));
    {
        rux::win::ScopedDialogProvider scoped(dialogs);
        application.MainFrame()->SendCommand(kFileSaveAs);
    }
    const QString written = saved.filePath(QStringLiteral("Office move.xml"));
    bool ok = dialogs.pictured && IsPlainXml(written);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote plain XML" : "no plain XML written as",
                 qPrintable(written));

    // Opened again as a user would after closing it: the sheets show what the file holds.
    if (FAILED(central.Close()) || FAILED(central.OpenFile(written.toStdWString())))
        return false;
    IGanttChartControl* chart = central.ChartControl();
    if (chart == nullptr || FAILED(chart->put_CurrentView(gcResourcesView)))
        return false;
    ok = Save(Shot(window), folder, "reopened-resources.png") && ok;
    chart->put_CurrentView(gcTasksView);
    return ok;
}
