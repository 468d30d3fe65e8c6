#include "app/isolated.h"

namespace texts {

namespace {

constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';

// LEFT-TO-RIGHT, RIGHT-TO-LEFT and FIRST STRONG ISOLATE.
bool opensIsolate(QChar c) {
    return c.unicode() >= u'\u2066' && c.unicode() <= kFirstStrongIsolate;
}

bool breaksParagraph(QChar c) {
    return c.direction() == QChar::DirB;
}

} // namespace

QString isolated(const QString& name) {
    QString shown;
    shown.reserve(name.size() + 2);
    shown += kFirstStrongIsolate;
    qsizetype open = 0; // isolates the name has opened on this line and not closed yet
    const auto closeLine = [&shown, &open] {
        shown += QString(open + 1, kPopDirectionalIsolate);
        open = 0;
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (breaksParagraph(c)) {
            // The line's isolates end here; a run of breaks (CR LF) stays whole.
            if (i == 0 || !breaksParagraph(name[i - 1]))
                closeLine();
            shown += c;
            if (i + 1 == name.size() || !breaksParagraph(name[i + 1]))
                shown += kFirstStrongIsolate;
            continue;
        }
        if (opensIsolate(c)) {
            ++open;
        } else if (c == kPopDirectionalIsolate) {
            if (open == 0)
                continue;
            --open;
        }
        shown += c;
    }
    closeLine();
    return shown;
}

} // namespace texts
