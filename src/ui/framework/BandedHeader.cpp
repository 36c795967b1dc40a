/*
 * Draws the column captions with a row of bands above them, and widens columns that are too narrow
 * for their caption. The setters store captions, bands and colours by logical column and request a
 * repaint. bandRowHeight decides whether the upper row exists, and sizeHint, paintSection and
 * bandRects all build on it. On a repaint the base class paints the sections, which fill only the
 * lower row, and paintEvent then draws the bands over the upper one.
 */
#include "ui/framework/BandedHeader.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

namespace ui {

BandedHeader::BandedHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // A band's caption is centred over all its columns: any geometry change repaints the header.
    auto repaint = [this] { viewport()->update(); };
    connect(this, &QHeaderView::sectionResized, this, repaint);
    connect(this, &QHeaderView::sectionMoved, this, repaint);
    connect(this, &QHeaderView::sectionCountChanged, this, repaint);
    connect(this, &QHeaderView::geometriesChanged, this, repaint);
    // Widths the screens give in pixels, and a user's drag, stop where the caption would be cut.
    connect(this, &QHeaderView::sectionResized, this, [this](int column) { fitCaption(column); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] {
        for (int c = 0; c < count(); ++c)
            fitCaption(c);
    });
}

void BandedHeader::reset()
{
    // The base class rebuilds the sections first; widths fitted before that would be lost.
    QHeaderView::reset();
    for (int c = 0; c < count(); ++c)
        fitCaption(c);
}

int BandedHeader::captionWidth(int column) const
{
    // An empty caption asks for no width at all. Otherwise the margin counts on both sides: a
    // 60-pixel text with a margin of 4 needs 68.
    const QString caption = columnCaption(column);
    if (caption.isEmpty())
        return 0;
    return fontMetrics().horizontalAdvance(caption) + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

QSize BandedHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Only the height of the base size is kept: paintSection draws nothing but the caption, so its
    // width is the one that counts.
    size.setWidth(captionWidth(logicalIndex));
    return size;
}

void BandedHeader::fitCaption(int column)
{
    // A caption may be set before its column exists; it is stored and fitted once the sections
    // appear. A hidden section reports size 0 and would look too narrow, and a stretched one gets
    // its width from the header.
    if (column < 0 || column >= count() || isSectionHidden(column) || sectionResizeMode(column) == Stretch)
        return;
    const int width = captionWidth(column);
    // This emits sectionResized, which calls fitCaption again; the second call finds the width
    // reached and stops.
    if (sectionSize(column) < width)
        resizeSection(column, width);
}

int BandedHeader::addBand(const QString &caption)
{
    m_bands << caption;
    // The first band makes the upper row appear, which changes the size hint.
    updateGeometry();
    viewport()->update();
    // The index stays valid, as bands are only ever appended.
    return int(m_bands.size()) - 1;
}

void BandedHeader::setBandCaption(int band, const QString &caption)
{
    if (band < 0 || band >= m_bands.size())
        return;
    m_bands[band] = caption;
    viewport()->update();
}

void BandedHeader::setColumnBand(int column, int band)
{
    // A band of -1 takes the column out of its band.
    m_columnBand[column] = band;
    viewport()->update();
}

void BandedHeader::setBandsVisible(bool visible)
{
    m_bandsVisible = visible;
    updateGeometry();
    viewport()->update();
}

void BandedHeader::setColumnCaption(int column, const QString &caption)
{
    m_caption[column] = caption;
    fitCaption(column);
    viewport()->update();
}

QString BandedHeader::columnCaption(int column) const
{
    // Tested by presence, not by content: a caption set to empty stays blank instead of falling
    // back to the model's text.
    if (m_caption.contains(column))
        return m_caption.value(column);
    return model() ? model()->headerData(column, orientation(), Qt::DisplayRole).toString()
                   : QString();
}

void BandedHeader::setHeaderColor(int column, const QColor &color)
{
    m_headerColor[column] = color;
    viewport()->update();
}

int BandedHeader::bandRowHeight() const
{
    return (m_bandsVisible && !m_bands.isEmpty()) ? fontMetrics().height() + 8 : 0;
}

QSize BandedHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // With a font height of 16 and a base height of 20, the caption row gets 24 and the band row
    // another 24, 48 in all.
    size.setHeight(std::max(size.height(), fontMetrics().height() + 8) + bandRowHeight());
    return size;
}

QList<QRect> BandedHeader::bandRects(int band) const
{
    QList<QRect> rects;
    const int height = bandRowHeight();
    if (height == 0)
        return rects;
    QRect run;
    // Walks the columns as they appear on screen. If their bands are 0, 0, 1, 0, band 0 yields two
    // rectangles: one over the first two columns and one over the fourth.
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue; // a hidden column does not break its band
        if (columnBand(logical) != band) {
            if (run.isValid())
                rects << run;
            run = QRect();
            continue;
        }
        const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), height);
        run = run.isValid() ? run.united(section) : section;
    }
    // A run that reaches the last column has no later column to close it.
    if (run.isValid())
        rects << run;
    return rects;
}

void BandedHeader::drawCell(QPainter *painter, const QRect &rect, const QString &text,
                            const QColor &color) const
{
    painter->fillRect(rect, color.isValid() ? color : palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    // Only the right and bottom edges are drawn, so neighbouring cells share a single line.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
}

void BandedHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QRect captionRect = rect;
    captionRect.setTop(rect.top() + bandRowHeight());
    // drawCell changes the pen, and this painter goes on to the other sections.
    painter->save();
    drawCell(painter, captionRect, columnCaption(logicalIndex), m_headerColor.value(logicalIndex));
    painter->restore();
}

void BandedHeader::paintEvent(QPaintEvent *event)
{
    // The base class must finish first: the bands go over what it painted, and a widget takes only
    // one active painter at a time.
    QHeaderView::paintEvent(event);
    if (bandRowHeight() == 0)
        return;
    QPainter painter(viewport());
    for (int band = 0; band < m_bands.size(); ++band)
        for (const QRect &rect : bandRects(band))
            drawCell(&painter, rect, m_bands[band], QColor());
    // Columns outside every band get an empty cell above their caption.
    for (const QRect &rect : bandRects(-1))
        drawCell(&painter, rect, QString(), QColor());
}

} // namespace ui
