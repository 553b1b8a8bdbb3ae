#pragma once
// Plays a user's edits on the active map of a mind-map program, as its window
// would: each edit goes through the map model, so the program's subscriptions
// raise the same events they raise for a person at the window (and only while
// they are enabled). Topics are named by Guid; every call says whether it did
// what it was asked.

#include "peers/mindmanager/map/MapDocument.h"

#include <filesystem>
#include <memory>
#include <string>

namespace rux::mindmap {

class MapSession;

class MapDriver {
public:
    explicit MapDriver(std::shared_ptr<MapSession> session) : session_(std::move(session)) {}

    bool NewMap();
    bool OpenMap(const std::filesystem::path& file, std::wstring* error);
    // The Guid of the new topic, empty when the parent is not found.
    std::wstring AddTopic(std::wstring_view parentGuid, std::wstring_view text);
    bool RenameTopic(std::wstring_view guid, std::wstring_view text);
    bool SetTask(std::wstring_view guid, const TaskInfo& task);
    bool SetAttribute(std::wstring_view guid, std::wstring_view ns, std::wstring_view name, std::wstring_view value);
    bool MoveTopic(std::wstring_view guid, std::wstring_view parentGuid, std::size_t position);
    bool DeleteTopic(std::wstring_view guid);
    bool AttachFile(std::wstring_view guid, const std::filesystem::path& file);
    bool AddRelationship(std::wstring_view fromGuid, std::wstring_view toGuid, std::wstring_view label);
    // Changes the text of the first label of the relationship between two topics.
    bool RelabelRelationship(std::wstring_view fromGuid, std::wstring_view toGuid, std::wstring_view label);
    bool DeleteRelationship(std::wstring_view fromGuid, std::wstring_view toGuid);
    void Select(std::wstring_view guid);
    bool Save();
    bool Close();
    bool Reload();
    bool Drop();
    // Version 5's commands: a click on one, and the state the program would show for it.
    bool ClickCommand(std::wstring_view name);
    bool CommandState(std::wstring_view name, bool* enabled, bool* checked);

    MapDocument* Map() const;

private:
    xml::XmlNode Topic(std::wstring_view guid) const;
    xml::XmlNode Relationship(std::wstring_view fromGuid, std::wstring_view toGuid) const;

    std::shared_ptr<MapSession> session_;
};

} // namespace rux::mindmap
