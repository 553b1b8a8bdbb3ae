/*
 * Answers the automation calls on a topic's fields by passing them to the open map. Methods that
 * work on a topic first ask it for its live map, answer Gone() when there is none, and then read
 * or write the topic's element through that map. Task and hyperlink setters share one path each:
 * take the current record, let a lambda edit it, hand the result to the map. Task reads go through
 * a cache kept on the topic, while the other fields are read from the map on each call. The
 * selection depends on the document instead.
 */
#include "peers/mindmanager/objects/TopicFieldObjects.h"

#include "peers/mindmanager/map/MapXml.h"
#include "peers/mindmanager/objects/ObjectHelpers.h"

namespace rux::mindmap {

HRESULT AttributesObject::GetAttributeValue(BSTR name, BSTR* value)
{
    // The node is passed to the map only after Live has found it still in the tree, so a stale
    // node never gets there.
    MapDocument* map = topic_->Live();
    return map ? PutText(value, map->AttributeValue(topic_->Node(), ns_, TextOf(name))) : Gone();
}

HRESULT AttributesObject::SetAttributeValue(BSTR name, BSTR value)
{
    MapDocument* map = topic_->Live();
    if (!map)
        return Gone();
    // A write the map refuses counts as a bad argument here, unlike the colour, notes and link
    // setters, which answer E_FAIL.
    return map->SetAttributeValue(topic_->Node(), ns_, TextOf(name), TextOf(value)) ? S_OK : E_INVALIDARG;
}

// -- Task information -----------------------------------------------------------

const TaskInfo& TaskObject::Info(MapDocument& map)
{
    // The topic object lives only while its topic is in this map's tree (Live).
    TopicObject::TaskCache& cache = topic_->CachedTask();
    // The revision is counted per topic, so a write to another topic's task leaves this cache
    // usable. A cache stamped 5 is read again as soon as the map answers 6.
    const std::uint64_t written = map.TaskRevision(topic_->Node());
    if (!cache.valid || cache.taskRevision != written) {
        cache.info = map.Task(topic_->Node());
        cache.taskRevision = written;
        cache.valid = true;
    }
    // The reference points into the topic's cache, which a later write or read overwrites. A
    // caller that lets listeners run has to copy it first.
    return cache.info;
}

// The member pointer lets one body serve the date and number fields. The unit needs a cast and the
// texts need PutText, so those getters are written out.
template <class T>
HRESULT TaskObject::Get(T* value, T TaskInfo::*field)
{
    MapDocument* map = topic_->Live();
    return map ? PutValue(value, Info(*map).*field) : Gone();
}

// The path of every task setter: the callback edits a copy, and the map gets the old and the new
// record together. A callback that returns false stops the call before the map is touched.
HRESULT TaskObject::Change(const std::function<bool(TaskInfo&)>& change)
{
    MapDocument* map = topic_->Live();
    if (!map)
        return Gone();
    const TaskInfo before = Info(*map); // a copy: listeners of the change may read the task again
    TaskInfo task = before;
    if (!change(task))
        return E_INVALIDARG;
    // Taken just before the write, to show afterwards whether anything else changed the map. From
    // 10 to 12 means this write alone; a listener that edits the map in between takes the count
    // past 12, and then the cache is left for Info to judge by its stamp.
    const std::uint64_t revision = map->Revision();
    if (!map->SetTask(topic_->Node(), before, task))
        return E_FAIL;
    // Written with its two events and nothing else: the fields written are all that is read again.
    if (map->Revision() == revision + 2) {
        TopicObject::TaskCache& cache = topic_->CachedTask();
        // Read back from the element instead of copied from task, because the text form can round
        // a date or a number of hours.
        cache.info = ReadWrittenTaskInfo(ChildNamed(topic_->Node(), "ap:Task"), before, task);
        // Stamped with the revision after the write, so that the next Info finds equal numbers and
        // skips the read.
        cache.taskRevision = map->TaskRevision(topic_->Node());
        cache.valid = true;
    }
    return S_OK;
}

HRESULT TaskObject::get_StartDate(DATE* value)
{
    return Get(value, &TaskInfo::start);
}
HRESULT TaskObject::get_DueDate(DATE* value)
{
    return Get(value, &TaskInfo::due);
}
HRESULT TaskObject::get_DurationHours(DOUBLE* value)
{
    return Get(value, &TaskInfo::durationHours);
}
HRESULT TaskObject::get_Priority(LONG* value)
{
    return Get(value, &TaskInfo::priority);
}
HRESULT TaskObject::get_Complete(LONG* value)
{
    return Get(value, &TaskInfo::complete);
}

HRESULT TaskObject::put_StartDate(DATE value)
{
    // Zero passes without asking IsMapDate, since a topic without a start date reads as zero too.
    return Change([&](TaskInfo& t) { return value == 0 || IsMapDate(value) ? (t.start = value, true) : false; });
}

HRESULT TaskObject::put_DueDate(DATE value)
{
    return Change([&](TaskInfo& t) { return value == 0 || IsMapDate(value) ? (t.due = value, true) : false; });
}

HRESULT TaskObject::put_DurationHours(DOUBLE value)
{
    // The upper bound is exclusive. NaN fails the first comparison and infinity the second, so
    // neither is stored.
    return Change([&](TaskInfo& t) { return value >= 0 && value < 1e12 ? (t.durationHours = value, true) : false; });
}

HRESULT TaskObject::put_Priority(LONG value)
{
    // Both ends are included: 0 and 9 are stored, 10 makes Change answer E_INVALIDARG.
    return Change([&](TaskInfo& t) { return value >= 0 && value <= 9 ? (t.priority = value, true) : false; });
}

HRESULT TaskObject::put_Complete(LONG value)
{
    // -1 is accepted besides 0 to 100; -2 and 101 are refused and leave the task as it was.
    return Change([&](TaskInfo& t) { return value >= -1 && value <= 100 ? (t.complete = value, true) : false; });
}

HRESULT TaskObject::get_DurationUnit(LONG* value)
{
    MapDocument* map = topic_->Live();
    return map ? PutValue(value, LONG(Info(*map).unit)) : Gone();
}

HRESULT TaskObject::put_DurationUnit(LONG value)
{
    // The range is checked before the cast, so no number outside 1 to 3 becomes a DurationUnit
    // here.
    return Change([&](TaskInfo& t) { return value >= 1 && value <= 3 ? (t.unit = DurationUnit(value), true) : false; });
}

HRESULT TaskObject::get_Text(BSTR* value)
{
    MapDocument* map = topic_->Live();
    return map ? PutText(value, Info(*map).text) : Gone();
}

HRESULT TaskObject::put_Text(BSTR value)
{
    return Change([&](TaskInfo& t) { return t.text = TextOf(value), true; });
}

HRESULT TaskObject::get_Resources(BSTR* value)
{
    MapDocument* map = topic_->Live();
    return map ? PutText(value, Info(*map).resources) : Gone();
}

HRESULT TaskObject::put_Resources(BSTR value)
{
    return Change([&](TaskInfo& t) { return t.resources = TextOf(value), true; });
}

HRESULT TaskObject::Clear()
{
    // Takes the same path as a single field, so the cache is kept in step; every field falls back
    // to its TaskInfo default.
    return Change([](TaskInfo& t) { return t = TaskInfo{}, true; });
}

// -- Colour, notes, hyperlink ---------------------------------------------------------

HRESULT ColorObject::get_IsAutomatic(VARIANT_BOOL* value)
{
    MapDocument* map = topic_->Live();
    // The map answers an optional colour, and having none is what automatic means.
    return map ? PutBool(value, !map->Color(topic_->Node(), which_)) : Gone();
}

HRESULT ColorObject::put_IsAutomatic(VARIANT_BOOL value)
{
    MapDocument* map = topic_->Live();
    if (!map)
        return Gone();
    if (value == VARIANT_FALSE) // leaving automatic keeps the colour shown: opaque black
        return map->Color(topic_->Node(), which_) ? S_OK : (map->SetColor(topic_->Node(), which_, 0xff000000u), S_OK);
    return map->SetColor(topic_->Node(), which_, std::nullopt) ? S_OK : E_FAIL;
}

HRESULT ColorObject::get_Value(LONG* value)
{
    MapDocument* map = topic_->Live();
    // An automatic colour reads as 0xff000000, which is -16777216 as a signed LONG. Only
    // get_IsAutomatic tells it from a black that was set.
    return map ? PutValue(value, LONG(map->Color(topic_->Node(), which_).value_or(0xff000000u))) : Gone();
}

HRESULT ColorObject::put_Value(LONG value)
{
    MapDocument* map = topic_->Live();
    // The bits are kept: -16777216 becomes 0xff000000 again, the reverse of get_Value.
    return map ? (map->SetColor(topic_->Node(), which_, ULONG(value)) ? S_OK : E_FAIL) : Gone();
}

HRESULT NotesObject::get_Text(BSTR* value)
{
    MapDocument* map = topic_->Live();
    return map ? PutText(value, map->Notes(topic_->Node())) : Gone();
}

HRESULT NotesObject::put_Text(BSTR value)
{
    MapDocument* map = topic_->Live();
    return map ? (map->SetNotes(topic_->Node(), TextOf(value)) ? S_OK : E_FAIL) : Gone();
}

// The address decides whether there is a link. A title put on a topic without one answers S_FALSE
// and is dropped, while Add gets through because its callback fills the address.
HRESULT HyperlinkObject::Change(const std::function<void(Hyperlink&)>& change)
{
    MapDocument* map = topic_->Live();
    if (!map)
        return Gone();
    Hyperlink link = map->Link(topic_->Node());
    // Noted before the callback runs, because Delete empties the address and that change must
    // still reach SetLink.
    const bool had = !link.address.empty();
    change(link);
    if (!had && link.address.empty())
        return S_FALSE; // nothing to change without a link
    return map->SetLink(topic_->Node(), link) ? S_OK : E_FAIL;
}

HRESULT HyperlinkObject::get_Address(BSTR* value)
{
    MapDocument* map = topic_->Live();
    return map ? PutText(value, map->Link(topic_->Node()).address) : Gone();
}

HRESULT HyperlinkObject::get_Title(BSTR* value)
{
    MapDocument* map = topic_->Live();
    return map ? PutText(value, map->Link(topic_->Node()).title) : Gone();
}

HRESULT HyperlinkObject::put_Title(BSTR value)
{
    return Change([&](Hyperlink& l) { l.title = TextOf(value); });
}

HRESULT HyperlinkObject::get_Arguments(BSTR* value)
{
    MapDocument* map = topic_->Live();
    return map ? PutText(value, map->Link(topic_->Node()).arguments) : Gone();
}

HRESULT HyperlinkObject::put_Arguments(BSTR value)
{
    return Change([&](Hyperlink& l) { l.arguments = TextOf(value); });
}

HRESULT HyperlinkObject::get_Absolute(VARIANT_BOOL* value)
{
    MapDocument* map = topic_->Live();
    return map ? PutBool(value, map->Link(topic_->Node()).absolute) : Gone();
}

HRESULT HyperlinkObject::put_Absolute(VARIANT_BOOL value)
{
    return Change([&](Hyperlink& l) { l.absolute = value != VARIANT_FALSE; });
}

HRESULT HyperlinkObject::Add(BSTR address)
{
    // Refused here because Change would take an empty address for a missing link or, where a link
    // exists, for its deletion.
    if (TextOf(address).empty())
        return E_INVALIDARG;
    // Starts from a new record, so the title, arguments and absolute flag of an earlier link do
    // not carry over.
    return Change([&](Hyperlink& l) { l = Hyperlink{TextOf(address), {}, {}, false}; });
}

HRESULT HyperlinkObject::Delete()
{
    return Change([](Hyperlink& l) { l.address.clear(); });
}

// -- Attachment, selection -------------------------------------------------------------

bool AttachmentObject::Read(AttachmentInfo* info) const
{
    MapDocument* map = topic_->Live();
    if (!map)
        return false;
    const std::vector<AttachmentInfo> all = map->Attachments(topic_->Node());
    // Only the position is kept and the list is fetched on each call. With index 2 and two
    // attachments left, 2 >= 2 holds and the caller answers Gone().
    if (index_ >= all.size())
        return false;
    *info = all[index_];
    return true;
}

HRESULT AttachmentObject::get_Name(BSTR* value)
{
    AttachmentInfo info;
    return Read(&info) ? PutText(value, info.name) : Gone();
}

HRESULT AttachmentObject::put_Name(BSTR value)
{
    MapDocument* map = topic_->Live();
    if (!map)
        return Gone();
    return map->RenameAttachment(topic_->Node(), index_, TextOf(value)) ? S_OK : E_INVALIDARG;
}

HRESULT AttachmentObject::get_Size(DOUBLE* value)
{
    AttachmentInfo info;
    return Read(&info) ? PutValue(value, DOUBLE(info.size)) : Gone();
}

HRESULT AttachmentObject::get_DateCreated(DATE* value)
{
    AttachmentInfo info;
    return Read(&info) ? PutValue(value, info.created) : Gone();
}

HRESULT AttachmentObject::get_DateModified(DATE* value)
{
    AttachmentInfo info;
    return Read(&info) ? PutValue(value, info.modified) : Gone();
}

HRESULT AttachmentObject::Open()
{
    // Opening a file from a map is the desktop's business; here there is no desktop to ask.
    AttachmentInfo info;
    return Read(&info) ? S_FALSE : Gone();
}

HRESULT AttachmentObject::SaveFileAs(BSTR path)
{
    MapDocument* map = topic_->Live();
    if (!map)
        return Gone();
    std::wstring error;
    // On failure the text the map put into error becomes the explanation passed to Failed.
    return map->SaveAttachmentAs(topic_->Node(), index_, TextOf(path), &error) ? S_OK : Failed(error);
}

HRESULT SelectionObject::get_PrimaryTopic(IMindMapTopic** value)
{
    // There is no topic to ask here, so the condition is that the document's map is open.
    if (!document_->Map().IsOpen())
        return Gone();
    return PutObject(value, document_->TopicFor(document_->Primary()));
}

} // namespace rux::mindmap
