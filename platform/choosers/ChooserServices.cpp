/*
 * Routes the chooser calls to one process-wide current provider, the Qt one until a scoped
 * provider replaces it. Folder answers are checked against the requested root and normalised
 * before they reach the caller.
 */
#include "platform/choosers/ChooserServices.h"

#include "platform/choosers/QtChooserProvider.h"

#include <filesystem>

namespace rux::choosers {

namespace {

// Returns a reference to the pointer itself, so the scope class can swap it.
IChooserProvider*& CurrentProvider()
{
    static QtChooserProvider qtProvider;
    static IChooserProvider* provider = &qtProvider;
    return provider;
}

std::filesystem::path Normal(const std::wstring& path)
{
    std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    // A trailing separator leaves an empty file name, so "/a/b/" becomes "/a/b"; the root "/"
    // stays.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

} // namespace

ScopedChooserProvider::ScopedChooserProvider(IChooserProvider& provider) : previous_(CurrentProvider())
{
    CurrentProvider() = &provider;
}

ScopedChooserProvider::~ScopedChooserProvider()
{
    // Scopes must end in reverse order of creation, or an older provider comes back too early.
    CurrentProvider() = previous_;
}

IChooserProvider& ChooserProvider()
{
    return *CurrentProvider();
}

ColorAnswer ChooseColor(const ColorRequest& request)
{
    return ChooserProvider().ChooseColor(request);
}

FontAnswer ChooseFont(const FontRequest& request)
{
    return ChooserProvider().ChooseFont(request);
}

bool IsWithinFolder(const std::wstring& path, const std::wstring& root)
{
    if (root.empty())
        return true;
    const std::filesystem::path folder = Normal(path);
    const std::filesystem::path base = Normal(root);
    // Compares whole components, so "/a/bc" is not within "/a/b".
    auto f = folder.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++f)
        if (f == folder.end() || *f != *b)
            return false;
    return true;
}

FolderAnswer BrowseForFolder(const FolderRequest& request)
{
    FolderAnswer answer = ChooserProvider().BrowseForFolder(request);
    if (!answer.accepted)
        return {};
    if (answer.path.empty() || !IsWithinFolder(answer.path, request.root))
        return {};
    answer.path = Normal(answer.path).wstring();
    return answer;
}

} // namespace rux::choosers
