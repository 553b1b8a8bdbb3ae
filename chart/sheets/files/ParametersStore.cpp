/*
 * Moves the chart control's settings between the control and an XML parameter file with sections
 * for main parameters, fonts, variables and field names. Loading first applies defaults, then
 * hands each known section to its reader in file order, and finally refreshes the grid's custom
 * functions. Saving builds the whole document in memory and writes it at the end. One table pairs
 * each main parameter's attribute with a getter and a setter, so both directions share the names.
 * A single setting that cannot be read or set does not stop the others.
 */
#include "chart/sheets/files/ParametersStore.h"

#include "chart/sheets/files/ParamsFilePath.h"
#include "chart/sheets/files/VariableValueText.h"
#include "chart/sheets/files/XmlFileConventions.h"

#include "common/settings/TraceLog.h"
#include "common/text/NewBstr.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <array>
#include <optional>
#include <string_view>

using rux::common::NewBstr;
using rux::common::WriteLogLine;
using rux::xml::XmlDocument;
using rux::xml::XmlNode;

namespace rux::sheets {

namespace {

using Value = std::optional<std::wstring>;

std::wstring Text(BSTR text)
{
    return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// The value is taken by reference so that it is read after the getter in the same call has run.
template <class T>
Value Number(HRESULT hr, const T& value)
{
    // A failed getter becomes an empty Value, which WriteMainParams takes as the sign to leave the
    // attribute out. Flags and enums pass through here too and are written as their numbers, so a
    // true VARIANT_BOOL appears as "-1".
    return SUCCEEDED(hr) ? Value(IntegerText(long(value))) : std::nullopt;
}

// An empty text that was fetched successfully is still a value and is written as an empty
// attribute. Only a failed call leaves the attribute out.
Value TextValue(HRESULT hr, const CComBSTR& text)
{
    return SUCCEEDED(hr) ? Value(Text(text)) : std::nullopt;
}

short Short(const std::wstring& text)
{
    return short(ReadIntegerText(text));
}
LONG Long(const std::wstring& text)
{
    return LONG(ReadIntegerText(text));
}
// The number is passed on without being normalised: "-1" gives VARIANT_TRUE, while "1" stays 1.
// The file is expected to hold the -1 or 0 that the getters write.
VARIANT_BOOL Flag(const std::wstring& text)
{
    return VARIANT_BOOL(ReadIntegerText(text));
}

// The spreadsheet's print property of each sheet print flag, and the flag's value before any file is read.
struct SheetPrintProperty {
    SheetPrintFlag flag;
    const wchar_t* attribute;
    // The number the spreadsheet's property is called by through IDispatch. The getters in
    // kMainParams repeat these numbers, so a change here has to be made there as well.
    DISPID dispid;
    // Uses the VARIANT_BOOL values, -1 for on and 0 for off. ApplyParamDefaults sets it ahead of
    // each read.
    short initial;
};
// The setters in kMainParams pick these rows by position, 0 for the column headers up to 5 for the
// shadows. Reordering the rows or inserting one would make an attribute set the wrong flag.
constexpr std::array<SheetPrintProperty, 6> kSheetPrintProperties{{
    {SheetPrintFlag::ColumnHeaders, L"ColHeaders", 80, 0},
    {SheetPrintFlag::RowHeaders, L"RowHeaders", 92, 0},
    {SheetPrintFlag::Border, L"Border", 79, -1},
    {SheetPrintFlag::Color, L"Color", 81, -1},
    {SheetPrintFlag::Grid, L"Grid", 83, -1},
    {SheetPrintFlag::Shadows, L"Shadows", 93, -1},
}};

// Keeps the control's stored flag and the spreadsheet's property in step. The stored flag is
// updated first and stays so even if the spreadsheet refuses the property, since the result of
// that call is not looked at.
void SetSheetPrintFlag(ParametersHost& host, IDispatch* sheet, const SheetPrintProperty& property, short value)
{
    host.StoreSheetPrintFlag(property.flag, value);
    // The comparison yields a bool, so the spreadsheet receives a boolean variant and any nonzero
    // number means on. The host has been given the number itself.
    CComVariant argument(value != 0);
    DispatchCall(sheet, property.dispid, DISPATCH_PROPERTYPUT, &argument, 1, nullptr);
}

// Asks the spreadsheet itself, not the flag stored in the host. The answer is converted to a
// boolean first, so the text is "-1" or "0" even when the property comes back as another type. A
// failed call or conversion gives no value.
Value SheetPrintValue(IDispatch* sheet, DISPID dispid)
{
    CComVariant result;
    if (FAILED(DispatchCall(sheet, dispid, DISPATCH_PROPERTYGET, nullptr, 0, &result)) ||
        FAILED(result.ChangeType(VT_BOOL)))
        return std::nullopt;
    return IntegerText(result.boolVal);
}

// What the getters and setters of kMainParams work on, gathered once for each read or write. The
// smart pointers hold their references until the pass is over; the host and the control are only
// borrowed and must outlive it.
struct Sources {
    ParametersHost& host;
    IGanttChartControl* control;
    // May be null when the control does not offer the interface, so each entry using it checks
    // first. The pane and the sheet need no such check, because MainParamSources gives no Sources
    // without them.
    CComQIPtr<IChartPrintSettings> print;
    CComPtr<IGanttChartPane> pane;
    CComPtr<IDispatch> sheet;
};

using Getter = Value (*)(Sources&);
using Setter = void (*)(Sources&, const std::wstring&);

// One row of the table. The lambdas capture nothing, which is what lets them convert to plain
// function pointers; whatever they need has to come in through Sources.
struct MainParam {
    const wchar_t* attribute;
    Getter get;
    Setter set; // null: written, not read back
};

Value ColumnVisible(Sources& s, RuxGanttChartTaskTreeColumns column)
{
    VARIANT_BOOL visible = VARIANT_FALSE;
    return Number(s.control->GetTreeColumnVisible(column, &visible), visible);
}

// Attributes of "MainParams" in written order. Print settings keep their names in the file and are
// read and written through the control's print-settings members.
const MainParam kMainParams[] = {
    {L"CostUnit",
     [](Sources& s) {
         // Owns the string the getter hands out and frees it on leaving the lambda. TextValue has
         // copied the characters into the returned value by then.
         CComBSTR v;
         return TextValue(s.control->get_DefaultCostUnit(&v), v);
     },
     [](Sources& s, const std::wstring& t) { s.control->put_DefaultCostUnit(NewBstr(t)); }},
    {L"DateFormat",
     [](Sources& s) {
         LONG v = 0;
         return Number(s.control->get_DefaultDateFormat(&v), v);
     },
     [](Sources& s, const std::wstring& t) { s.control->put_DefaultDateFormat(Long(t)); }},
    {L"DurationUnit",
     [](Sources& s) {
         LONG v = 0;
         return Number(s.control->get_DefaultDurationUnit(&v), v);
     },
     [](Sources& s, const std::wstring& t) { s.control->put_DefaultDurationUnit(Long(t)); }},
    {L"ZoomFactor",
     [](Sources& s) {
         // The attribute and the member have different names here: "ZoomFactor" holds PagesAcross,
         // while "ZoomAcross" and "ZoomDown" hold FitPagesAcross and FitPagesDown. Matching them
         // by similar names would swap settings in existing files.
         short v = 0;
         return s.print ? Number(s.print->get_PagesAcross(&v), v) : Value();
     },
     [](Sources& s, const std::wstring& t) {
         if (s.print)
             s.print->put_PagesAcross(Short(t));
     }},
    {L"ZoomAcross",
     [](Sources& s) {
         short v = 0;
         return s.print ? Number(s.print->get_FitPagesAcross(&v), v) : Value();
     },
     [](Sources& s, const std::wstring& t) {
         if (s.print)
             s.print->put_FitPagesAcross(Short(t));
     }},
    {L"ZoomDown",
     [](Sources& s) {
         short v = 0;
         return s.print ? Number(s.print->get_FitPagesDown(&v), v) : Value();
     },
     [](Sources& s, const std::wstring& t) {
         if (s.print)
             s.print->put_FitPagesDown(Short(t));
     }},
    {L"TileByZoom",
     [](Sources& s) {
         // Another pair whose names differ: "TileByZoom" holds ScaleMode. Likewise "PrintLines"
         // below holds PrintFrame and "PrintHeaders" holds TimelineOnEveryPage.
         VARIANT_BOOL v = 0;
         return s.print ? Number(s.print->get_ScaleMode(&v), v) : Value();
     },
     [](Sources& s, const std::wstring& t) {
         if (s.print)
             s.print->put_ScaleMode(Flag(t));
     }},
    {L"PrintLines",
     [](Sources& s) {
         VARIANT_BOOL v = 0;
         return s.print ? Number(s.print->get_PrintFrame(&v), v) : Value();
     },
     [](Sources& s, const std::wstring& t) {
         if (s.print)
             s.print->put_PrintFrame(Flag(t));
     }},
    {L"PrintHeaders",
     [](Sources& s) {
         VARIANT_BOOL v = 0;
         return s.print ? Number(s.print->get_TimelineOnEveryPage(&v), v) : Value();
     },
     [](Sources& s, const std::wstring& t) {
         if (s.print)
             s.print->put_TimelineOnEveryPage(Flag(t));
     }},
    {L"ColHeaders", [](Sources& s) { return SheetPrintValue(s.sheet, 80); },
     [](Sources& s, const std::wstring& t) { SetSheetPrintFlag(s.host, s.sheet, kSheetPrintProperties[0], Short(t)); }},
    {L"RowHeaders", [](Sources& s) { return SheetPrintValue(s.sheet, 92); },
     [](Sources& s, const std::wstring& t) { SetSheetPrintFlag(s.host, s.sheet, kSheetPrintProperties[1], Short(t)); }},
    {L"Border", [](Sources& s) { return SheetPrintValue(s.sheet, 79); },
     [](Sources& s, const std::wstring& t) { SetSheetPrintFlag(s.host, s.sheet, kSheetPrintProperties[2], Short(t)); }},
    {L"Color", [](Sources& s) { return SheetPrintValue(s.sheet, 81); },
     [](Sources& s, const std::wstring& t) { SetSheetPrintFlag(s.host, s.sheet, kSheetPrintProperties[3], Short(t)); }},
    {L"Grid", [](Sources& s) { return SheetPrintValue(s.sheet, 83); },
     [](Sources& s, const std::wstring& t) { SetSheetPrintFlag(s.host, s.sheet, kSheetPrintProperties[4], Short(t)); }},
    {L"Shadows", [](Sources& s) { return SheetPrintValue(s.sheet, 93); },
     [](Sources& s, const std::wstring& t) { SetSheetPrintFlag(s.host, s.sheet, kSheetPrintProperties[5], Short(t)); }},
    {L"ViewAsCost",
     [](Sources& s) {
         VARIANT_BOOL v = 0;
         return Number(s.control->get_ViewAsResourceCost(&v), v);
     },
     [](Sources& s, const std::wstring& t) { s.control->put_ViewAsResourceCost(Flag(t)); }},
    {L"ResourcePool",
     [](Sources& s) {
         // Written but not read back, as the row has no setter. Without a pool the attribute is
         // left out, while a pool with an empty file name gives an empty attribute.
         CComPtr<IResourcesPool> pool;
         CComBSTR v;
         if (FAILED(s.control->get_ResourcesPool(&pool)) || !pool)
             return Value();
         return TextValue(pool->get_FileName(&v), v);
     },
     nullptr},
    {L"SkinFolder", [](Sources& s) { return Value(s.host.SkinFolder()); },
     [](Sources& s, const std::wstring& t) { s.control->SetSkin(NewBstr(t)); }},
    {L"BackgroundFile", [](Sources& s) { return Value(s.host.BackgroundFile()); },
     [](Sources& s, const std::wstring& t) { s.control->SetBackground(NewBstr(t)); }},
    {L"LinkColumnVisibly", [](Sources& s) { return ColumnVisible(s, ttLinkColumn); },
     [](Sources& s, const std::wstring& t) { s.control->SetTreeColumnVisible(ttLinkColumn, Flag(t)); }},
    {L"NotesColumnVisibly", [](Sources& s) { return ColumnVisible(s, ttNotesColumn); },
     [](Sources& s, const std::wstring& t) { s.control->SetTreeColumnVisible(ttNotesColumn, Flag(t)); }},
    {L"PriorityColumnVisibly", [](Sources& s) { return ColumnVisible(s, ttPriorColumn); },
     [](Sources& s, const std::wstring& t) { s.control->SetTreeColumnVisible(ttPriorColumn, Flag(t)); }},
    {L"AttachmentsColumnVisbly", [](Sources& s) { return ColumnVisible(s, ttAttachmentsColumn); },
     [](Sources& s, const std::wstring& t) { s.control->SetTreeColumnVisible(ttAttachmentsColumn, Flag(t)); }},
    {L"PrintOrientation",
     [](Sources& s) {
         // The orientation is carried by the member called ReservedFlag, so that member is not
         // free for another use.
         short v = 0;
         return s.print ? Number(s.print->get_ReservedFlag(&v), v) : Value();
     },
     [](Sources& s, const std::wstring& t) {
         if (s.print)
             s.print->put_ReservedFlag(Short(t));
     }},
    {L"PrintHeaderText",
     [](Sources& s) {
         CComBSTR v;
         return s.print ? TextValue(s.print->get_HeaderText(&v), v) : Value();
     },
     [](Sources& s, const std::wstring& t) {
         if (s.print)
             s.print->put_HeaderText(NewBstr(t));
     }},
    {L"PrintFooterText",
     [](Sources& s) {
         CComBSTR v;
         return s.print ? TextValue(s.print->get_FooterText(&v), v) : Value();
     },
     [](Sources& s, const std::wstring& t) {
         if (s.print)
             s.print->put_FooterText(NewBstr(t));
     }},
    {L"PrintDailyMaxDuration",
     [](Sources& s) {
         // The pane is used without a check, here and in the entries below, because
         // MainParamSources has already made sure of it.
         LONG v = 0;
         return Number(s.pane->get_PrintInDaysMaxDuration(&v), v);
     },
     [](Sources& s, const std::wstring& t) { s.pane->put_PrintInDaysMaxDuration(Long(t)); }},
    {L"PrintWeeklyMaxDuration",
     [](Sources& s) {
         LONG v = 0;
         return Number(s.pane->get_PrintInWeeksMaxDuration(&v), v);
     },
     [](Sources& s, const std::wstring& t) { s.pane->put_PrintInWeeksMaxDuration(Long(t)); }},
    {L"PrintMonthlyMaxDuration",
     [](Sources& s) {
         LONG v = 0;
         return Number(s.pane->get_PrintInMonthsMaxDuration(&v), v);
     },
     [](Sources& s, const std::wstring& t) { s.pane->put_PrintInMonthsMaxDuration(Long(t)); }},
    {L"PrintScale",
     [](Sources& s) {
         // The scale is stored as the enum's number, so renumbering RuxPrintScale would change the
         // meaning of files already written.
         RuxPrintScale v{};
         return Number(s.pane->get_PrintScale(&v), v);
     },
     [](Sources& s, const std::wstring& t) { s.pane->put_PrintScale(RuxPrintScale(Long(t))); }},
    {L"TreePaneWidth", [](Sources& s) { return Value(IntegerText(s.host.TreePaneWidth())); },
     [](Sources& s, const std::wstring& t) { s.host.SetTreePaneWidth(Long(t)); }},
};

// The settings fonts by their number.
constexpr std::array<std::wstring_view, 6> kFontNames{L"BoldTasks", L"Tasks",          L"Resources",
                                                      L"Default",   L"PrintTaskNotes", L"PrintTaskNotesTitle"};

// The control with both its spreadsheet and its chart pane, which the main parameters need.
std::optional<Sources> MainParamSources(ParametersHost& host)
{
    IGanttChartControl* control = host.Control();
    // The query for the print settings may come back empty and the rest still works. A missing
    // sheet or pane, by contrast, gives no sources at all, and the caller then skips the whole
    // section.
    Sources sources{host, control, CComQIPtr<IChartPrintSettings>(control), nullptr, nullptr};
    if (FAILED(control->GetSpreadSheetControl(&sources.sheet)) || !sources.sheet ||
        FAILED(control->get_GanttChartPane(&sources.pane)) || !sources.pane)
        return std::nullopt;
    return sources;
}

} // namespace

void ParametersStore::Load()
{
    LoadFrom(ParamsFilePath(ParamsFileMode::Reading));
}

HRESULT ParametersStore::Save()
{
    const std::filesystem::path file = ParamsFilePath(ParamsFileMode::Writing);
    // The user's folder may not exist yet on a first save.
    std::error_code error;
    // The error is not examined here. If the folder could not be made, writing the file fails too,
    // and SaveTo logs that and returns E_FAIL.
    std::filesystem::create_directories(file.parent_path(), error);
    return SaveTo(file);
}

// Resets the pool's file name and the six sheet print flags, and nothing else. Other settings
// missing from a file keep the value they have at the time. The pool is handled first, so its name
// is cleared even when there is no spreadsheet.
void ParametersStore::ApplyParamDefaults()
{
    IGanttChartControl* control = host_.Control();
    CComPtr<IResourcesPool> pool;
    if (SUCCEEDED(control->get_ResourcesPool(&pool)) && pool)
        pool->put_FileName(NewBstr(L""));
    CComPtr<IDispatch> sheet;
    if (FAILED(control->GetSpreadSheetControl(&sheet)) || !sheet)
        return;
    for (const SheetPrintProperty& property : kSheetPrintProperties)
        SetSheetPrintFlag(host_, sheet, property, property.initial);
}

void ParametersStore::LoadFrom(const std::filesystem::path& file)
{
    // Has to come before the file is read, or it would overwrite the flags just loaded. It also
    // means that a missing or broken file leaves the defaults in force, not the flags of an
    // earlier load.
    ApplyParamDefaults();
    XmlDocument document;
    std::wstring error;
    if (!LoadXmlFile(document, file, kParametersFileCeiling, &error)) {
        WriteLogLine(L"Parameters not read: %s", error.c_str());
        return;
    }
    // Sections are applied in the order they have in the file, and unknown ones are ignored. The
    // local name is compared so that a namespace prefix on the elements does not matter.
    for (const XmlNode& child : RootElement(document).ChildElements()) {
        const std::wstring name = child.LocalName();
        if (name == L"MainParams")
            ReadMainParams(child);
        else if (name == L"Fonts")
            ReadFonts(child);
        else if (name == L"Variables")
            ReadVariables(child);
        else if (name == L"FieldNames")
            ReadFieldNames(child);
    }
    // Done after the sections, when the variables from the file are already in place. A file that
    // did not load returns earlier and does not reach this.
    CComPtr<IGanttChartGrid> grid;
    if (SUCCEEDED(host_.Control()->get_GanttChartGrid(&grid)) && grid)
        grid->RefreshCustomFunctions();
}

void ParametersStore::ReadMainParams(XmlNode element)
{
    std::optional<Sources> sources = MainParamSources(host_);
    if (!sources)
        return;
    // Settings are applied in the order of the file's attributes, not of the table. An unknown
    // attribute matches no row, and "ResourcePool" is passed over for lack of a setter. Results of
    // the setters are not checked, so one refused value does not keep the rest from being applied.
    for (const auto& attribute : element.Attributes())
        for (const MainParam& param : kMainParams)
            if (param.set != nullptr && attribute.name == param.attribute)
                param.set(*sources, attribute.value);
    // Runs once after the whole set of attributes has been applied, whether or not any of them
    // matched a row.
    host_.Control()->CheckDefaultTime();
}

void ParametersStore::ReadFonts(XmlNode element)
{
    IGanttChartControl* control = host_.Control();
    for (const XmlNode& child : element.ChildElements()) {
        const std::wstring name = child.Name();
        LONG number = 0;
        // The position in kFontNames is the number the control knows the font by: "Resources"
        // gives 2. A name not in the list ends the search at 6, the size of the list, and the
        // element is skipped.
        while (number < LONG(kFontNames.size()) && kFontNames[std::size_t(number)] != name)
            ++number;
        if (number == LONG(kFontNames.size()))
            continue;
        // A number the element lacks keeps the font's own, so a partial element changes only what it names.
        CComBSTR face;
        LONG size = 0, background = 0, foreground = 0;
        VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
        // Has to precede the attribute loop, which overwrites only the numbers it finds. With just
        // "FontSize" given, the colours, bold and italic go back to the control as they came.
        control->GetSettingsFont(number, &face, &size, &background, &foreground, &bold, &italic);
        std::wstring faceText;
        for (const auto& attribute : child.Attributes()) {
            const LONG value = ReadIntegerText(attribute.value);
            if (attribute.name == L"FontName")
                faceText = attribute.value;
            else if (attribute.name == L"FontSize")
                size = value;
            else if (attribute.name == L"FontBackground")
                background = value;
            else if (attribute.name == L"FontForeground")
                foreground = value;
            else if (attribute.name == L"FontBold")
                bold = VARIANT_BOOL(value);
            else if (attribute.name == L"FontItalic")
                italic = VARIANT_BOOL(value);
        }
        control->SetSettingsFont(number, NewBstr(faceText), size, background, foreground, bold, italic);
    }
}

// Copies the "daily" parameter into the chart's hours per day. The test is for S_OK exactly, so a
// success code such as S_FALSE also leaves the hours as they were. Both the reading and the
// writing of variables call this.
void ParametersStore::RefreshHoursPerDay(IParametersMap* parameters)
{
    DOUBLE daily = 0;
    if (parameters->GetParameter(NewBstr(L"daily"), &daily) == S_OK)
        host_.SetHoursPerDay(daily);
}

void ParametersStore::ReadVariables(XmlNode element)
{
    CComQIPtr<IParametersMap> parameters(host_.Control());
    if (!parameters)
        return;
    for (const XmlNode& child : element.ChildElements()) {
        std::wstring name, value;
        // The spelling "VaraibleName" is part of the file format and has to match WriteVariables;
        // correcting it on one side would lose the names. Any other attribute is taken as the
        // value.
        for (const auto& attribute : child.Attributes())
            (attribute.name == L"VaraibleName" ? name : value) = attribute.value;
        parameters->SetParameter(NewBstr(name), ParseVariableValue(value));
    }
    // Comes after the loop so that a "daily" value from the file reaches the chart's hours per day
    // as well.
    RefreshHoursPerDay(parameters);
}

// Entries are matched to fields by their variable, so their order in the file does not matter.
// "FieldType" is written by WriteFieldNames but not read here.
void ParametersStore::ReadFieldNames(XmlNode element)
{
    IFields* fields = host_.Fields();
    if (fields == nullptr)
        return;
    for (const XmlNode& child : element.ChildElements()) {
        std::wstring caption, variable, text;
        for (const auto& attribute : child.Attributes()) {
            if (attribute.name == L"FieldCaption")
                caption = attribute.value;
            else if (attribute.name == L"FieldVariable")
                variable = attribute.value;
            else if (attribute.name == L"FieldText")
                text = attribute.value;
        }
        // A field this version does not know is passed over; the captions after it still apply.
        CComPtr<IField> field;
        // The call can succeed without finding a field, so both the exact S_OK and the pointer are
        // checked before the field is used.
        if (fields->FindFieldByString(NewBstr(variable), &field) != S_OK || !field)
            continue;
        field->put_Caption(NewBstr(caption));
        field->put_Text(NewBstr(text));
    }
}

HRESULT ParametersStore::SaveTo(const std::filesystem::path& file)
{
    XmlDocument document;
    XmlNode root = document.CreateRoot(L"Root", kParametersNamespace);
    WriteMainParams(root);
    WriteFonts(root);
    WriteVariables(root);
    // Needs the path because it may have to read the old file. For that reason it must run before
    // SaveXmlFile replaces the contents.
    WriteFieldNames(root, file);
    std::wstring error;
    if (!SaveXmlFile(document, file, &error)) {
        WriteLogLine(L"Parameters not written: %s", error.c_str());
        return E_FAIL;
    }
    return S_OK;
}

void ParametersStore::WriteMainParams(XmlNode root)
{
    // Without a sheet or a pane no "MainParams" element is written at all, and the other sections
    // are still saved.
    std::optional<Sources> sources = MainParamSources(host_);
    if (!sources)
        return;
    XmlNode element = CreateChildElement(root, L"MainParams");
    // A setting whose source cannot be read is left out, so reading the file back keeps it as it is.
    for (const MainParam& param : kMainParams)
        if (Value value = param.get(*sources))
            element.SetAttribute(param.attribute, *value);
}

void ParametersStore::WriteFonts(XmlNode root)
{
    XmlNode fonts = CreateChildElement(root, L"Fonts");
    // The loop index serves both as the control's font number and as the position of the element
    // name. Reordering kFontNames would attach stored fonts to the wrong numbers.
    for (std::size_t number = 0; number < kFontNames.size(); ++number) {
        XmlNode font = CreateChildElement(fonts, kFontNames[number]);
        CComBSTR face;
        LONG size = 0, background = 0, foreground = 0;
        VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
        if (FAILED(
                host_.Control()->GetSettingsFont(LONG(number), &face, &size, &background, &foreground, &bold, &italic)))
            continue;
        font.SetAttribute(L"FontName", Text(face));
        font.SetAttribute(L"FontSize", IntegerText(size));
        font.SetAttribute(L"FontBackground", IntegerText(background));
        font.SetAttribute(L"FontForeground", IntegerText(foreground));
        font.SetAttribute(L"FontBold", IntegerText(bold));
        font.SetAttribute(L"FontItalic", IntegerText(italic));
    }
}

void ParametersStore::WriteVariables(XmlNode root)
{
    CComQIPtr<IParametersMap> parameters(host_.Control());
    if (!parameters)
        return;
    // Brings the chart's hours per day up to date with the current "daily" parameter on saving
    // too, even when no variables are written afterwards.
    RefreshHoursPerDay(parameters);
    LONG count = 0;
    // With no parameters the "Variables" element is left out altogether, so reading such a file
    // does not call ReadVariables.
    if (FAILED(parameters->get_ParametersCount(&count)) || count == 0)
        return;
    XmlNode variables = CreateChildElement(root, L"Variables");
    for (LONG i = 0; i < count; ++i) {
        CComBSTR name;
        DOUBLE value = 0;
        if (FAILED(parameters->GetParameterByIndex(i, &name, &value)))
            continue;
        XmlNode variable = CreateChildElement(variables, L"Variable");
        variable.SetAttribute(L"VaraibleName", Text(name));
        variable.SetAttribute(L"VaraibleValue", FormatVariableValue(value));
    }
}

// The element is added before the field list is looked at, so it is there in either case: filled
// from the fields, from the stored file, or left empty when neither gives anything.
void ParametersStore::WriteFieldNames(XmlNode root, const std::filesystem::path& file)
{
    XmlNode element = CreateChildElement(root, L"FieldNames");
    IFields* fields = host_.Fields();
    LONG count = 0;
    if (fields == nullptr || FAILED(fields->get_Count(&count))) {
        // A control whose sheets are gone (a save as it is torn down) has no
        // field list: the captions and texts the file holds are kept, never emptied.
        KeepStoredFieldNames(element, file);
        return;
    }
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IField> field;
        if (FAILED(fields->Item(i, &field)) || !field)
            continue;
        XmlNode entry = CreateChildElement(element, L"FieldName");
        CComBSTR variable, caption, text;
        RuxFieldType type{};
        // Each attribute depends on its own getter, so one failing call leaves out that attribute
        // and keeps the rest of the entry.
        if (SUCCEEDED(field->get_Variable(&variable)))
            entry.SetAttribute(L"FieldVariable", Text(variable));
        if (SUCCEEDED(field->get_Caption(&caption)))
            entry.SetAttribute(L"FieldCaption", Text(caption));
        if (SUCCEEDED(field->get_Text(&text)))
            entry.SetAttribute(L"FieldText", Text(text));
        if (SUCCEEDED(field->get_Type(&type)))
            entry.SetAttribute(L"FieldType", IntegerText(type));
    }
}

// Works on the file that is about to be replaced, which at this point still holds the previous
// save.
void ParametersStore::KeepStoredFieldNames(XmlNode element, const std::filesystem::path& file)
{
    XmlDocument stored;
    std::wstring error;
    // The existence check covers a first save, where there is nothing to keep. If the old file
    // does not load, the new element stays empty and the save goes on; the error text is not
    // logged.
    if (!std::filesystem::exists(file) || !LoadXmlFile(stored, file, kParametersFileCeiling, &error))
        return;
    for (const XmlNode& child : RootElement(stored).ChildElements())
        if (child.LocalName() == L"FieldNames") {
            // The child belongs to a document that ends with this function, so its content is
            // copied into the new one. Only the first "FieldNames" section is used.
            element.CopyContentFrom(child);
            return;
        }
}

} // namespace rux::sheets
