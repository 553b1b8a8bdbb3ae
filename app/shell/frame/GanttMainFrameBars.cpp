// The main frame's bars: the standard, project pages, zoom, formatting and
// add-ins tool bars with their boxes and buttons, and the status bar.

#include "app/shell/frame/GanttMainFrame.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/FrameTexts.h"
#include "app/shell/frame/ShellResources.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/frame/ColorButton.h"
#include "platform/frame/KitStatusBar.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/ToolBarResources.h"
#include "platform/frame/UndoRedoButton.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>

namespace rux::shell {

using frame_texts::Q;
using frame_texts::T;

// Builds the bars in the order they are to stand, then fills the zoom bar's box. The standard bar
// gets the standalone buttons here; SetMainMenuMode loads it again for the mode in use and adds
// the calendar box and the undo and redo buttons.
void GanttMainFrame::CreateBars()
{
    frame::MainFrame& frame = *frame_;
    frame.CreateToolBar(kStandardBar, Q(L"sToolBar"), *frame::FindToolBarResource(kShellModule, kMainMenuBar));
    frame.CreateToolBar(kProjectPagesBar, Q(L"sProjectPages"),
                        *frame::FindToolBarResource(kShellModule, kProjectPagesBar));
    frame::KitToolBar* zoom =
        frame.CreateToolBar(kZoomBar, Q(L"sZoomBar"), *frame::FindToolBarResource(kShellModule, kZoomBar));
    // The break starts a new row, so the formatting and add-ins bars stand below the first three.
    frame.addToolBarBreak();
    CreateFormattingBar();
    frame.CreateToolBar(kAddinsBar, Q(L"sAddinsBar"), {});
    // The add-ins bar has no buttons yet; AddCommandToFrame shows it when an add-in places one
    // there.
    frame.ShowBar(kAddinsBar, false);

    // The position in this list is the chart's timeline view index, both when a scale is chosen
    // and in SyncZoomCombo. Index 0 is 800% and index 3 is 100%, so the entries must not be
    // reordered or added to on their own.
    zoomBox_ = new QComboBox;
    for (const char* scale : {"800%", "400%", "200%", "100%", "50%", "25%", "12%", "8%", "4%", "2%", "1%"})
        zoomBox_->addItem(scale);
    zoomBox_->setCurrentIndex(3);
    zoomBox_->setToolTip(Q(L"sZoomBox"));
    zoom->SetControl(zoom->IndexOf(kZoomBox), zoomBox_);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // SyncZoomCombo does not send the index back to the chart.
    QObject::connect(zoomBox_, &QComboBox::activated, zoomBox_, [this](int index) {
        if (IGanttChartControl* chart = ChartControl())
            chart->PutTimelineViewIndex(index);
    });
}

void GanttMainFrame::CreateFormattingBar()
{
    frame::KitToolBar* bar = frame_->CreateToolBar(kFormattingBar, Q(L"sFormatingBar"),
                                                   *frame::FindToolBarResource(kShellModule, kFormattingBar));
    fontBox_ = new QComboBox;
    fontBox_->setMinimumContentsLength(18);
    // A family already in the box is passed over, so a name appears once even if the database
    // lists it twice.
    for (const QString& family : QFontDatabase::families())
        if (fontBox_->findText(family, Qt::MatchExactly) < 0)
            fontBox_->addItem(family);
    // Until a task's font is shown, the box names the desktop's own font rather than the first family.
    fontBox_->setCurrentText(QApplication::font().family());
    // The boxes replace the entries at positions 0 and 2 of the formatting bar's resource, so a
    // change to that resource has to keep these places.
    bar->SetControl(0, fontBox_);
    sizeBox_ = new QComboBox;
    for (const char* size : {"6", "8", "9", "10", "11", "12", "14", "16", "20", "24", "26", "32", "48", "72"})
        sizeBox_->addItem(size);
    sizeBox_->setCurrentText("10");
    bar->SetControl(2, sizeBox_);
    QObject::connect(fontBox_, &QComboBox::activated, fontBox_, [this](int) { ApplyFontSelection(); });
    QObject::connect(sizeBox_, &QComboBox::activated, sizeBox_, [this](int) { ApplyFontSelection(); });
    for (UINT id : {UINT(kFillColor), UINT(kTextColor)}) {
        frame::ColorButton* button = frame_->PlaceColorButton(kFormattingBar, id);
        // The start colours are the automatic ones of ApplyColor: white for the fill, black for
        // the text.
        button->SetColor(id == kFillColor ? 0x00FFFFFF : 0);
        QObject::connect(button, &frame::ColorButton::ColorChangedFinally, button,
                         [this](long color, UINT which) { ApplyColor(color, which); });
    }
}

// Asks the chart for its active sheet on each call, since it can change between calls. The result
// is null if there is no chart, no grid collection or no active grid, and the callers return early
// then.
CComPtr<IGrid> GanttMainFrame::ActiveSheet() const
{
    IGanttChartControl* chart = ChartControl();
    CComPtr<IGrids> grids;
    CComPtr<IGrid> sheet;
    if (chart && SUCCEEDED(chart->get_Grids(&grids)) && grids)
        grids->get_ActiveGrid(&sheet);
    return sheet;
}

namespace {

// Makes the sheet's selected block the range the next format applies to.
void SelectGridBlock(IGrid& sheet)
{
    // A block over columns 2 to 4 and rows 5 to 7 sets Col 2, Row 5, Col2 4 and Row2 7. Block mode
    // stays on when this returns, so the caller has to switch it off after writing its formats.
    LONG col = 0, row = 0, col2 = 0, row2 = 0;
    sheet.get_SelBlockCol(&col);
    sheet.get_SelBlockRow(&row);
    sheet.get_SelBlockCol2(&col2);
    sheet.get_SelBlockRow2(&row2);
    sheet.put_Col(col);
    sheet.put_Row(row);
    sheet.put_Col2(col2);
    sheet.put_Row2(row2);
    sheet.put_BlockMode(VARIANT_TRUE);
}

// Makes the sheet's active cell the cell the next read refers to.
void SelectActiveCell(IGrid& sheet)
{
    // Col and Row are moved and not put back, so code that runs afterwards must set its own cell.
    LONG col = 0, row = 0;
    sheet.get_ActiveCol(&col);
    sheet.get_ActiveRow(&row);
    sheet.put_Col(col);
    sheet.put_Row(row);
}

} // namespace

// Both boxes end up here, and both values are written whichever one was changed. Choosing only a
// size therefore also gives the whole block the font named in the font box.
void GanttMainFrame::ApplyFontSelection()
{
    CComPtr<IGrid> sheet = ActiveSheet();
    IGanttChartControl* chart = ChartControl();
    if (!sheet || !chart)
        return;
    const QString sizeText = sizeBox_->currentText();
    // An empty size box counts as 8 points; the entry "12" gives 12.0.
    const float size = sizeText.isEmpty() ? 8.0f : static_cast<float>(sizeText.toInt());
    SelectGridBlock(*sheet);
    sheet->put_FontName(CComBSTR(fontBox_->currentText().toStdWString().c_str()));
    sheet->put_FontSize(size);
    // Block mode ends before the chart is told of the change, so that whatever it reads or writes
    // next is not applied to the whole block.
    sheet->put_BlockMode(VARIANT_FALSE);
    chart->CellFormatChanged(FontNameCtrl);
    chart->CellFormatChanged(FontSizeCtrl);
}

// Writes one colour to the selected block. The button's id decides which: kFillColor sets the
// background, any other id the text colour. A colour of -1 stands for automatic, so -1 from the
// fill button is stored as 0x00FFFFFF.
void GanttMainFrame::ApplyColor(long color, UINT button)
{
    CComPtr<IGrid> sheet = ActiveSheet();
    IGanttChartControl* chart = ChartControl();
    if (!sheet || !chart)
        return;
    SelectGridBlock(*sheet);
    // The automatic colour is white for the fill and black for the text.
    if (button == kFillColor) {
        sheet->put_BackColor(color == -1 ? 0x00FFFFFF : static_cast<OLE_COLOR>(color));
        chart->CellFormatChanged(BackColorCtrl);
    } else {
        sheet->put_ForeColor(color == -1 ? 0 : static_cast<OLE_COLOR>(color));
        chart->CellFormatChanged(ForeColorCtrl);
    }
    sheet->put_BlockMode(VARIANT_FALSE);
    // Runs after block mode is off, because it moves Col and Row to the active cell and reads that
    // cell alone.
    RefreshColorButtons();
}

// Sets both buttons from the active cell, so for a block with mixed colours they show that one
// cell's colours. A button that is not on the bar is skipped, as the cast gives null.
void GanttMainFrame::RefreshColorButtons()
{
    CComPtr<IGrid> sheet = ActiveSheet();
    frame::KitToolBar* bar = frame_->ToolBar(kFormattingBar);
    if (!sheet || !bar)
        return;
    SelectActiveCell(*sheet);
    OLE_COLOR back = 0, fore = 0;
    sheet->get_BackColor(&back);
    sheet->get_ForeColor(&fore);
    if (auto* button = qobject_cast<frame::ColorButton*>(bar->WidgetOf(kFillColor)))
        button->SetColor(static_cast<long>(back));
    if (auto* button = qobject_cast<frame::ColorButton*>(bar->WidgetOf(kTextColor)))
        button->SetColor(static_cast<long>(fore));
}

void GanttMainFrame::CreateStatusBar()
{
    frame::KitStatusBar* status = frame_->StatusPanes();
    status->SetIdleMessage(Q(L"sReady"));
    // The first three panes have the shell's own ids; the keyboard panes below use ids defined by
    // the frame library.
    status->AddIndicator(kAutoSaveIndicator, Q(L"sAutoSaveIndicator"));
    status->AddIndicator(kModifiedIndicator, Q(L"sModified"));
    status->AddIndicator(kSyncIndicator, Q(L"sSYNC"));
    status->AddIndicator(frame::ID_INDICATOR_CAPS, Q(L"sCAPS"));
    status->AddIndicator(frame::ID_INDICATOR_NUM, Q(L"sNUM"));
    status->AddIndicator(frame::ID_INDICATOR_SCRL, Q(L"sSCRL"));
}

QComboBox* GanttMainFrame::CalendarBox() const
{
    // Null when no calendar box has been placed, so callers have to test it.
    return calendarBox_.data();
}

// Loading the standard bar again deletes its controls with their actions, so
// every placement of the calendar box gets a box of its own.
void GanttMainFrame::MakeCalendarBox(QWidget& bar)
{
    QComboBox* box = new QComboBox(&bar);
    calendarBox_ = box;
    box->setMinimumContentsLength(16);
    box->setToolTip(Q(L"sCalendarBox"));
    // The box is also the connection's context object, so the handler goes away with it and the
    // captured pointer is not used after the box is deleted.
    QObject::connect(box, &QComboBox::activated, box, [this, box](int) {
        IGanttChartControl* chart = ChartControl();
        CComPtr<ICalendars> calendars;
        LONG count = 0;
        // The flag is set while RefreshCalendarCombo fills the box, so that filling it cannot
        // change the project's calendar.
        if (refreshingCalendars_ || !chart || FAILED(chart->get_Calendars(&calendars)) || !calendars ||
            FAILED(calendars->get_Count(&count)))
            return;
        // Matched by name and not by position, because RefreshCalendarCombo leaves out calendars
        // whose name cannot be read and the positions may differ. If two calendars share a name,
        // the first one is taken.
        const std::wstring chosen = box->currentText().toStdWString();
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ICalendar> calendar;
            CComBSTR name;
            if (FAILED(calendars->Item(index, &calendar)) || !calendar || FAILED(calendar->get_Name(&name)))
                continue;
            if (name && chosen == static_cast<BSTR>(name)) {
                // The default has to be set before the tasks are refreshed against it. The undo
                // and redo lists are emptied at the end, so steps made under the former calendar
                // can no longer be taken back.
                chart->put_DefaultCalendar(calendar);
                central_->Document().RefreshTasks();
                central_->Document().HideProgress();
                chart->ClearUndoRedo();
                return;
            }
        }
    });
}

