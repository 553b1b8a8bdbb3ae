/*
 * Declares COM objects that carry a counted reference to a topic and little else: a namespace, a
 * colour kind or a position where the topic alone does not say which field is meant. The reference
 * keeps the topic object alive after the client lets go of it, but not the topic's element, so
 * calls can still fail once the topic has left the map. Edits of tasks and links pass through a
 * private Change in their class. SelectionObject differs in holding the document.
 */
#pragma once
// The small objects a topic hands out for its fields: its attributes in one
// namespace, task information, a colour, notes, hyperlink, one attachment;
// and a map's selection. Each reads and writes its topic on every call.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "peers/mindmanager/objects/TopicObject.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

namespace rux::mindmap {

// An attribute that is not there reads as empty text with S_OK, not as a failure.
class AttributesObject : public ComObject<DispatchImpl<IMindMapAttributes>> {
public:
    AttributesObject(CComPtr<TopicObject> topic, std::wstring ns) : topic_(std::move(topic)), ns_(std::move(ns)) {}
    HRESULT GetAttributeValue(BSTR name, BSTR* value) override;
    HRESULT SetAttributeValue(BSTR name, BSTR value) override;

private:
    CComPtr<TopicObject> topic_;
    // Goes to the map with each name, so one object serves a single namespace.
    std::wstring ns_;
};

// Several task objects of one topic may be held at once. What one writes the others read, because
// the cached record belongs to the topic.
class TaskObject : public ComObject<DispatchImpl<IMindMapTask>> {
public:
    explicit TaskObject(CComPtr<TopicObject> topic) : topic_(std::move(topic)) {}
    HRESULT get_StartDate(DATE* value) override;
    HRESULT put_StartDate(DATE value) override;
    HRESULT get_DueDate(DATE* value) override;
    HRESULT put_DueDate(DATE value) override;
    HRESULT get_DurationHours(DOUBLE* value) override;
    HRESULT put_DurationHours(DOUBLE value) override;
    HRESULT get_Priority(LONG* value) override;
    HRESULT put_Priority(LONG value) override;
    HRESULT get_Complete(LONG* value) override;
    HRESULT put_Complete(LONG value) override;
    HRESULT get_DurationUnit(LONG* value) override;
    HRESULT put_DurationUnit(LONG value) override;
    HRESULT get_Text(BSTR* value) override;
    HRESULT put_Text(BSTR value) override;
    HRESULT get_Resources(BSTR* value) override;
    HRESULT put_Resources(BSTR value) override;
    HRESULT Clear() override;

private:
    // T is deduced from both arguments, so the out parameter and the field must have the same
    // type.
    template <class T>
    HRESULT Get(T* value, T TaskInfo::*field);
    // The callback edits the record in place and returns false to refuse a value; it is not called
    // when the topic is gone.
    HRESULT Change(const std::function<bool(TaskInfo&)>& change);
    // The topic's task information, read again only when it was written since
    // the last read, so a client's run of gets reads the element once.
    const TaskInfo& Info(MapDocument& map);

    CComPtr<TopicObject> topic_;
};

// Reading a value works with or without a colour set, so a client has to ask get_IsAutomatic to
// know which it got.
class ColorObject : public ComObject<DispatchImpl<IMindMapColor>> {
public:
    ColorObject(CComPtr<TopicObject> topic, TopicColor which) : topic_(std::move(topic)), which_(which) {}
    HRESULT get_IsAutomatic(VARIANT_BOOL* value) override;
    HRESULT put_IsAutomatic(VARIANT_BOOL value) override;
    HRESULT get_Value(LONG* value) override;
    HRESULT put_Value(LONG value) override;

private:
    CComPtr<TopicObject> topic_;
    TopicColor which_;
};

class NotesObject : public ComObject<DispatchImpl<IMindMapNotes>> {
public:
    explicit NotesObject(CComPtr<TopicObject> topic) : topic_(std::move(topic)) {}
    HRESULT get_Text(BSTR* value) override;
    HRESULT put_Text(BSTR value) override;

private:
    CComPtr<TopicObject> topic_;
};

// The object can be had whether or not the topic has a link. Add has to come before the title,
// arguments and absolute setters, which store nothing while the address is empty.
class HyperlinkObject : public ComObject<DispatchImpl<IMindMapHyperlink>> {
public:
    explicit HyperlinkObject(CComPtr<TopicObject> topic) : topic_(std::move(topic)) {}
    HRESULT get_Address(BSTR* value) override;
    HRESULT get_Title(BSTR* value) override;
    HRESULT put_Title(BSTR value) override;
    HRESULT get_Arguments(BSTR* value) override;
    HRESULT put_Arguments(BSTR value) override;
    HRESULT get_Absolute(VARIANT_BOOL* value) override;
    HRESULT put_Absolute(VARIANT_BOOL value) override;
    HRESULT Add(BSTR address) override;
    HRESULT Delete() override;

private:
    // The callback cannot refuse; the address it leaves behind decides what is written.
    HRESULT Change(const std::function<void(Hyperlink&)>& change);

    CComPtr<TopicObject> topic_;
};

// One attachment, by its position among the topic's attachments at the time it was handed out.
class AttachmentObject : public ComObject<DispatchImpl<IMindMapAttachment>> {
public:
    AttachmentObject(CComPtr<TopicObject> topic, std::size_t index) : topic_(std::move(topic)), index_(index) {}
    HRESULT get_Name(BSTR* value) override;
    HRESULT put_Name(BSTR value) override;
    HRESULT get_Size(DOUBLE* value) override;
    HRESULT get_DateCreated(DATE* value) override;
    HRESULT get_DateModified(DATE* value) override;
    HRESULT Open() override;
    HRESULT SaveFileAs(BSTR path) override;

private:
    // Leaves info untouched when it returns false.
    bool Read(AttachmentInfo* info) const;

    CComPtr<TopicObject> topic_;
    // Counts from zero and is not adjusted when the topic's attachments change.
    std::size_t index_;
};

// Asks for the primary topic on each call, so one object follows the selection as it changes.
class SelectionObject : public ComObject<DispatchImpl<IMindMapSelection>> {
public:
    explicit SelectionObject(DocumentObject* document) : document_(document) {}
    HRESULT get_PrimaryTopic(IMindMapTopic** value) override;

private:
    CComPtr<DocumentObject> document_;
};

} // namespace rux::mindmap
