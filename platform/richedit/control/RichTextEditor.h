#pragma once
// The Qt text editor of the control: it edits the control's document, offers
// and takes RTF, HTML and plain text on the clipboard and raises the control's
// click, double-click, key and link events.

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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    RichEditControl& control_;
};

} // namespace rux::richedit
