#pragma once
// A topic tree of the map program's object model kept in plain memory, for
// maps far deeper than a real map document is quick to build: each topic has
// its sub-topics, its parent and its "Filtered" value, and nothing else.

#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "platform/com/activation/ComPtr.h"

#include <memory>
#include <string>
#include <vector>

namespace rux::mm5addin::testing {

struct FakeNode {
    FakeNode* parent = nullptr;
    std::vector<FakeNode*> children;
    std::wstring filtered; // empty: no attribute
};

class FakeTopicTree {
public:
    FakeNode* Root();
    FakeNode* Add(FakeNode* parent);
    // A chain of levels below the root; the deepest node.
    FakeNode* Chain(std::size_t levels);
    CComPtr<IMindMapTopic> Topic(FakeNode* node);
    std::size_t CountFiltered(const std::wstring& value) const;
    void SetAll(const std::wstring& value);

private:
    std::vector<std::unique_ptr<FakeNode>> nodes_;
};

} // namespace rux::mm5addin::testing
