#include "app/tavix.h"
#include "ui/main/windowmain.h"

int main(int argc, char** argv) {
    Tavix app(argc, argv);
    app.App0Init();
    app.windowMain = new WindowMain;
    app.windowMain->show();
    app.App4Start();
    const int status = app.exec();
    app.App9End();
    return status;
}
