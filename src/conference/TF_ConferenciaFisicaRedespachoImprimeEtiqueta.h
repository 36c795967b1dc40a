#pragma once

#include "db/Dataset.h"
#include "labels/TEtiqueta.h"
#include "ui/framework/TF_Single_Form5.h"

#include <QColor>
#include <QString>
#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace db {
class Connection;
class DatasetModel;
} // namespace db
namespace ui {
class BandedGrid;
}

// "Detalhes Conferência Física de Suprimentos" for labels: the conferred items of an order whose
// material has a bar-code output set up for the company; per item the pieces per label, the
// number of labels and the mark; "&Imprimir" sends one label request per label to the label
// worker, on the port chosen in the port box.
class TF_ConferenciaFisicaRedespachoImprimeEtiqueta : public ui::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConferenciaFisicaRedespachoImprimeEtiqueta(db::Connection &connection,
                                                           QWidget *parent = nullptr);
    ~TF_ConferenciaFisicaRedespachoImprimeEtiqueta() override;

    // Handed over by the main screen.
    int Redespacho = 0;
    double Numero_Nota_Entrada = 0;
    QString Serie;
    double numero_ordem_compra = 0;
    double ano_ordem_compra = 0;
    QString situacao_fechamento_redespacho;

    // The main screen's company and current purchase row; read from the main screen when there
    // is one, else these values are used.
    QVariant codigoEmpresa;
    QVariant idConferenciaOC;
    QVariant numeroOrdemCompraPrincipal;
    QVariant anoOrdemCompraPrincipal;

    QToolButton *B_Imprimir;
    QToolButton *B_Visualizar;
    QLabel *lblDestino;
    QLabel *lblFornecedor;
    QLabel *lblEmissao;
    QLabel *lblPrevisaoEntrega;
    QLabel *lblDocumentoOC;
    QLabel *lblSituacao;
    QWidget *pnlDocumento;
    QLineEdit *Edt_Documento;
    QLineEdit *Edt_Serie;
    QWidget *pnlPorta;
    QComboBox *cbPorta;
    ui::BandedGrid *grdRecepcaoFisicaMaterial;
    db::DatasetModel *view_RecepcaoFisicaMaterial;

    db::Dataset Q_CabecalhoDetalhes;
    db::Dataset Q_ItemConferenciaFisica;
    db::Query Q_Layout;

    void B_ImprimirClick();
    // Shows the current item's next label as it would print, from its real layout and data,
    // without taking a box number or writing anything.
    void B_VisualizarClick();
    // "Peças" of the current item changed to `valor`.
    void view_RecepcaoFisicaMaterialPECASPropertiesEditValueChanged(const QVariant &valor);
    void Q_CabecalhoDetalhesBeforeOpen();
    void Q_ItemConferenciaFisicaBeforeOpen();
    // Labels of the current item; stops the printing (db::Abort) after a warning.
    void ImprimirEtiquetaItem();
    // The label request of the current item once its layout passed the checks; stops
    // (db::Abort) after a warning. `quantidade` is the number of labels asked for.
    TEtiqueta EtiquetaDoItem(double quantidade);
    int QuantidadeSelecionada();

    static int ArredondarQuantidade(double valor);
    static QColor ClarearCor(const QColor &cor, int percentual);

    // Makes "&Imprimir Etiqueta" of the main screen open this screen and sends the label
    // workers' messages to the standard message dialog. Run once at start-up.
    static void instalar();

protected:
    void FormShow() override;
    void traduzir() override;

private:
    void lePrincipal();
    void mostraCabecalho();

    db::Connection &m_connection;
    QLabel *m_lblTituloDestino;
    QLabel *m_lblTituloFornecedor;
    QLabel *m_lblTituloEmissao;
    QLabel *m_lblTituloPrevisaoEntrega;
    QGroupBox *m_grpOrdemCompra;
    QLabel *m_lblTituloDocumentoOC;
    QLabel *m_lblTituloSituacao;
    QLabel *m_lblDocumento;
    QLabel *m_lblSerie;
    QLabel *m_lblPorta;
    int m_bandaRecepcao;
    int m_bandaEtiqueta;
};
