#pragma once
// Version 5's commands: add-ins add them to the program's command list and
// place them on its bars; a click or a state query raises the command's
// events at its sinks. The bars are fixed: five of them, each a list of commands.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <memory>
#include <string>
#include <vector>

namespace rux::mindmap {

class MapSession;

class CommandObject : public ComObject<DispatchImpl<IMindMapCommand>, ConnectionPointContainerImpl> {
public:
    CommandObject(std::wstring addinId, std::wstring name);

    // What a person does: a click, and the program asking whether to show the command enabled and checked.
    HRESULT RaiseClick();
    HRESULT RaiseUpdateState(bool* enabled, bool* checked);
    const std::wstring& CommandName() const { return name_; }
    const std::wstring& CaptionText() const { return caption_; }
    const std::wstring& ImageFile() const { return imagePath_; }
    LONG PlacementCode() const { return placementCode_; }
    bool PlacementFlag() const { return placementFlag_; }

    HRESULT get_Name(BSTR* value) override;
    HRESULT get_Caption(BSTR* value) override;
    HRESULT put_Caption(BSTR value) override;
    HRESULT get_ImagePath(BSTR* value) override;
    HRESULT put_ImagePath(BSTR value) override;
    HRESULT SetPlacement(LONG code, VARIANT_BOOL flag) override;
    HRESULT get_AddinId(BSTR* value) override;

private:
    std::wstring addinId_;
    std::wstring name_;
    std::wstring caption_;
    std::wstring imagePath_;
    LONG placementCode_ = 0;
    bool placementFlag_ = false;
    ConnectionPoint& events_;
};

class CommandsObject : public ComObject<DispatchImpl<IMindMapCommands>> {
public:
    explicit CommandsObject(std::weak_ptr<MapSession> session) : session_(std::move(session)) {}
    HRESULT get_Count(LONG* value) override;
    HRESULT get_Item(LONG index, IMindMapCommand** value) override;
    HRESULT Add(BSTR addinId, BSTR name, IMindMapCommand** value) override;
    HRESULT Remove(LONG index) override;

private:
    std::weak_ptr<MapSession> session_;
};

class BarControlsObject : public ComObject<DispatchImpl<IMindMapBarControls>> {
public:
    BarControlsObject(std::weak_ptr<MapSession> session, std::size_t bar) : session_(std::move(session)), bar_(bar) {}
    HRESULT get_Count(LONG* value) override;
    HRESULT get_Item(LONG index, IMindMapCommand** value) override;
    HRESULT Add(IMindMapCommand* command, LONG position) override;

private:
    std::weak_ptr<MapSession> session_;
    std::size_t bar_;
};

class BarObject : public ComObject<DispatchImpl<IMindMapBar>> {
public:
    BarObject(std::weak_ptr<MapSession> session, std::size_t bar) : session_(std::move(session)), bar_(bar) {}
    HRESULT get_Controls(IMindMapBarControls** value) override;

private:
    std::weak_ptr<MapSession> session_;
    std::size_t bar_;
};

class BarsObject : public ComObject<DispatchImpl<IMindMapBars>> {
public:
    explicit BarsObject(std::weak_ptr<MapSession> session) : session_(std::move(session)) {}
    HRESULT get_Count(LONG* value) override;
    HRESULT get_Item(LONG index, IMindMapBar** value) override;

private:
    std::weak_ptr<MapSession> session_;
};

} // namespace rux::mindmap
