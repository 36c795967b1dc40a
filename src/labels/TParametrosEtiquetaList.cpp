/*
 * Keeps the named, typed values of a label and turns a stored layout into printer text with them.
 * ImprimirZPL hands RenderizarZPL a callback that sends and records each label; RenderizarZPL
 * loads the layout, picks the template for the printer's resolution, binds the list's values to
 * the data query and has PreencherModelo fill the template once per row. The values must therefore
 * be in the list before rendering starts, which only reads them. A problem with the layout or a
 * parameter leaves as an exception, not as a return value.
 */
#include "labels/TParametrosEtiquetaList.h"

#include "labels/TParametrosEtiquetaListSql.h"

#include "labels/LabelJobRoutines.h"
#include "data/Formatos.h"
#include "labels/LabelBinds.h"
#include "labels/LayoutSandbox.h"
#include "labels/TextoEtiqueta.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels/ZplFieldData.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"

#include <algorithm>
#include <stdexcept>

namespace {

namespace Sql = TParametrosEtiquetaListSql;

// The type arrives as a plain int, so a number outside the enum is possible; it throws here
// instead of being bound under some default type.
db::FieldType tipoCampo(int tipoDados)
{
    switch (tipoDados) {
    case ptString:
        return db::FieldType::String;
    case ptInteger:
        return db::FieldType::Integer;
    case ptFloat:
        return db::FieldType::Float;
    case ptDateTime:
        return db::FieldType::DateTime;
    default:
        throw labels::ErroEtiqueta(
            labels::TextoEtiqueta("TParametrosEtiquetaList",
                                  QT_TRANSLATE_NOOP("TParametrosEtiquetaList", "Tipo de dados %1 não suportado"))
                .arg(QString::number(tipoDados)));
    }
}

// A layout's problem, in the user's language and in Portuguese (it may become a cancellation
// reason); `fonte` is a QT_TRANSLATE_NOOP literal of "TParametrosEtiquetaList".
labels::TextoEtiqueta texto(const char *fonte) { return {"TParametrosEtiquetaList", fonte}; }

[[noreturn]] void falhar(const labels::TextoEtiqueta &mensagem) { throw labels::ErroEtiqueta(mensagem); }

// A parameter's value as the module writes it in a message.
QString textoValor(const QVariant &valor)
{
    // Numbers and dates go through the module's own formatting; other types fall back on
    // QVariant's text, which is empty for a value that cannot be converted.
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return labels::FloatToStr(valor.toDouble());
    case QMetaType::QDateTime:
        return DataHoraParaTexto(valor.toDateTime());
    case QMetaType::QDate:
        return DataParaTexto(valor.toDate());
    default:
        return valor.toString();
    }
}

} // namespace

// Takes ownership and returns the entry's position, as Get expects it: the first entry gets 0. The
// entry must not be null, since GetParam reads the name of the entries it passes.
int TParametrosEtiquetaList::Add(std::unique_ptr<TParametrosEtiqueta> entrada)
{
    m_itens.push_back(std::move(entrada));
    return int(m_itens.size()) - 1;
}

int TParametrosEtiquetaList::Add(const QString &nome, int tipoDados, const QVariant &valor)
{
    auto entrada = std::make_unique<TParametrosEtiqueta>();
    entrada->nome = nome;
    entrada->tipoDados = tipoDados;
    entrada->valor = valor;
    return Add(std::move(entrada));
}

// The pointer is borrowed: the list still owns the entry, which stays at the same address when
// more entries are added.
PParametrosEtiqueta TParametrosEtiquetaList::Get(int posicao) const
{
    if (posicao < 0 || posicao >= Count())
        throw std::out_of_range("TParametrosEtiquetaList: posição fora da lista");
    return m_itens[size_t(posicao)].get();
}

// Ignores case, so "Peso" finds an entry added as "PESO". With duplicate names the first one added
// wins, and a later one is reachable only by its position. Null means that no entry has the name.
PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString &nome) const
{
    const QString procurado = nome.toUpper();
    for (const auto &entrada : m_itens)
        if (entrada->nome.toUpper() == procurado)
            return entrada.get();
    return nullptr;
}

// Looks the code up by company and workstation. A station with no row gets "1", the code
// RenderizarZPL maps to the 203 dpi template.
QString TParametrosEtiquetaList::CodigoResolucao(db::Connection &bd)
{
    db::Query balanca(bd);
    balanca.setSql(Sql::ResolucaoImpressora());
    balanca.paramByName(QStringLiteral("codigo_empresa")).setInteger(EmpresaAtual(bd).toLongLong());
    balanca.paramByName(QStringLiteral("estacao")).setString(NomeEstacao());
    balanca.open();
    return balanca.isEmpty()
               ? QStringLiteral("1")
               : balanca.fieldByName(QStringLiteral("RESOLUCAO_IMPRESSORA_ZEBRA")).asString();
}

