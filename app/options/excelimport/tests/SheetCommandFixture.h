#pragma once
// The program started on a new document, with a user sheet that may be edited
// and formatted added to the chart control's sheets as an add-in adds one, and
// the modal dialogs of the sheet commands driven by the test.

#include "app/options/sheethost/SpreadsheetCalls.h"
#include "app/shell/tests/ShellFixture.h"

#include "platform/dialogs/DialogEnvironment.h"

#include <functional>
#include <memory>

namespace rux::shell::testing {

// A workbook of the fixtures folder, made by a spreadsheet program.
std::filesystem::path Fixture(const char* name);

class SheetCommandTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A user sheet added and shown; editable and formattable as asked.
    CComPtr<IGrid> AddUserSheet(const wchar_t* name, bool editable = true);
    sheethost::SpreadsheetCalls Spread();
    CComPtr<ITaskTree> Tree();
    // The next modal dialog of type T is handed to drive (which ends it); any other is cancelled.
    template <typename T>
    void OnNextDialog(std::function<void(T&)> drive)
    {
        runner_.reset(); // the previous runner puts the program's back first
        runner_ = std::make_unique<dialogs::ScopedModalRunner>([this, drive](QWidget& window) {
            dialogs::Dialog* dialog = dialogs::DialogOf(&window);
            if (dialog == nullptr)
                return;
            if (T* wanted = dynamic_cast<T*>(dialog)) {
                ++driven;
                drive(*wanted);
            } else {
                dialog->PressEscape();
            }
        });
    }
    int driven = 0;

private:
    std::unique_ptr<dialogs::ScopedModalRunner> runner_;
};

} // namespace rux::shell::testing
