// The checks of a box label before it is registered and printed.
#include "labels/LabelBinds.h"
#include "labels/LabelJob.h"
#include "labels/LabelJobChecksSql.h"
#include "labels/LabelJobRoutines.h"
#include "labels/TextoEtiqueta.h"
#include "data/Formatos.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"

#include <cmath>

using namespace labels;

namespace Sql = LabelJobChecksSql;

namespace {

const QString kCr = QStringLiteral("\r");

// A check's message (a QT_TRANSLATE_NOOP literal of "LabelJob") in both its forms.
TextoEtiqueta textoProprio(const char *fonte) { return {"LabelJob", fonte}; }

// Numbers in messages: integers plain, ids in the shortest general form.
QString texto(const QVariant &v)
{
    if (vazio(v))
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? FloatToStr(d) : v.toString();
}

} // namespace

void LabelJob::reprovar(const TextoEtiqueta &mensagem, int tamanho)
{
    validouEtq = false;
    MostrarMensagem(mensagem, tamanho);
}

void LabelJob::ValidarEtiqueta()
{
    const QDateTime agora = DataServidor(bd());

    if (etiqueta.validaPcPrdRastreabilidade && validouEtq)
        validarRastreabilidadePecas();

    if (etiqueta.origemProcessoLinha == u"T") {
        if (validouEtq && etiqueta.imprimeCodigoFabricaCodBar &&
            etiqueta.codigoFabricaCodBar.isEmpty())
            reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "É necessário parametrizar o Código de Fábrica no "
                                                            "Cadastro de Linhas de Produção! Linha código => %1"))
                         .arg(FloatToStr(etiqueta.idLinhaProducao)),
                     20);
    } else if (etiqueta.operacaoProcessoTela != u"RE" && etiqueta.operacaoProcessoTela != u"RP") {
        if (validouEtq)
            validarOrdemECaixa();
    }

    validarDatas(agora);
    validarRendimento();
    if (validouEtq && !vazio(etiqueta.idRastreioOrigem))
        validarRastreioOrigem();
    validarRetornoMateriaPrima();
}

// ---- 2. Traceability pieces --------------------------------------------------------------------

void LabelJob::validarRastreabilidadePecas()
{
    try {
        db::Query q(bd());
        q.setSql(Sql::RestantePecas());
        q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setString(etiqueta.codigoProduto);
        ligarNumero(q.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")), etiqueta.idItemTabelaPcp);
        q.open();
        // No row or a null figure reads as 0, as the field of an empty result does.
        const double restante =
            q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("QUANTIDADE_PC_RESTANTE")).asFloat();
        auto mensagem = [&](qint64 quantidade) {
            //: %1 is a line break
            return textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Rastreabilidade Ativada para esta OP!%1%1Quantidade de "
                                                          "Peças informada (%2) ultrapassou a quantidade restante "
                                                          "possível(%3) em Relação a Matéria Prima que Entrou na "
                                                          "Produção!"))
                .arg(kCr, QString::number(quantidade), FloatToStr(restante));
        };
        if (etiqueta.etiquetaRetornoMateriaPrima && restante < etiqueta.qtdEtiquetas)
            reprovar(mensagem(etiqueta.qtdEtiquetas), 18);
        else if (restante < etiqueta.qtdPC)
            reprovar(mensagem(etiqueta.qtdPC), 18);
    } catch (const db::Error &) {
        validouEtq = false;
    }
}

// ---- 4 to 15. Order and box --------------------------------------------------------------------

