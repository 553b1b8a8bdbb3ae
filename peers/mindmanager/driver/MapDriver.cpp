#include "peers/mindmanager/driver/MapDriver.h"

#include "peers/mindmanager/objects/DocumentObject.h"
#include "peers/mindmanager/objects/MapCommands.h"
#include "peers/mindmanager/objects/MapSession.h"

namespace rux::mindmap {

MapDocument* MapDriver::Map() const
{
    DocumentObject* active = session_->Active();
    return active && active->Map().IsOpen() ? &active->Map() : nullptr;
}

xml::XmlNode MapDriver::Topic(std::wstring_view guid) const
{
    MapDocument* map = Map();
    return map ? map->FindTopic(guid) : xml::XmlNode();
}

xml::XmlNode MapDriver::Relationship(std::wstring_view fromGuid, std::wstring_view toGuid) const
{
    MapDocument* map = Map();
    xml::XmlNode from = Topic(fromGuid), to = Topic(toGuid);
    if (!map || !from || !to)
        return {};
    for (xml::XmlNode relationship : map->TopicRelationships(from)) {
        const auto [first, second] = map->Ends(relationship);
        if (first.Raw() == from.Raw() && second.Raw() == to.Raw())
            return relationship;
    }
    return {};
}

bool MapDriver::NewMap()
{
    return bool(session_->AddNew());
}

bool MapDriver::OpenMap(const std::filesystem::path& file, std::wstring* error)
{
    return bool(session_->Open(file, error));
}

std::wstring MapDriver::AddTopic(std::wstring_view parentGuid, std::wstring_view text)
{
    MapDocument* map = Map();
    xml::XmlNode parent = Topic(parentGuid);
    if (!map || !parent)
        return {};
    return map->Guid(map->AddSubTopic(parent, text));
}

bool MapDriver::RenameTopic(std::wstring_view guid, std::wstring_view text)
{
    xml::XmlNode topic = Topic(guid);
    return topic && Map()->SetText(topic, text);
}

bool MapDriver::SetTask(std::wstring_view guid, const TaskInfo& task)
{
    xml::XmlNode topic = Topic(guid);
    return topic && Map()->SetTask(topic, task);
}

bool MapDriver::SetAttribute(std::wstring_view guid, std::wstring_view ns, std::wstring_view name,
                             std::wstring_view value)
{
    xml::XmlNode topic = Topic(guid);
    return topic && Map()->SetAttributeValue(topic, ns, name, value);
}

bool MapDriver::MoveTopic(std::wstring_view guid, std::wstring_view parentGuid, std::size_t position)
{
    xml::XmlNode topic = Topic(guid), parent = Topic(parentGuid);
    return topic && parent && Map()->MoveTopic(topic, parent, position);
}

bool MapDriver::DeleteTopic(std::wstring_view guid)
{
    xml::XmlNode topic = Topic(guid);
    return topic && Map()->DeleteTopic(topic);
}

bool MapDriver::AttachFile(std::wstring_view guid, const std::filesystem::path& file)
{
    xml::XmlNode topic = Topic(guid);
    std::wstring error;
    return topic && Map()->AddAttachment(topic, file, &error);
}

bool MapDriver::AddRelationship(std::wstring_view fromGuid, std::wstring_view toGuid, std::wstring_view label)
{
    xml::XmlNode from = Topic(fromGuid), to = Topic(toGuid);
    return from && to && Map()->AddRelationship(from, to, label);
}

bool MapDriver::RelabelRelationship(std::wstring_view fromGuid, std::wstring_view toGuid, std::wstring_view label)
{
    xml::XmlNode relationship = Relationship(fromGuid, toGuid);
    if (!relationship)
        return false;
    const std::vector<xml::XmlNode> labels = Map()->LabelTopics(relationship);
    return !labels.empty() && Map()->SetText(labels.front(), label);
}

bool MapDriver::DeleteRelationship(std::wstring_view fromGuid, std::wstring_view toGuid)
{
    xml::XmlNode relationship = Relationship(fromGuid, toGuid);
    return relationship && Map()->DeleteRelationship(relationship);
}

void MapDriver::Select(std::wstring_view guid)
{
    if (DocumentObject* active = session_->Active())
        active->SetPrimary(Topic(guid));
}

bool MapDriver::Save()
{
    std::wstring error;
    MapDocument* map = Map();
    return map && map->Save(&error);
}

bool MapDriver::Close()
{
    DocumentObject* active = session_->Active();
    return active && SUCCEEDED(active->Close());
}

bool MapDriver::Reload()
{
    std::wstring error;
    MapDocument* map = Map();
    return map && map->Reload(&error);
}

bool MapDriver::Drop()
{
    MapDocument* map = Map();
    if (map)
        map->Drop();
    return map != nullptr;
}

bool MapDriver::ClickCommand(std::wstring_view name)
{
    CommandObject* command = session_->FindCommand(name);
    return command && SUCCEEDED(command->RaiseClick());
}

bool MapDriver::CommandState(std::wstring_view name, bool* enabled, bool* checked)
{
    CommandObject* command = session_->FindCommand(name);
    *enabled = false;
    *checked = false;
    return command && SUCCEEDED(command->RaiseUpdateState(enabled, checked));
}

} // namespace rux::mindmap
