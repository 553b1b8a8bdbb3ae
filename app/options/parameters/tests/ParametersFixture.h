#pragma once
// The program started with its chart control and a new document, and the
// parameters sheet opened from within a test: through a command, or made by
// the test itself with a host that records what the sheet asks of it.

#include "app/options/parameters/ParametersSheet.h"
#include "app/options/parameters/ParametersSheetHost.h"
#include "app/shell/tests/ShellFixture.h"

#include "platform/dispatch/DispatchEventSink.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::options::testing {

class RecordingHost : public IParametersSheetHost {
public:
    std::vector<std::unique_ptr<dialogs::PropertyPage>> AddAddinPages(dialogs::PropertySheet&) override { return {}; }
    void FireParametersChanged() override { ++parametersChanged; }
    int AutoSaveMinutes() override { return minutes; }
    bool IsAutoSaveEnabled() override { return enabled; }
    void SetAutoSaveMinutes(int value) override { minutes = value; }
    void SetAutoSaveEnabled(bool value) override { enabled = value; }

    int parametersChanged = 0;
    int minutes = 10;
    bool enabled = true;
};

class ParametersTest : public shell::testing::ShellTest {
protected:
    using User = std::function<void(ParametersSheet&)>;

    void SetUp() override;

    // Runs the command; the user acts while the sheet it opens is up. False
    // when no parameters sheet opened.
    bool RunCommand(UINT command, const User& user);
    // Runs a sheet the test makes on the program's chart control, with faces
    // for its face list (the installed ones when empty).
    int RunOwnSheet(const User& user, std::vector<std::wstring> faces = {});

    double Parameter(const wchar_t* name);
    void SetParameter(const wchar_t* name, double value);

    RecordingHost host;
};

// Counts ParametersChanged among the document events while it lives.
class DocumentEventCounter {
public:
    explicit DocumentEventCounter(IUnknown* source);
    ~DocumentEventCounter();
    DocumentEventCounter(const DocumentEventCounter&) = delete;
    DocumentEventCounter& operator=(const DocumentEventCounter&) = delete;
    int ParametersChanged() const { return handler_.parametersChanged; }

private:
    struct Handler : _IDocumentEventsHandler {
        int parametersChanged = 0;
        HRESULT ParametersChanged() override
        {
            ++parametersChanged;
            return S_OK;
        }
    };
    Handler handler_;
    DispatchEventSink<_IDocumentEvents>* sink_ = nullptr;
    CComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

} // namespace rux::options::testing
