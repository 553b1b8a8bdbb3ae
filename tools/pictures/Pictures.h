#pragma once
// Taking and saving the pictures: a window as drawn, with the pop-ups open
// over it, saved under a name that the output lists.

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <initializer_list>

// Lets layouts, repaints and queued calls run before a picture is taken.
void Settle();

// The window as drawn, with each visible pop-up painted over it where it stands.
QPixmap Shot(QWidget& window, std::initializer_list<QWidget*> popups = {});

// Saves the picture as folder/name and says so on the output (or on the error output when it cannot).
bool Save(const QPixmap& shot, const QDir& folder, const char* name);
