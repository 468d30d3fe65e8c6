#pragma once
#include <QDate>
#include <QString>

// The program's date text: day, month and four-digit year joined by full stops, no leading zeros.
inline QString dmy(const QDate& date) {
    return date.toString(QStringLiteral("d.M.yyyy"));
}
