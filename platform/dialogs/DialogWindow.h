#pragma once
// The Qt window of a dialog: it hands its keys, mouse, paint, show, size and
// close events to the dialog that owns it.

#include <QDialog>

namespace rux::dialogs {

class Dialog;

class DialogWindow : public QDialog {
public:
    DialogWindow(Dialog& owner, QWidget* parent, bool child);

    Dialog& Owner() const { return owner_; }

    void reject() override;
    // A page or pane asks for its template's size; a window has its size set.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Dialog& owner_;
};

} // namespace rux::dialogs
