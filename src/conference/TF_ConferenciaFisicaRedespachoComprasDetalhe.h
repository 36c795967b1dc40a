#pragma once

#include "conference/TelasConferencia.h"
#include "ui/framework/TF_Single_Form5.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class Dataset;
class DatasetModel;
class Query;
} // namespace db

namespace ui {
class BandedGrid;
}

// "Detalhes Conferência Física de Suprimentos": the blind count of one purchase order's
// conference. The user types the NF-e access key of the supplier's invoice (supplier, number and
// series come from it), counts every item, adds items the order does not list, saves, and closes
// ("&Conferido") or reopens ("&Reabrir") the conference. The ordered quantities never reach this
// screen. Its texts follow the module's language (traduzir).
//
// It works on the main screen's current purchase row (F_ConferenciaFisicaRedespacho), which does
// not move while it is open; every statement runs on the module's Data_Base.
class TF_ConferenciaFisicaRedespachoComprasDetalhe : public ui::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConferenciaFisicaRedespachoComprasDetalhe(QWidget *parent = nullptr);
    ~TF_ConferenciaFisicaRedespachoComprasDetalhe() override;

    // Invoice data stored on the conference when the screen was opened (set by the opener).
    double Numero_Nota_Entrada = 0;
    QString Serie;
    double Codigo_Fornecedor_Nota = 0;
    // When true, posting the header runs the closing validations.
    bool ValidarNumeroDocumentoSerieChaveNfe = false;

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

    std::unique_ptr<db::Dataset> Q_CabecalhoDetalhes;
    std::unique_ptr<db::Dataset> Q_ItemConferenciaFisica;
    std::unique_ptr<db::Query> Q_EspecieSerie;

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
    QString SituacaoConferencia(double idConferencia);
    QString SituacaoRedespacho();
    void ValidarChaveAcesso(const QString &chave);
    void CarregarDadosChaveAcesso(const QString &chave);
    bool ExisteQuantidadeConferida();
    void GravarItens();
    void VincularNotaEntrada();

    // The grid columns (model columns of View_ItensOrdemCompra).
    int colunaMaterial() const;
    int colunaNome() const;
    int colunaUnidade() const;
    int colunaQuantidade() const;
    // Background of the quantity column: clInfoBk while it may be edited, grey otherwise.
    QColor corQuantidade() const { return m_corQuantidade; }

    // Whether B_Conferir closes the conference ("&Conferido") rather than reopening it
    // ("&Reabrir"); decided by the stored situation, never by the button's caption.
    bool conferirFecha() const { return m_conferirFecha; }

    void done(int result) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void traduzir() override;

private:
    void criaConsultas();
    void criaControles();
    void Q_CabecalhoDetalhesBeforeOpen();
    void Q_CabecalhoDetalhesAfterOpen();
    void Q_CabecalhoDetalhesBeforePost();
    void Q_CabecalhoDetalhesAfterPost();
    void Q_ItemConferenciaFisicaBeforeOpen();
    void Q_ItemConferenciaFisicaNewRecord();
    void Q_ItemConferenciaFisicaAfterScroll();
    void Q_ItemConferenciaFisicaAfterPost();
    // A material code or unit typed into an unplanned row is checked before the row is posted,
    // however the row is left (arrow keys, a click on a button), not only on a column change.
    void Q_ItemConferenciaFisicaBeforePost();
    void View_ItensOrdemCompraFocusedItemChanged(int colunaAnterior);
    void saiMaterial();
    void saiUnidade();
    void aplicaRegraEdicao();
    void abreCampos(bool abertos);
    void atualizaBotoesItens();
    void quantidadeEditavel(bool editavel);
    void mostraCabecalho();
    // The purchase situation's caption (in the current language) and colour, from the codes of
    // the conference and of its entry invoice.
    void mostraSituacao();
    void editaCabecalho();
    void campoCabecalho(const char *campo, const QVariant &valor);
    bool linhaManual() const;
    void limpaNota();
    void chavePendente();
    // Posts the header when its invoice data was changed here or its last write failed.
    void postaCabecalho();
    // The writes of one toolbar click in one transaction: the header's, the counts' and `mais`.
    // The change logs are forgotten only once it is committed, so that a failure leaves every
    // typed value on the screen for the retry.
    void gravaTudo(const std::function<void()> &mais);
    // Reads the header again when a failed reading left it closed.
    void leCabecalho();
    // The conference's new situation ("F" closed, "E" reopened), from the situation read;
    // false when another user changed it meanwhile.
    bool GravaSituacao(const QString &alvo);
    bool cabecalhoEditando() const;
    // Whether the invoice data the header's write stores differs from what was read.
    bool cabecalhoAlterado() const;

    // What became of a write of the counts.
    enum class Gravacao {
        Gravada,  // written and committed
        Fechada,  // nothing written: another user closed the conference meanwhile
        Alterada, // nothing written: another user saved a count this screen changed
    };
    // Writes the changed counts in one transaction, with the current row first when
    // `postaLinha`; a refused write leaves them all on the screen, unwritten.
    Gravacao gravaItens(bool postaLinha);
    // Tells the user the conference was closed meanwhile; leaving then writes nothing.
    void conferenciaFechada();
    // Reads the counts again with what was typed on top of them, and tells the user which ones
    // another user saved meanwhile: the next save writes over them.
    void contagemAlterada();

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
    bool m_conferirFecha = true;
    QString m_situacaoLida; // the conference's situation when the screen last read it
    bool m_gravandoItens = false; // GravarItens writes the rows itself, in its transaction
    QVariant m_materialVerificado; // the last code and unit that passed their checks
    QVariant m_unidadeVerificada;
    bool m_saindoChave = false;
    QString m_chaveSemDados; // a key whose invoice data could not be read
    bool m_fechando = false;
    bool m_fechadaPorOutro = false;
};

// Opens the purchase detail for the main screen's current purchase row with the given inputs,
// modally, and releases it when it closes (also when it fails). Installed into the conference's
// screen set.
void AbreComprasDetalhe(TF_ConferenciaFisicaRedespacho &principal, const EntradaComprasDetalhe &entrada);