void LabelJob::validarOrdemECaixa()
{
    auto busca = [&](const RotinasBancoSql::Busca &b, const QVariant &chave) {
        try {
            return BuscaValor(b.tabela, b.coluna, b.colunaChave, chave, b.condicao, bd());
        } catch (const db::Error &) {
            return QVariant();
        }
    };
    const QVariant ordem = busca(Sql::OrdemProducao(), etiqueta.idTabelaPcp);
    const QVariant lote = busca(Sql::ParametroLote(), etiqueta.numeroLote);

    if (vazio(ordem))
        //: %1 is a line break
        return reprovar(
            textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Ordem de Produção não informada!%1É necessário Informar!"))
                .arg(kCr),
            24);
    if (vazio(lote))
        return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Informe o Lote!")), 35);
    if (etiqueta.codigoProduto.trimmed().isEmpty())
        return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Informe o Produto!")), 35);
    if (etiqueta.qtdPC == 0)
        return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Informe a Quantidade de Peças!")), 35);
    if (etiqueta.validaTara && etiqueta.tara < 0)
        return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Tara inválida, não pode ser negativa!")), 30);
    if (etiqueta.validaPeso && etiqueta.pesoLiquido == 0)
        //: %1 is a line break
        return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Peso inválido!%1Peso 0(zerado)!")).arg(kCr), 30);
    if (etiqueta.validaQtdMinima && etiqueta.qtdPC < etiqueta.qtdPcMinima)
        //: %1 is a line break
        return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Quantidade inferior à quantidade mínima exigida "
                                                               "para cada caixa!%1( Mínimo: %2 )"))
                            .arg(kCr, QString::number(etiqueta.qtdPcMinima)),
                        20);
    if (etiqueta.validaQtdMaxima && etiqueta.qtdPC > etiqueta.qtdPcMaxima)
        return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Quantidade superior à quantidade máxima "
                                                               "permitida para cada caixa! ( Máximo: %1 )"))
                            .arg(QString::number(etiqueta.qtdPcMaxima)),
                        20);

    // 12. Item situation.
    try {
        db::Query item(bd());
        item.setSql(Sql::SituacaoItem());
        ligarNumero(item.paramByName(QStringLiteral("id_item_tabela_pcp")), etiqueta.idItemTabelaPcp);
        item.paramByName(QStringLiteral("codigo_produto")).setString(etiqueta.codigoProduto);
        item.open();
        if (!item.isEmpty()) {
            const QString situacao = item.fieldByName(QStringLiteral("SITUACAO")).asString();
            if (situacao == u"P")
                return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Item em Pausa!")), 35);
            if (situacao == u"C")
                return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Item já concluído!")), 35);
            if (item.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIDA")).asFloat() > 0)
                return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Operação não permitida! Já existe "
                                                                       "lançamento de produção manual para "
                                                                       "este produto %1 e OP %2 !"))
                                    .arg(etiqueta.codigoProduto, texto(etiqueta.idTabelaPcp)),
                                18);
        }
    } catch (const db::Error &e) {
        return reprovar(textoDoErro(e), 12);
    }

    // 13. Generic order: the item is concluded by the box that passes its planned quantity.
    if (etiqueta.OrdemProducaoGenerica) {
        try {
            db::Query generica(bd());
            generica.setSql(Sql::ProducaoGenerica());
            ligarNumero(generica.paramByName(QStringLiteral("id_tabela_pcp")), etiqueta.idTabelaPcp);
            generica.paramByName(QStringLiteral("codigo_produto")).setString(etiqueta.codigoProduto);
            ligarNumero(generica.paramByName(QStringLiteral("id_item_tabela_pcp")),
                        etiqueta.idItemTabelaPcp);
            generica.open();
            if (!generica.isEmpty() &&
                generica.fieldByName(QStringLiteral("SITUACAO")).asString() == u"A") {
                const bool retorno = etiqueta.etiquetaRetornoMateriaPrima;
                double total;
                if (etiqueta.unidadeMedidaProduto != u"U")
                    total = generica.fieldByName(QStringLiteral("PESO")).asFloat() +
                            (retorno ? etiqueta.pesoRetornoMateriaPrima : etiqueta.pesoLiquido);
                else
                    total = generica.fieldByName(QStringLiteral("QUANTIDADE")).asFloat() +
                            (retorno ? etiqueta.qtdEtiquetas : 1);
                if (generica.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIR")).asFloat() < total) {
                    db::Query conclui(bd());
                    conclui.setSql(Sql::ConcluiItem());
                    ligarNumero(conclui.paramByName(QStringLiteral("id_item_tabela_pcp")),
                                etiqueta.idItemTabelaPcp);
                    conclui.paramByName(QStringLiteral("sequencial_produto"))
                        .setFloat(etiqueta.sequencialProduto);
                    conclui.execSql();
                    if (retorno)
                        return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Peso do retorno Matéria-Prima, "
                                                                               "ultrapassou o item programado na OP!")),
                                        35);
                }
            }
        } catch (const db::Error &) {
            // ignored: the label passes this check
        }
    }

    // 14. Language of the product. The language id is bound, not spliced into the text.
    if (etiqueta.validaIdiomaProduto) {
        QVariant descricao;
        try {
            db::Query idioma(bd());
            idioma.setSql(Sql::IdiomaProduto());
            idioma.paramByName(QStringLiteral("sequencial_produto")).setFloat(etiqueta.sequencialProduto);
            ligarNumero(idioma.paramByName(QStringLiteral("id_idioma")), etiqueta.idIdioma);
            idioma.open();
            if (!idioma.isEmpty())
                descricao = idioma.field(0).asVariant();
        } catch (const db::Error &) {
            descricao = QVariant();
        }
        if (vazio(descricao))
            return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Idioma não cadastrado para o produto selecionado!")), 20);
    }

    // 15. Weight range.
    if (etiqueta.validaPesoMinimoMaximo &&
        (etiqueta.pesoLiquido > etiqueta.pesoMaximo || etiqueta.pesoLiquido < etiqueta.pesoMinimo))
        //: %1 is a line break; %2 and %3 the weights
        return reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Peso inválido!%1Deve estar entre %2 e %3"))
                            .arg(kCr, FormatFloat(QStringLiteral("0.000 Kg"), etiqueta.pesoMinimo),
                                 FormatFloat(QStringLiteral("0.000 Kg"), etiqueta.pesoMaximo)),
                        23);
}

