/*
 * Moves a window so that its frame is centred in its screen's work area.
 */
#include "centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreonscreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Not geometry(): move() places a top-level window by its frame's corner.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
