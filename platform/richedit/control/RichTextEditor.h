#pragma once
// The Qt text editor of the control: it edits the control's document, offers
// and takes RTF, HTML and plain text on the clipboard, runs the formatting
// keys (Ctrl with B, I, U, L, E, R, J) and raises the control's click,
// double-click, key and link events.

#include <QTextEdit>

namespace rux::richedit {

class RichEditControl;

class RichTextEditor : public QTextEdit {
public:
    RichTextEditor(RichEditControl& control, QWidget* parent);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The menu is the host's: the control's window passes WM_CONTEXTMENU on to its parent, as controls do.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    RichEditControl& control_;
};

} // namespace rux::richedit
