#include "app/tavix.h"
#include "ui/main/windowmain.h"

int main(int argc, char** argv) {
    Tavix app(argc, argv);
    app.App2Definitions();
    app.windowMain = new WindowMain;
    app.windowMain->show();
    return app.exec();
}
