#pragma once
// The pictures of ink task names, kept by task so that they follow their rows
// when rows are inserted or deleted above them. The map owns the bitmaps.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/base/WinHandles.h"
#include "platform/com/activation/ComPtr.h"

#include <functional>
#include <map>
#include <string>

namespace rux::taskscope {

struct InkPicture {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
};

class InkNames {
public:
    // Draws an ink text ("base64" serialised ink) at half size for the window's device context; null when
    // the ink layer cannot draw it. By default the ink layer's ink name picture, as the task tree draws it.
    using Renderer = std::function<HBITMAP(HWND window, const std::wstring& inkText)>;

    InkNames();
    ~InkNames();
    InkNames(const InkNames&) = delete;
    InkNames& operator=(const InkNames&) = delete;

    void SetRenderer(Renderer renderer) { renderer_ = std::move(renderer); }
    // Makes the picture of the task's ink, replacing the task's earlier one; null when none could be made.
    const InkPicture* Render(ITask* task, HWND window, const std::wstring& inkText);
    const InkPicture* Find(ITask* task) const;
    void Forget(ITask* task);
    void Clear();

private:
    Renderer renderer_;
    std::map<CComPtr<ITask>, InkPicture> pictures_;
};

} // namespace rux::taskscope
