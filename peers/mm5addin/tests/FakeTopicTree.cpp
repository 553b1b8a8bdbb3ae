/*
 * Answers the map program's topic interfaces from a plain tree of nodes. The COM objects are thin
 * views that hold a raw node pointer and are made anew for each request, so two objects for one
 * topic share their state but not their identity. The tree owns the nodes and must therefore
 * outlive the objects it hands out. Ownership is a flat list, so neither the counting nor the
 * destruction of a deep tree recurses.
 */
#include "peers/mm5addin/tests/FakeTopicTree.h"

#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/Bstr.h"

namespace rux::mm5addin::testing {

namespace {

// Declared ahead because FakeTopics and FakeTopic make topics through it, while its body needs
// FakeTopic to be complete.
HRESULT PutTopic(FakeNode* node, IMindMapTopic** value);

class FakeAttributes : public ComObject<DispatchImpl<IMindMapAttributes>> {
public:
    explicit FakeAttributes(FakeNode* node) : node_(node) {}
    // A name other than "Filtered" reads as an empty string with S_OK, the same answer an unmarked
    // topic gives. The caller frees the string.
    HRESULT GetAttributeValue(BSTR name, BSTR* value) override
    {
        *value = SysAllocString(std::wstring(name) == L"Filtered" ? node_->filtered.c_str() : L"");
        return S_OK;
    }
    HRESULT SetAttributeValue(BSTR name, BSTR value) override
    {
        // A null BSTR stands for an empty string, but a std::wstring cannot be built from a null
        // pointer, hence the check. Other names are dropped and still report success.
        if (std::wstring(name) == L"Filtered")
            node_->filtered = value ? value : L"";
        return S_OK;
    }

private:
    FakeNode* node_;
};

class FakeTopics : public ComObject<DispatchImpl<IMindMapTopics>> {
public:
    explicit FakeTopics(FakeNode* node) : node_(node) {}
    HRESULT get_Count(LONG* value) override
    {
        *value = LONG(node_->children.size());
        return S_OK;
    }
    HRESULT get_Item(LONG index, IMindMapTopic** value) override
    {
        // The collection counts from 1: with three children, 1 to 3 are valid and 3 gives
        // children[2]. Testing the lower bound first keeps a negative index away from the unsigned
        // cast.
        if (index < 1 || std::size_t(index) > node_->children.size())
            return E_INVALIDARG;
        return PutTopic(node_->children[std::size_t(index - 1)], value);
    }
    HRESULT Insert(IMindMapTopic*, LONG) override { return E_NOTIMPL; }
    HRESULT AddSubTopic(BSTR, IMindMapTopic**) override { return E_NOTIMPL; }

private:
    FakeNode* node_;
};

class FakeTopic : public ComObject<DispatchImpl<IMindMapTopic>> {
public:
    explicit FakeTopic(FakeNode* node) : node_(node) {}
    // The BSTR argument is ignored, so whatever the caller passes leads to the same single value.
    HRESULT get_Attributes(BSTR, IMindMapAttributes** value) override
    {
        *value = MakeComObject<FakeAttributes>(node_).Detach();
        return S_OK;
    }
    // For the root this gives null with S_OK, which is how a walk upwards finds its end.
    HRESULT get_ParentTopic(IMindMapTopic** value) override { return PutTopic(node_->parent, value); }
    HRESULT get_SubTopics(VARIANT_BOOL, IMindMapTopics** value) override
    {
        *value = MakeComObject<FakeTopics>(node_).Detach();
        return S_OK;
    }
    // Nothing else of a topic is asked for by the walks.
    HRESULT get_Guid(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_Text(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_Text(BSTR) override { return E_NOTIMPL; }
    HRESULT Delete() override { return E_NOTIMPL; }
    HRESULT get_IsCentral(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT get_IsFloating(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT get_IsCallout(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT get_NextSibling(IMindMapTopic**) override { return E_NOTIMPL; }
    HRESULT get_Relationships(IMindMapRelationships**) override { return E_NOTIMPL; }
    HRESULT get_Attachments(IMindMapAttachments**) override { return E_NOTIMPL; }
    HRESULT get_TextColor(IMindMapColor**) override { return E_NOTIMPL; }
    HRESULT get_FillColor(IMindMapColor**) override { return E_NOTIMPL; }
    HRESULT get_LineColor(IMindMapColor**) override { return E_NOTIMPL; }
    HRESULT get_Task(IMindMapTask**) override { return E_NOTIMPL; }
    HRESULT get_Notes(IMindMapNotes**) override { return E_NOTIMPL; }
    HRESULT get_Hyperlink(IMindMapHyperlink**) override { return E_NOTIMPL; }
    HRESULT get_Collapsed(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_Collapsed(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_IsFiltered(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_IsFiltered(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_Xml(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_Xml(BSTR) override { return E_NOTIMPL; }
    HRESULT get_Document(IMindMapDocument**) override { return E_NOTIMPL; }
    HRESULT get_ObjectType(LONG*) override { return E_NOTIMPL; }
    HRESULT get_CalloutRelationship(IMindMapRelationship**) override { return E_NOTIMPL; }

private:
    FakeNode* node_;
};

// Detach passes the new object's reference on to the caller. A null node is no error: it gives a
// null topic and S_OK.
HRESULT PutTopic(FakeNode* node, IMindMapTopic** value)
{
    *value = node ? MakeComObject<FakeTopic>(node).Detach() : nullptr;
    return S_OK;
}

} // namespace

FakeNode* FakeTopicTree::Root()
{
    // Made on the first call. It stays at the front because Add appends and needs a parent that
    // already exists.
    if (nodes_.empty())
        nodes_.push_back(std::make_unique<FakeNode>());
    return nodes_.front().get();
}

FakeNode* FakeTopicTree::Add(FakeNode* parent)
{
    // When the vector grows it moves only the owning pointers, so node addresses given out earlier
    // stay valid.
    nodes_.push_back(std::make_unique<FakeNode>());
    FakeNode* node = nodes_.back().get();
    node->parent = parent;
    parent->children.push_back(node);
    return node;
}

FakeNode* FakeTopicTree::Chain(std::size_t levels)
{
    // Chain(3) on an empty tree makes the root and three nodes below it and returns the third;
    // Chain(0) returns the root. A second call starts another branch at the same root.
    FakeNode* node = Root();
    for (std::size_t level = 0; level < levels; ++level)
        node = Add(node);
    return node;
}

CComPtr<IMindMapTopic> FakeTopicTree::Topic(FakeNode* node)
{
    CComPtr<IMindMapTopic> topic;
    PutTopic(node, &topic);
    return topic;
}

std::size_t FakeTopicTree::CountFiltered(const std::wstring& value) const
{
    // The root is counted too, so a fully marked chain of n levels gives n + 1.
    std::size_t count = 0;
    for (const auto& node : nodes_)
        count += node->filtered == value ? 1 : 0;
    return count;
}

void FakeTopicTree::SetAll(const std::wstring& value)
{
    for (const auto& node : nodes_)
        node->filtered = value;
}

} // namespace rux::mm5addin::testing
