#pragma once
// Printing in the benchmarks: a cancel request that is never made (but lets events through, as
// the real one does), and a job printed to a PDF file.
#include "app/tavix.h"
#include "files/printjob.h"
#include "files/printsurface.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QPrinter>

namespace bench {

class NoCancel : public platform::CancelRequest {
public:
    void begin(const QString&) override {}
    bool requested() override {
        QCoreApplication::processEvents();
        return false;
    }
    void end() override {}
};

// Prints the rows selected in the main list into a PDF file, as the print command does once its
// dialog is answered; the finished job.
inline printing::PrintJob printToPdf(const QString& file) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printing::PrinterSurface surface(printer);
    return App()->Print2Themes(surface);
}

} // namespace bench
