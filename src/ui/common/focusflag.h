#pragma once
// A control's keyboard focus followed in a flag of the application object (the Edit menu's
// commands act on the controls whose flags are set).

#include <QEvent>
#include <QFocusEvent>

// Sets the flag on FocusIn and clears it on FocusOut; true when the event was one of the two.
// A menu opening (from the bar or as a popup) takes the focus only for a moment: the flag stays,
// so that Cut or Copy chosen there still act on the control.
inline bool followFocus(const QEvent* event, bool& flag) {
    if (event->type() == QEvent::FocusIn) {
        flag = true;
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            flag = false;
        return true;
    }
    return false;
}
