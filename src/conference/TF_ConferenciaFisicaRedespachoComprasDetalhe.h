#pragma once

#include "conference/TelasConferencia.h"
#include "conference/model/ConferenciaCompra.h"
#include "ui/framework/TF_Single_Form5.h"

#include <QColor>
#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class DatasetModel;
}

namespace ui {
class BandedGrid;
}

// "Detalhes Conferência Física de Suprimentos": the blind count of one purchase order's
// conference. The user types the NF-e access key of the supplier's invoice (supplier, number and
// series come from it), counts every item, adds items the order does not list, saves, and closes
// ("&Conferido") or reopens ("&Reabrir") the conference. The ordered quantities never reach this
// screen. Its texts follow the module's language (traduzir).
//
// The count and its rules are model::ConferenciaCompra; the screen draws it, hands it what the
// user does and shows what its rules answer. It works on the purchase row of the main screen that
// opened it, which does not move while it is open.
class TF_ConferenciaFisicaRedespachoComprasDetalhe : public ui::TF_Single_Form5 {
    Q_OBJECT
    // First: the public dataset pointers below point into the count.
    TF_ConferenciaFisicaRedespacho &m_principal;
    model::ConferenciaCompra m_conferencia;

public:
    TF_ConferenciaFisicaRedespachoComprasDetalhe(TF_ConferenciaFisicaRedespacho &principal,
                                                 const EntradaComprasDetalhe &entrada, QWidget *parent = nullptr);
    ~TF_ConferenciaFisicaRedespachoComprasDetalhe() override;

    // Toolbar (by tag: B_Sair 1, then 2..4).
    QToolButton *B_Gravar;
    QToolButton *B_Conferir;
    QToolButton *B_Recibo;

    // Header.
    QGroupBox *gbOrdemCompra;
    QLabel *lblDestino;
    QLabel *lblDocumentoOC;
    QLabel *lblEmissao;
    QLabel *lblPrevisaoEntrega;
    QLabel *lblFornecedorCompra;
    QLabel *lblFornecedorCnpjCompra;
    QLabel *lblFornecedorNota;
    QLabel *lblFornecedorCnpjNota;
    QLabel *lblPlacaVeiculo;
    QLabel *lblSituacao;
    QLineEdit *Edit_ChaveNFE; // shows the key through its mask; only the digits are stored
    QLineEdit *Edt_Documento;
    QLineEdit *Edt_Serie;

    // Items and the unplanned-item controls.
    ui::BandedGrid *Grid_ItensOrdemCompra;
    db::DatasetModel *View_ItensOrdemCompra;
    QFrame *onl_botoes_conferencia;
    QToolButton *B_IncluirItemOC;
    QToolButton *B_ExcluirItemOC;
    QFrame *pnlLegenda;
    QLabel *lbLegenda;

    // The count's datasets (the model's).
    db::Dataset *const Q_CabecalhoDetalhes;
    db::Dataset *const Q_ItemConferenciaFisica;

    // Handlers (each runs inside the handler guard when the user triggers it).
    void B_GravarClick();
    void B_ConferirClick();
    void B_ReciboClick();
    void B_SairClick() override;
    void Edit_ChaveNFEExit();
    void B_IncluirItemOCClick();
    void B_ExcluirItemOCClick();
    void LocalizarMaterialClick();
    void LocalizarUnidadeClick();

    // Routines of the screen.
    void ValidarChaveAcesso(const QString &chave);
    void CarregarDadosChaveAcesso(const QString &chave);

    // The grid columns (model columns of View_ItensOrdemCompra).
    int colunaMaterial() const;
    int colunaNome() const;
    int colunaUnidade() const;
    int colunaQuantidade() const;
    // Background of the quantity column: clInfoBk while it may be edited, grey otherwise.
    QColor corQuantidade() const { return m_corQuantidade; }

    // Whether B_Conferir closes the conference ("&Conferido") rather than reopening it
    // ("&Reabrir"); decided by the stored situation, never by the button's caption.
    bool conferirFecha() const { return m_conferencia.conferirFecha(); }

    void done(int result) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void traduzir() override;

private:
    void ligaConsultas();
    void criaControles();
    void Q_CabecalhoDetalhesAfterOpen();
    // The closing checks refused the header's post: the warning, and the focus in the field's edit.
    void Q_CabecalhoDetalhesBeforePost(const model::Outcome &recusa);
    void Q_ItemConferenciaFisicaAfterScroll();
    void Q_ItemConferenciaFisicaAfterPost();
    // A material code or unit typed into an unplanned row is checked before the row is posted,
    // however the row is left (arrow keys, a click on a button), not only on a column change.
    void Q_ItemConferenciaFisicaBeforePost();
    void View_ItensOrdemCompraFocusedItemChanged(int colunaAnterior);
    // Shows what checking a typed code or unit found; a repeated material keeps the focus on it.
    void mostraVerificacao(const model::Verificacao &verificacao);
    // Shows a refusal of the count (a write that found the conference closed or its counts
    // changed by another user among them) with the items drawn again, and stops the action.
    [[noreturn]] void recusa(const model::Outcome &outcome);
    void aplicaRegraEdicao();
    void abreCampos(bool abertos);
    void atualizaBotoesItens();
    void quantidadeEditavel(bool editavel);
    void mostraCabecalho();
    // The purchase situation's caption (in the current language) and colour, from the codes of
    // the conference and of its entry invoice.
    void mostraSituacao();
    void chavePendente();

    // The captions of the header's fields.
    QLabel *m_rotuloDestino;
    QLabel *m_rotuloSituacao;
    QLabel *m_rotuloDocumentoOC;
    QLabel *m_rotuloEmissao;
    QLabel *m_rotuloPrevisaoEntrega;
    QLabel *m_rotuloFornecedorCompra;
    QLabel *m_rotuloFornecedorNota;
    QLabel *m_rotuloChave;
    QLabel *m_rotuloPlaca;
    QLabel *m_rotuloDocumento;
    QLabel *m_rotuloSerie;

    QColor m_corQuantidade;
    bool m_saindoChave = false;
    bool m_fechando = false;
};

// Opens the purchase detail for the main screen's current purchase row with the given inputs,
// modally, and releases it when it closes (also when it fails). Installed into the conference's
// screen set.
void AbreComprasDetalhe(TF_ConferenciaFisicaRedespacho &principal, const EntradaComprasDetalhe &entrada);