void GanttMainFrame::PlaceCalendarBox()
{
    frame::KitToolBar* bar = frame_->ToolBar(kStandardBar);
    if (!bar)
        return;
    MakeCalendarBox(*bar);
    // SetControl fails if the loaded bar has no place for the calendar box. The new box would then
    // be left loose on the bar, so it is deleted.
    if (!bar->SetControl(bar->IndexOf(kCalendarBox), calendarBox_)) {
        delete calendarBox_.data();
        return;
    }
    RefreshCalendarCombo();
}

// Puts the drop-down undo and redo buttons on the standard bar. SetMainMenuMode calls this after
// each load of that bar, since loading deletes the buttons placed before.
void GanttMainFrame::ReplaceUndoRedoButtons()
{
    for (auto kind : {frame::UndoRedoButton::Kind::Undo, frame::UndoRedoButton::Kind::Redo}) {
        const bool undo = kind == frame::UndoRedoButton::Kind::Undo;
        frame::UndoRedoButton* button = frame_->PlaceUndoRedoButton(kStandardBar, undo ? kEditUndo : kEditRedo, kind);
        if (!button)
            continue;
        // The button gets a function instead of a list, so the captions are read from the chart at
        // the moment they are asked for. Without a chart, or if the count fails, the list is
        // empty.
        button->SetCaptionSource([this, undo] {
            std::vector<std::wstring> captions;
            IGanttChartControl* chart = ChartControl();
            LONG count = 0;
            if (!chart || FAILED(undo ? chart->get_CountUndoActions(&count) : chart->get_CountRedoActions(&count)))
                return captions;
            // The chart numbers its steps from 1, so a count of 3 asks for 1, 2 and 3. A missing
            // caption still adds an empty row, which keeps row and step number in line.
            for (LONG index = 1; index <= count; ++index) {
                CComBSTR caption;
                undo ? chart->GetUndoActionCaption(index, &caption) : chart->GetRedoActionCaption(index, &caption);
                captions.push_back(T(caption ? std::wstring_view(caption) : std::wstring_view()));
            }
            return captions;
        });
        button->SetCountText([undo](int count) {
            return Q(undo ? L"sUndoCaption" : L"sRedoCaption").replace(QStringLiteral("%d"), QString::number(count));
        });
        // The chosen rows are the newest steps, so one call takes them all back (or does them again).
        QObject::connect(button, &frame::UndoRedoButton::StepsChosen, button, [this, undo](int count) {
            if (IGanttChartControl* chart = ChartControl())
                undo ? chart->Undo(count) : chart->Redo(count);
        });
    }
}

