// Steps of other parts that the menus call, placeholders until those parts are built.
#include "app/tavix.h"

void Tavix::PrintSetup() {
    seam(QStringLiteral("PrintSetup"));
}
void Tavix::Print1Dialog() {
    seam(QStringLiteral("Print1Dialog"));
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
