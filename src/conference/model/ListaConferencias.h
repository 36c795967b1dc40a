#pragma once

#include "conference/model/Outcome.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

namespace db {
class Connection;
class Dataset;
class Query;
class StoredProc;
} // namespace db

namespace model
{

// What the main screen's actions hand to the screens they open (the public fields those screens
// carry).

// The purchase count ("&Conferir" on the purchase tab).
struct EntradaComprasDetalhe {
    double Numero_Nota_Entrada = 0;
    QString Serie;
    double Codigo_Fornecedor_Nota = 0;
};

// The redispatch count ("&Conferir" on the redispatch tab).
struct EntradaRedespachoDetalhe {
    double ano_ordem_compra = 0;
    double numero_ordem_compra = 0;
    QString situacao_fechamento_redespacho;
};

// The release ("Li&berar"); the selected orders are under IN-clause key 2.
struct EntradaLiberar {
    double id_Conferencia_OC = 0;
    int Redespacho = 0;
    QString situacao_OC;
    int OrigemRecebParcial = 0;
    QString situacao_fechamento_redespacho;
};

// The label printing ("&Imprimir Etiqueta").
struct EntradaImprimeEtiqueta {
    int Redespacho = 0;
    bool pnlDocumentoVisivel = false;
    double Numero_Nota_Entrada = 0;
    QString Serie;
    double ano_ordem_compra = 0;
    double numero_ordem_compra = 0;
    QString situacao_fechamento_redespacho;
};

// The lists of the main screen ("Conferência Física de Suprimentos") and every rule of what may
// be ticked in them and what its actions do with the ticked and current rows: the purchase list
// (Qr_Compras, its ticks kept in memory only), the redispatch list, the companies and the user's
// rights. A rule answers with an Outcome or with what the action hands on; the screen shows it.
//
// Statements run on the connection it is given; the datasets' events belong to whoever shows
// them.
class ListaConferencias
{
    // Its texts are the main screen's: the translations find them under its name.
    Q_DECLARE_TR_FUNCTIONS(TF_ConferenciaFisicaRedespacho)

public:
    // The user's rights for a company (PARAMETRO_MAT_CONF_CEGA). Having a row at all is what
    // allows releasing; a null flag counts as 0.
    struct Direitos {
        bool temLinha = false;
        int liberar = 0;
        int conferir = 0;
    };

    // A search: the company (invalid for none), the expected delivery range in whole days and
    // the five situation boxes (purchases: Aguardando Chegada, Liberado, Em Conferência,
    // Conferido, Concluído; redispatches: Aguardando, Conferência Física, Aceito, Recusado,
    // Concluído).
    struct Filtro {
        QVariant empresa;
        QDate dataInicial;
        QDate dataFinal;
        std::array<bool, 5> situacoes{};
    };

    // Which toolbar actions the list shown allows.
    struct Botoes {
        bool imprimirEtiqueta = false;
        bool liberar = false;
        bool conferir = false;
        bool recibo = false;
        bool operator==(const Botoes &) const = default;
    };

    // The purchase situation boxes a user's rights check when the screen is shown.
    struct CaixasIniciais {
        bool aguardandoChegada = false;
        bool liberado = false;
        bool emConferencia = false;
        bool operator==(const CaixasIniciais &) const = default;
    };

    // What a tick button does to a listed order: tick it, untick it, or invert its tick.
    enum class Marcacao { Marcar, Desmarcar, Inverter };

    explicit ListaConferencias(db::Connection &banco);
    ~ListaConferencias();
    ListaConferencias(const ListaConferencias &) = delete;
    ListaConferencias &operator=(const ListaConferencias &) = delete;

    // The lists (Q_Empresa, Qr_Compras, Q_Redespacho).
    db::Query &empresas() const { return *m_empresas; }
    db::Dataset &compras() const { return *m_compras; }
    db::Dataset &redespachos() const { return *m_redespachos; }

    // Where a screen starts: the session's company (invalid when none is set) and the server's
    // today.
    QVariant empresaDaSessao() const;
    QDate dataDoServidor() const;

    // Searches ---------------------------------------------------------------------------------

    // A final date before the initial one is refused (on DATA_FIM); equal dates search one day.
    static Outcome validaPeriodo(const QDate &inicial, const QDate &final);
    // Binds a search to the purchase list before it opens, and keeps its company for the rights.
    void filtraCompras(const Filtro &filtro);
    void filtraRedespachos(const Filtro &filtro);
    // The company of the last purchase search.
    const QVariant &empresaPesquisa() const { return m_empresaPesquisa; }

