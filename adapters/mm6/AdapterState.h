#pragma once
// What the map adapter knows between calls: the Gantt document it serves, the
// map program and the map it keeps in step with, its switches and settings,
// and the maps between tasks and topics. Every part of the adapter takes it
// by reference; the adapter object owns the one instance.

#include "common/files/InstanceFolder.h"
#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/ComPtr.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

namespace rux::mm6adapter {

// Topics by identity: the map program hands out one object per topic, but a
// map program in another process hands it out through a proxy per request, so
// only its IUnknown tells it apart. A lookup asks each topic it meets for its
// identity once.
struct TopicIdentity {
    static IUnknown* Of(IMindMapTopic* topic) noexcept
    {
        IUnknown* identity = nullptr;
        if (topic == nullptr || FAILED(topic->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) ||
            identity == nullptr)
            return topic;
        identity->Release(); // the topic keeps its object: only the address is compared
        return identity;
    }
    std::size_t operator()(const CComPtr<IMindMapTopic>& topic) const noexcept
    {
        return std::hash<IUnknown*>()(Of(topic.p));
    }
    bool operator()(const CComPtr<IMindMapTopic>& a, const CComPtr<IMindMapTopic>& b) const noexcept
    {
        return a.p == b.p || Of(a.p) == Of(b.p);
    }
};

struct AdapterState {
    CComPtr<IDocumentData> documentData;        // the Gantt document, from Connect to Disconnect
    CComPtr<IMindMapApplication> mmApplication; // set by the launch or by host mode
    CComPtr<IMindMapDocument> mmDocument;       // the map, taken lazily as the active document

    bool autoDependencies = false; // dependencies as relationships (true) or as topic attributes
    bool fileIsNew = false;
    bool includeFiltered = false; // filtered topics are read as tasks too
    bool isModified = false;
    bool isNeedAutoSave = false;

    CComPtr<IMindMapTopic> deletingTopic; // the topic a delete event is about
    LONG topicCount = 0;                  // topics to read, for the progress display

    CComPtr<IMindMapSubscription> objectEventSource;   // added, deleted, modified
    CComPtr<IMindMapSubscription> documentEventSource; // the document events
    // The adapter's two sinks (members of the adapter object, set by it) and
    // their connection cookies, kNotAdvised while not advised.
    IDispatch* objectSink = nullptr;
    IDispatch* documentSink = nullptr;
    DWORD objectCookie = 0;
    DWORD documentCookie = 0;

    std::unordered_map<std::wstring, LONG> resourceNames;              // upper-cased name -> resource ID
    std::multimap<std::wstring, CComPtr<IMindMapTopic>> pendingTopics; // Guid -> topic waiting to be a task
    std::multimap<std::wstring, CComPtr<IMindMapRelationship>> pendingRelationships; // Guid -> relationship waiting
    std::map<LONG, CComPtr<IMindMapTopic>> taskTopics;                               // task ID -> topic
    std::unordered_map<CComPtr<IMindMapTopic>, LONG, TopicIdentity, TopicIdentity> topicTasks; // topic -> task ID
    std::unordered_map<LONG, LONG> resourceRefs; // resource ID -> link count

    bool autocorrectDates = true;
    LONG matchColorsMode = 0;  // 0 none, 1 text, 2 fill, 3 line colour
    bool hostMode = false;     // a map program hosts the main program
    LONG ignoredTaskId = -1;   // the task the adapter is writing to the Gantt side
    LONG mapWriteDepth = 0;    // > 0 while the adapter writes to the map
    LONG ganttWriteDepth = 0;  // > 0 while the adapter writes to the Gantt document
    bool closingMap = false;   // the main program's File > Close is closing the map
    std::wstring namespaceUri; // of every custom attribute the adapter reads or writes
    bool readingResources = false;
    bool convertTopicsToTasks = true; // map setting ConvertTopicsToTasks
    bool removeTasksInfo = true;      // map setting RemoveTasksInfo

    // The working copies of the Gantt attachments, one file per attachment ID,
    // in a folder of this instance's own below the per-user attachments folder.
    rux::common::InstanceFolder attachmentsFolder{L"Open"};

    // The adapter's IsModified put: IsNeedAutoSave follows it.
    void PutModified(bool value)
    {
        isModified = value;
        isNeedAutoSave = value;
    }

    // Empties the six maps, releasing the topics and relationships they hold.
    void ClearMaps()
    {
        resourceNames.clear();
        pendingTopics.clear();
        pendingRelationships.clear();
        taskTopics.clear();
        topicTasks.clear();
        resourceRefs.clear();
    }
};

} // namespace rux::mm6adapter
