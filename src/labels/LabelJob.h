#pragma once

#include "labels/TEtiqueta.h"
#include "labels/TRastreioOrigem.h"
#include "labels/TextoEtiqueta.h"

#include "db/FieldType.h"

#include <QPointer>
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Query;
} // namespace db

// One box-label job: the job's own copy of the request, its state, and every operation that a
// label step runs (numbering, checks, registration, cancellation, rendering, printing). The
// label worker thread (TGeraEtiquetaTesteira) runs it; a test drives it directly on its own
// thread, where blocking calls onto the user-interface thread become direct calls.
//
// Database work runs on the job's own connection (abrirConexao), a twin of the module's main
// one with the same company context: a libpq connection serves one thread at a time, and the
// shared routines that the job calls run on it too. Ended jobs leave their connections to the
// next ones (labels::ConnectionPool).
//
// Failures: operations that end the job throw db::Abort after showing their message; database
// errors that the steps do not handle propagate as db::Error. Nothing here reaches the caller of
// the worker: the worker ends the job on any exception.
class LabelJob {
public:
    // Shows the large standard message (text, font size, error sound) on the user-interface
    // thread and returns when the user has closed it.
    using Exibidor = std::function<void(const QString &texto, int tamanhoFonte, bool somErro)>;

    // Copies the request and prepares the copy: an internal-label request prints one label
    // carrying the requested count; the database name defaults to "data_base".
    LabelJob(const TEtiqueta &etq, bool etqInterna);
    ~LabelJob();
    LabelJob(const LabelJob &) = delete;
    LabelJob &operator=(const LabelJob &) = delete;

    // ---- the job's connection --------------------------------------------------------------
    // Takes the job's connection, with the settings, the current company and the role of
    // `principal`, from the label connections pool (labels::ConnectionPool); fecharConexao gives
    // it back.
    void abrirConexao(db::Connection &principal);
    // The same from settings, a company and a role read beforehand on the thread that owns the
    // main connection (empresaDe, papelDe): a worker must not touch that connection.
    void abrirConexao(const QString &conninfo, const QVariant &empresa, const QString &papel);
    static QVariant empresaDe(db::Connection &principal);
    // The role the main session acts as (its current_user, after the module's SET ROLE).
    static QString papelDe(db::Connection &principal);
    void fecharConexao();
    db::Connection &bd(); // throws db::Error when no connection is open

    // ---- messages --------------------------------------------------------------------------
    // The module-wide display and the object on the user-interface thread that it runs on;
    // set at start-up by the screen side (MostrarMensagemPadrao). A job takes them at
    // construction; definirExibidor replaces them for one job.
    static void definirExibidorPadrao(QObject *contextoUi, Exibidor exibidor);
    void definirExibidor(QObject *contextoUi, Exibidor exibidor);
    QObject *contextoUi() const { return m_contextoUi; }

    // Runs `fn` on the user-interface thread and waits for it (a direct call when the job
    // already runs there). Runs nothing once detachCallers has cut the job off.
    void sincronizar(const std::function<void()> &fn) const;

    // Cuts every job made so far off its callers (LibExit, once its wait is over): their
    // blocking calls run nothing from then on, so a job that outlives the module's objects and
    // screens never reaches them. Jobs made later reach their callers. User-interface thread.
    static void detachCallers();
    // The callers a job made now belongs to; a job made later for an earlier request (a queued
    // batch) takes its request's.
    static quint64 callerGeneration();
    void setCallerGeneration(quint64 geracao) { m_callerGeneration = geracao; }

    // Shows mensagemSincronizada with tamanhoFonteMsg and disparaSomErro (blocking).
    void ExibirMensagem();
    // Show message (size n): text, font size, error sound on, then ExibirMensagem.
    void MostrarMensagem(const QString &texto, int tamanho);
    // The same with a text of the job's own: the user reads it in the current language,
    // mensagemPortugues keeps it in Portuguese (a later cancellation reason).
    void MostrarMensagem(const labels::TextoEtiqueta &texto, int tamanho);

    // ---- box numbering, registration, cancellation ------------------------------------------
    QString GerarNumeroCaixa();
    // The number GerarNumeroCaixa would give now, without taking it from the sequence.
    QString NumeroCaixaPrevisto();
    void GerarLoteEntrada();
    void AtualizarLoteAbate();
    bool AtualizarPrateleira();
    // Cancels the current box: frees its shelf position, deletes its lot entry, undoes a
    // reprocessing mark. A box is cancelled once: a second call for the same box does nothing.
    void CancelarEtiqueta(const QString &motivo);
    // A new label starts: nothing of it is registered or cancelled yet.
    void novaCaixa();
    // After an error that ends the job: a box this label registered and that nobody cancelled
    // is cancelled with `motivo`, so that no box stays registered without its label.
    void cancelarCaixaPendente(const QString &motivo);
    bool caixaCancelada() const { return m_caixaCancelada; }
    void MarcarImpressaoRegistroAbate(TEtiqueta etq);
    // Second copy: marks the box's lot entry and records the copy, in one transaction; the
    // mark is undone when the copy does not print (its record stays).
    void RegistrarSegundaVia();
    void DesfazerSegundaVia();

