/*
 * Lays a report's bands out on pages in millimetres and paints those pages on a device, converting
 * to pixels only while painting. prepare() fills m_pages with the kind, record and top of each
 * band; paintPage() walks one of those pages and calls each band's callback with a Context.
 * print() runs paintPage() over a range of pages, and savePdf() is print() on a PDF writer. An
 * empty m_pages means there is no layout yet, and both painting and printing then call prepare()
 * themselves.
 */
#include "ui/framework/BandReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <stdexcept>

namespace ui {

QRectF BandReport::Context::area(double x, double y, double width, double height) const
{
    return QRectF(rect.left() + mmX(x), rect.top() + mmY(y), mmX(width), mmY(height));
}

void BandReport::Context::text(double x, double y, double width, double height,
                               const QString &value, const QFont &font, int flags) const
{
    painter->save();
    painter->setFont(font);
    painter->drawText(area(x, y, width, height),
                      flags ? flags : int(Qt::AlignLeft | Qt::AlignVCenter), value);
    painter->restore();
}

void BandReport::Context::rule(double y, double widthMm) const
{
    painter->save();
    QPen pen(Qt::black);
    // The thickness of a horizontal line runs vertically, hence the vertical resolution: 0.3 mm at
    // 300 dpi is about 3.5 pixels.
    pen.setWidthF(mmY(widthMm));
    painter->setPen(pen);
    const double at = rect.top() + mmY(y);
    painter->drawLine(QPointF(rect.left(), at), QPointF(rect.right(), at));
    painter->restore();
}

// The array is indexed by the enumerator's value, so m_bands needs one element per BandKind. A
// height changed through this reference takes effect at the next prepare(); unlike setBand, it
// does not drop a layout already made.
BandReport::Band &BandReport::band(BandKind kind) { return m_bands[int(kind)]; }

void BandReport::setBand(BandKind kind, double heightMm, PaintBand paint)
{
    m_bands[int(kind)] = Band{heightMm, std::move(paint)};
    m_pages.clear();
}

int BandReport::prepare()
{
    m_pages.clear();
    const double top = m_margins.top();
    const double footerHeight = band(BandKind::PageFooter).height;
    // The lowest point a band may reach, and also the footer's top. On A4 with margins of 10 and a
    // footer of 10 this is 277; with a header of 20 and details of 50, a page without title takes
    // details at 30, 80, 130 and 180, as a fifth would end at 280.
    const double bottom = pageSizeMm().height() - m_margins.bottom() - footerHeight;
    const double headerHeight = band(BandKind::PageHeader).height;

    std::vector<Placed> page;
    double y = top;
    auto startPage = [&](bool first) {
        page.clear();
        y = top;
        if (first && band(BandKind::Title).height > 0) {
            page.push_back({BandKind::Title, -1, y});
            y += band(BandKind::Title).height;
        }
        if (headerHeight > 0) {
            page.push_back({BandKind::PageHeader, -1, y});
            y += headerHeight;
        }
    };
    auto endPage = [&] {
        if (footerHeight > 0)
            page.push_back({BandKind::PageFooter, -1, bottom});
        m_pages.push_back(page);
    };
    // A band that cannot fit even on an empty page is placed anyway, so layout always ends.
    auto place = [&](BandKind kind, int record) {
        const double height = band(kind).height;
        // The second test asks whether anything stands below the header. Without it a band taller
        // than the page would open new pages forever. The title counts as content, so such a band
        // right after it still moves to the second page.
        if (y + height > bottom + 1e-6 && y > top + headerHeight + 1e-6) {
            endPage();
            startPage(false);
        }
        page.push_back({kind, record, y});
        y += height;
    };

    startPage(true);
    if (band(BandKind::Detail).height > 0)
        for (int record = 0; record < m_recordCount; ++record)
            place(BandKind::Detail, record);
    if (band(BandKind::Summary).height > 0)
        place(BandKind::Summary, -1);
    // Closes the page in progress even when no record was placed, which is why there is at least
    // one page.
    endPage();
    return pageCount();
}

void BandReport::paintPage(QPainter &painter, int pageIndex)
{
    if (!prepared())
        prepare();
    QPaintDevice *device = painter.device();
    const double dpiX = device->logicalDpiX();
    const double dpiY = device->logicalDpiY();
    const double width = pageSizeMm().width() - m_margins.left() - m_margins.right();
    // An index outside the layout makes at() throw std::out_of_range.
    for (const Placed &placed : m_pages.at(pageIndex)) {
        const Band &b = band(placed.kind);
        // A band without a callback still takes up its height in the layout.
        if (!b.paint)
            continue;
        // The move comes before the callback, so the callback finds the data already on its
        // record.
        if (placed.kind == BandKind::Detail && m_moveTo)
            m_moveTo(placed.record);
        Context context;
        context.painter = &painter;
        context.dpiX = dpiX;
        context.dpiY = dpiY;
        context.rect = QRectF(m_margins.left() * dpiX / 25.4, placed.top * dpiY / 25.4,
                              width * dpiX / 25.4, b.height * dpiY / 25.4);
        context.page = pageIndex + 1;
        context.pageCount = pageCount();
        context.record = placed.record;
        // Whatever pen, font or transformation a callback sets ends with its band.
        painter.save();
        b.paint(context);
        painter.restore();
    }
}

void BandReport::print(QPagedPaintDevice &device, int from, int to)
{
    if (!prepared())
        prepare();
    // The margins are already part of the layout, so the origin must be the corner of the paper
    // and not of the printable area.
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    // Set before the painter begins, so the first page already has this size.
    device.setPageLayout(QPageLayout(m_pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error(
            QCoreApplication::translate("BandReport", "Não foi possível iniciar a impressão.").toStdString());
    const int first = std::max(1, from);
    const int last = (to <= 0 || to > pageCount()) ? pageCount() : to;
    for (int page = first; page <= last; ++page) {
        // Breaking before each page but the first leaves no blank page at the end.
        if (page > first)
            device.newPage();
        paintPage(painter, page - 1);
    }
    painter.end();
}

void BandReport::savePdf(const QString &fileName)
{
    {
        // Opening the file for writing turns an unusable path into an error message before any
        // painting; it also empties an existing file. The inner scope closes the probe before the
        // writer opens the same path.
        QFile probe(fileName);
        if (!probe.open(QIODevice::WriteOnly))
            throw std::runtime_error(
                QCoreApplication::translate("BandReport", "Não foi possível gravar o arquivo %1.")
                    .arg(fileName)
                    .toStdString());
    }
    QPdfWriter writer(fileName);
    writer.setResolution(300);
    print(writer);
}

} // namespace ui
