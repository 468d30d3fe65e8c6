#pragma once
// Helpers of the main window's commands that need no window.

#include <QStringList>
#include <functional>

#include "app/tavix.h"

class QMimeData;

// The local folders and theme files a drop carries, existing ones only; empty for text or pictures.
QStringList droppedLocalPaths(const QMimeData* data);

// One turn of the window sweep: the window's name, its open flag and its closer.
struct SweepTurn {
    const char* window;
    bool Tavix::*flag;
    void (Tavix::*close)();
};

// Visits the sweep's turns in order; close runs for each window whose flag is set at its turn.
void runSweep(Tavix& app, const std::function<void(const SweepTurn&)>& close);
// The turns in their order.
QList<SweepTurn> mainSweepTurns();
