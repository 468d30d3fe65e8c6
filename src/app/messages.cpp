#include "app/tavix.h"

void Tavix::errorMsg(const QString& text) {
    if (text.endsWith(QLatin1Char('!'))) {
        messages->show(text + lf + lf + QStringLiteral("Please report this unexpected error, thanks.") + lf +
                       QStringLiteral("The program must unfortunately quit..."));
        exiter->exit(-1);
        return;
    }
    messages->show(text);
}
