#pragma once

#include "ui/framework/TF_Single_Form5.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace db {
class Dataset;
class DatasetModel;
class Query;
class StoredProc;
} // namespace db

namespace ui {
class BandedGrid;
}

// "Conferência Física de Suprimentos": for one receiving company and a range of expected delivery
// dates, the approved purchase orders with their conference situation (tab "Compras") and the
// redispatch orders with their redispatch situation (tab "Redespachos"); from its toolbar the
// user confers, releases or undoes releases, prints labels and shows receipts.
//
// Every statement runs on the module's Data_Base. Creating the screen loads the companies, takes
// the session's company and the server's date and searches once; database errors of that reach
// the creator.
class TF_ConferenciaFisicaRedespacho : public ui::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConferenciaFisicaRedespacho(QWidget *parent = nullptr);
    ~TF_ConferenciaFisicaRedespacho() override;

    // Toolbar (by tag: B_Sair 1, then 2..6).
    QToolButton *B_Localiza;
    QToolButton *B_ImprimirEtiqueta;
    QToolButton *B_Liberar;
    QToolButton *B_Conferir;
    QToolButton *B_Recibo;

    // Filter panel.
    QComboBox *cmbEmpresa; // item data: CODIGO_EMPRESA of Q_Empresa
    QDateEdit *edtDataInicial;
    QDateEdit *edtDataFinal;

    QTabWidget *PgC_Suprimentos;
    QWidget *TabS_Compra;
    QWidget *TabS_Redespachos;

    QCheckBox *CkB_AguardandoCompra;
    QCheckBox *CkB_LiberadoCompra;
    QCheckBox *CkB_ConferenciaFisicaCompra;
    QCheckBox *CkB_ConferidoCompra;
    QCheckBox *CkB_ConcluidoCompra;
    ui::BandedGrid *Grid_Compras;
    QFrame *pnlBottom;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;

    QCheckBox *CkB_Aguardando;
    QCheckBox *CkB_ConferenciaFisica;
    QCheckBox *CkB_Aceito;
    QCheckBox *CkB_Recusado;
    QCheckBox *CkB_Concluido;
    ui::BandedGrid *Grid_Redespacho;

    // Lists. Their current rows are what the detail screens read.
    std::unique_ptr<db::Query> Q_Empresa;
    std::unique_ptr<db::Dataset> Qr_Compras;   // cached; the ticks (SELECIONADO) are never written
    std::unique_ptr<db::Dataset> Q_Redespacho;
    std::unique_ptr<db::Query> Q_ParametroConfCega; // the user's rights for a company
    std::unique_ptr<db::StoredProc> SP_Gera_Conferencia_Fisica_Oc;
    std::unique_ptr<db::StoredProc> SP_Gera_ordem_Compra_Redespacho;
    db::DatasetModel *View_Compras;
    db::DatasetModel *View_Redespacho;

    // 1 right after the user changed a tick on the current purchase row, 0 after every open or
    // cursor move of the purchase list.
    int vCountSelecaoCompras = 0;

    // Handlers (each run inside the handler guard when the user triggers it).
    void FormCreate();
    void PgC_SuprimentosChange();
    void B_LocalizaClick();
    void B_ConferirClick();
    void B_LiberarClick();
    void B_ImprimirEtiquetaClick();
    void B_ReciboClick();
    void View_ComprasSELECIONADOPropertiesEditValueChanged();
    void b_SelecionarTodosClick() { MarcaTodos(1); }
    void b_DesmarcarTodosClick() { MarcaTodos(0); }
    void b_InverterSelecaoClick() { InverteSelecao(); }

    // The number of ticked purchase rows.
    int QuantidadeSelecionados() const;

    // The receipt of the conference whose keys the dataset's current row carries.
    void VisualizaRecibo(db::Query &query);

    // Text colour of a purchase situation code (SituacaoConferencia::Compra, the colour of its
    // check box); invalid for any other text.
    QColor CorSituacao(const QString &codigoCompra) const;

    // Whether the purchase tab is the active one.
    bool abaCompras() const;

protected:
    void FormShow() override;
    void traduzir() override;

private:
    void criaControles();
    void criaConsultas();
    void Qr_ComprasBeforeOpen();
    void Qr_ComprasAfterOpen();
    void Qr_ComprasAfterScroll();
    void Q_RedespachoBeforeOpen();
    void Q_RedespachoAfterOpen();
    void AtualizaBotoesCompras();
    // "Li&berar", or "Desfazer Li&beração" while the current row's situation is not "Aguardando
    // Chegada" (B_Liberar then undoes releases).
    void MostraModoLiberar(bool desfazer);
    void ValidaSelecao(const QString &situacao);
    void MarcaTodos(int valor);
    void InverteSelecao();
    // Sets every listed order's tick from whether it shares the current row's situation and
    // whether it is ticked now.
    void AplicaMarcacao(const std::function<int(bool mesmaSituacao, bool marcada)> &novoValor);
    // Removes a conference generated for a release that released nothing.
    void DescartaConferenciaSemLiberacao(double idConferencia);
    void GravaOrdensSelecionadas();
    void DesfazerLiberacao();
    void listasFechadas();

    struct Direitos {
        bool temLinha = false;
        int liberar = 0;
        int conferir = 0;
    };
    Direitos LeDireitos(const QVariant &empresa);

    QVariant m_empresaPesquisa; // company of the last purchase search
    Direitos m_direitos;        // read at each open of the purchase list
    bool m_desfazerLiberacao = false; // what B_Liberar does now

    QLabel *m_lblEmpresa;
    QLabel *m_lblData;
    QLabel *m_lblSituacaoCompra;
    QLabel *m_lblSituacaoRedespacho;
    QList<int> m_bandasCompras;
    QList<int> m_bandasRedespacho;
};

// The main screen of the latest call of the entry point (null when there is none); while a main
// screen's action shows a screen, that main screen. The detail screens read its current list
// rows through it.
extern TF_ConferenciaFisicaRedespacho *F_ConferenciaFisicaRedespacho;
