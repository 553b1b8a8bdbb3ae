// The map text read in one pass as it is parsed, without a tree: every element
// the import reads has a frame on a stack saying what its children mean, and
// what lies below an element it does not read is passed over. What the text
// asks of the document is noted as a list of steps, carried out only once the
// whole text proved well-formed, so a broken map leaves the document as it was.
// The reader sees what a tree of the text would show once texts of nothing
// but blanks are dropped: a child is an element, a text (the characters
// between two other nodes, not all blank), a comment, a processing
// instruction or a reference to an unknown entity; where the import takes a
// first child, it is whichever of these comes first.

#include "addins/exchange/mapferry/MapImporter.h"
#include "addins/exchange/mapferry/MapferryTexts.h"
#include "common/files/InstanceFolder.h"
#include "common/files/TaskNestingBound.h"
#include "common/files/WidePath.h"
#include "platform/base/TextEncoding.h"
#include "platform/xml/SaxHandlers.h"
#include "platform/xml/SaxReader.h"

#include <array>
#include <cstdint>
#include <deque>

using rux::common::SafeFileName;
using rux::common::WideFromPath;

namespace rux::mapferry {

namespace {

bool IsBlank(std::wstring_view text)
{
    return text.find_first_not_of(L" \t\r\n") == std::wstring_view::npos;
}

// The attributes of a task's "ap:Task" element the import reads, in the order they are kept.
constexpr std::array<std::string_view, 6> kTaskAttributes = {"TaskPercentage", "TaskPriority", "StartDate",
                                                             "DeadlineDate",   "Resources",    "DurationHours"};
constexpr std::array<std::wstring_view, 6> kWideTaskAttributes = {L"TaskPercentage", L"TaskPriority", L"StartDate",
                                                                  L"DeadlineDate",   L"Resources",    L"DurationHours"};

// Texts kept back to back, found by number.
class TextPool {
public:
    std::uint32_t Add(std::wstring_view text)
    {
        chars_.append(text);
        ends_.push_back(chars_.size());
        return std::uint32_t(ends_.size() - 1);
    }
    std::wstring_view At(std::uint32_t index) const
    {
        const std::size_t start = index == 0 ? 0 : ends_[index - 1];
        return std::wstring_view(chars_).substr(start, ends_[index] - start);
    }

private:
    std::wstring chars_;
    std::vector<std::size_t> ends_;
};

} // namespace

class MapImporter::TextWalk final : public xml::SaxContentHandler, public xml::SaxErrorHandler {
public:
    // Parses the text and notes its steps; false when it is not well-formed, where and why in error.
    bool Read(std::span<const std::uint8_t> text, xml::SaxError& error)
    {
        xml::SaxReader reader;
        reader.SetContentHandler(this);
        reader.SetErrorHandler(this);
        const HRESULT hr = reader.ParseMemory(text);
        if (SUCCEEDED(hr))
            return true;
        error = reader.LastError();
        if (error.message.empty())
            error.message = L"The document is not well-formed.";
        return false;
    }