void GanttMainFrame::SyncZoomCombo()
{
    IGanttChartControl* chart = ChartControl();
    LONG index = 0;
    // An index outside the list leaves the box as it is. With eleven scales, 0 to 10 are accepted.
    if (chart && SUCCEEDED(chart->GetTimelineViewIndex(&index)) && zoomBox_ && index >= 0 && index < zoomBox_->count())
        zoomBox_->setCurrentIndex(index);
}

// Fills the box again from the chart's calendars and selects the default one. It does nothing
// without a box or a chart, and an unreadable calendar is left out of the list.
void GanttMainFrame::RefreshCalendarCombo()
{
    IGanttChartControl* chart = ChartControl();
    if (!calendarBox_ || !chart)
        return;
    refreshingCalendars_ = true;
    calendarBox_->clear();
    CComPtr<ICalendars> calendars;
    LONG count = 0;
    if (SUCCEEDED(chart->get_Calendars(&calendars)) && calendars && SUCCEEDED(calendars->get_Count(&count))) {
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ICalendar> calendar;
            CComBSTR name;
            if (SUCCEEDED(calendars->Item(index, &calendar)) && calendar && SUCCEEDED(calendar->get_Name(&name)))
                calendarBox_->addItem(QString::fromStdWString(name ? std::wstring(name) : std::wstring()));
        }
    }
    CComPtr<ICalendar> current;
    CComBSTR currentName;
    // If the default calendar's name is not in the list, findText gives -1 and the box shows no
    // selection.
    if (SUCCEEDED(chart->get_DefaultCalendar(&current)) && current && SUCCEEDED(current->get_Name(&currentName)))
        calendarBox_->setCurrentIndex(calendarBox_->findText(
            QString::fromStdWString(currentName ? std::wstring(currentName) : L""), Qt::MatchExactly));
    refreshingCalendars_ = false;
}

// Shows a format that is passed in, without reading the sheet. Setting the boxes here does not
// raise activated, so nothing is written back through ApplyFontSelection.
void GanttMainFrame::ShowCellFormat(const std::wstring& font, long size, long fill, long text)
{
    if (sizeBox_) {
        const int index = sizeBox_->findText(QString::number(size), Qt::MatchExactly);
        // A size that is not in the list, such as 13, leaves the former entry showing; the same
        // goes for an unknown font below.
        if (index >= 0)
            sizeBox_->setCurrentIndex(index);
    }
    if (fontBox_) {
        const int index = fontBox_->findText(QString::fromStdWString(font), Qt::MatchExactly);
        if (index >= 0)
            fontBox_->setCurrentIndex(index);
    }
    if (frame::KitToolBar* bar = frame_->ToolBar(kFormattingBar)) {
        if (auto* button = qobject_cast<frame::ColorButton*>(bar->WidgetOf(kFillColor)))
            button->SetColor(fill);
        if (auto* button = qobject_cast<frame::ColorButton*>(bar->WidgetOf(kTextColor)))
            button->SetColor(text);
    }
}

} // namespace rux::shell
