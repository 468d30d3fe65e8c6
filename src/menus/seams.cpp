// The menus and the about and hints windows are not built yet.
#include "app/tavix.h"

void Tavix::closeWindowAbout() {
    wAbout = false;
}
void Tavix::closeWindowHints() {
    wHints = false;
}
void Tavix::PrintSetup() {
    seam(QStringLiteral("PrintSetup"));
}
void Tavix::Print1Dialog() {
    seam(QStringLiteral("Print1Dialog"));
}
void Tavix::AboutShow() {
    seam(QStringLiteral("AboutShow"));
}
void Tavix::HintsShow() {
    seam(QStringLiteral("HintsShow"));
}
void Tavix::PrefsPrep() {
    seam(QStringLiteral("PrefsPrep"));
}
void Tavix::QuestionEdit2() {
    seam(QStringLiteral("QuestionEdit2"));
}
void Tavix::QuestionDelete2() {
    seam(QStringLiteral("QuestionDelete2"));
}
bool Tavix::questionInCurrentTheme(const QString& id) {
    seam(QStringLiteral("questionInCurrentTheme:") + id);
    return true;
}
void Tavix::openUrl(const QString& address) {
    seam(QStringLiteral("openUrl:") + address);
}
void Tavix::beep() {
    seam(QStringLiteral("beep"));
}
