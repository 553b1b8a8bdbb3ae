/*
 * Draws a window and the pop-ups over it into one pixmap and writes pixmaps to disk. Shot settles
 * the event queue itself; code that grabs a widget directly calls Settle first.
 */
#include "tools/pictures/Pictures.h"

#include <QApplication>
#include <QPainter>

#include <cstdio>

void Settle()
{
    // Handling one event can post others, so a single pass could leave a repaint waiting.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

QPixmap Shot(QWidget& window, std::initializer_list<QWidget*> popups)
{
    Settle();
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    for (QWidget* popup : popups)
        if (popup && popup->isVisible())
            painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    return shot;
}

bool Save(const QPixmap& shot, const QDir& folder, const char* name)
{
    const bool saved = shot.save(folder.filePath(QString::fromLatin1(name)));
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "saved" : "cannot save", name);
    return saved;
}
