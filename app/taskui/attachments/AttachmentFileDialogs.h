#pragma once
// The file dialogs of the attachment dialogs: the file to attach (it must
// exist) and the place to save a copy of an attachment (asking before an
// existing file is replaced). Both list all files and are titled "sSelectFile".

#include <string>

class QWidget;

namespace rux::taskui {

// True with the chosen path when the user chose one.
bool ChooseFileToAttach(QWidget* parent, std::wstring* path);
// Proposes the attachment's name; a name typed without extension gets the attachment's (without its dot).
bool ChooseCopyDestination(QWidget* parent, const std::wstring& fileName, std::wstring* path);

} // namespace rux::taskui