    // Carries out the steps noted, in the order the text gave them.
    void Apply(MapImporter& importer, ITasks* roots)
    {
        std::vector<CComPtr<ITasks>> lists(listCount_);
        std::vector<bool> listDone(listCount_);
        std::vector<CComPtr<ITask>> tasks(taskCount_ + 1); // 0: no task
        std::vector<CComPtr<IAttachments>> groups(groupCount_);
        std::vector<bool> groupDone(groupCount_);
        std::uint32_t nextTask = 1;
        const CComBSTR unnamed(L"");
        for (const Step& step : steps_) {
            switch (step.kind) {
            case Kind::OpenList:
                if (step.subject == 0)
                    lists[step.number] = roots;
                else if (ITask* parent = tasks[step.subject])
                    parent->get_Subtasks(&lists[step.number]);
                break;
            case Kind::AddTask: {
                const std::uint32_t number = nextTask++;
                ITasks* list = lists[step.subject];
                if (list == nullptr || listDone[step.subject])
                    break;
                CComPtr<ITask> task;
                if (FAILED(list->Add(-1, unnamed, &task)) || !task) {
                    listDone[step.subject] = true;
                    break;
                }
                task->put_BitmappedTask(VARIANT_FALSE);
                LONG id = 0;
                task->get_ID(&id);
                // A topic without an identifier can be the end of no relationship.
                if (const std::wstring_view oid = texts_.At(step.text); !oid.empty())
                    importer.topics_.insert_or_assign(std::wstring(oid), id);
                tasks[number] = std::move(task);
                break;
            }
            case Kind::Name:
                if (ITask* task = tasks[step.subject])
                    task->put_Name(CComBSTR(texts_.At(step.text)));
                break;
            case Kind::DefaultName:
                if (ITask* task = tasks[step.subject])
                    task->put_Name(CComBSTR(DefaultName(step.number)));
                break;
            case Kind::TaskValues:
                if (ITask* task = tasks[step.subject])
                    importer.ReadTaskAttributes(
                        [&](std::string_view name) {
                            for (std::size_t i = 0; i < kTaskAttributes.size(); ++i)
                                if (kTaskAttributes[i] == name)
                                    return std::wstring(texts_.At(step.text + std::uint32_t(i)));
                            return std::wstring();
                        },
                        task);
                break;
            case Kind::Ink:
                if (ITask* task = tasks[step.subject])
                    importer.PutInk(task, step.number != 0, std::wstring(texts_.At(step.text)));
                break;
            case Kind::OpenGroup:
                if (ITask* task = tasks[step.subject])
                    task->get_Attachments(&groups[step.number]);
                break;
            case Kind::Attach:
                if (groups[step.subject] && !groupDone[step.subject] &&
                    !importer.Attach(groups[step.subject], std::wstring(texts_.At(step.text)),
                                     std::wstring(texts_.At(step.text + 1))))
                    groupDone[step.subject] = true;
                break;
            case Kind::Link:
                importer.LinkTopics(texts_.At(step.text), texts_.At(step.text + 1), texts_.At(step.text + 2));
                break;
            case Kind::CloseList: lists[step.subject].Release(); break;
            case Kind::CloseTask: tasks[step.subject].Release(); break;
            case Kind::CloseGroup: groups[step.subject].Release(); break;
            }
        }
    }

    HRESULT StartDocument() override { return S_OK; }
    HRESULT EndDocument() override { return S_OK; }
    HRESULT StartElement(std::wstring_view, std::wstring_view, std::wstring_view qName,
                         const xml::SaxAttributes& attributes) override
    {
        Node node;
        node.name = qName;
        node.attributes = &attributes;
        Start(node);
        return S_OK;
    }
    HRESULT EndElement(std::wstring_view, std::wstring_view, std::wstring_view) override
    {
        End();
        return S_OK;
    }
    HRESULT Characters(std::wstring_view chunk) override
    {
        if (depth_ > 0 && (skipped_ == 0 || Top().role == Role::Text))
            run_.append(chunk);
        return S_OK;
    }
    HRESULT Comment(std::wstring_view text) override
    {
        Leaf(L"comment", text);
        return S_OK;
    }
    HRESULT ProcessingInstruction(std::wstring_view target, std::wstring_view data) override
    {
        Leaf(target, data);
        return S_OK;
    }
    HRESULT SkippedEntity(std::wstring_view name) override
    {
        Leaf(name, {});
        return S_OK;
    }
    void FatalError(const xml::SaxError&) override {}

private:
    enum class Role {
        Root,
        OneTopic,
        Central,
        SubTopics,
        Topic,
        InkGroup,
        InkData,
        Relationships,
        Relationship,
        ConnectionGroup,
        Connection,
        Floating,
        FloatingTopic,
        AttachmentGroup,
        AttachmentData,
        Text, // gathers the text inside it, at any depth
    };
    enum class TextUse { InkUri, InkBase64, Attachment };

    // What the document is asked to do. Sub-topic lists, tasks and attachment
    // groups are numbered as they are met; the roots are list 0's subject.
    enum class Kind : std::uint8_t {
        OpenList,    // list number: the roots (subject 0) or the subtasks of task subject
        AddTask,     // a task appended to list subject, with its OId as text
        Name,        // task subject named text
        DefaultName, // task subject named after its level (number)
        TaskValues,  // task subject's values, the texts of kTaskAttributes from text on
        Ink,         // task subject's ink: text is an entry's reference when number is 1
        OpenGroup,   // group number: the attachments of task subject
        Attach,      // a file of group subject: its name at text, its reference after it
        Link,        // the texts from text on: predecessor, successor, label
        CloseList,
        CloseTask,
        CloseGroup,
    };
    struct Step {
        Kind kind;
        std::uint32_t subject = 0;
        std::uint32_t number = 0;
        std::uint32_t text = 0;
    };

