// Placeholder until quizzing lands.
#include "app/tavix.h"

void Tavix::Quiz1All() {
    seam(QStringLiteral("Quiz1All"));
}
void Tavix::Quiz1Difficult() {
    seam(QStringLiteral("Quiz1Difficult"));
}
void Tavix::Quiz1Marked() {
    seam(QStringLiteral("Quiz1Marked"));
}
void Tavix::closeWindowQuiz() {
    wQuiz = false;
}
