#pragma once

#include "labels/LabelJob.h"
#include "labels/ZplRenderer.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace labels {

// One page of a label preview: a label drawn at its printer's resolution.
struct PaginaEtiqueta {
    QImage imagem;
    int dpi = 203;
    QString titulo; // which layout it comes from
};

// What the preview shows: the pages and, under them, what the drawing could not honour.
struct VisualizacaoEtiqueta {
    std::vector<PaginaEtiqueta> paginas;
    QStringList observacoes;
};

// How a preview draws ZPL at `dpi`: a label that sets no ^PW / ^LL takes the size of the setting
// CONFERENCIA_ETIQUETA_MM ("largura x altura" in millimetres, e.g. "100x50"), else 100 x 150 mm,
// the common 4 x 6 inch label.
ZplOptions OpcoesVisualizacao(int dpi);

// What one preview draws at most, all texts together: it is drawn at once on the user-interface
// thread, and a template layout gives one label per data row.
struct LimitesVisualizacao {
    int paginas = LabelJob::limiteTextosVisualizacao;
    qint64 pontos = 128'000'000; // label dots of all pages
};

// Draws the printer texts of a label: ZPL as the printer would print it, at the workstation's
// resolution; any other text as the plain text it is. Within `limites`: the labels left out, and
// the `textosNaoVisualizados` that the job did not keep, are told in the notes.
VisualizacaoEtiqueta MontarVisualizacao(const std::vector<LabelJob::TextoImpressao> &textos,
                                        int textosNaoVisualizados = 0,
                                        const LimitesVisualizacao &limites = {});

// A printer text that is not ZPL, drawn as plain monospaced lines.
QImage ImagemDeTexto(const QString &texto, int dpi);

// The text of printer bytes: UTF-8 when they are valid UTF-8, else the single-byte code page.
QString TextoDosBytes(const QByteArray &bytes);

} // namespace labels