    struct Frame {
        Role role = Role::Root;
        TextUse use = TextUse::InkUri;
        std::size_t level = 0;
        std::size_t owner = 0; // the frame this one reports to
        int slot = 0;          // a connection's end
        int children = 0;      // the children met so far
        bool done = false;     // a list stopped, a topic named, a label found
        std::uint32_t list = 0;
        std::uint32_t task = 0;
        std::uint32_t group = 0;
        std::wstring name;
        std::wstring ends[2];
        std::wstring label;
        std::wstring text;
    };

    // A child as the reader sees it: an element with its attributes, or a
    // node of another kind with its name ("#text" for a text) and content.
    struct Node {
        std::wstring_view name;
        const xml::SaxAttributes* attributes = nullptr;
        std::wstring_view content;

        bool IsElement() const { return attributes != nullptr; }
        bool Is(std::wstring_view qualified) const { return name == qualified; }
        // An unprefixed attribute the element itself gives; empty when absent or for a node that is no element.
        std::wstring_view Attribute(std::wstring_view attributeName) const
        {
            if (attributes == nullptr)
                return {};
            for (int i = 0; i < attributes->Length(); ++i) {
                const xml::SaxAttributes::Attribute& attribute = attributes->At(i);
                if (attribute.specified && attribute.qName == attributeName)
                    return attribute.value;
            }
            return {};
        }
    };

    void Note(Kind kind, std::uint32_t subject, std::uint32_t number = 0, std::uint32_t text = 0)
    {
        steps_.push_back({kind, subject, number, text});
    }

    Frame& Top() { return frames_[depth_ - 1]; }

    Frame& Push(Role role, std::size_t owner)
    {
        if (depth_ == frames_.size())
            frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.role = role;
        frame.owner = owner;
        frame.level = 0;
        frame.slot = 0;
        frame.children = 0;
        frame.done = false;
        frame.list = 0;
        frame.task = 0;
        frame.group = 0;
        frame.name.clear();
        frame.ends[0].clear();
        frame.ends[1].clear();
        frame.label.clear();
        frame.text.clear();
        return frame;
    }

    void Start(const Node& node)
    {
        Flush();
        if (skipped_ > 0 || (depth_ > 0 && Top().role == Role::Text)) {
            ++skipped_;
            return;
        }
        if (depth_ == 0) {
            Push(Role::Root, 0);
            return;
        }
        if (!Child(depth_ - 1, node))
            ++skipped_;
    }

    void End()
    {
        Flush();
        if (skipped_ > 0) {
            --skipped_;
            return;
        }
        if (depth_ == 0)
            return;
        Finish(depth_ - 1);
        --depth_;
    }

    void Leaf(std::wstring_view name, std::wstring_view content)
    {
        Flush();
        if (depth_ == 0 || skipped_ > 0 || Top().role == Role::Text)
            return;
        Node node;
        node.name = name;
        node.content = content;
        Child(depth_ - 1, node);
    }

    // The characters since the last node are one text; one of only blanks is no node.
    void Flush()
    {
        if (run_.empty())
            return;
        if (!IsBlank(run_)) {
            if (Top().role == Role::Text) {
                Top().text += run_;
            } else {
                Node node;
                node.name = L"#text";
                node.content = run_;
                Child(depth_ - 1, node);
            }
        }
        run_.clear();
    }

