#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace ui {

// A report made of bands, the way report designers lay them out: the title (first page only, at
// its top), the page header (every page), one detail band per record, the page footer (bottom of
// every page) and the summary (after the last record). Bands paint themselves through a callback
// in millimetres on whatever device the report goes to: the page viewer's images, a QPrinter or
// a QPdfWriter.
class BandReport {
public:
    enum class BandKind { Title, PageHeader, Detail, PageFooter, Summary };

    // What a band's paint callback receives. Coordinates are the device's pixels; mm() converts.
    struct Context {
        QPainter *painter = nullptr;
        QRectF rect;          // the band's area on the device
        double dpiX = 96;
        double dpiY = 96;
        int page = 1;         // 1-based
        int pageCount = 1;
        int record = -1;      // detail band: 0-based record; other bands: -1

        double mmX(double mm) const { return mm * dpiX / 25.4; }
        double mmY(double mm) const { return mm * dpiY / 25.4; }
        // A rectangle inside the band, in millimetres from its top-left corner.
        QRectF area(double x, double y, double width, double height) const;
        // Text in a rectangle of the band (millimetres), in the given font.
        void text(double x, double y, double width, double height, const QString &text,
                  const QFont &font, int flags = 0) const;
        // A horizontal rule across the band at y millimetres.
        void rule(double y, double widthMm = 0.3) const;
    };
    using PaintBand = std::function<void(const Context &context)>;

    struct Band {
        double height = 0; // millimetres; 0 = the band is absent
        PaintBand paint;
    };

    // Every setter drops the layout: the next use lays the report out again.
    void setPageSize(const QPageSize &size)
    {
        m_pageSize = size;
        m_pages.clear();
    }
    QPageSize pageSize() const { return m_pageSize; }
    void setMargins(const QMarginsF &millimetres)
    {
        m_margins = millimetres;
        m_pages.clear();
    }
    QMarginsF margins() const { return m_margins; }
    QSizeF pageSizeMm() const { return m_pageSize.size(QPageSize::Millimeter); }

    Band &band(BandKind kind);
    void setBand(BandKind kind, double heightMm, PaintBand paint);

    // The records of the detail band (its callback reads record `context.record`).
    void setRecordCount(int count)
    {
        m_recordCount = count;
        m_pages.clear();
    }
    int recordCount() const { return m_recordCount; }
    // Called before each detail band with its record (to move a dataset's cursor, say).
    void setMoveTo(std::function<void(int record)> moveTo) { m_moveTo = std::move(moveTo); }

    // Lays the bands out on pages; returns the number of pages (at least 1).
    int prepare();
    int pageCount() const { return int(m_pages.size()); }
    bool prepared() const { return !m_pages.empty(); }

    // Where each band landed: kind, record and top (millimetres from the page's top edge).
    struct Placed {
        BandKind kind;
        int record;
        double top;
    };
    const std::vector<Placed> &placed(int pageIndex) const { return m_pages.at(pageIndex); }

    // Paints one page (0-based) on the painter's device, the page's top-left at the origin.
    void paintPage(QPainter &painter, int pageIndex);
    // Prints the pages from..to (1-based; 0 = through the last) on a QPrinter or QPdfWriter (the
    // page size is set on it).
    void print(QPagedPaintDevice &device, int from = 1, int to = 0);
    // Saves the report as a PDF file; throws std::runtime_error when the file cannot be written.
    void savePdf(const QString &fileName);

private:
    QPageSize m_pageSize{QPageSize::A4};
    QMarginsF m_margins{10, 10, 10, 10};
    Band m_bands[5];
    int m_recordCount = 0;
    std::function<void(int)> m_moveTo;
    std::vector<std::vector<Placed>> m_pages;
};

} // namespace ui