    // Rights -----------------------------------------------------------------------------------

    Direitos LeDireitos(const QVariant &empresa);
    // Reads the rights again for the purchase list just opened (none while it is empty).
    void leDireitosDaBusca();
    const Direitos &direitos() const { return m_direitos; }
    static CaixasIniciais caixasIniciais(const Direitos &direitos);

    // Buttons ----------------------------------------------------------------------------------

    // Whether "Li&berar" undoes releases for rows of this purchase situation: it releases only
    // orders awaiting arrival (an empty list, with no situation, undoes).
    static bool desfazLiberacao(const QString &situacao);
    // The purchase tab's actions for its current row's situation; `selecaoAlterada` is 1 right
    // after the user changed a tick on the current row.
    static Botoes botoesCompras(bool temLinhas, const QString &situacao, const Direitos &direitos,
                                int selecaoAlterada);
    // The same for the purchase list as it is now.
    Botoes botoesCompras(int selecaoAlterada) const;
    // The redispatch tab confers and prints labels while its list has rows; release and receipt
    // belong to the purchase tab.
    static Botoes botoesRedespacho(bool temLinhas);

    // Ticks ------------------------------------------------------------------------------------

    // Ticked orders must share one situation: refused when one of `situacoesMarcadas` differs
    // from the situation of the row just ticked.
    static Outcome ValidaSelecao(const QStringList &situacoesMarcadas, const QString &situacao);
    // The same over the ticks of the purchase list.
    Outcome ValidaSelecao(const QString &situacao) const;
    // Removes the tick of the current purchase row (a refused tick).
    void desmarcaAtual();
    // The new tick of an order: orders of another situation than the reference are unticked.
    static int novaMarcacao(Marcacao marcacao, bool mesmaSituacao, bool marcada);
    // Applies a tick button to every listed order, the current row's situation the reference.
    // Each order is found by its key, as a user's row would be: an order listed twice is changed
    // on its first row (twice).
    void MarcaTodos(int valor) { aplicaMarcacao(valor == 1 ? Marcacao::Marcar : Marcacao::Desmarcar); }
    void InverteSelecao() { aplicaMarcacao(Marcacao::Inverter); }
    int QuantidadeSelecionados() const;

    // Actions ----------------------------------------------------------------------------------

    // "&Conferir" on the purchase tab: clears IN-clause key 1 and, when the current row has no
    // conference, generates one for it (the ids the order had before go under key 1, so that
    // the count finds the new one), all in one transaction. The current row stays.
    EntradaComprasDetalhe preparaConferencia();
    // "&Conferir" on the redispatch tab: the current order's count rows are made sure to exist.
    EntradaRedespachoDetalhe preparaConferenciaRedespacho();

    // "Li&berar" (or "Desfazer Li&beração" when `desfazer`): refused with nothing ticked; an
    // undo asks first.
    Outcome validaLiberacao(bool desfazer) const;
    // What the release screen is given: on the purchase tab a conference is generated for a
    // current row without one (kept until DescartaConferenciaSemLiberacao), and the ticked
    // orders go under IN-clause key 2.
    EntradaLiberar preparaLiberacao(bool abaCompras);
    // After the release screen (also when a step failed): a conference generated for it that
    // nothing was released or counted with goes again.
    void DescartaConferenciaSemLiberacao();
    void GravaOrdensSelecionadas();
    // Deletes the release rows of the ticked orders, in one transaction, except those of orders
    // that have been through the conference: they come back as a warning.
    Outcome DesfazerLiberacao();
    // The warning naming the orders whose release could not be undone (none: empty).
    static QString avisoLiberacoesRecusadas(const QStringList &ordens);

    // "&Imprimir Etiqueta": the current row of the tab's list.
    EntradaImprimeEtiqueta entradaEtiqueta(bool abaCompras) const;

private:
    void aplicaMarcacao(Marcacao marcacao);

    db::Connection &m_banco;
    std::unique_ptr<db::Query> m_empresas;
    std::unique_ptr<db::Dataset> m_compras; // cached; the ticks (SELECIONADO) are never written
    std::unique_ptr<db::Dataset> m_redespachos;
    std::unique_ptr<db::Query> m_parametroConfCega;
    // One component for both uses: "&Conferir" leaves P_SITUACAO as the release last set it.
    std::unique_ptr<db::StoredProc> m_geraConferencia;
    std::unique_ptr<db::StoredProc> m_geraOrdemCompraRedespacho;

    QVariant m_empresaPesquisa;
    Direitos m_direitos;
    double m_conferenciaGerada = 0; // for the release screen now open, if any
};

} // namespace model
