/*
 * Looks up the descriptions of the control's dispatch members, either by numeric id or by name
 * without regard to case. Both finders share one index, built from the four member lists on the
 * first lookup and only read afterwards. A lookup that matches nothing answers null.
 */
#include "SpreadMembers.h"

#include <cwctype>
#include <unordered_map>

namespace rux::spread {

namespace {

struct MemberIndex {
    std::unordered_map<DISPID, const SpreadMember*> byId;
    std::unordered_map<std::wstring, const SpreadMember*> byName;  // upper case
};

const MemberIndex& Index()
{
    static const MemberIndex index = [] {
        MemberIndex built;
        for (SpreadMemberList list : {CellMembers(), EditMembers(), SheetMembers(), FileMembers()})
            for (std::size_t i = 0; i < list.count; ++i) {
                const SpreadMember& member = list.members[i];
                // emplace keeps an entry that is already there, so for a repeated id or name the
                // earliest list wins. The index points into the lists' arrays, which must outlive
                // it.
                built.byId.emplace(member.id, &member);
                std::wstring upper;
                for (const wchar_t* c = member.name; *c != 0; ++c)
                    upper += static_cast<wchar_t>(std::towupper(*c));
                built.byName.emplace(upper, &member);
            }
        return built;
    }();
    return index;
}

} // namespace

const SpreadMember* FindSpreadMember(DISPID id)
{
    auto found = Index().byId.find(id);
    return found != Index().byId.end() ? found->second : nullptr;
}

const SpreadMember* FindSpreadMemberByName(const wchar_t* name)
{
    if (name == nullptr)
        return nullptr;
    std::wstring upper;
    for (const wchar_t* c = name; *c != 0; ++c)
        upper += static_cast<wchar_t>(std::towupper(*c));
    auto found = Index().byName.find(upper);
    return found != Index().byName.end() ? found->second : nullptr;
}

} // namespace rux::spread