// ---- 16, 17. Production and expiry dates -------------------------------------------------------

void LabelJob::validarDatas(const QDateTime &agora)
{
    if (etiqueta.validarDataValidade && validouEtq) {
        try {
            db::Query dias(bd());
            dias.setSql(Sql::DiasFuturosEstoque());
            dias.paramByName(QStringLiteral("codigo_produto")).setString(etiqueta.codigoProduto);
            dias.open();
            if (!dias.isEmpty()) {
                const QDate limite = agora.date().addDays(
                    dias.fieldByName(QStringLiteral("DIAS_FUTUROS_ESTOQUE")).asInteger());
                if (etiqueta.dataProducao.date() > limite)
                    //: %1 is a line break; %2 and %3 dates
                    reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Data de Produção(%2) inválida!!%1A maior "
                                                                    "data possível setada nos parâmetros de "
                                                                    "Materiais (parâmetro \"Dias Futuro Estoque\") "
                                                                    "é %3.%1Altere o parâmetro ou modifique a data "
                                                                    "de produção na Ordem de Produção."))
                                 .arg(kCr, DataParaTexto(etiqueta.dataProducao.date()), DataParaTexto(limite)),
                             20);
            }
        } catch (const db::Error &) {
            // ignored
        }
    }
    if (validouEtq && etiqueta.dataValidade < agora)
        reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Data de Validade(%1) inválida!!"))
                     .arg(DataParaTexto(etiqueta.dataValidade.date())),
                 20);
}

// ---- 18, 19. Yield -----------------------------------------------------------------------------

bool LabelJob::ordemIniciada()
{
    try {
        db::Query q(bd());
        q.setSql(Sql::SituacaoOrdem());
        ligarNumero(q.paramByName(QStringLiteral("id_tabela_pcp")), etiqueta.idTabelaPcp);
        q.open();
        return q.fieldByName(QStringLiteral("SITUACAO")).asString() == u"Iniciada";
    } catch (const db::Error &) {
        return true; // ignored
    }
}

void LabelJob::validarRendimento()
{
    if (!etiqueta.utilizaRendimento || etiqueta.origemProcessoLinha != u"D")
        return;
    if (validouEtq && etiqueta.operacaoProcessoTela != u"RE" && !ordemIniciada())
        reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Ordem de Produção não Iniciada pelo Controle de Produção!")),
                 25);

    if (validouEtq && etiqueta.producao == 1) {
        try {
            db::Query parametro(bd());
            parametro.setSql(Sql::ParametroRendimento());
            parametro.paramByName(QStringLiteral("sequencial_produto"))
                .setFloat(etiqueta.sequencialProduto);
            parametro.open();
            if (parametro.isEmpty())
                //: %1 is a line break; %2 the product
                reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Rendimento ativado!!!%1Produto %2 não possui "
                                                                "\"parâmetro de rendimento\" cadastrado.%1"
                                                                "Processo abortado!"))
                             .arg(kCr, etiqueta.codigoProduto.trimmed()),
                         25);
        } catch (const db::Error &) {
            // ignored
        }
    }
}

