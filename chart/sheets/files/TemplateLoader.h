#pragma once
// Loads a project template (a document package whose "Document.xml" holds
// tasks, resources and allocations) into the control's project as one undo
// step "ucLoadTemplate": the tasks go below or next to the selected task (or
// among the root tasks), each keeping its working-time distance from the
// template's earliest start, measured again from the chosen date with the
// control's default calendar; resources of the same name are reused; the
// allocations and the dependencies among the template's tasks follow.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/xml/XmlDocument.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <vector>

namespace rux::sheets {

class TemplateLoader {
public:
    // The control is not counted; it outlives the loader. The start date is today until set.
    explicit TemplateLoader(IGanttChartControl* control);

    void SetStartDate(DATE date) { startDate_ = date; }
    // True: the tasks become the last subtasks of the selected task; false: they follow it among
    // its siblings. Without a selected task, true puts them first among the root tasks, false last.
    void SetBelowSelectedTask(bool below) { belowSelected_ = below; }

    // S_OK; E_FAIL for a package without "Document.xml" or a document that does not parse (nothing
    // is created then); E_OUTOFMEMORY; or the failure of a model call, after which what was already
    // created stays, inside the one undo step.
    HRESULT Load(const std::filesystem::path& package);
    // The same from the bytes of "Document.xml": UTF-16LE after its byte-order mark, or any
    // encoding the XML itself declares.
    HRESULT LoadDocument(std::span<const std::uint8_t> bytes);

private:
    struct Target {
        CComPtr<ITasks> tasks;
        LONG position = -1; // -1: at the end
    };
    struct Dependency {
        LONG source, dependent, type;
    };

    HRESULT Insert(rux::xml::XmlDocument& document);
    HRESULT ChooseTarget(Target& target);
    HRESULT ReadProject(rux::xml::XmlNode project, Target& target);
    HRESULT ReadTask(rux::xml::XmlNode element, ITasks* tasks, LONG position);
    HRESULT PlaceTask(rux::xml::XmlNode element, ITask* task);
    HRESULT MakeTask(rux::xml::XmlNode element, ITasks* tasks, LONG position, CComPtr<ITask>& task, LONG& templateId);
    HRESULT ReadTaskDetail(rux::xml::XmlNode child, ITask* task, LONG templateId);
    HRESULT ReadResource(rux::xml::XmlNode element);
    HRESULT ReadAllocation(rux::xml::XmlNode element);
    HRESULT LinkDependencies();
    static DATE EarliestStart(rux::xml::XmlNode element);

    IGanttChartControl* control_;
    DATE startDate_;
    bool belowSelected_ = false;
    DATE templateStart_ = 0;
    CComPtr<ICalendar> calendar_;
    CComPtr<ITaskTree> tree_;
    std::map<LONG, LONG> taskIds_;     // template task id -> id of the task made for it
    std::map<LONG, LONG> resourceIds_; // template resource id -> id of the resource used for it
    std::vector<Dependency> dependencies_;
};

// What IGanttChartControl::LoadTemplate does: loads the package at the date, below the selected task
// when the flag is VARIANT_TRUE; answers S_OK whatever the load gave, which it writes to the trace log.
HRESULT LoadTemplate(IGanttChartControl* control, BSTR fileName, DATE startDate, VARIANT_BOOL belowSelected);

} // namespace rux::sheets
