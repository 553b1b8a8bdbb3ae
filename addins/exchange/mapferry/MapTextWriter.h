#pragma once
// Writes the open project as the text of a map's "Document.xml": one line of
// UTF-8 in the 2003 map schema. The project is the central topic; each task
// the filter shows is a topic nested as the task tree is, with its dates,
// duration, priority, progress and resources as task information, its ink,
// and its attachments; each link between two written tasks is a relationship,
// labelled with its type unless it is finish-to-start. A link with an end the
// filter hides is left out: a relationship needs a topic at both ends.

#include "addins/exchange/mapferry/MapMarkup.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace rux::mapferry {

class MapTextWriter {
public:
    // Called for each attachment as the writer reaches it, with the entry name
    // ("bin/<ID without braces>.bin") the map refers to it by.
    using AttachmentSink = std::function<void(IAttachment* attachment, const std::string& entryName)>;

    MapTextWriter(IDocumentData* document, OIdSource oids, AttachmentSink attachments);

    // The whole text; a failed model call is returned and the text is then incomplete.
    HRESULT Write(std::string& text);

private:
    void ReserveForTasks(ITaskTree* tree);
    HRESULT WriteHead();
    HRESULT WriteSubTopics(ITasks* tasks);
    HRESULT WriteTopic(ITask* task);
    HRESULT WriteTopicText(const BSTR name);
    HRESULT WriteTask(ITask* task);
    HRESULT WriteResources(ITask* task);
    HRESULT WriteInk(ITask* task);
    HRESULT WriteAttachments(ITask* task);
    HRESULT WriteRelationships(ITasks* roots);
    HRESULT WriteTaskRelationships(ITasks* tasks);
    HRESULT WriteRelationship(const std::string& from, const std::string& to, RuxDependencyType type);
    std::string NewOId() { return OIdText(oids_()); }
    const std::string* TopicOf(LONG taskId) const;

    IDocumentData* document_;
    OIdSource oids_;
    AttachmentSink attachments_;
    std::string* out_ = nullptr;
    std::unordered_map<LONG, std::string> topicIds_; // task ID to the OId of its topic
};

} // namespace rux::mapferry
