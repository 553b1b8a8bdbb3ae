/*
 * Holds the lines of the template list and fills them from the disk as templates, skins or
 * backgrounds. A fill resets the list and then adds one line per entry, taking pictures and
 * translated texts from the sources. A line's position is its identity, so indexes and pointers
 * from Item hold only until the list next changes.
 */
#include "app/taskui/templates/TemplateListModel.h"

#include "app/taskui/templates/TemplateFolders.h"
#include "app/taskui/templates/TemplateName.h"

#include "common/files/WidePath.h"

#include <system_error>

using rux::common::PathFromWide;

namespace rux::templates {

namespace {

QImage Picture(const TemplateListModel::PictureSource& source, const std::wstring& path)
{
    // A picture source may be left unset; the line then has a null icon.
    return source ? source(path) : QImage();
}

} // namespace

// The translate source must be set before skins or backgrounds are filled, because it is called
// without a check.
TemplateListModel::TemplateListModel(Sources sources) : sources_(std::move(sources)) {}

const TemplateListItem* TemplateListModel::Item(int index) const
{
    return index >= 0 && std::size_t(index) < items_.size() ? &items_[std::size_t(index)] : nullptr;
}

void TemplateListModel::Reset(TemplateListKind kind)
{
    kind_ = kind;
    items_.clear();
}

void TemplateListModel::FillTemplates(const std::wstring& folder)
{
    // Returns before Reset, so an empty folder text leaves the earlier lines and kind in place.
    if (folder.empty())
        return;
    Reset(TemplateListKind::Templates);
    for (const std::wstring& package : TemplateFiles(folder)) {
        std::wstring name;
        // A package for which this returns false is skipped. The name read becomes the line's
        // description; the title comes from the file name.
        if (ReadTemplateName(PathFromWide(package), &name))
            AddTemplate(package, name);
    }
}

void TemplateListModel::FillSkins(const std::wstring& skinsFolder)
{
    Reset(TemplateListKind::Skins);
    const std::vector<std::wstring> skins = SubFolders(skinsFolder);
    // The "None" line comes first, so skins from the disk start at index 1. Its path is the
    // translated word, not a folder.
    AddSkin(sources_.translate(L"sNone"));
    for (const std::wstring& skin : skins)
        AddSkin(skin);
}

void TemplateListModel::FillBackgrounds(const std::wstring& backgroundsFolder)
{
    Reset(TemplateListKind::Backgrounds);
    const std::vector<std::wstring> pictures = PlainFiles(backgroundsFolder);
    // The "None" line names no file: it has no picture to load.
    const std::wstring none = sources_.translate(L"sNone");
    items_.push_back({none, NameWithoutExtension(none), sources_.translate(L"sBackgroundImage"), QImage()});
    for (const std::wstring& picture : pictures)
        AddBackground(picture);
}

void TemplateListModel::AddTemplate(const std::wstring& path, const std::wstring& name)
{
    items_.push_back({path, NameWithoutExtension(path), name, Picture(sources_.packagePreview, path)});
}

void TemplateListModel::AddSkin(const std::wstring& path)
{
    items_.push_back(
        {path, LastName(path), sources_.translate(L"sSkin"), sources_.skinIcon ? sources_.skinIcon() : QImage()});
}

void TemplateListModel::AddBackground(const std::wstring& path)
{
    items_.push_back({path, NameWithoutExtension(path), sources_.translate(L"sBackgroundImage"),
                      Picture(sources_.pictureFile, path)});
}

bool TemplateListModel::DeleteTemplate(int index)
{
    const TemplateListItem* item = Item(index);
    if (!item)
        return false;
    std::error_code error;
    // remove returns false for a file that is already gone, so its line stays in the list.
    if (!std::filesystem::remove(PathFromWide(item->path), error) || error)
        return false;
    // item points into items_ and must not be used after this.
    items_.erase(items_.begin() + index);
    return true;
}

} // namespace rux::templates
