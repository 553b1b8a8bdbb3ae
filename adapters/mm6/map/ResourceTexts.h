#pragma once
// The texts in which a map keeps the document's resources: "Resources" (entries
// of ID, name and the character "1", joined by ";"), "ResourcesInf" (ten fields
// per resource, each followed by ","), a topic's "TaskResources" (resource ID and
// units, joined by ";") and the names of a topic's task information (joined by
// ";"). Nothing is escaped, so a name holding "," or ";" is written as it is;
// the readers take such a name back whole where the form allows it, and never
// lose the entries around it. The texts come from the map: the readers trust no
// count or length in them.

#include "platform/base/WinTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rux::mm6adapter {

// One resource's ten fields of "ResourcesInf".
struct ResourceInfo {
    double cost = 0;
    LONG load = 0;
    std::wstring unit, email, code, group;
    std::wstring userFields[4];
    bool operator==(const ResourceInfo&) const = default;
};

// One entry of "Resources" with its record of "ResourcesInf", when there is one.
struct StoredResource {
    LONG id = 0;
    std::wstring name;
    bool hasInfo = false;
    ResourceInfo info;
    bool operator==(const StoredResource&) const = default;
};

struct TaskResourceLink {
    LONG resourceId = 0;
    LONG units = 0;
    bool operator==(const TaskResourceLink&) const = default;
};

// Writers.
void AppendResourceEntry(std::wstring& resources, LONG id, std::wstring_view name);
void AppendResourceInfo(std::wstring& resourcesInf, const ResourceInfo& info);
std::wstring TaskResourcesText(const std::vector<TaskResourceLink>& links);

// Readers. A damaged entry is skipped and the others kept; entry n takes the
// n-th record of the information text when that text has it.
std::vector<StoredResource> ReadStoredResources(std::wstring_view resources, std::wstring_view resourcesInf);
// Pairs whose ID and units are whole numbers and whose units are 0 or more.
std::vector<TaskResourceLink> ReadTaskResources(std::wstring_view text);
// A name with every ";" as ",": the map program may store either separator as
// the other, so names holding them are compared in this form.
std::wstring NormalisedResourceName(std::wstring_view name);
// The trimmed names of a resource text, split at "," and ";". Where pieces
// joined again (in normalised form) make a name that knownName recognises, the
// name it answers stands for them, so a known name holding a separator comes
// back whole.
using KnownResourceName = std::function<std::optional<std::wstring>(std::wstring_view normalised)>;
std::vector<std::wstring> SplitResourceNames(std::wstring_view text, const KnownResourceName& knownName = {});

} // namespace rux::mm6adapter
