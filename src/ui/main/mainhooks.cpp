// Default bodies of the main window's command hooks: they do nothing until the window's
// command handlers take their place.
#include "ui/main/windowmain.h"

void WindowMain::windowSweep() {}
void WindowMain::PushOpen_Action() {}
void WindowMain::PushQuit_Action() {}
void WindowMain::ListBoxTheme_DoubleClick() {}
bool WindowMain::Event_KeyDown(QKeyEvent*) {
    return false;
}
void WindowMain::LabelVersion_MouseDown() {}
void WindowMain::Event_MouseDown() {}
void WindowMain::Event_MouseUp() {}
void WindowMain::Event_Activate() {}
void WindowMain::ListBoxTheme_RowDrag(Qt::DropActions) {}