// Returns true whenever nothing was thrown, also when the query gave no rows and nothing was sent;
// failures reach the caller as exceptions.
bool TParametrosEtiquetaList::ImprimirZPL(db::Connection &bd, const QString &porta,
                                          const QString &sqlFixa, double idLayout,
                                          const QString &resolucao)
{
    // Runs once per row, so three rows mean three sends and three usage marks. The mark comes
    // after the send: if sending throws, that label is not marked, while the labels before it have
    // already gone out.
    RenderizarZPL(bd, sqlFixa, idLayout, resolucao, [&](const QString &texto) {
        EnviarImpressora(texto, porta);
        MarcaUsoLayout(bd, idLayout);
    });
    return true;
}

void TParametrosEtiquetaList::RenderizarZPL(db::Connection &bd, const QString &sqlFixa,
                                            double idLayout, const QString &resolucao,
                                            const Envio &enviar)
{
    const QString id = labels::FloatToStr(idLayout);
    // A resolution given by the caller wins; the station's setting is queried only when it is
    // empty.
    const QString codigo = resolucao.isEmpty() ? CodigoResolucao(bd) : resolucao;

    db::Query layout(bd);
    layout.setSql(Sql::LayoutEtiqueta());
    layout.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setFloat(idLayout);
    layout.open();
    if (layout.isEmpty())
        falhar(texto(QT_TRANSLATE_NOOP("TParametrosEtiquetaList",
                                       "Layout Etiqueta (%1) não localizado. Por favor verifique."))
                   .arg(id));
    const QString sqlLayout = layout.fieldByName(QStringLiteral("SQL")).asString();
    const QString zpl203 = layout.fieldByName(QStringLiteral("LAYOUT_ETIQUETA")).asString();
    const QString zpl300 = layout.fieldByName(QStringLiteral("LAYOUT_ETIQUETA_300dpi")).asString();
    const QString zpl600 = layout.fieldByName(QStringLiteral("LAYOUT_ETIQUETA_600dpi")).asString();
    auto vazio = [](const QString &s) { return s.trimmed().isEmpty(); };
    if (vazio(sqlLayout))
        falhar(texto(QT_TRANSLATE_NOOP("TParametrosEtiquetaList",
                                       "O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique."))
                   .arg(id));
    //: %1 is the resolution (203, 300 or 600); %2 the layout's id
    const char *vazioZpl = QT_TRANSLATE_NOOP("TParametrosEtiquetaList", "O campo Código ZPL %1 dpi do Layout "
                                                                        "Etiqueta (%2) está vazio. Por favor verifique.");
    // Only the template about to be used has to be filled in: with code "2" a layout whose 203 and
    // 600 dpi texts are blank still passes.
    if (codigo == u"1" && vazio(zpl203))
        falhar(texto(vazioZpl).arg(QStringLiteral("203"), id));
    if (codigo == u"2" && vazio(zpl300))
        falhar(texto(vazioZpl).arg(QStringLiteral("300"), id));
    if (codigo == u"3" && vazio(zpl600))
        falhar(texto(vazioZpl).arg(QStringLiteral("600"), id));

    const QString modelo = codigo == u"1"   ? zpl203
                           : codigo == u"2" ? zpl300
                           : codigo == u"3" ? zpl600
                                            : QString();

    db::Query dados(bd);
    // A fixed statement replaces the layout's own, yet the layout's SQL field must still be
    // non-blank because it was checked above.
    dados.setSql(sqlFixa.isEmpty() ? sqlLayout : sqlFixa);
    const QStringList nomes = dados.paramNames();
    // All names are checked before the first one is bound, so the next loop can use GetParam's
    // result without testing for null. Entries that the statement does not name are simply not
    // used.
    for (const QString &nome : nomes)
        if (!GetParam(nome))
            falhar(texto(QT_TRANSLATE_NOOP("TParametrosEtiquetaList",
                                           "Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não "
                                           "previsto na Rotina de Impressão"))
                       .arg(nome, id));
    for (const QString &nome : nomes) {
        const PParametrosEtiqueta entrada = GetParam(nome);
        try {
            db::Param &p = dados.paramByName(nome);
            p.setDataType(tipoCampo(entrada->tipoDados));
            p.setValue(entrada->valor);
        } catch (const std::exception &) {
            // Replaces the original error with one that names the parameter, its value and its
            // type number, which is what someone correcting the layout needs.
            falhar(texto(QT_TRANSLATE_NOOP("TParametrosEtiquetaList",
                                           "Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3"))
                       .arg(nome, textoValor(entrada->valor), QString::number(entrada->tipoDados)));
        }
    }

    {
        // The layout's statement reads, and only reads; its rows stay for the labels.
        labels::LayoutSandbox sandbox(bd);
        // The sandbox ends with this block, before the first row is handed over, so whatever the
        // callback does on the same connection happens outside it.
        sandbox.open(dados);
    }
    // A placeholder names a column as the query returns it: upper case, unless the query quotes
    // its alias ("peso"), which keeps its case.
    const QString textoDados = dados.sql().text();
    QStringList nomesColunas;
    for (int i = 0; i < dados.fieldCount(); ++i) {
        const db::Field &coluna = dados.field(i);
        const QString &servidor = coluna.serverName();
        // A lower-case server name may come from a quoted or an unquoted alias, so the statement's
        // text is searched for the quoted form. With "peso" in quotes the name stays peso; without
        // them fieldName() is used, as it is for names containing capitals.
        nomesColunas << (servidor == servidor.toLower() &&
                          textoDados.contains(u'"' + servidor + u'"', Qt::CaseSensitive)
                      ? servidor
                      : coluna.fieldName());
    }
    // One buffer serves all rows: each cell is overwritten before the template is filled, so no
    // value carries over from the previous row.
    std::vector<Coluna> colunas(size_t(dados.fieldCount()));
    for (dados.first(); !dados.eof(); dados.next()) {
        for (int i = 0; i < dados.fieldCount(); ++i)
            colunas[size_t(i)] = {nomesColunas.at(i), dados.field(i).asString()};
        bool unicode = false;
        enviar(PreencherModelo(modelo, colunas, unicode));
    }
}

