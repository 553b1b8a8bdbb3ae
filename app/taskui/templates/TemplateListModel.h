#pragma once
// The content of the template list: what the bar's fill operations put in it
// for a template folder, the skins or the backgrounds, and the deletion of a
// template file. Pictures come from sources the owner gives, so that tests
// and the window share one model.

#include "app/taskui/templates/TemplateListItem.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::templates {

class TemplateListModel {
public:
    // A picture for a path (a package's preview, a picture file, the skin icon); null for none.
    using PictureSource = std::function<QImage(const std::wstring& path)>;
    using Translate = std::function<std::wstring(const std::wstring& key)>;

    struct Sources {
        PictureSource packagePreview;
        PictureSource pictureFile;
        std::function<QImage()> skinIcon;
        Translate translate;
    };

    explicit TemplateListModel(Sources sources);

    TemplateListKind Kind() const { return kind_; }
    const std::vector<TemplateListItem>& Items() const { return items_; }
    const TemplateListItem* Item(int index) const;

    // Each empties the list and sets its kind first.
    void FillTemplates(const std::wstring& folder);
    void FillSkins(const std::wstring& skinsFolder);
    void FillBackgrounds(const std::wstring& backgroundsFolder);
    void Reset(TemplateListKind kind);

    void AddTemplate(const std::wstring& path, const std::wstring& name);
    void AddSkin(const std::wstring& path);
    void AddBackground(const std::wstring& path);

    // Deletes the file of the line; the line goes only when the file went.
    bool DeleteTemplate(int index);

private:
    Sources sources_;
    TemplateListKind kind_ = TemplateListKind::Templates;
    std::vector<TemplateListItem> items_;
};

} // namespace rux::templates
