#pragma once

#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QStringList>

namespace ui {

// A horizontal header of two rows: bands (captions over groups of columns) above the column
// captions. Bands are drawn over the runs of visible, adjacent columns that belong to them, so
// they follow columns that are resized, moved or hidden.
class BandedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit BandedHeader(QWidget *parent = nullptr);

    int addBand(const QString &caption);
    int bandCount() const { return int(m_bands.size()); }
    QString bandCaption(int band) const { return m_bands.value(band); }
    // A new caption for a band already added (the screen's texts in another language).
    void setBandCaption(int band, const QString &caption);
    void setColumnBand(int column, int band);
    int columnBand(int column) const { return m_columnBand.value(column, -1); }
    void setBandsVisible(bool visible);
    bool bandsVisible() const { return m_bandsVisible; }

    // The caption of a column; without one, the model's header text. A column is never narrower
    // than its caption: a longer one (another language) widens it.
    void setColumnCaption(int column, const QString &caption);
    QString columnCaption(int column) const;
    void setHeaderColor(int column, const QColor &color);
    QColor headerColor(int column) const { return m_headerColor.value(column); }

    // The area a band occupies in viewport coordinates, one rectangle per run of adjacent visible
    // columns (empty when the band has no visible column or bands are hidden).
    QList<QRect> bandRects(int band) const;

    QSize sizeHint() const override;
    // A model reset lays the sections out anew, at the default width.
    void reset() override;
    // The width the caption of a column needs, margins included.
    int captionWidth(int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    // Sized to contents (resizeColumnsToContents), a column makes room for the caption drawn.
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int bandRowHeight() const;
    void fitCaption(int column);
    void drawCell(QPainter *painter, const QRect &rect, const QString &text, const QColor &color) const;

    QStringList m_bands;
    QHash<int, int> m_columnBand;
    QHash<int, QString> m_caption;
    QHash<int, QColor> m_headerColor;
    bool m_bandsVisible = true;
};

} // namespace ui
