#pragma once
// One print job's own working values: the pages it draws on, its place on the page, and what it
// has counted. The theme printer's steps work on the job they are given; nothing of a job is kept
// in the application object, and a finished job tells what it printed.

#include <QtGlobal>

#include "files/printlayout.h"

namespace printing {

class PageSurface;

struct PrintJob {
    explicit PrintJob(PageSurface& surface) : pages(surface) {}

    PageSurface& pages;        // where the job draws, for as long as it runs
    qint64 left = kLeft;       // x of the question column
    qint64 y = 0;              // baseline of the row drawn last
    qint64 page = 0;           // the page of the theme being printed, from 1
    qint64 question = 0;       // the number of the question being printed in its theme
    qint64 themesPrinted = 0;  // themes printed whole
    qint64 pagesPrinted = 0;   // their pages together, in the range or not
    qint64 sheetsAdded = 0;    // sheets started after the first
    bool sheetInk = false;     // something is drawn on the current sheet
    bool sheetNext = false;    // the next drawing starts a new sheet
    bool longTextTold = false; // the job has told that a text takes more rows than a question has
    bool quit = false;         // the user asked to quit: the job stops, and the quit follows
};

} // namespace printing
