#pragma once
// The text controls the Edit menu works on: each only while its focus flag is set and its
// window is open (a flag left set by a closed window serves nothing).

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "app/tavix.h"
#include "questions/windowqna.h"
#include "quiz/windowquiz.h"
#include "themes/windowtheme.h"

namespace menus {

// In the order the commands serve them.
struct EditControls {
    QLineEdit* themeName = nullptr;
    QPlainTextEdit* question = nullptr;
    QPlainTextEdit* answer = nullptr;
    QPlainTextEdit* quizQuestion = nullptr;
    QPlainTextEdit* quizAnswer = nullptr;
};

template <typename Window, typename Control>
Control* served(bool flag, const QPointer<Window>& window, Control* Window::*control) {
    return flag && window && window->isVisible() ? window.data()->*control : nullptr;
}

inline EditControls editControls(const Tavix& app) {
    return {served(app.fFldtheme, app.windowTheme, &WindowTheme::FieldName),
            served(app.fFldQuestion, app.windowQnA, &WindowQnA::FieldQuestion),
            served(app.fFldanswer, app.windowQnA, &WindowQnA::FieldAnswer),
            served(app.fQuizQuestion, app.windowQuiz, &WindowQuiz::FieldQuestion),
            served(app.fQuizAnswer, app.windowQuiz, &WindowQuiz::FieldAnswer)};
}

} // namespace menus
