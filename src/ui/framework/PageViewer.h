#pragma once

#include <QImage>
#include <QScrollArea>

namespace ui {

class BandReport;

// The page viewer of the preview: one page of a BandReport at a time inside a grey surround with
// 30 pixels of dead space, zoomed to the page width, the whole page or a percentage, scrolled
// with the scroll area's bars.
class PageViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percentage };

    explicit PageViewer(QWidget *parent = nullptr);

    // The report shown (not owned). Its pages are produced by generate().
    void setReport(BandReport *report);
    BandReport *report() const { return m_report; }
    // Lays the report out and shows its first page.
    void generate();
    bool generated() const { return m_generated; }

    int pageCount() const;
    int page() const { return m_page; } // 1-based; 0 before generate()
    void gotoPage(int page);            // clamped to the pages there are; shown from its top
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage() { gotoPage(pageCount()); }

    void setZoom(ZoomMode mode, int percentage = 100);
    ZoomMode zoomMode() const { return m_zoomMode; }
    // Screen pixels per millimetre of paper at the current zoom.
    double scale() const;
    // The page as currently drawn (for tests and printing a screen copy).
    const QImage &pageImage() const { return m_image; }
    QString statusText() const { return m_status; }

    static constexpr int deadSpace = 30;

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void render();
    void setStatus(const QString &status);
    void mostrarStatusDaPagina();

    BandReport *m_report = nullptr;
    bool m_generated = false;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    int m_percentage = 100;
    QImage m_image;
    QString m_status;
    class PageWidget *m_pageWidget;
};

} // namespace ui
