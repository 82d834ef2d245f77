/*
 * Places a window by its screen's work area, and recolours its background through its palette.
 */
#include "ui/windowlook.h"

#include "app/anchors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

void centreonscreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the window stays where it is.
    if (!screen)
        return;
    // The frame is measured, not the client area, so title bar and borders count.
    const QRect frame = window->frameGeometry();
    const QRect work = screen->availableGeometry();
    const QPoint corner(app::centreaxis(work.x(), work.width(), frame.width()),
                        app::centreaxis(work.y(), work.height(), frame.height()));
    window->move(corner);
}

void buttonfacebackground(QWidget* window) {
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    window->setPalette(pal);
}
