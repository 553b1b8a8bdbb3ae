#pragma once
// A page of the task properties sheet around the simple grid: it takes the
// grid from its hosted control, listens to the grid's events while its window
// lives, gives the columns their translated headers and widths, and saves an
// open editor when the user leaves the page. The grid keeps each row's key in
// the data value of column 0 (-1 on the new row, always the last).

#include "app/taskui/sheet/TaskSheetPage.h"

#include "interfaces/RuxSimpleGrid/RuxSimpleGridLibDispatch.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/dispatch/DispatchEventSink.h"

#include <array>
#include <string>

namespace rux::taskui {

class TaskGridPage : public TaskSheetPage, protected _ISimpleGridControlEventsHandler {
public:
    TaskGridPage(dialogs::DialogTemplate dialogTemplate, TaskPropertiesSheet& owner, int gridId);
    ~TaskGridPage() override;

    ISimpleGridControl* Grid() const { return grid_; }
    bool OnKillActive() override;

protected:
    struct Column {
        const wchar_t* headerKey;
        LONG width;
    };
    // Connects to the grid and sets up its columns; false without a grid.
    bool InitGrid(const std::array<Column, 3>& columns);
    void OnDestroy() override;
    bool OnCommand(int id, WORD code) override;

    // Grid helpers.
    LONG RowCount() const;
    LONG Data(LONG row, LONG column) const;
    void SetData(LONG row, LONG column, LONG value);
    void SetText(LONG row, LONG column, const std::wstring& text);
    // Appends a row of three texts with its key in column 0 and its value in column 2.
    void AppendRow(LONG key, const std::wstring& name, const std::wstring& value, LONG valueData);
    void AppendNewRow() { AppendRow(-1, {}, {}, 0); }
    // Shows a key in column 0 (nothing for -1) and a value text in column 2.
    void ShowKeyAndValue(LONG row, LONG key, const std::wstring& value);
    // The editor's parameter object of an event as T; null when it is not one.
    template <typename T>
    static CComPtr<T> ParamOf(IDispatch* params)
    {
        CComPtr<T> param;
        if (params)
            params->QueryInterface(T::iid, reinterpret_cast<void**>(&param));
        return param;
    }
    bool IsLastRow(LONG row) const { return row == RowCount() - 1; }

private:
    void Disconnect();

    int gridId_;
    CComPtr<ISimpleGridControl> grid_;
    DispatchEventSink<_ISimpleGridControlEvents>* sink_ = nullptr;
    DWORD cookie_ = 0;
};

} // namespace rux::taskui
