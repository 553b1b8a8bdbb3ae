#pragma once
// One line of the template list: a template package, a skin folder or a
// background picture, and the handler the list hands a dropped line to.

#include "platform/base/WinTypes.h"

#include <QImage>

#include <string>

namespace rux::templates {

// What the list shows; the numbers are those the bar and list agree on.
enum class TemplateListKind { Templates = 0, Backgrounds = 1, Skins = 2 };

struct TemplateListItem {
    std::wstring path; // the package, skin folder or picture; the translated "None" for the first skin or background
    std::wstring title;
    std::wstring description;
    QImage icon; // null when there is none
};

// The five things a line can be applied as; the template bar implements them.
class TemplateDropHandler {
public:
    virtual ~TemplateDropHandler() = default;
    // The template's tasks inserted at the date, not relative to a selected task.
    virtual void ApplyTemplateAtDate(const TemplateListItem& item, DATE date) = 0;
    // The template's tasks inserted at the date; selected non-zero: relative to the selected task.
    virtual void ApplyTemplate(const TemplateListItem& item, LONG selected, DATE date) = 0;
    virtual void ApplyBackground(const TemplateListItem& item) = 0;
    virtual void ApplyNotesBackground(const TemplateListItem& item) = 0;
    virtual void ApplySkin(const TemplateListItem& item) = 0;
};

} // namespace rux::templates
