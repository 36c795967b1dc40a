#pragma once

#include "labels/TLoteAbate.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class Dataset;
}

namespace labels {

template <class T> class CallerRef;

// The life of a caller's objects as label jobs see them: a screen keeps one beside the datasets
// it hands to label requests and destroys it with them, so that a job that outlives the screen
// finds its references gone instead of freed memory.
class CallerLifetime {
public:
    CallerLifetime() : m_vivo(std::make_shared<char>()) {}
    CallerLifetime(const CallerLifetime &) = delete;
    CallerLifetime &operator=(const CallerLifetime &) = delete;

    // A reference to `objeto` that lives as long as this lifetime does.
    template <class T> CallerRef<T> ref(T *objeto) const { return CallerRef<T>(objeto, m_vivo); }

private:
    std::shared_ptr<char> m_vivo;
};

// A caller's object held by a request: copied freely on any thread, dereferenced only on the
// user-interface thread (where its owner destroys it), and then only while its owner lives.
template <class T> class CallerRef {
public:
    CallerRef() = default;
    CallerRef(std::nullptr_t) {}

    // Whether the caller gave an object (it may have gone since).
    explicit operator bool() const { return m_objeto != nullptr; }
    // The object, or null once its owner has gone. User-interface thread only.
    T *get() const { return m_vivo.expired() ? nullptr : m_objeto; }

private:
    friend class CallerLifetime;
    CallerRef(T *objeto, const std::shared_ptr<char> &vivo)
        : m_objeto(objeto), m_vivo(objeto ? vivo : std::shared_ptr<char>())
    {
    }

    T *m_objeto = nullptr;
    std::weak_ptr<char> m_vivo;
};

} // namespace labels

// A box-label request. The caller fills it; the label job keeps a copy of its own and never
// changes the caller's record.
//
// Variant fields hold a value that may be unassigned (an invalid QVariant), null (a null
// QVariant of some type), a number, a date or a text; they reach the database as they are.
// Date-time fields are QDateTime (an invalid one reaches the database as null).
//
// Object references point to objects the caller owns; any of them may be absent and is touched
// only on the user-interface thread. Widgets (gauge, status bar, panel, timer) are held as
// QObject so that the label logic does not depend on the widget library; the screen side casts
// them back. Datasets are the caller's db::Dataset objects, held through the caller's
// labels::CallerLifetime: a job that outlives its screen skips them.
struct TEtiqueta {
    QPointer<QObject> BarraProgressao;
    QPointer<QObject> BarraStatus;
    labels::CallerRef<db::Dataset> Q_Rastreabilidade;
    labels::CallerRef<db::Dataset> Q_Resumo;
    labels::CallerRef<db::Dataset> Q_BuscaPallet;
    labels::CallerRef<db::Dataset> Q_SaldoProducao;
    qint32 iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    QVariant idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;
    qint32 qtdEtiquetas = 0;
    bool validaQtdMinima = false;
    qint32 qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    qint32 qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    bool ImprimePallet = false;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;
    QVariant idLoteEntradaGerado;
    QString origemProcessoLinha;
    QString operacaoProcessoTela;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;
    QString tipoPrateleira;
    QString portaImpressora;
    qint32 qtdPC = 0;
    bool validaTara = false;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    bool validaPeso = false;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    bool validarDataValidade = false;
    QDateTime dataValidade;
    QVariant dataAbate;
    QVariant dataCongelamento;
    QVariant sexo;
    qint32 producao = 0;
    qint32 reimpressao = 0;
    qint32 reprocessamento = 0;
    qint32 reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;
    QString numeroCaixa;
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    QVariant idLocalProducao;
    QVariant tipoEmbalagem;
    QVariant idOrdemVenda;
    QVariant sequencialPedido;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QVariant idLoteAnteriorRep;
    QString cracha;
    QVariant idCarcacaPesagem;
    QVariant idLoteEntrada;
    qint32 banda = 0;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    bool validaIdiomaProduto = false;
    QVariant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    QVariant codigoCliente;
    QVariant codigoProdutoSimilar;
    QVariant sequencialProdutoSimilar;
    QVariant idPallet;
    QVariant idGancheira;
    qint16 atualizaLoteAbate = 0;
    QString nomeTerminal;
    // Handed over with the request (see TListaLoteAbate); the caller must not touch it afterwards.
    std::shared_ptr<TListaLoteAbate> listaLoteAbate;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;
    QPointer<QObject> pnlConfirmaPesagem;
    QPointer<QObject> TimerConfirmaPesagem;
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    labels::CallerRef<db::Dataset> Q_EtiquetaInterna;
    QString rastreabilidade;
    labels::CallerRef<db::Dataset> Q_ParametrosAdicionais;
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    QString dataBaseName;
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
    QString codigoBarrasEtiquetaInterna;
    QVariant idRecepcaoOrigem;
    QVariant idRastreioOrigem;
    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;
};
