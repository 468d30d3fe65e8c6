#pragma once
// Printing in the benchmarks: a print dialog that prints to a PDF file, and a cancel request
// that is never made (but lets events through, as the real one does).
#include "platform/services.h"

#include <QCoreApplication>
#include <QPrinter>

namespace bench {

class PdfDialog : public platform::PrintDialogs {
public:
    QString file;
    bool pageSetup(QPrinter&) override { return false; }
    bool print(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }
};

class NoCancel : public platform::CancelRequest {
public:
    void begin(const QString&) override {}
    bool requested() override {
        QCoreApplication::processEvents();
        return false;
    }
    void end() override {}
};

} // namespace bench