    // What a child means to its parent; true when it has a frame of its own.
    bool Child(std::size_t parent, const Node& node)
    {
        Frame& frame = frames_[parent];
        const bool first = frame.children++ == 0;
        const bool element = node.IsElement();
        switch (frame.role) {
        case Role::Root:
            if (element && node.Is(L"ap:OneTopic"))
                return Push(Role::OneTopic, parent), true;
            if (element && node.Is(L"ap:Relationships"))
                return Push(Role::Relationships, parent), true;
            return false;
        case Role::OneTopic: return element && node.Is(L"ap:Topic") && (Push(Role::Central, parent), true);
        case Role::Central: return element && node.Is(L"ap:SubTopics") && PushSubTopics(0, 1);
        case Role::SubTopics: return TopicChild(parent, node);
        case Role::Topic: return TopicPart(parent, node);
        case Role::InkGroup:
            if (first && element && node.Is(L"ap:InkData"))
                return Push(Role::InkData, parent).task = frame.task, true;
            return false;
        case Role::InkData: return first && InkValue(parent, node);
        case Role::Relationships: return element && (Push(Role::Relationship, parent), true);
        case Role::Relationship: return RelationshipPart(parent, node, frame.children - 1);
        case Role::ConnectionGroup:
            if (first && element)
                return Push(Role::Connection, frame.owner).slot = frame.slot, true;
            return false;
        case Role::Connection:
            if (first && element)
                frames_[frame.owner].ends[frame.slot] = node.Attribute(L"OIdRef");
            return false;
        case Role::Floating: return first && element && (Push(Role::FloatingTopic, frame.owner), true);
        case Role::FloatingTopic:
            if (!frame.done && node.Is(L"ap:Text")) {
                frame.done = true;
                frames_[frame.owner].label = node.Attribute(L"PlainText");
            }
            return false;
        case Role::AttachmentGroup: return AttachmentChild(parent, node);
        case Role::AttachmentData:
            if (!first)
                return false;
            if (element) {
                Push(Role::Text, parent).use = TextUse::Attachment;
                return true;
            }
            NoteAttach(frame.owner, frame.name, node.content);
            return false;
        case Role::Text: return false;
        }
        return false;
    }

    // A list of the roots (task 0) or of a task's subtasks.
    bool PushSubTopics(std::uint32_t task, std::size_t level)
    {
        if (level > rux::common::kMaxTaskDepth)
            return false; // deeper than a document may nest: the map's deeper topics are not read
        Frame& frame = Push(Role::SubTopics, depth_ - 1);
        frame.list = listCount_++;
        frame.level = level;
        Note(Kind::OpenList, task, frame.list);
        return true;
    }

    static const wchar_t* DefaultName(std::size_t level)
    {
        return level == 0 ? L"Central Topic" : level == 1 ? L"Main Topic" : L"Subtopic";
    }

    // Every child of a sub-topic list, whatever it is, is a task.
    bool TopicChild(std::size_t parent, const Node& node)
    {
        const Frame& list = frames_[parent];
        const std::uint32_t task = ++taskCount_;
        const std::size_t level = list.level;
        Note(Kind::AddTask, list.list, 0, texts_.Add(node.Attribute(L"OId")));
        if (!node.IsElement()) {
            NoteDefaultName(task, level);
            Note(Kind::CloseTask, task);
            return false;
        }
        Frame& topic = Push(Role::Topic, parent);
        topic.task = task;
        topic.level = level;
        return true;
    }

    void NoteDefaultName(std::uint32_t task, std::size_t level)
    {
        Note(Kind::DefaultName, task, std::uint32_t(std::min<std::size_t>(level, 2)));
    }

    bool TopicPart(std::size_t parent, const Node& node)
    {
        Frame& topic = frames_[parent];
        const bool element = node.IsElement();
        if (node.Is(L"ap:Text")) {
            Note(Kind::Name, topic.task, 0, texts_.Add(node.Attribute(L"PlainText")));
            topic.done = true;
        } else if (!element) {
            return false;
        } else if (node.Is(L"ap:SubTopics")) {
            return PushSubTopics(topic.task, topic.level + 1);
        } else if (node.Is(L"ap:InkGroup")) {
            const std::uint32_t task = topic.task;
            Push(Role::InkGroup, parent).task = task;
            return true;
        } else if (node.Is(L"ap:Task")) {
            const std::uint32_t first = texts_.Add(node.Attribute(kWideTaskAttributes[0]));
            for (std::size_t i = 1; i < kWideTaskAttributes.size(); ++i)
                texts_.Add(node.Attribute(kWideTaskAttributes[i]));
            Note(Kind::TaskValues, topic.task, 0, first);
        } else if (node.Is(L"ap:AttachmentGroup")) {
            const std::uint32_t task = topic.task;
            Frame& group = Push(Role::AttachmentGroup, parent);
            group.group = groupCount_++;
            Note(Kind::OpenGroup, task, group.group);
            return true;
        }
        return false;
    }

    bool InkValue(std::size_t parent, const Node& node)
    {
        const bool uri = node.Is(L"cor:Uri");
        if (!uri && !node.Is(L"cor:Base64"))
            return false;
        const std::uint32_t task = frames_[parent].task;
        if (!node.IsElement()) {
            Note(Kind::Ink, task, uri ? 1 : 0, texts_.Add(node.content));
            return false;
        }
        Frame& text = Push(Role::Text, parent);
        text.use = uri ? TextUse::InkUri : TextUse::InkBase64;
        text.task = task;
        return true;
    }

