/*
 * Gives automation clients the session's command list and the bars its commands are placed on. A
 * command carries its own texts and placement and raises click and state events to its sinks,
 * while the list and the bar controls read or change the session on each call and answer Gone()
 * once it has ended. A command must be in the list before it can be put on a bar.
 */
#include "peers/mindmanager/objects/MapCommands.h"

#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/ObjectHelpers.h"

#include <algorithm>

namespace rux::mindmap {

CommandObject::CommandObject(std::wstring addinId, std::wstring name)
    : addinId_(std::move(addinId)), name_(std::move(name)), events_(AddConnectionPoint(_IMindMapCommandEvents::iid))
{
}

HRESULT CommandObject::RaiseClick()
{
    return events_.ForEachSink<IDispatch>([](IDispatch* sink) { return _IMindMapCommandEventsCall::Click(sink); });
}

HRESULT CommandObject::RaiseUpdateState(bool* enabled, bool* checked)
{
    VARIANT_BOOL isEnabled = *enabled ? VARIANT_TRUE : VARIANT_FALSE;
    VARIANT_BOOL isChecked = *checked ? VARIANT_TRUE : VARIANT_FALSE;
    // The sinks share these two locals, so a later sink sees what an earlier one wrote and the
    // last write wins. The values are copied back even when the result is a failure.
    const HRESULT result = events_.ForEachSink<IDispatch>(
        [&](IDispatch* sink) { return _IMindMapCommandEventsCall::UpdateState(sink, &isEnabled, &isChecked); });
    *enabled = isEnabled != VARIANT_FALSE;
    *checked = isChecked != VARIANT_FALSE;
    return result;
}

HRESULT CommandObject::get_Name(BSTR* value)
{
    return PutText(value, name_);
}

HRESULT CommandObject::get_Caption(BSTR* value)
{
    return PutText(value, caption_);
}

HRESULT CommandObject::put_Caption(BSTR value)
{
    caption_ = TextOf(value);
    return S_OK;
}

HRESULT CommandObject::get_ImagePath(BSTR* value)
{
    return PutText(value, imagePath_);
}

HRESULT CommandObject::put_ImagePath(BSTR value)
{
    imagePath_ = TextOf(value);
    return S_OK;
}

HRESULT CommandObject::SetPlacement(LONG code, VARIANT_BOOL flag)
{
    placementCode_ = code;
    placementFlag_ = flag != VARIANT_FALSE;
    return S_OK;
}

HRESULT CommandObject::get_AddinId(BSTR* value)
{
    return PutText(value, addinId_);
}

HRESULT CommandsObject::get_Count(LONG* value)
{
    auto session = session_.lock();
    return session ? PutValue(value, LONG(session->Commands().size())) : Gone();
}

HRESULT CommandsObject::get_Item(LONG index, IMindMapCommand** value)
{
    // The local shared_ptr keeps the session, and with it the command list, alive until the method
    // returns.
    auto session = session_.lock();
    if (!session)
        return Gone();
    if (!value)
        return E_POINTER;
    *value = nullptr;
    // Indexes count from 1: with three commands, 3 reads slot 2 and 4 is refused. Zero needs its
    // own test, since it would pass the size check and index - 1 would then wrap to a huge offset.
    if (index < 1 || std::size_t(index) > session->Commands().size())
        return E_INVALIDARG;
    return PutObject(value, session->Commands()[std::size_t(index - 1)]);
}

HRESULT CommandsObject::Add(BSTR addinId, BSTR name, IMindMapCommand** value)
{
    auto session = session_.lock();
    if (!session)
        return Gone();
    // Only the name is required; an empty addinId is accepted.
    if (TextOf(name).empty())
        return E_INVALIDARG;
    CComPtr<CommandObject> command = MakeComObject<CommandObject>(TextOf(addinId), TextOf(name));
    session->AddCommand(command);
    return PutObject(value, command);
}

HRESULT CommandsObject::Remove(LONG index)
{
    auto session = session_.lock();
    if (!session)
        return Gone();
    // The range check is left to the session, whose false becomes E_INVALIDARG.
    return session->RemoveCommand(index) ? S_OK : E_INVALIDARG;
}

HRESULT BarControlsObject::get_Count(LONG* value)
{
    auto session = session_.lock();
    return session ? PutValue(value, LONG(session->Bar(bar_).size())) : Gone();
}

HRESULT BarControlsObject::get_Item(LONG index, IMindMapCommand** value)
{
    auto session = session_.lock();
    if (!session)
        return Gone();
    if (!value)
        return E_POINTER;
    *value = nullptr;
    const auto& controls = session->Bar(bar_);
    if (index < 1 || std::size_t(index) > controls.size())
        return E_INVALIDARG;
    return PutObject(value, controls[std::size_t(index - 1)]);
}

HRESULT BarControlsObject::Add(IMindMapCommand* command, LONG position)
{
    auto session = session_.lock();
    if (!session)
        return Gone();
    // Pointer identity finds the entry, and the match supplies the CommandObject that PlaceCommand
    // takes in place of the bare interface.
    for (const CComPtr<CommandObject>& known : session->Commands())
        if (static_cast<IMindMapCommand*>(known.p) == command)
            return session->PlaceCommand(bar_, known, position) ? S_OK : E_INVALIDARG;
    return E_INVALIDARG; // only commands of this program's list
}

HRESULT BarObject::get_Controls(IMindMapBarControls** value)
{
    // Each call makes a new object, yet two for the same bar show the same controls, as both read
    // the session's list for bar_.
    return PutObject(value, MakeComObject<BarControlsObject>(session_, bar_));
}

HRESULT BarsObject::get_Count(LONG* value)
{
    return PutValue(value, LONG(MapSession::kBarCount));
}

HRESULT BarsObject::get_Item(LONG index, IMindMapBar** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    if (index < 1 || index > LONG(MapSession::kBarCount))
        return E_INVALIDARG;
    // The session is not locked here, so a bar can still be fetched after the session has ended;
    // its controls then report that.
    return PutObject(value, MakeComObject<BarObject>(session_, std::size_t(index - 1)));
}

} // namespace rux::mindmap
