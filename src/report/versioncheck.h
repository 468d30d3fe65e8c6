#pragma once
// The version check's rules, free of windows and timers.

#include <QString>

#include "app/tavix.h"

namespace report {

// A version text's value: the number at the start of its characters 1 to 4, times 100, plus
// the number at the start of its characters 6 and 7 (0 where none starts): "2023.1.0" is
// 202301, "2023.02" 202302, "" 0.
double versionValue(const QString& version);

// What a tick of the version-check timer does with the start step's status.
enum class TickAction { Wait, Verify, Stop };
TickAction tickAction(Tavix::LogStatus status);

// The year of the previous run: the four characters right before the first comma of the
// stored last-run text ("2.7.2022,14:05" gives "2022"); empty when the text has no comma.
QString lastRunYear(const QString& lastRun);

// The yearly reminder (check switched off) is due when that year, compared as text, is
// less than the current year; an empty year always is.
bool reminderDue(const QString& lastRun, int currentYear);

} // namespace report
