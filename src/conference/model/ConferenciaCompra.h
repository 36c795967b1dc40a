#pragma once

#include "conference/TelasConferencia.h"
#include "conference/model/Outcome.h"
#include "db/Dataset.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace db
{
class Connection;
}

namespace model
{

// The purchase row a count was opened for, as the opener's list holds it; it does not move while
// the count is open.
struct LinhaCompra {
    QVariant idConferencia; // null or 0: the conference generated just before (IN-clause key 1)
    double anoOrdemCompra = 0;
    double numeroOrdemCompra = 0;
    double origemRecebParcial = 0;
    QString situacao; // the conference's situation code in the list
};

// What a stored situation lets the user do on the count.
struct EdicaoNaSituacao {
    bool conferirHabilitado; // "&Conferido"/"&Reabrir" and "&Gravar", with the invoice edits
    bool conferirFecha;      // the button closes ("&Conferido") rather than reopens ("&Reabrir")
    bool quantidadeEditavel;
    bool incluiItens; // unplanned items may be added and deleted
};
EdicaoNaSituacao edicaoNaSituacao(const QString &situacao);

// The header's fields the closing checks read.
struct NotaDoCabecalho {
    QString chaveAcesso, numeroNota, serie;
    double codigoFornecedorNota = 0, codigoFornecedor = 0;
    QString cgcMatrizCompra, cgcMatrizNota;
};
// The invoice's supplier is the order's, or one of the same head office ("mesma Rede").
bool mesmoFornecedorOuRede(const NotaDoCabecalho &nota);
// The closing checks in their order: key, number, series, then the invoice's supplier. A refusal
// names the field whose edit takes the focus.
Outcome validaFechamento(const NotaDoCabecalho &nota);
// A redispatch order is closed or reopened only once its redispatch was accepted.
Outcome validaRedespacho(const QString &situacaoRedespacho);

// A row added by hand ('M'), as opposed to one of the order.
bool linhaManual(const QVariant &origem);
// A hand-added row takes its material, name and unit until it has a material code.
bool materialEditavel(const QVariant &origem, const QVariant &codigoMaterial);
// Deleting a row: refused for the order's own rows, asked for hand-added ones.
Outcome exclusao(const QVariant &origem);

// What a write of the counts came to.
enum class Gravacao {
    Gravada,  // written and committed
    Fechada,  // nothing written: another user closed the conference meanwhile
    Alterada, // nothing written: another user saved a count this count changed
    Ocupada,  // nothing written: another user's save held the order past the lock limit
};

// What checking a material code or a unit typed into a hand-added row found.
struct Verificacao {
    enum class Resultado {
        Aceita,      // it exists (the name was taken from the material)
        Repetida,    // the material is already in the conference: it stays on the material
        Desconhecida // no such material or unit
    };
    Resultado resultado = Resultado::Aceita;
    Outcome outcome; // information for the user when not accepted
    bool aceita() const { return resultado == Resultado::Aceita; }
};

// The blind count of one purchase order's conference ("Detalhes Conferência Física de
// Suprimentos") without its window: the header with the invoice typed from its NF-e key, the
// counted items, and every rule of saving, closing, reopening and of hand-added items. Its rules
// answer with an Outcome for the screen to show; it never shows anything itself.
//
// The screen hooks the datasets' drawing events (the header's afterOpen, the items' afterScroll,
// afterPost, beforePost and stateChanged); the events of the rules are its own.
class ConferenciaCompra
{
    Q_DECLARE_TR_FUNCTIONS(TF_ConferenciaFisicaRedespachoComprasDetalhe)

public:
    // `entrada` is the invoice data stored on the conference when the opener read it.
    ConferenciaCompra(db::Connection &banco, const LinhaCompra &linha,
                      const EntradaComprasDetalhe &entrada);
    ConferenciaCompra(const ConferenciaCompra &) = delete;
    ConferenciaCompra &operator=(const ConferenciaCompra &) = delete;

    db::Dataset &cabecalho() { return m_cabecalho; }
    db::Dataset &itens() { return m_itens; }
    const db::Dataset &itens() const { return m_itens; }
    db::Query &especieSerie() { return m_especieSerie; }
    const EntradaComprasDetalhe &entrada() const { return m_entrada; }

    // When true, posting the header runs the closing checks.
    bool ValidarNumeroDocumentoSerieChaveNfe = false;

    // Opening, also after a reopen: a partial receipt's conference still in 'A' starts ('E'), the
    // header and the items are read, and so is the stored situation. Refused when the order can
    // no longer be counted.
    Outcome abre();
    // The situation read at the last opening, and what it lets the user do.
    const QString &situacaoLida() const { return m_situacaoLida; }
    EdicaoNaSituacao edicao() const { return edicaoNaSituacao(m_situacaoLida); }
    // Before the first opening the button reads "&Conferido".
    bool conferirFecha() const { return m_situacaoLida.isEmpty() || edicao().conferirFecha; }

