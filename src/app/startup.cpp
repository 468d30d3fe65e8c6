// Placeholder until start-up and shut-down land.
#include "app/tavix.h"

void Tavix::App0Init() {
    App2Definitions();
    PrefsRead();
    DatabaseOpen();
}
void Tavix::App4Start() {
    App6Window();
}
void Tavix::App6Window() {
    ListThemes1();
}
void Tavix::App9End() {
    PrefsWrite();
}
