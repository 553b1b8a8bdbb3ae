#pragma once
// The masked edit box: a line edit whose content follows a mask (see
// MaskedEditor). It stays disabled until Init succeeds; a mask that cannot be
// used shows why in the box.

#include "controls/maskededit/MaskedEditor.h"

#include <QLineEdit>

#include <string>

namespace rux::dialogs {
class DataExchange;
}

namespace rux::maskededit {

class CmEdit : public QLineEdit {
public:
    explicit CmEdit(QWidget* parent = nullptr);

    bool Init(const std::wstring& mask, const std::wstring& text);
    bool SetValidChars(const std::wstring& mask);
    void SetText(const std::wstring& text);
    std::wstring GetText() const { return editor_.GetText(); }
    bool SetPromptChar(const std::wstring& prompt) { return editor_.SetPromptChar(prompt); }
    bool Initialised() const { return initialised_; }
    const MaskedEditor& Editor() const { return editor_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void Show();
    void Apply(EditOutcome outcome);

    MaskedEditor editor_;
    bool initialised_ = false;
    // The box took the focus from a click: that click keeps the whole text selected.
    bool focusedByClick_ = false;
};

// Loading shows the value through the mask; saving reads the typed characters.
void DDX_CmEdit(const dialogs::DataExchange& exchange, CmEdit& control, std::wstring& value);

} // namespace rux::maskededit