    // The header row, in edit while the screen shows it.
    bool cabecalhoAberto() const;
    bool cabecalhoEditando() const;
    // Reads the header again when a failed reading left it closed.
    void leCabecalho();
    void campoCabecalho(const QString &campo, const QVariant &valor);

    // The NF-e key. An empty key clears it with the invoice's number, series and link.
    void limpaChave();
    // The key's length and check digit (an error on the key's edit).
    Outcome ValidarChaveAcesso(const QString &chave) const;
    // Stores a valid key and reads the invoice from it: supplier by the key's CNPJ, number,
    // series formatted by the document model. Refused (an error) when no supplier has the CNPJ:
    // number, series and link are then cleared and may be typed.
    Outcome CarregarDadosChaveAcesso(const QString &chave);
    // The key typed into the edit (its characters) still has to be taken: it differs from the
    // header's, or its invoice data could not be read.
    bool chavePendente(const QString &digitada);

    // The closing checks on the header as it is now.
    Outcome validaFechamento();

    // "&Gravar": the header, the counts and, when the invoice changed since the opener read it,
    // the entry invoice's link, in one transaction. Ok: the screen closes.
    Outcome gravar();
    // "&Conferido" / "&Reabrir". What the screen does next, with the outcome to show first.
    enum class Seguinte { Fica, Fecha, Abre };
    struct ResultadoConferir {
        Outcome outcome;
        Seguinte seguinte = Seguinte::Fica;
    };
    ResultadoConferir conferir();
    // "&Sair": the counts are saved when a document number is typed (`documento`), unless the
    // conference was closed by another user meanwhile.
    Outcome sai(const QString &documento);

    // The counts, with the current row, in one transaction.
    Outcome GravarItens();
    // A row the user left: written at once, unless a save is writing it.
    Gravacao gravaLinha();
    // What the user is told when a write found the conference closed by another user; nothing
    // is written by leaving afterwards.
    Outcome conferenciaFechada();
    // The refusal of a write that another user's save held past the lock limit.
    Outcome ordemOcupada();
    bool fechadaPorOutro() const { return m_fechadaPorOutro; }
    // Reads the counts again with what was typed on top of them, and tells which ones another
    // user saved meanwhile: the next save writes over them.
    Outcome contagemAlterada();

    // Hand-added items.
    bool linhaManual() const; // the current row
    bool materialEditavel();  // of the current row
    void incluiItem();
    Outcome exclusao() const; // of the current row
    // Deletes the current row at once; a failed delete keeps it on the screen.
    void excluiItem();
    // Leaving a typed material code or unit.
    Verificacao saiMaterial();
    Verificacao saiUnidade();
    // A row about to be posted: what was typed into it and not checked yet is checked.
    Verificacao verificaLinha();
    // The lookups' statements, and what a chosen row of them brings.
    QString pesquisaMaterial();
    QString pesquisaUnidade() const;
    void tomaMaterial(const QString &nome, const QString &codigo, const QString &unidade);
    void tomaUnidade(const QString &codigo);

    // The conference's stored situation, and the order's redispatch situation.
    QString SituacaoConferencia(double idConferencia);
    QString SituacaoRedespacho();
    bool ExisteQuantidadeConferida();
    void VincularNotaEntrada();

private:
    QVariant origemAtual() const; // of the current item row, null when there is none
    void cabecalhoAntesDeAbrir();
    void cabecalhoDepoisDeGravar();
    void itensAntesDeAbrir();
    void novoItem();
    void editaCabecalho();
    void limpaNota();
    bool cabecalhoAlterado();
    Outcome postaCabecalho();
    // The writes of one toolbar action in one transaction: the header's, the counts' and `mais`
    // (which may refuse). The change logs are forgotten only once it is committed, so that a
    // failure leaves every typed value for the retry.
    Outcome gravaTudo(const std::function<Outcome()> &mais);
    Gravacao gravaItens(bool postaLinha);
    Outcome mensagemGravacao(Gravacao gravacao);
    bool GravaSituacao(const QString &alvo);

    db::Connection &m_banco;
    const LinhaCompra m_linha;
    const EntradaComprasDetalhe m_entrada;
    db::Dataset m_cabecalho;
    db::Dataset m_itens;
    db::Query m_especieSerie;

    QString m_situacaoLida;        // the conference's situation when it was last read
    bool m_gravandoItens = false;  // a save writes the rows itself, in its transaction
    QVariant m_materialVerificado; // the last code and unit that passed their checks
    QVariant m_unidadeVerificada;
    QString m_chaveSemDados; // a key whose invoice data could not be read
    bool m_fechadaPorOutro = false;
};

} // namespace model
