#pragma once

class QWidget;

// Puts a window in the middle of the screen it is on.
void centreonscreen(QWidget* window);
