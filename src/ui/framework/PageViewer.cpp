/*
 * Draws one page of a report into an off-screen image at the current zoom and shows it inside a
 * scroll area. setReport() must come first, then generate(), which prepares the pages; until then
 * navigation and rendering return without effect. Page changes, zoom changes and, in the fitted
 * modes, resizes go through render(), which replaces the image that the child widget paints.
 */
#include "PageViewer.h" // relative: lupdate, run without include paths, must see namespace ui

#include "ui/framework/BandReport.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

namespace ui {

// The paper with its dead space around it.
class PageWidget : public QWidget {
public:
    explicit PageWidget(PageViewer *viewer)
        : QWidget(viewer)
        , m_viewer(viewer)
    {
    }

protected:
    // Copies the finished image over the surround, so scrolling and repainting do not run the
    // report again.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        if (!m_viewer->pageImage().isNull())
            painter.drawImage(QPoint(PageViewer::deadSpace, PageViewer::deadSpace), m_viewer->pageImage());
    }

private:
    PageViewer *m_viewer;
};

PageViewer::PageViewer(QWidget *parent)
    : QScrollArea(parent)
    , m_pageWidget(new PageWidget(this))
{
    setObjectName(QStringLiteral("ppViewer1"));
    setBackgroundRole(QPalette::Dark);
    setWidget(m_pageWidget);
    // render() sizes the child itself, and the scroll bars take their ranges from that size.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

// Drops the old page at once; with m_generated false the viewer stays blank until generate().
void PageViewer::setReport(BandReport *report)
{
    m_report = report;
    m_generated = false;
    m_page = 0;
    m_image = QImage();
    m_pageWidget->resize(0, 0);
}

void PageViewer::generate()
{
    if (!m_report)
        return;
    setStatus(tr("Gerando páginas..."));
    m_report->prepare();
    m_generated = true;
    // Zero differs from page 1, so gotoPage() emits pageChanged even when page 1 was already
    // showing.
    m_page = 0;
    gotoPage(1);
}

int PageViewer::pageCount() const { return m_generated && m_report ? m_report->pageCount() : 0; }

void PageViewer::gotoPage(int page)
{
    if (!m_generated)
        return;
    page = std::clamp(page, 1, pageCount());
    // Stepping back from page 1 asks for 0, is clamped to 1 and redraws without emitting
    // pageChanged.
    const bool changed = page != m_page;
    m_page = page;
    render();
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    mostrarStatusDaPagina();
    if (changed)
        emit pageChanged(m_page);
}

void PageViewer::setZoom(ZoomMode mode, int percentage)
{
    m_zoomMode = mode;
    m_percentage = percentage;
    render();
}

double PageViewer::scale() const
{
    const double normal = logicalDpiX() / 25.4; // 100 %: paper at its real size
    if (!m_report)
        return normal;
    const QSizeF paper = m_report->pageSizeMm();
    // The floor of 50 pixels keeps the scale positive when the viewport is smaller than its dead
    // space.
    const double width = std::max(50, viewport()->width() - 2 * deadSpace);
    const double height = std::max(50, viewport()->height() - 2 * deadSpace);
    // For A4 in a viewport of 900 by 654 pixels, the width gives (900 - 60) / 210 = 4 pixels per
    // millimetre and the height (654 - 60) / 297 = 2, so WholePage takes 2.
    switch (m_zoomMode) {
    case ZoomMode::PageWidth:
        return width / paper.width();
    case ZoomMode::WholePage:
        return std::min(width / paper.width(), height / paper.height());
    case ZoomMode::Percentage:
        break;
    }
    return normal * m_percentage / 100.0;
}

void PageViewer::render()
{
    if (!m_generated || m_page < 1)
        return;
    const double pxPerMm = scale();
    const QSizeF paper = m_report->pageSizeMm();
    QImage image(QSize(qRound(paper.width() * pxPerMm), qRound(paper.height() * pxPerMm)),
                 QImage::Format_RGB32);
    // The image's resolution makes point sizes of fonts come out at the zoom's scale.
    const int dotsPerMeter = qRound(pxPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(palette().color(QPalette::Base));
    {
        // The inner block ends the painter before the image is shared with m_image.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_report->paintPage(painter, m_page - 1);
    }
    m_image = image;
    m_pageWidget->resize(image.width() + 2 * deadSpace, image.height() + 2 * deadSpace);
    m_pageWidget->update();
}

void PageViewer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A percentage does not depend on the viewport, so only the fitted modes need a new image.
    if (m_zoomMode != ZoomMode::Percentage)
        render();
}

void PageViewer::mostrarStatusDaPagina()
{
    setStatus(tr("Página %1 de %2").arg(m_page).arg(pageCount()));
}

void PageViewer::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_generated && m_page >= 1)
        mostrarStatusDaPagina();
}

void PageViewer::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(status);
}

} // namespace ui
