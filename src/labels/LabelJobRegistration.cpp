// Box numbering, registration as a lot entry, slaughter lots, shelf position, cancellation and
// the slaughter-record print mark.
#include "labels/LabelBinds.h"
#include "labels/LabelJob.h"
#include "labels/LabelJobRegistrationSql.h"
#include "labels/LabelJobRoutines.h"
#include "labels/LabelParametersSql.h"
#include "labels/TextoEtiqueta.h"
#include "data/Formatos.h"

#include "db/Abort.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"

using namespace labels;

namespace Sql = LabelJobRegistrationSql;

namespace {

// The head of a registration failure; the error's own text follows it.
TextoEtiqueta problemasTesteira()
{
    //: %1 is a line break
    return TextoEtiqueta("LabelJob", QT_TRANSLATE_NOOP("LabelJob", "Problemas ao gerar Etiqueta Testeira! %1"))
        .arg(QStringLiteral("\r"));
}

const QString kCr = QStringLiteral("\r");

// Runs `passos` in one transaction of the connection's own unless one is open already.
template <typename F> void emTransacao(db::Connection &bd, F &&passos)
{
    // A throw from `passos` skips the commit, and `transacao` goes out of scope uncommitted.
    db::Transaction transacao(bd);
    passos();
    transacao.commit();
}

// Runs `passos` in a transaction and ends with a commit, also of a transaction that was already
// open (the shelf and cancellation statements end with COMMIT). A failure rolls back.
template <typename F> void comCommit(db::Connection &bd, F &&passos)
{
    if (bd.inTransaction()) {
        // The open transaction is not this step's to begin, but its COMMIT ends it all the same.
        try {
            // A failure here also discards what the caller had done earlier in the open
            // transaction, not just these steps.
            passos();
        } catch (...) {
            bd.rollback();
            throw;
        }
        // The caller's earlier work is committed along with these steps, so a later failure can no
        // longer roll it back.
        bd.commit();
        return;
    }
    emTransacao(bd, passos);
}

double converterNumero(const QString &texto)
{
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw db::Error(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
    return d;
}

} // namespace

// ---- 1. Box number -----------------------------------------------------------------------------

QString LabelJob::GerarNumeroCaixa() { return numeroCaixa(true); }

// Shows the number a box would get without taking it; another box may still be given the same one.
QString LabelJob::NumeroCaixaPrevisto() { return numeroCaixa(false); }

// Works in three steps: the line's factory and company, the company's number settings, then the
// number itself formatted as text. With `reservar` the number is drawn by the settings query,
// otherwise proximoNumeroCaixaSemReservar looks ahead. An empty result means no number could be
// made.
QString LabelJob::numeroCaixa(bool reservar)
{
    // The line's factory and company come in one read; the company is looked up on its own only
    // when that read failed.
    QVariant empresa;
    // Tells a failed read from one that found nothing: a line without a row still counts as read,
    // so the company stays null and is not looked up again.
    bool empresaLida = false;
    try {
        db::Query fabrica(bd());
        fabrica.setSql(Sql::FabricaDaLinha());
        fabrica.paramByName(QStringLiteral("id_linha_producao")).setFloat(etiqueta.idLinhaProducao);
        fabrica.open();
        // This is kept on the label because the suffix below is built from it. A line without a
        // row clears it, which makes that suffix fail if the settings ask for it.
        etiqueta.codigoFabricaCodBar =
            fabrica.isEmpty() ? QString()
                              : fabrica.fieldByName(QStringLiteral("CODIGO_FABRICA")).asString();
        if (!fabrica.isEmpty())
            empresa = fabrica.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asVariant();
        empresaLida = true;
    } catch (const db::Error &e) {
        // the factory code stays as it was, unless the database itself failed
        if (db::isRetryable(e))
            throw;
    }

    try {
        // The fallback stays inside this try, so its failure also ends in an empty number unless
        // it is retryable.
        if (!empresaLida) {
            const RotinasBancoSql::Busca linha = LabelParametersSql::EmpresaDaLinha();
            empresa = BuscaValor(linha.tabela, linha.coluna, linha.colunaChave, etiqueta.idLinhaProducao,
                                 linha.condicao, bd());
        }

        // Reserving, the number comes with the settings, so a label takes one round trip less.
        db::Query parametros(bd());
        parametros.setSql(reservar ? Sql::ParametrosNumeroReservando() : Sql::ParametrosNumero());
        ligarNumero(parametros.paramByName(QStringLiteral("codigo_empresa")), empresa);
        // The sequence's name is a parameter of the reserving statement, so it is bound on that
        // path alone.
        if (reservar)
            parametros.paramByName(QStringLiteral("sequencia")).setString(Sql::SequenciaNumeroCaixa());
        parametros.open();
        QString formato;
        qint64 imprimeEmpresa = 0;
        // A company without settings keeps the defaults: eight digits and no factory suffix.
        if (!parametros.isEmpty()) {
            formato = parametros.fieldByName(QStringLiteral("FORMATO_NUMERO_CAIXA")).asString();
            imprimeEmpresa = parametros.fieldByName(QStringLiteral("IMPRIME_EMPRESA")).asInteger();
        }

        const double n = reservar ? parametros.fieldByName(QStringLiteral("PROXIMO_NUMERO_CAIXA")).asFloat()
                                  : proximoNumeroCaixaSemReservar();
        // With the default format 1234 becomes 00001234; when the settings print the company and
        // the factory code is 7, the result is 00001234007.
        QString numero = FormatFloat(formato.isEmpty() ? QStringLiteral("00000000") : formato, n);
        if (imprimeEmpresa == 1)
            numero += FormatFloat(QStringLiteral("000"), converterNumero(etiqueta.codigoFabricaCodBar));
        return numero;
    } catch (const std::exception &e) {
        // A box without its number settings has none; a failed database makes none.
        if (db::isRetryable(e))
            throw;
        // A number already drawn from the sequence is not given back, since sequences do not roll
        // back, so a failure after the reserving query leaves a gap.
        return QString();
    }
}

double LabelJob::proximoNumeroCaixaSemReservar()
{
    // What nextval would give, read from the sequence's state; the sequence does not move.
    db::Query proximo(bd());
    // nextval would use the number up, and PostgreSQL refuses it in a read-only transaction, so
    // the state is read instead.
    proximo.setSql(Sql::ProximoNumeroCaixa());
    proximo.open();
    // numeroCaixa calls this inside its try, so unless the error counts as retryable the caller
    // sees an empty number and not this message.
    if (proximo.isEmpty())
        throw db::Error(QStringLiteral("NORAX_PCP.SQ_NUMERO_CAIXA não encontrada."));
    return proximo.fieldByName(QStringLiteral("PROXIMO")).asFloat();
}

// ---- 2. Registration ---------------------------------------------------------------------------

void LabelJob::GerarLoteEntrada()
{
    // Registers the box as a lot entry, then does what depends on the new id: the earlier lot of a
    // reprocessing, the internal labels and the automatic production record. Any failure but an
    // Abort shows a message, cancels the label and leaves as an Abort. A label that was not
    // validated is skipped silently.
    if (!validouEtq)
        return;
    try {
        // The id is drawn before the insert because the later steps, AtualizarLoteAbate and
        // CancelarEtiqueta all find the entry by it.
        etiqueta.idLoteEntradaGerado =
            ProximoValorSequencia(Sql::SequenciaLoteEntrada(), bd());
        // Set before the insert runs, so that cancelarCaixaPendente treats the box as one to undo
        // even if a later step is interrupted.
        m_caixaRegistrada = true;
        const double id = etiqueta.idLoteEntradaGerado.toDouble();

        db::Query insere(bd());
        insere.sql().setLines(Sql::InsereLoteEntrada());
        auto p = [&](const char *nome) -> db::Param & {
            return insere.paramByName(QString::fromLatin1(nome));
        };
        // Zero stands for "none" in these fields and is stored as null, with the type given
        // because a null carries none of its own.
        auto numeroOuNulo = [](db::Param &par, double v) {
            if (v == 0)
                par.setNull(db::FieldType::Float);
            else
                par.setFloat(v);
        };
        // Empty values and zeros become null, a text "0" included. A text that is no number also
        // converts to 0, so `ok` is what keeps it from being taken for a zero; it goes on to
        // ligarNumero.
        auto variantOuNulo = [](db::Param &par, const QVariant &v) {
            bool ok = false;
            if (vazio(v) || (v.toDouble(&ok) == 0 && ok))
                par.setNull(db::FieldType::Float);
            else
                ligarNumero(par, v);
        };
        p("id_lote_entrada").setFloat(id);
        ligarNumeroCaixa(p("numero_caixa"), etiqueta.numeroCaixa);
        p("data_producao").setDateTime(etiqueta.dataProducao);
        p("sequencial_produto").setFloat(etiqueta.sequencialProduto);
        p("peso").setFloat(etiqueta.pesoLiquido);
        p("tipo_movimento").setFloat(etiqueta.tipoMovimento);
        p("especie_movimento").setString(etiqueta.especieMovimento);
        p("id_parametro_lote").setFloat(etiqueta.idParametroLote);
        p("data_validade").setDateTime(etiqueta.dataValidade);
        p("quantidade").setInteger(etiqueta.qtdPC);
        p("tipo_embalagem").setFloat(numeroObrigatorio(etiqueta.tipoEmbalagem));
        p("tara_total").setFloat(etiqueta.tara);
        p("reimpressao").setInteger(etiqueta.reimpressao);
        p("producao").setInteger(etiqueta.producao);
        p("reprocessamento").setInteger(etiqueta.reprocessamento);
        p("tara_embalagem").setFloat(etiqueta.taraEmbalagem);
        p("tara_caixa").setFloat(etiqueta.taraCaixa);
        ligarNumero(p("id_tabela_pcp"), etiqueta.idTabelaPcp);
        ligarNumero(p("id_idioma"), etiqueta.idIdioma);
        ligarNumero(p("id_item_tabela_pcp"), etiqueta.idItemTabelaPcp);
        p("data_impressa").setDateTime(etiqueta.dataImpressa);
        ligarData(p("data_abate"), etiqueta.dataAbate);
        ligarNumero(p("id_lote_anterior"), etiqueta.idLoteAnteriorRep);
        ligarData(p("data_congelamento"), etiqueta.dataCongelamento);
        ligarTexto(p("sexo"), etiqueta.sexo);
        p("codigo_sif").setString(etiqueta.codigoSif);
        ligarNumero(p("id_local_producao"), etiqueta.idLocalProducao);
        p("id_linha_producao").setFloat(etiqueta.idLinhaProducao);
        ligarNumero(p("id_ordem_venda"), etiqueta.idOrdemVenda);
        ligarNumero(p("sequencial_pedido"), etiqueta.sequencialPedido);
        ligarNumero(p("id_pallet"), etiqueta.idPallet);
        p("nome_terminal").setString(etiqueta.nomeTerminal);
        numeroOuNulo(p("peso_padrao_real"), etiqueta.pesoPadraoReal);
        numeroOuNulo(p("ID_PROCESSO"), etiqueta.idProcesso);
        p("AGRUPARPROCESSO").setString(etiqueta.agruparProcesso);
        p("UTILIZA_PROCESSO_PRODUCAO").setInteger(etiqueta.utilizaProcessoProducao ? 1 : 0);
        p("QTDE_VARA").setFloat(etiqueta.qtdeVara);
        numeroOuNulo(p("ID_RECIPIENTE_INDUSTRIAL"), etiqueta.idRecipienteIndustrial);
        p("TARA_TOTAL_VARA").setFloat(etiqueta.taraTotalVara);
        p("PESO_RECIPIENTE").setFloat(etiqueta.pesoRecipiente);
        variantOuNulo(p("ID_RECEPCAO_ORIGEM"), etiqueta.idRecepcaoOrigem);
        variantOuNulo(p("ID_RASTREIO_ORIGEM"), etiqueta.idRastreioOrigem);
        insere.execSql();

        // The earlier lot's mark and its movement go in one transaction, so neither stands without
        // the other. The insert above is not part of it; if this fails, the handler below undoes
        // the box through CancelarEtiqueta.
        if (etiqueta.reprocessamento == 1) {
            emTransacao(bd(), [&] {
                db::Query anterior(bd());
                anterior.setSql(Sql::LoteAnterior());
                ligarNumero(anterior.paramByName(QStringLiteral("id_lote_entrada")),
                            etiqueta.idLoteAnteriorRep);
                anterior.open();
                // This leaves the lambda alone: the transaction still commits with nothing changed
                // and the registration goes on.
                if (anterior.isEmpty())
                    return;
                db::Query marca(bd());
                marca.setSql(Sql::MarcaReprocessado());
                marca.paramByName(QStringLiteral("id_lote_entrada"))
                    .setFloat(anterior.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat());
                marca.execSql();

                db::Query conta(bd());
                conta.setSql(Sql::IncluiContaCorrente());
                // The movement is filled from the earlier lot's row, not from the new label, so
                // its product, weight and box number are the ones that lot was registered with.
                auto campo = [&](const char *n) {
                    return anterior.fieldByName(QString::fromLatin1(n)).asVariant();
                };
                ligarNumero(conta.paramByName(QStringLiteral("id_lote_entrada")),
                            campo("ID_LOTE_ENTRADA"));
                ligarNumero(conta.paramByName(QStringLiteral("sequencial_produto")),
                            campo("SEQUENCIAL_PRODUTO"));
                ligarNumero(conta.paramByName(QStringLiteral("codigo_almoxarifado")),
                            campo("CODIGO_ALMOXARIFADO"));
                ligarTexto(conta.paramByName(QStringLiteral("numero_caixa")),
                           campo("NUMERO_CAIXA"));
                conta.paramByName(QStringLiteral("data_producao"))
                    .setDateTime(anterior.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDateTime());
                ligarNumero(conta.paramByName(QStringLiteral("peso")), campo("PESO"));
                ligarNumero(conta.paramByName(QStringLiteral("tipo_movimento")),
                            campo("TIPO_MOVIMENTO"));
                ligarTexto(conta.paramByName(QStringLiteral("especie_movimento")),
                           campo("ESPECIE_MOVIMENTO"));
                conta.open();
            });
        }

        if (etiqueta.Q_EtiquetaInterna) {
            QVariantList ids;
            bool aberta = false;
            // The dataset is touched only inside sincronizar. The ids are copied out first, so the
            // updates below run outside it and do not depend on the dataset's position.
            sincronizar([&] {
                const db::Dataset *internas = etiqueta.Q_EtiquetaInterna.get();
                aberta = internas && internas->isActive();
                // A dataset that is not open gives no ids, and it is not opened further down
                // either, because `aberta` stays false.
                if (!aberta)
                    return;
                for (int i = 0; i < internas->recordCount(); ++i)
                    ids << internas->valueAt(i, QStringLiteral("ID"));
            });
            if (aberta) {
                for (const QVariant &idInterna : ids) {
                    // Each internal label is tied to the new lot entry by a statement of its own;
                    // an empty list runs none but still reaches the refresh below.
                    db::Query vincula(bd());
                    vincula.setSql(Sql::VinculaEtiquetaInterna());
                    vincula.paramByName(QStringLiteral("id_lote_entrada")).setFloat(id);
                    ligarNumero(vincula.paramByName(QStringLiteral("ID_ETIQUETA_INTERNA")),
                                idInterna);
                    vincula.execSql();
                }
                // Closing and opening makes the dataset read its rows again after the links were
                // written. The pointer is tested once more because this is a separate call.
                sincronizar([&] {
                    if (db::Dataset *internas = etiqueta.Q_EtiquetaInterna.get()) {
                        internas->close();
                        internas->open();
                    }
                });
            }
        }

        // This record refers to the lot entry by its id, so it comes after the insert.
        if (etiqueta.geraProducaoAutomatica) {
            db::Query sequencia(bd());
            sequencia.setSql(Sql::SequenciaProducaoAutomatica());
            sequencia.open();
            const double idProducao =
                sequencia.fieldByName(QStringLiteral("ID_PRODUCAO_AUTOMATICA")).asFloat();

            // Reading text, pieces on two digits and weight times 1000, split by percent signs: a
            // reading of ABC, 3 pieces and a net weight of 12.5 give ABC%03%12500g.
            const QString plc = etiqueta.PreEtiquetasLeitura + u'%' +
                                FormatFloat(QStringLiteral("00"), etiqueta.PreEtiquetaQtdePecas) +
                                u'%' + FloatToStr(etiqueta.pesoLiquido * 1000) + u'g';
            db::Query producao(bd());
            producao.setSql(Sql::InsereProducaoAutomatica());
            producao.paramByName(QStringLiteral("id_producao_automatica")).setFloat(idProducao);
            producao.paramByName(QStringLiteral("id_linha_producao"))
                .setFloat(etiqueta.idLinhaProducao);
            producao.paramByName(QStringLiteral("id_pre_etiqueta")).setFloat(etiqueta.PreEtiquetaID);
            producao.paramByName(QStringLiteral("id_lote_entrada")).setFloat(id);
            // The production day: bound as a date, without the time of day.
            ligarData(producao.paramByName(QStringLiteral("data_producao")), etiqueta.dataProducao);
            // The text sent as mensagem_erro is a fixed note that the entry was generated, so a
            // filled value in this record does not mean a failure.
            producao.paramByName(QStringLiteral("string_plc")).setString(plc);
            producao.paramByName(QStringLiteral("mensagem_erro"))
                .setString(QStringLiteral("Gerado Lote Entrada (Saída de Produção)"));
            ligarNumero(producao.paramByName(QStringLiteral("id_tabela_pcp")), etiqueta.idTabelaPcp);
            producao.execSql();
        }
    } catch (const db::Abort &) {
        // An Abort goes up as it is, with no message and no cancellation added here.
        throw;
    } catch (const std::exception &e) {
        // The message is shown before the cancellation, whose reason carries the prefix 05 for
        // this step; slaughter lots use 06 and the shelf 01. CancelarEtiqueta throws if its own
        // statements fail, and then that error goes up in place of the Abort.
        const TextoEtiqueta mensagem = problemasTesteira() + textoDoErro(e);
        MostrarMensagem(mensagem, 12);
        CancelarEtiqueta(QStringLiteral("05-") + mensagem.portugues);
        throw db::Abort();
    }
}

// ---- 3. Slaughter lots -------------------------------------------------------------------------

void LabelJob::AtualizarLoteAbate()
{
    // Adds the box's pieces to its slaughter lots. GerarLoteEntrada has to run first, because each
    // row refers to the id it left in idLoteEntradaGerado.
    if (!validouEtq || !etiqueta.listaLoteAbate)
        return;
    // The list is the job's from here on: whatever happens, it is consumed by this call.
    std::shared_ptr<TListaLoteAbate> lista = std::move(etiqueta.listaLoteAbate);
    etiqueta.listaLoteAbate.reset();
    try {
        while (!lista->isEmpty()) {
            // The entry leaves the list before its statement runs, so a failing entry is not tried
            // again. Each one takes a fresh id from the sequence, and no transaction is opened
            // here to join them.
            const TLoteAbate entrada = lista->takeFirst();
            db::Query soma(bd());
            soma.setSql(Sql::SomaLoteAbate());
            ligarNumero(soma.paramByName(QStringLiteral("quantidade_peca")), entrada.quantidadePeca);
            soma.paramByName(QStringLiteral("id_lote_entrada_lote_abate"))
                .setFloat(ProximoValorSequencia(Sql::SequenciaLoteEntradaLoteAbate(),
                                                bd()));
            ligarNumero(soma.paramByName(QStringLiteral("id_lote_entrada")),
                        etiqueta.idLoteEntradaGerado);
            ligarNumero(soma.paramByName(QStringLiteral("id_lote_abate")), entrada.idLoteAbate);
            soma.execSql();
        }
    } catch (const std::exception &e) {
        // The entries not yet handled are dropped before the message is shown; the label is then
        // cancelled as a whole.
        lista.reset();
        const TextoEtiqueta mensagem = problemasTesteira() + textoDoErro(e);
        MostrarMensagem(mensagem, 12);
        CancelarEtiqueta(QStringLiteral("06-") + mensagem.portugues);
        throw db::Abort();
    }
}

// ---- 4. Shelf position -------------------------------------------------------------------------

bool LabelJob::AtualizarPrateleira()
{
    // Reports failure by returning false, where the registration steps throw an Abort, and shows
    // no message itself. The caller has to test the result.
    try {
        // The commit also ends a transaction the caller had open, so true means the position and
        // all the earlier work in it are stored.
        comCommit(bd(), [&] {
            db::Query posicao(bd());
            posicao.setSql(Sql::PosicaoPrateleira());
            posicao.paramByName(QStringLiteral("tipo_prateleira")).setString(etiqueta.tipoPrateleira);
            posicao.paramByName(QStringLiteral("sequencial_produto"))
                .setFloat(etiqueta.sequencialProduto);
            ligarNumeroCaixa(posicao.paramByName(QStringLiteral("numero_caixa")), etiqueta.numeroCaixa);
            posicao.execSql();
        });
        return true;
    } catch (const std::exception &e) {
        // The failed step is already rolled back when this runs, so the cancellation starts a
        // transaction of its own. If it fails too, its error leaves this method instead of the
        // false.
        CancelarEtiqueta(QStringLiteral("01-") + textoErro(e));
        return false;
    }
}

// ---- 5. Cancellation ---------------------------------------------------------------------------

void LabelJob::novaCaixa()
{
    // Has to run before each new box: with the cancelled flag left over from the last one,
    // CancelarEtiqueta would return at once and undo nothing.
    m_caixaRegistrada = false;
    m_caixaCancelada = false;
}

void LabelJob::cancelarCaixaPendente(const QString &motivo)
{
    // Acts just when an id was drawn for the box and no cancellation has succeeded yet.
    // CancelarEtiqueta itself does not look at the registered flag, so this test belongs here.
    if (m_caixaRegistrada && !m_caixaCancelada)
        CancelarEtiqueta(motivo);
}

void LabelJob::CancelarEtiqueta(const QString &motivo)
{
    // A preview registered nothing; a box already cancelled has nothing left to undo, and
    // undoing a reprocessing twice would delete a genuine movement of the earlier lot.
    if (m_visualizando || m_caixaCancelada)
        return;
    // The label's settings decide what is undone, not a record of which steps got done, so the
    // statements may run for a step that never took place.
    const bool prateleira = etiqueta.atualizaPrateleira;
    const bool lote = etiqueta.geraLoteEntrada;
    const bool reprocesso = etiqueta.reprocessamento == 1;
    // With nothing to undo the cancelled flag stays false.
    if (!prateleira && !lote && !reprocesso)
        return;
    // One transaction: the cancellation is done whole or not at all, and the package state that
    // tells the database side why the lot entry goes is transaction-local.
    comCommit(bd(), [&] {
        // The shelf is released by the lot entry's id, ahead of the delete that removes that
        // entry.
        if (prateleira) {
            db::Query libera(bd());
            libera.setSql(Sql::LiberaPrateleira());
            ligarNumero(libera.paramByName(QStringLiteral("id_lote_entrada")),
                        etiqueta.idLoteEntradaGerado);
            libera.execSql();
        }
        if (lote) {
            // The order matters: the reason must be set before the delete for the database side to
            // see it, and the state goes back to normal before the reprocessing steps, which share
            // this transaction. If the delete fails, the rollback drops the state as well.
            db::Query estado(bd());
            estado.setSql(Sql::EstadoCancelando());
            estado.paramByName(QStringLiteral("motivo")).setString(motivo);
            estado.open();

            db::Query apaga(bd());
            apaga.setSql(Sql::ApagaLoteEntrada());
            ligarNumero(apaga.paramByName(QStringLiteral("id_lote_entrada")),
                        etiqueta.idLoteEntradaGerado);
            apaga.execSql();

            db::Query volta(bd());
            volta.setSql(Sql::EstadoNormal());
            volta.open();
        }
        // Reverses both writes GerarLoteEntrada made for a reprocessing, the mark and the
        // movement. They belong to the earlier lot, so idLoteAnteriorRep is bound here and not the
        // new entry's id.
        if (reprocesso) {
            db::Query desfaz(bd());
            desfaz.setSql(Sql::DesfazReprocessado());
            ligarNumero(desfaz.paramByName(QStringLiteral("id_lote_entrada")),
                        etiqueta.idLoteAnteriorRep);
            desfaz.execSql();

            db::Query movimento(bd());
            movimento.setSql(Sql::ApagaMovimento());
            ligarNumero(movimento.paramByName(QStringLiteral("id_lote_entrada")),
                        etiqueta.idLoteAnteriorRep);
            movimento.execSql();
        }
    });
    // Reached only after the commit. When the cancellation fails the flag stays false, so it can
    // be tried again.
    m_caixaCancelada = true;
}

// ---- 6. Slaughter-record print mark ------------------------------------------------------------

void LabelJob::MarcarImpressaoRegistroAbate(TEtiqueta etq)
{
    // Works on the label passed in, not on the job's own `etiqueta`. A preview must leave the
    // records unmarked, since nothing was printed.
    if (m_visualizando)
        return;
    db::Query marca(bd());
    // Second copy where already printed; otherwise the records are marked printed instead.
    marca.setSql(Sql::MarcaRegistroAbate(etq.seta2ViaImpressa));
    // Badge, slaughter date and company together pick the records, so the mark is not tied to a
    // single box. No transaction is opened here: the statement joins the caller's if there is one.
    marca.paramByName(QStringLiteral("CRACHA")).setString(etq.cracha);
    ligarData(marca.paramByName(QStringLiteral("DATA_ABATE")), etq.dataAbate);
    ligarNumero(marca.paramByName(QStringLiteral("CODIGO_EMPRESA")), etq.codigoEmpresa);
    marca.execSql();
}

// ---- 7. Second copy ----------------------------------------------------------------------------

void LabelJob::RegistrarSegundaVia()
{
    // The box's mark and the record of who reprinted and why are stored together, so a failure in
    // the second statement does not leave a marked box without its reason. Errors go up to the
    // caller, with no message or cancellation here.
    emTransacao(bd(), [&] {
        db::Query marca(bd());
        marca.setSql(Sql::MarcaSegundaVia());
        ligarNumeroCaixa(marca.paramByName(QStringLiteral("numero_caixa")), etiqueta.numeroCaixa);
        marca.execSql();

        db::Query registro(bd());
        registro.setSql(Sql::InsereSegundaVia());
        // A second copy belongs to a box registered before, so this is the label's idLoteEntrada
        // and not the idLoteEntradaGerado that GerarLoteEntrada fills.
        registro.paramByName(QStringLiteral("id_lote_entrada"))
            .setFloat(numeroObrigatorio(etiqueta.idLoteEntrada));
        registro.paramByName(QStringLiteral("id_motivo_segunda_via"))
            .setFloat(numeroObrigatorio(etiqueta.idMotivoSegundaVia));
        registro.paramByName(QStringLiteral("estacao")).setString(etiqueta.nomeTerminal);
        registro.execSql();
    });
}

void LabelJob::DesfazerSegundaVia()
{
    // Takes back the mark by box number, the same key RegistrarSegundaVia used to set it. No
    // statement here removes the record inserted along with the mark.
    db::Query desfaz(bd());
    desfaz.setSql(Sql::DesmarcaSegundaVia());
    ligarNumeroCaixa(desfaz.paramByName(QStringLiteral("numero_caixa")), etiqueta.numeroCaixa);
    desfaz.execSql();
}
