/*
 * Connects the add-in to the map program and manages its three commands: show, filter and options.
 * OnConnection prepares the translator and the application pointer, creates the commands and, if
 * the custom array asks for it, puts the show command on a tool bar. Filter and options events go
 * to small handlers here, while the show command is an object of its own. RemoveAddInCommands is
 * the common teardown for re-creation, disconnection and destruction.
 */
#include "peers/mm5addin/RuxMm5GanttDisplayAddIn.h"

#include "common/settings/Translator.h"
#include "peers/mm5addin/HideFromGantt.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "peers/mm5addin/Mm5AddinStrings.h"
#include "peers/mm5addin/ShowGanttCommand.h"
#include "peers/mm5addin/SyncOptionsDialog.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/oleaut/variant/Variant.h"

using rux::common::InitTranslator;
using rux::common::ReleaseTranslator;
using rux::common::Translator;

namespace rux::mm5addin {

namespace {

// Where the map program puts a command; the codes are the program's.
constexpr LONG kTopicMenuPlacement = 17;
constexpr LONG kToolsMenuPlacement = 11;
// This is a bar number for get_Item, not a placement code like the two above.
constexpr LONG kAddinToolBar = 3;

// Element 0 of the custom array as a boolean: FALSE when missing, empty or not convertible.
bool FirstCustomFlag(SAFEARRAY** custom)
{
    if (!custom || !*custom)
        return false;
    VARTYPE type = VT_EMPTY;
    LONG lower = 0, upper = -1;
    // The element type must be VARIANT because the element is read straight into one below. Index
    // 0 must also lie within the bounds: 0 to 2 passes, while 1 to 3 and the empty 0 to -1 are
    // turned down.
    if (FAILED(SafeArrayGetVartype(*custom, &type)) || type != VT_VARIANT ||
        FAILED(SafeArrayGetLBound(*custom, 1, &lower)) || FAILED(SafeArrayGetUBound(*custom, 1, &upper)) || lower > 0 ||
        upper < 0)
        return false;
    CComVariant element;
    const LONG index = 0;
    if (FAILED(SafeArrayGetElement(*custom, &index, &element)) || element.vt == VT_EMPTY)
        return false;
    CComVariant flag;
    // An integer 1 converts to true, whereas a text that is no boolean fails to convert and counts
    // as false.
    if (FAILED(VariantChangeType(&flag, &element, 0, VT_BOOL)))
        return false;
    return flag.boolVal != VARIANT_FALSE;
}

} // namespace

RuxMm5GanttDisplayAddIn::RuxMm5GanttDisplayAddIn() = default;

RuxMm5GanttDisplayAddIn::~RuxMm5GanttDisplayAddIn()
{
    // Also covers an add-in destroyed without a disconnection. The commands go while the
    // application pointer is still held, since the show command may use it.
    RemoveAddInCommands();
    ReleaseTranslator(translator_);
}

HRESULT RuxMm5GanttDisplayAddIn::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY** custom)
{
    ReleaseTranslator(translator_);
    // The translator has to be ready before the commands are created, because their captions are
    // translated at that point.
    translator_ = InitTranslator(Translator::DefaultLanguagesFolder());
    application_.Release();
    // If the program lacks this interface, the pointer stays null and no commands are made, yet
    // the connection still reports success.
    if (application)
        application->QueryInterface(IMindMapApplication5::iid, reinterpret_cast<void**>(&application_));
    const bool onToolBar = FirstCustomFlag(custom);
    CreateAddInCommands();
    // Must follow CreateAddInCommands, which makes the command being installed.
    if (onToolBar)
        InstallShowCommand();
    return S_OK;
}

HRESULT RuxMm5GanttDisplayAddIn::OnDisconnection(ext_DisconnectMode, SAFEARRAY**)
{
    // Only the commands and their sinks go here; the application pointer is kept until the next
    // connection or destruction.
    RemoveAddInCommands();
    return S_OK;
}

void RuxMm5GanttDisplayAddIn::CreateAddInCommands()
{
    // Clears an earlier set first, so a repeated call does not leave old sinks connected and the
    // out pointers below start empty.
    RemoveAddInCommands();
    if (!application_)
        return;
    showCommand_ = std::make_unique<ShowGanttCommand>(application_);
    CComPtr<IMindMapCommands> commands;
    if (FAILED(application_->get_Commands(&commands)) || !commands)
        return;
    if (SUCCEEDED(commands->Add(CComBSTR(kAddinId), CComBSTR(L"RuxCommandFilter"), &filterCommand_)) &&
        filterCommand_) {
        filterCommand_->put_Caption(CComBSTR(Translator::Translate(L"sHideFromGantt")));
        filterCommand_->SetPlacement(kTopicMenuPlacement, VARIANT_TRUE);
        // The handler gets its application before the sink is connected, so the first event
        // already finds it.
        filterHandler_.application = application_;
        filterEvents_.Advise(filterCommand_, filterHandler_);
    }
    // Each step of the options command only when the one before it succeeded.
    if (commands->Add(CComBSTR(kAddinId), CComBSTR(L"RuxMmOptionsDlg"), &optionsCommand_) == S_OK && optionsCommand_ &&
        optionsCommand_->put_Caption(CComBSTR(LoadAddinString(sOptionsCaption))) == S_OK &&
        optionsCommand_->SetPlacement(kToolsMenuPlacement, VARIANT_FALSE) == S_OK)
        optionsEvents_.Advise(optionsCommand_, optionsHandler_);
}

void RuxMm5GanttDisplayAddIn::InstallShowCommand()
{
    // The command is null when the program refused it, and there is then nothing to put on the
    // bar.
    if (!showCommand_ || !showCommand_->Command())
        return;
    CComPtr<IMindMapBars> bars;
    CComPtr<IMindMapBar> bar;
    CComPtr<IMindMapBarControls> controls;
    if (SUCCEEDED(application_->get_Bars(&bars)) && bars && SUCCEEDED(bars->get_Item(kAddinToolBar, &bar)) && bar &&
        SUCCEEDED(bar->get_Controls(&controls)) && controls)
        controls->Add(showCommand_->Command(), 0);
}

void RuxMm5GanttDisplayAddIn::RemoveAddInCommands()
{
    // Each sink is disconnected before its command is released, and the filter handler loses its
    // application only after its events have stopped. This also runs before any command exists.
    filterEvents_.Unadvise();
    filterHandler_.application.Release();
    filterCommand_.Release();
    optionsEvents_.Unadvise();
    optionsCommand_.Release();
    showCommand_.reset();
}

HRESULT RuxMm5GanttDisplayAddIn::FilterEvents::Click()
{
    ToggleHideFromGantt(application);
    return S_OK;
}

HRESULT RuxMm5GanttDisplayAddIn::FilterEvents::UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    // GetHideFromGanttState writes through these pointers without checking them, so both must be
    // present; if either is missing, neither is answered.
    if (enabled && checked)
        GetHideFromGanttState(application, enabled, checked);
    return S_OK;
}

HRESULT RuxMm5GanttDisplayAddIn::OptionsEvents::Click()
{
    // A new dialog is made for each click, and its outcome does not affect the result returned to
    // the program.
    SyncOptionsDialog dialog;
    dialog.Run();
    return S_OK;
}

HRESULT RuxMm5GanttDisplayAddIn::OptionsEvents::UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    if (enabled)
        *enabled = VARIANT_TRUE;
    if (checked)
        *checked = VARIANT_FALSE;
    return S_OK;
}

} // namespace rux::mm5addin
