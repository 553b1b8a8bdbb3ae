/*
 * Starts the program with an open document for a test and drives the parameters sheet in it,
 * through a frame command or as a sheet built directly on the chart control. In both cases a modal
 * runner hands the open sheet to the test's function, which has to close it before the call
 * returns. Parameter values go through the map that the chart control exposes.
 */
#include "app/options/parameters/tests/ParametersFixture.h"

#include "app/shell/frame/GanttMainFrame.h"

#include "common/text/NewBstr.h"
#include "platform/dialogs/DialogEnvironment.h"

using rux::common::NewBstr;

namespace rux::options::testing {

void ParametersTest::SetUp()
{
    ShellTest::SetUp();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Central().IsDocumentOpen());
}

bool ParametersTest::RunCommand(UINT command, const User& user)
{
    bool opened = false;
    // The runner must be in place before ExecuteCommand, which returns once the modal sheet has
    // closed. Another dialog is escaped so that the command can finish, and the result stays
    // false.
    dialogs::ScopedModalRunner runner([&](QWidget& window) {
        auto* sheet = dynamic_cast<ParametersSheet*>(dialogs::PropertySheetOf(&window));
        if (!sheet) {
            if (dialogs::Dialog* dialog = dialogs::DialogOf(&window))
                dialog->PressEscape();
            return;
        }
        opened = true;
        user(*sheet);
    });
    Frame().Window().ExecuteCommand(command);
    return opened;
}

int ParametersTest::RunOwnSheet(const User& user, std::vector<std::wstring> faces)
{
    ParametersSheetContext context;
    context.application = static_cast<IApplication*>(&Central());
    context.document = static_cast<IDocumentData*>(&Central());
    RuxParametersFontsSheet::FaceSource source;
    if (!faces.empty())
        source = [faces] { return faces; };
    ParametersSheet sheet(std::move(context), host, source);
    sheet.SetChartControl(Chart());
    dialogs::ScopedModalRunner runner([&](QWidget&) { user(sheet); });
    return sheet.DoModal();
}

double ParametersTest::Parameter(const wchar_t* name)
{
    CComQIPtr<IParametersMap> map(Chart());
    // -1 comes back when the chart control offers no parameters map.
    double value = -1;
    if (map)
        map->GetParameter(NewBstr(name), &value);
    return value;
}

void ParametersTest::SetParameter(const wchar_t* name, double value)
{
    CComQIPtr<IParametersMap> map(Chart());
    ASSERT_TRUE(map);
    map->SetParameter(NewBstr(name), value);
}

DocumentEventCounter::DocumentEventCounter(IUnknown* source)
    : sink_(DispatchEventSink<_IDocumentEvents>::Create(handler_))
{
    CComQIPtr<IConnectionPointContainer> container(source);
    if (container)
        container->FindConnectionPoint(uuidof<_IDocumentEvents>(), &point_);
    if (point_)
        point_->Advise(sink_, &cookie_);
}

DocumentEventCounter::~DocumentEventCounter()
{
    // Events are cut off before the sink is released, because handler_ is destroyed after this
    // body has run.
    if (point_)
        point_->Unadvise(cookie_);
    sink_->Disconnect();
    sink_->Release();
}

} // namespace rux::options::testing
