#pragma once
// The list in the lower half of the template bar: templates, skins or
// background pictures, each a line of two texts and a picture. Lines are
// dragged onto the chart (a background also onto the ink note) or applied
// with a double click; template files can be deleted from the context menu.
// What it shows and how a drag ends live in TemplateListModel and TemplateDrag.

#include "app/taskui/templates/TemplateDrag.h"
#include "app/taskui/templates/TemplateListModel.h"

#include "controls/picturetip/TitleTipListBox.h"

#include <QCursor>

#include <memory>

namespace rux::templates {

class TemplateBarHost;

class RuxProjectsListBox : public picturetip::TitleTipListBox {
public:
    static constexpr int kItemHeight = 40;
    static constexpr int kIconSize = 32;
    static constexpr int kDeleteTemplateCommand = 40076;

    RuxProjectsListBox(TemplateBarHost& host, QWidget* parent = nullptr);
    ~RuxProjectsListBox() override;

    void SetDropHandler(TemplateDropHandler* handler) { dropHandler_ = handler; }
    TemplateListModel& Model() { return model_; }
    // Shows what the model holds now.
    void ShowModel();
    // Asks, then deletes the selected template's file; a failure is reported and the line stays.
    void OnDeleteTemplate();

    HBITMAP GetTipBitmap(const std::wstring& text) override;
    bool CanShowTip() override;

    const TemplateDrag& Drag() const { return drag_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static TemplateListModel::Sources PictureSources();
    POINT ScreenPoint(const QMouseEvent* event) const;

    TemplateBarHost& host_;
    TemplateListModel model_;
    TemplateDrag drag_;
    TemplateDropHandler* dropHandler_ = nullptr;
    QCursor dropAllowed_;
    QCursor dropRefused_;
};

} // namespace rux::templates
