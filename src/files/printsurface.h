#pragma once
// What the theme printer draws on: a page of given height whose texts go out unwrapped with
// their baseline at a point, and which moves on to a new sheet on request. The printer's
// surface paints with QPainter; tests record the calls.

#include <QFont>
#include <QPainter>
#include <QString>

class QPrinter;

namespace printing {

class PageSurface {
public:
    virtual ~PageSurface() = default;
    // The printable area in points.
    virtual double height() const = 0;
    virtual double width() const = 0;
    // The page range chosen in the print dialog; every page when none was chosen.
    virtual int firstPage() const = 0;
    virtual int lastPage() const = 0;
    // "Arial" in points, plain, bold and/or italic.
    virtual void setFont(int size, bool bold, bool italic) = 0;
    virtual void drawText(int x, int y, const QString& text) = 0;
    // Width in points of a text in the rows' font (9 points, plain).
    virtual double rowWidth(const QString& text) const = 0;
    virtual void newSheet() = 0;
    // Ends the job and hands it to the printing system; false when it could not be printed.
    virtual bool end() = 0;
};

// The program's font for printed pages, sized in points on a surface drawn in points.
QFont pageFont(int size, bool bold, bool italic);

// Paints on a printer. The painter begins at the first text, so a job with nothing drawn
// leaves no sheet behind.
class PrinterSurface : public PageSurface {
public:
    explicit PrinterSurface(QPrinter& printer);
    double height() const override { return area_.height(); }
    double width() const override { return area_.width(); }
    int firstPage() const override { return first_; }
    int lastPage() const override { return last_; }
    void setFont(int size, bool bold, bool italic) override;
    void drawText(int x, int y, const QString& text) override;
    double rowWidth(const QString& text) const override;
    void newSheet() override;
    bool end() override;

private:
    bool ensureBegun();
    QPrinter& printer_;
    QPainter painter_;
    QRectF area_;
    QFont font_;
    QFont rowFont_;
    int first_ = 1;
    int last_ = 1;
    bool begun_ = false;
    bool failed_ = false;
};

} // namespace printing