QString TParametrosEtiquetaList::PreencherModelo(const QString &modelo,
                                                 const std::vector<Coluna> &colunas, bool &unicode)
{
    // The placeholders a column fills: the template must hold each in its exact case.
    struct Marca {
        QString texto;
        // Points into the caller's vector, which must not change during the call.
        const Coluna *coluna;
        bool hexa;
    };
    std::vector<Marca> marcas;
    for (const Coluna &c : colunas) {
        // A column can be asked for in two ways: <<NAME>> inserts its value as it is, <<UNICODE
        // NAME>> decodes the value from hexadecimal first.
        for (const bool hexa : {false, true}) {
            const QString m = (hexa ? QStringLiteral("<<UNICODE ") : QStringLiteral("<<")) +
                              c.nome + QStringLiteral(">>");
            if (modelo.contains(m, Qt::CaseSensitive))
                marcas.push_back({m, &c, hexa});
        }
    }
    // One pass over the template: a value is data and is never read as a placeholder, nor, once
    // joined, as printer commands.
    std::vector<labels::ZplPiece> pecas{{}};
    // Ends up true only if a hexadecimal placeholder was really filled in.
    unicode = false;
    const QStringView resto(modelo);
    qsizetype i = 0;
    while (i < modelo.size()) {
        const qsizetype k = modelo.indexOf(QStringLiteral("<<"), i);
        if (k < 0)
            break;
        pecas.back().text += resto.mid(i, k - i);
        // The exact case is needed only once: if the template holds <<PESO>>, a <<peso>> elsewhere
        // in it is filled too, but a template with only <<peso>> gets nothing from column PESO.
        const auto m = std::find_if(marcas.begin(), marcas.end(), [&](const Marca &x) {
            return resto.mid(k).startsWith(x.texto, Qt::CaseInsensitive);
        });
        if (m == marcas.end()) {
            // Copies one character, not two, so a placeholder starting at the second one is still
            // found: in <<<PESO>> the first < is kept as text and the rest matches. An unknown
            // placeholder stays in the label as written.
            pecas.back().text += u'<';
            i = k + 1;
            continue;
        }
        // The true marks the piece as data for joinZplData. The empty piece pushed next keeps the
        // last piece a template one, so later template text is never appended to a value:
        // ^FD<<PESO>>^FS with 12,5 gives ^FD, 12,5 as data, then ^FS.
        pecas.push_back({m->hexa ? HexParaTexto(m->coluna->valor.toLatin1()) : m->coluna->valor, true});
        pecas.push_back({});
        unicode = unicode || m->hexa;
        i = k + m->texto.size();
    }
    // Adds what follows the last placeholder, or the whole template when it contains no << at all.
    pecas.back().text += resto.mid(i);
    return labels::joinZplData(pecas);
}
