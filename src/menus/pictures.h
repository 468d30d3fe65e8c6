#pragma once
#include <QPixmap>

// The small program logo (48 x 48), shown by the about and hints windows.
QPixmap TavixLogo48();
// The makers' long badge (150 x 58), shown by the about window.
QPixmap jvq_logolongsmall15058();