    // ---- checks ----------------------------------------------------------------------------
    void ValidarEtiqueta();
    TRastreioOrigem CarregarRastreioOrigem(double idRastreioOrigem);

    // ---- rendering and printing ------------------------------------------------------------
    bool ImprimirEtiquetaLayout(bool secundario);

    // A field of a field layout, as the layout's tables give it.
    struct CampoLayout {
        QString tipo;                // "V" a column, "U" a hex-coded column, else a constant
        QString conteudo;            // the constant, or the name of the column
        QString formato;             // of numbers and dates; empty is none
        std::optional<int> tamanho;  // the width a fixed record pads to; none pads nothing
        bool fixo = false;           // a fixed-width record
        bool elimina = false;        // trimmed instead of padded
        int ordemRegistro = 0;       // the record's order: the alias that groups a line
    };
    // The data statement's column that a "V" or "U" field names: its position and type.
    struct ColunaLayout {
        int indice = 0;
        db::FieldType tipo = db::FieldType::Unknown;
    };
    // MontarCampoLayout without the database: the select list `selecao` with the field's
    // expression appended (unchanged when the field gives none); sets `unicode` for a "U" field.
    // Layout texts reach the statement only as string literals, numbers only as integers.
    static QString MontarCampoLayout(const CampoLayout &campo, const ColunaLayout &coluna,
                                     const QString &selecao, bool &unicode);
    int ImprimirPorta(const QString &arquivo, const QString &porta);
    int ImprimirSpool(const QString &arquivo, const QString &impressora);

    // The folder of the print files (labels::printFolder).
    static QString printFolder();

    // ---- preview ---------------------------------------------------------------------------
    // One printer text of a label, exactly as the port or spooler would get it.
    struct TextoImpressao {
        double idLayout = 0;
        bool secundario = false;
        bool modelo = false;        // a template layout (stored ZPL); else a field layout
        QByteArray bytes;
        QString codigoResolucao;    // the workstation's printer resolution code
    };
    // Renders the next label of the request, primary and secondary layouts, without printing
    // and without writing: the box number is only looked ahead, nothing is registered or
    // cancelled and no layout is marked as used. Runs on the job's connection inside a
    // read-only transaction that is rolled back. A layout problem is shown as printing would
    // show it and leaves that layout out.
    // A preview keeps at most limiteTextosVisualizacao texts (a template layout gives one per
    // data row); the others are only counted (textosNaoVisualizados).
    std::vector<TextoImpressao> VisualizarEtiqueta();
    bool visualizando() const { return m_visualizando; }
    static constexpr int limiteTextosVisualizacao = 50;
    int textosNaoVisualizados() const { return m_textosNaoVisualizados; }

    // ---- job state -------------------------------------------------------------------------
    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    QString mensagemSincronizada;
    QString mensagemPortugues; // mensagemSincronizada in Portuguese, as a cancellation reason says it
    qint32 tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    qint32 quantidadeEtiquetasInternas = 0;
    TEtiqueta etiqueta;
    QString dataBaseNameThread;

    bool processoTerminado() const { return m_processoTerminado.load(); }
    void definirProcessoTerminado(bool terminado) { m_processoTerminado.store(terminado); }

private:
    QString numeroCaixa(bool reservar);
    double proximoNumeroCaixaSemReservar();
    // Keeps a printer text of the label being previewed.
    void guardarVisualizacao(bool modelo, const QByteArray &bytes);

    // Field-path helpers of ImprimirEtiquetaLayout.
    bool imprimirTemplate(double idLayout, const QString &sqlLayout);
    bool imprimirCampos(db::Query &cabecalho, double idLayout);
    void MontarCampoLayout(db::Query &campo, db::Query &dados, QString &selecao);
    void ligarParametrosCampos(db::Query &dados);

    // Checks of ValidarEtiqueta.
    void reprovar(const labels::TextoEtiqueta &mensagem, int tamanho);
    void validarRastreabilidadePecas();
    void validarOrdemECaixa();
    void validarDatas(const QDateTime &agora);
    void validarRendimento();
    void validarRastreioOrigem();
    void validarRetornoMateriaPrima();
    bool ordemIniciada();

    bool m_visualizando = false;
    bool m_caixaRegistrada = false; // this label inserted its lot entry (or started to)
    bool m_caixaCancelada = false;  // this label's box was cancelled
    double m_layoutAtual = 0;
    bool m_secundarioAtual = false;
    QString m_codigoResolucao;
    std::vector<TextoImpressao> m_visualizacao;
    int m_textosNaoVisualizados = 0;

    std::unique_ptr<db::Connection> m_conexao;
    QString m_conninfoConexao; // what m_conexao was taken from the pool for
    QVariant m_empresaConexao;
    QString m_papelConexao;
    QPointer<QObject> m_contextoUi;
    Exibidor m_exibidor;
    quint64 m_callerGeneration = 0;
    std::atomic<bool> m_processoTerminado{false};
};
