// Placing a dialog over the centre of the drawing view.
#pragma once
#include <QWidget>

// Moves the window so that its centre lies on the drawing view's centre;
// left where it is when there is no view.
void CentreOverView(QWidget* window);
