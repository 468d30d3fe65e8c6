#pragma once
#include <QPixmap>

// The program's logo, read once from the resources and shared by the main and splash windows;
// an empty picture when it cannot be read (the next call tries again).
QPixmap TavixLogo();
