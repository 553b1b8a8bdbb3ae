#pragma once
// The chart control's per-user parameter file, Params.xml: the default units
// and date format, print settings of the chart and the sheets, the task-tree
// columns shown, skin and background, the six settings fonts, the parameter
// map and the captions of the fields. The control keeps one store, loads it
// while it is created and on OpenParams, and saves it when its window goes and
// on SaveParams. A save without the field list keeps the captions the file has.

#include "chart/sheets/files/ParametersHost.h"

#include "platform/xml/XmlDocument.h"

#include <filesystem>

namespace rux::sheets {

class ParametersStore {
public:
    explicit ParametersStore(ParametersHost& host) : host_(host) {}

    // Empties the pool's file name and sets the sheet print defaults, then reads
    // the file at ParamsFilePath(Reading) into the control. A file that does not
    // load changes nothing further.
    void Load();
    // Writes the file at ParamsFilePath(Writing). E_FAIL when it cannot be written;
    // the old file then stays whole.
    HRESULT Save();

    // The same on a given file.
    void LoadFrom(const std::filesystem::path& file);
    HRESULT SaveTo(const std::filesystem::path& file);

private:
    void ApplyParamDefaults();
    void ReadMainParams(rux::xml::XmlNode element);
    void ReadFonts(rux::xml::XmlNode element);
    void ReadVariables(rux::xml::XmlNode element);
    void ReadFieldNames(rux::xml::XmlNode element);
    void WriteMainParams(rux::xml::XmlNode root);
    void WriteFonts(rux::xml::XmlNode root);
    void WriteVariables(rux::xml::XmlNode root);
    void WriteFieldNames(rux::xml::XmlNode root, const std::filesystem::path& file);
    // Copies the FieldNames section of the file as it stands into element.
    static void KeepStoredFieldNames(rux::xml::XmlNode element, const std::filesystem::path& file);
    void RefreshHoursPerDay(IParametersMap* parameters);

    ParametersHost& host_;
};

} // namespace rux::sheets
