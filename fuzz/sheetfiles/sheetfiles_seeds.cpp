// Writes the seed corpus of the file fuzz targets with our own writers:
// sheetfiles_seeds <corpus folder>.
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/sheets/files/CalendarFiles.h"
#include "chart/sheets/files/ParametersStore.h"
#include "chart/sheets/files/PoolFiles.h"
#include "chart/sheets/files/tests/FilesControlDouble.h"
#include "chart/sheets/files/tests/ParamsControlDouble.h"
#include "platform/base/TextEncoding.h"

#include <filesystem>
#include <fstream>

using rux::model::RuxUndoManager;
using rux::sheets::FilesControlDouble;
using rux::sheets::ParametersStore;
using rux::sheets::ParamsControlDouble;

namespace {

// A date counted in days, so Mon + 2.5 lies two and a half days later.
constexpr double Mon = 39181;

CComBSTR PathText(const std::filesystem::path& path)
{
    return CComBSTR(path.wstring());
}

// Changes the standard calendar before exporting it, so that its seed holds a non-working day and
// a day with hours of its own. The night calendar is exported as the model supplies it.
void WriteCalendarSeeds(const std::filesystem::path& folder, FilesControlDouble& control)
{
    ICalendar* calendar = control.model->standard;
    // SelectDate picks the day that the put calls after it change, so each selection has to come
    // before its settings.
    calendar->SelectDate(Mon + 1);
    calendar->put_WorkingDay(wdNotWorking);
    calendar->SelectDate(Mon + 2);
    calendar->put_WorkingDay(wdNotDefault);
    // Times are fractions of a day: 9.0 / 24 = 0.375 is nine in the morning and 1.0 is the end of
    // the day.
    calendar->put_TimeFrom(0, 9.0 / 24);
    calendar->put_TimeTo(0, 1.0);
    rux::sheets::ExportCalendarXml(PathText(folder / "standard.xml"), calendar);
    rux::sheets::ExportCalendarXml(PathText(folder / "night.xml"), control.model->night);
}

// Saves a resource with an employment, so that the seed reaches nested records. The employment's
// "{A}" matches the document registered in the pool first, and the pool fuzz target registers the
// same identifier.
void WritePoolSeed(const std::filesystem::path& folder, FilesControlDouble& control)
{
    control.pool->SetFileNameByGuid(CComBSTR(L"{A}"), CComBSTR(L"/projects/a.gantt"));
    CComPtr<IResource> ann = control.model->AddResource(L"Ann");
    ann->put_Cost(12.75);
    ann->put_Unit(CComBSTR(L"daily"));
    CComPtr<IEmployments> employments;
    CComPtr<IEmployment> employment;
    ann->get_Employments(&employments);
    // Add hands back the new employment, which is then filled in through that pointer.
    employments->Add(&employment);
    employment->put_DocumentGuid(CComBSTR(L"{A}"));
    employment->put_TaskID(3);
    employment->put_TaskName(CComBSTR(L"Walls"));
    employment->put_StartDate(Mon);
    employment->put_EndDate(Mon + 2.5);
    rux::sheets::SaveResourcesPoolXml(&control, PathText(folder / "pool.xml"), &control.model->resources);
}

// Writes one document in two encodings, so that mutations start from both decoding paths. It has a
// nested task, a dependency, a resource and an allocation, whose ids refer to each other: the
// allocation joins task 1 to resource 5.
void WriteTemplateSeeds(const std::filesystem::path& folder)
{
    const std::wstring xml =
        L"<project><tasks><task id='1' name='Walls' start='13/4/2007' duration='2.5' priority='1' color='#102030'>"
        L"<notes>n</notes><attributes name='a' value='b'/><task id='3' name='Sub' start='16/4/2007.10'/></task>"
        L"<task id='2' name='Roof' start='16/4/2007'><depend id='1' type='2'/></task></tasks>"
        L"<resources><resource id='5' name='Ann' cost='12.75'/></resources>"
        L"<allocations><allocation task-id='1' resource-id='5' load='50'/></allocations></project>";
    std::ofstream utf16(folder / "document-utf16.xml", std::ios::binary);
    // The byte order mark for little-endian UTF-16, which must precede the text; the UTF-8 file is
    // written without a mark.
    utf16 << "\xFF\xFE";
    const auto bytes = rux::Utf16LeFromWide(xml);
    utf16.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    std::ofstream(folder / "document-utf8.xml", std::ios::binary) << *rux::Utf8FromWide(xml);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::filesystem::path corpus = argv[1];
    // The folders must exist before any seed is written, since opening an output stream does not
    // create them.
    for (const char* target : {"calendar_file_fuzz", "pool_file_fuzz", "params_file_fuzz", "template_fuzz"})
        std::filesystem::create_directories(corpus / target);
    {
        // Both writers share this control, so the pool seed is written from the model whose
        // standard calendar was already changed.
        CComPtr<FilesControlDouble> control(new FilesControlDouble);
        WriteCalendarSeeds(corpus / "calendar_file_fuzz", *control);
        WritePoolSeed(corpus / "pool_file_fuzz", *control);
    }
    {
        CComPtr<ParamsControlDouble> control(new ParamsControlDouble);
        control->sheet->properties = {{80, true}, {92, false}, {79, true}, {81, true}, {83, false}, {93, true}};
        control->SetParameter(CComBSTR(L"shift"), 0.1);
        ParametersStore(*control).SaveTo(corpus / "params_file_fuzz" / "params.xml");
    }
    WriteTemplateSeeds(corpus / "template_fuzz");
    // The undo manager is shared by the whole process, so it is cleared once the blocks above have
    // released their controls.
    RuxUndoManager::Instance().Clear();
    return 0;
}
