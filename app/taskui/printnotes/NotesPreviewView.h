#pragma once
// The preview's page: the page of the printed notes now shown, on white with
// a grey surround, at a zoom in per cent or fitted to the window (0).

#include <QWidget>

namespace rux::printnotes {

class NotesPages;

class NotesPreviewView : public QWidget {
public:
    NotesPreviewView(NotesPages& pages, QWidget* parent);

    void SetZoom(int percent);
    int Zoom() const { return zoom_; }
    // The scale at which the page is drawn now.
    double Scale() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NotesPages& pages_;
    int zoom_ = 0;
};

} // namespace rux::printnotes
