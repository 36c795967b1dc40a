#pragma once

#include "db/Dataset.h"
#include "ui/framework/BandReport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace db {
class Connection;
}

// The receipt of one physical conference ("Recibo Conferência Física Suprimentos"): its query,
// the report laid out on Letter paper, and the preview. One instance belongs to the main screen
// for its whole life, so the company logo is read once per main screen. Its texts are those of
// the language in use when it is produced; numbers and dates keep their Brazilian forms.
class QObject;

class ReciboConferencia {
    Q_DECLARE_TR_FUNCTIONS(ReciboConferencia)
public:
    explicit ReciboConferencia(db::Connection &connection);
    ~ReciboConferencia();
    ReciboConferencia(const ReciboConferencia &) = delete;
    ReciboConferencia &operator=(const ReciboConferencia &) = delete;

    // The receipt of a screen (the main screen): made on first use and kept as long as the
    // screen lives, so the logo is read once per screen.
    static ReciboConferencia &DaTela(QObject &tela, db::Connection &connection);

    // Previews the receipt of the conference whose keys the current row of `query` carries
    // (CODIGO_EMPRESA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, ID_CONFERENCIA_FISICA_OC). The
    // preview window is released and Q_Recibo closed when the preview closes, also on failure.
    void VisualizaRecibo(db::Query &query);

    // Saves the receipt of those keys as a PDF file (the preview's "save" without the window).
    void SalvarPDF(db::Query &query, const QString &fileName);

    // Opens Q_Recibo with the keys of the current row of `query`.
    void AbreRecibo(db::Query &query);

    // Runs before the report is produced: the logo once, the user label every time.
    void ppReciboBeforePrint();

    db::Dataset Q_Recibo;
    ui::BandReport ppRecibo;

    // The report's logo picture; Tag 1 once the logo was loaded.
    struct Imagem {
        QImage Picture;
        int Tag = 0;
        bool Visible = true;
    } ppImage1;
    QString ppNomeUsuario;
    // How many times the logo was read from the database (once per instance).
    int leiturasLogotipo() const { return m_leiturasLogotipo; }

    // Layout constants (millimetres).
    static constexpr double Margem = 6.35;

private:
    void Q_ReciboAfterOpen();
    void montaRelatorio();
    // A header value of the receipt (every row carries the same ones).
    QString valorCabecalho(const QString &campo) const;

    db::Connection &m_connection;
    bool m_chaveComMascara = false;
    int m_leiturasLogotipo = 0;
};
