#pragma once

#include "conference/model/ListaConferencias.h"
#include "ui/framework/TF_Single_Form5.h"

#include <QList>

#include <array>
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
} // namespace db

namespace ui {
class BandedGrid;
}

// "Conferência Física de Suprimentos": for one receiving company and a range of expected delivery
// dates, the approved purchase orders with their conference situation (tab "Compras") and the
// redispatch orders with their redispatch situation (tab "Redespachos"); from its toolbar the
// user confers, releases or undoes releases, prints labels and shows receipts. The lists and the
// rules of what may be ticked and what each action does are its model::ListaConferencias; the
// screen draws them, shows what the rules answer and moves the focus.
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

    // Lists, held by the model. Their current rows are what the detail screens read.
    db::Query *Q_Empresa;
    db::Dataset *Qr_Compras; // cached; the ticks (SELECIONADO) are never written
    db::Dataset *Q_Redespacho;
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
    void b_SelecionarTodosClick() { m_lista->MarcaTodos(1); }
    void b_DesmarcarTodosClick() { m_lista->MarcaTodos(0); }
    void b_InverterSelecaoClick() { m_lista->InverteSelecao(); }

    // The number of ticked purchase rows.
    int QuantidadeSelecionados() const { return m_lista->QuantidadeSelecionados(); }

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
    void mostraBotoes(const model::ListaConferencias::Botoes &botoes);
    // "Li&berar", or "Desfazer Li&beração" while the current row's situation is not "Aguardando
    // Chegada" (B_Liberar then undoes releases).
    void MostraModoLiberar(bool desfazer);
    void ValidaSelecao(const QString &situacao);
    void listasFechadas();
    // The search the filter panel and the tab's situation boxes describe.
    model::ListaConferencias::Filtro filtro(const std::array<QCheckBox *, 5> &caixas) const;
    void reabreCompras();

    std::unique_ptr<model::ListaConferencias> m_lista;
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
