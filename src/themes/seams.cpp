// Theme management is not built yet: its steps record that they were called.
#include "app/tavix.h"

// Each step passes its own name to seam, and ThemeErase4 adds the ID after a colon. ListThemes2
// chooses the options steps by the theme count, and closeWindowTheme clears the theme window's
// flags.
void Tavix::ListThemes2() {
    seam(QStringLiteral("ListThemes2"));
    if (hthemes == 0) {
        fCreate = true;
        fFast = true;
        Options1();
        Options2();
    } else {
        Options1();
    }
}
void Tavix::ThemeCreate1() {
    seam(QStringLiteral("ThemeCreate1"));
}
void Tavix::ThemeChange1() {
    seam(QStringLiteral("ThemeChange1"));
}
void Tavix::ThemeErase1() {
    seam(QStringLiteral("ThemeErase1"));
}
void Tavix::ThemeErase3() {
    seam(QStringLiteral("ThemeErase3"));
}
void Tavix::ThemeErase4(const QString& id) {
    seam(QStringLiteral("ThemeErase4:") + id);
}
void Tavix::closeWindowTheme() {
    wTheme = false;
    fCreate = fChange = fErase = fFldtheme = false;
    // fFast, which ListThemes2 sets when there are no themes, also closes the options window.
    if (fFast)
        closeWindowOptions();
}
