// Question management is not built yet: its steps record that they were called.
#include "app/tavix.h"

// Each step only records its name through seam; none reads the database or opens a window.
void Tavix::QuestionAdd1() {
    seam(QStringLiteral("QuestionAdd1"));
}
void Tavix::QuestionEdit1() {
    seam(QStringLiteral("QuestionEdit1"));
}
void Tavix::QuestionDelete1() {
    seam(QStringLiteral("QuestionDelete1"));
}
void Tavix::QuestionDelete3() {
    seam(QStringLiteral("QuestionDelete3"));
}
void Tavix::QuestionsList() {
    seam(QStringLiteral("QuestionsList"));
}
// With no window to close, the flags are reset here directly. Fast mode also closes the options
// window, except when a form is closed while listing.
void Tavix::closeWindowQnA() {
    wQnA = false;
    fAdd = fEdit = fDelete = fQid = fFldQuestion = fFldanswer = false;
    if (fFast && !fList)
        closeWindowOptions();
}
void Tavix::closeWindowList() {
    wList = false;
    fAdd = fEdit = fDelete = fQid = fFldQuestion = fFldanswer = false;
    if (fFast)
        closeWindowOptions();
}
