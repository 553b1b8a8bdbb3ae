/*
 * Writes the open document to a map file, loads it into a mind-map application object made in this
 * process, and pictures a map window on that object's session. The file is a go-between, removed
 * whether or not it could be opened.
 */
#include "tools/shellshots/MapWindowShots.h"

#include "addins/exchange/mapferry/MapExport.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "common/files/InstanceFolder.h"
#include "peers/mindmanager/objects/DocumentObject.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mindmanager/window/MapWindow.h"
#include "tools/pictures/Pictures.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

using rux::common::InstanceFolder;
using rux::shell::RuxGanttDisplayApplication;

bool SaveMapWindowShot(RuxGanttDisplayApplication& central, const QDir& folder)
{
    CComPtr<IDocumentData> document;
    central.get_DocumentData(&document);
    const std::filesystem::path map = folder.filePath(QStringLiteral("map-window.mmap")).toStdWString();
    InstanceFolder working(L"Export");
    // Compared with S_OK itself, so another success code such as S_FALSE counts as a failed export
    // too.
    if (rux::mapferry::ExportMap(document, map, working, rux::mapferry::NewGuidSource()) != S_OK) {
        std::fprintf(stderr, "ruxgantt_shots: the open document could not be exported as a map\n");
        return false;
    }
    CComPtr<rux::mindmap::MindMapApplication> application = MakeComObject<rux::mindmap::MindMapApplication>();
    std::wstring error;
    bool ok = application->Session()->Open(map.wstring(), &error);
    if (!ok) {
        std::fprintf(stderr, "ruxgantt_shots: the exported map did not open: %ls\n", error.c_str());
    } else {
        // The window is destroyed at the end of this block, before the application whose session
        // it was given is released.
        rux::mindmap::MapWindow window(application->Session());
        window.resize(1000, 700);
        window.show();
        Settle();
        ok = Save(Shot(window), folder, "map-window.png");
        window.close();
    }
    // With an error_code, remove does not throw, and a file that cannot be deleted leaves the
    // result as it was.
    std::error_code ignored;
    std::filesystem::remove(map, ignored);
    return ok;
}