// ---- 20. Traceability origin -------------------------------------------------------------------

void LabelJob::validarRastreioOrigem()
{
    const TRastreioOrigem r = CarregarRastreioOrigem(numeroObrigatorio(etiqueta.idRastreioOrigem));
    const bool excede = etiqueta.etiquetaRetornoMateriaPrima
                            ? r.saldoProduzir < etiqueta.pesoRetornoMateriaPrima
                            : etiqueta.pesoLiquido > r.saldoProduzir;
    if (excede && r.unidadeMedida.toUpper() == u"KG")
        reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Atenção! Saldo a produzir insuficiente! Quantidade "
                                                        "recepcionada: %1 Kg, Quantidade Produzida %2 Kg. Ordem "
                                                        "de Recebimento %3 de %4 ID. Rastreio: %5"))
                     .arg(FormatFloat(QStringLiteral("#####0.00"), r.pesoRecepcionado),
                          FormatFloat(QStringLiteral("#####0.00"), r.pesoProduzido),
                          FloatToStr(r.idOrdemRecebimento), DataParaTexto(r.dataRecebimento.date()),
                          texto(etiqueta.idRastreioOrigem)),
                 18);
}

TRastreioOrigem LabelJob::CarregarRastreioOrigem(double idRastreioOrigem)
{
    db::Query q(bd());
    q.setSql(Sql::RastreioOrigem());
    q.paramByName(QStringLiteral("id_recepcao_item_rastreado")).setFloat(idRastreioOrigem);
    q.open();
    TRastreioOrigem r;
    if (q.isEmpty())
        return r;
    r.idOrdemRecebimento = q.fieldByName(QStringLiteral("id_ordemRecebimento")).asFloat();
    r.idRastreioOrigem = q.fieldByName(QStringLiteral("id_recepcao_item_rastreado")).asFloat();
    r.dataRecebimento = q.fieldByName(QStringLiteral("data_recepcao")).asDateTime();
    r.pesoRecepcionado = q.fieldByName(QStringLiteral("Recepcionado")).asFloat();
    r.pesoProduzido = q.fieldByName(QStringLiteral("Produzido")).asFloat();
    r.saldoProduzir = q.fieldByName(QStringLiteral("Saldo")).asFloat();
    r.unidadeMedida = q.fieldByName(QStringLiteral("codigo_unidade_medida")).asString();
    return r;
}

// ---- 21, 22. Raw-material return ---------------------------------------------------------------

void LabelJob::validarRetornoMateriaPrima()
{
    if (!etiqueta.etiquetaRetornoMateriaPrima)
        return;
    if (validouEtq && !ordemIniciada())
        reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Ordem de Produção não Iniciada pelo Controle de Produção!")),
                 25);

    // The balance check runs even after a failed check.
    try {
        db::Query saldo(bd());
        // Only production orders with deboned return parts give a row: an order without any
        // has no balance to check, and the return passes.
        saldo.setSql(Sql::SaldoRetorno());
        ligarNumero(saldo.paramByName(QStringLiteral("ID_TABELA_PCP")), etiqueta.idTabelaPcp);
        saldo.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setFloat(etiqueta.sequencialProduto);
        saldo.open();
        if (!saldo.isEmpty()) {
            const double s = saldo.fieldByName(QStringLiteral("SALDO_RETORNO")).asFloat();
            if (s - etiqueta.pesoRetornoMateriaPrima < 0)
                reprovar(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Atenção! Não há saldo para realizar o Retorno "
                                                                "de Estoque. Para esta operação é necessário que "
                                                                "exista ao menos %1Kg lançados na Entrada da "
                                                                "Produção !"))
                             .arg(FormatFloat(QStringLiteral("#,##0.000"), etiqueta.pesoRetornoMateriaPrima - s)),
                         25);
        }
    } catch (const db::Error &) {
        // ignored
    }
}
