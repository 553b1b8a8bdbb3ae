#pragma once
// The dialog shown after an interactive start: a picture with four links
// (start working, view help, take the tour, what is new) and a check box that
// switches the dialog off for later starts. A click on a link opens its page
// from the URL map, keeps the check box and ends the dialog with OK; Escape
// ends it without keeping anything.

#include "platform/dialogs/Dialog.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rux::shell {

class StartDialog : public dialogs::Dialog {
public:
    static constexpr int kTemplateId = 5087;
    static constexpr int kPictureId = 5088;
    static constexpr int kDontShowId = 1121;

    struct StartLink {
        std::wstring text;
        RECT rect; // hit rectangle in client pixels
    };

    // The URL file is read from programFolder in the language; pages open owned by owner.
    StartDialog(std::filesystem::path programFolder, std::wstring language, HWND owner);
    ~StartDialog() override;

    // The check box's state as the dialog kept it when a link ended it.
    int Suppress() const { return suppress_; }
    int HoveredLink() const { return hovered_; }
    const std::vector<StartLink>& Links() const { return links_; }
    // The first link whose rectangle holds the point, -1 for none. The left and
    // top edges lie outside a rectangle, the right and bottom edges inside.
    int LinkAt(POINT point) const;
    // The URL map's key a link opens; null for the link that only closes.
    static const wchar_t* LinkKey(int index);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dialogs::DataExchange& exchange) override;
    std::optional<dialogs::ControlColors> OnCtlColor(UINT message, int id) override;
    bool OnPaint(HDC dc) override;
    void OnMouseMove(POINT point) override;
    void OnLButtonDown(POINT point) override;
    void OnDestroy() override;

private:
    void ReleaseDrawingObjects();
    void Repaint();

    std::filesystem::path programFolder_;
    std::wstring language_;
    HWND owner_;
    int hovered_ = -1;
    int suppress_ = 0;
    HDC pictureDc_ = nullptr;
    HBITMAP picture_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    HFONT linkFont_ = nullptr;
    std::vector<StartLink> links_;
};

} // namespace rux::shell