    // A relationship's first two children are its connection groups; a third
    // that is a floating topic gives the label, any other third reads as finish-to-start.
    bool RelationshipPart(std::size_t parent, const Node& node, int index)
    {
        const bool element = node.IsElement();
        if (index < 2) {
            if (!element)
                return false;
            Push(Role::ConnectionGroup, parent).slot = index;
            return true;
        }
        if (index > 2)
            return false;
        if (!node.Is(L"ap:FloatingTopics")) {
            frames_[parent].label = L"FS";
            return false;
        }
        return element && (Push(Role::Floating, parent), true);
    }

    bool AttachmentChild(std::size_t parent, const Node& node)
    {
        Frame& group = frames_[parent];
        if (group.done)
            return false;
        if (!node.IsElement()) {
            group.done = true; // a file needs its reference
            return false;
        }
        std::wstring name = SafeFileName(std::wstring(node.Attribute(L"FileName")));
        Push(Role::AttachmentData, parent).name = std::move(name);
        return true;
    }

    // A file of the group of that frame, under its name, from the entry its reference names.
    void NoteAttach(std::size_t groupFrame, std::wstring_view name, std::wstring_view uri)
    {
        const std::uint32_t text = texts_.Add(name);
        texts_.Add(uri);
        Note(Kind::Attach, frames_[groupFrame].group, 0, text);
    }

    void Finish(std::size_t index)
    {
        Frame& frame = frames_[index];
        switch (frame.role) {
        case Role::SubTopics: Note(Kind::CloseList, frame.list); break;
        case Role::Topic:
            if (!frame.done)
                NoteDefaultName(frame.task, frame.level);
            Note(Kind::CloseTask, frame.task);
            break;
        case Role::AttachmentGroup: Note(Kind::CloseGroup, frame.group); break;
        case Role::Relationship:
            if (frame.children >= 2) {
                const std::uint32_t text = texts_.Add(frame.ends[0]);
                texts_.Add(frame.ends[1]);
                texts_.Add(frame.label);
                Note(Kind::Link, 0, 0, text);
            }
            break;
        case Role::AttachmentData:
            if (frame.children == 0)
                frames_[frame.owner].done = true; // a file needs its reference
            break;
        case Role::Text:
            if (frame.use == TextUse::Attachment) {
                const Frame& data = frames_[frame.owner];
                NoteAttach(data.owner, data.name, frame.text);
            } else {
                Note(Kind::Ink, frame.task, frame.use == TextUse::InkUri ? 1 : 0, texts_.Add(frame.text));
            }
            break;
        default: break;
        }
    }

    std::deque<Frame> frames_; // a deque: a frame stays where it is while others are pushed
    std::size_t depth_ = 0;    // frames in use
    std::size_t skipped_ = 0;  // elements open below the top frame that nothing reads
    std::wstring run_;         // characters since the last node
    std::vector<Step> steps_;
    TextPool texts_;
    std::uint32_t listCount_ = 0;
    std::uint32_t taskCount_ = 0;
    std::uint32_t groupCount_ = 0;
};

HRESULT MapImporter::ReadText(std::span<const std::uint8_t> text, std::vector<std::uint8_t>* read,
                              const std::filesystem::path& path, std::wstring& message)
{
    TextWalk walk;
    xml::SaxError error;
    const bool wellFormed = walk.Read(text, error);
    if (read != nullptr) // the steps hold what the document needs: the text's memory serves the new tasks
        std::vector<std::uint8_t>().swap(*read);
    if (!wellFormed) {
        message = MapMessage(document_, L"sMapNotReadable", WideFromPath(path),
                             "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": " +
                                 rux::Utf8FromWide(error.message).value_or(std::string()));
        return S_FALSE;
    }
    topics_.clear();
    CComPtr<ITasks> roots;
    if (FAILED(tree_->get_RootTasks(&roots)) || !roots)
        return S_OK;
    // The chart is drawn once at the end, not after every task the map adds.
    document_->SetRedraw(VARIANT_FALSE);
    walk.Apply(*this, roots);
    document_->SetRedraw(VARIANT_TRUE);
    return S_OK;
}

} // namespace rux::mapferry
