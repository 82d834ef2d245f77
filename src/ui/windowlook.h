// What the program's two windows share in how they look and where they go.
#pragma once

class QWidget;

// Puts a window in the middle of the screen it is on.
void centreonscreen(QWidget* window);

// The window's background in the system's button-face colour.
void buttonfacebackground(QWidget* window);
