// Rendering a label from its database layout and printing it through a port or the spooler.
#include "labels/LabelBinds.h"
#include "labels/LabelJob.h"
#include "labels/LabelJobPrintingSql.h"
#include "labels/LabelJobRoutines.h"
#include "labels/LabelParameters.h"
#include "labels/LayoutSandbox.h"
#include "data/Formatos.h"
#include "labels/PrintFolder.h"
#include "labels/PrinterPort.h"
#include "labels/Spooler.h"
#include "labels/TextoEtiqueta.h"
#include "labels/TParametrosEtiquetaList.h"
#include "labels/U_EtiquetaZPL.h"

#include "db/Abort.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QScopeGuard>
#include <QStringConverter>

#include <cmath>
#include <optional>
#include <unistd.h>
#include <exception>

using namespace labels;

namespace Sql = LabelJobPrintingSql;

namespace {

// Breaks lines in messages; print data ends its lines with CR LF instead.
const QString kCr = QStringLiteral("\r");

// A text of the job's own (a QT_TRANSLATE_NOOP literal of "LabelJob") in both its forms.
TextoEtiqueta textoProprio(const char *fonte) { return {"LabelJob", fonte}; }

// The head of a field layout's failure; the error's own text follows it.
TextoEtiqueta erroImpressao(const QString &idLayout, const QString &descricao)
{
    //: %1 is a line break; %2 the layout's id and %3 its description
    return textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Erro ao Imprimir Etiqueta. Verifique Lay-Out de "
                                                  "Impressão !%1%2 - %3!%1%1"))
        .arg(kCr, idLayout, descricao);
}

// Leading and trailing blanks and control characters removed.
QString aparar(const QString &s)
{
    // The two ends move towards each other and stop when they meet, so a text of blanks alone
    // gives an empty string.
    qsizetype inicio = 0, fim = s.size();
    // Any code up to 32 counts as blank, tabs and line ends included; a non-breaking space (160)
    // stays.
    while (inicio < fim && s.at(inicio).unicode() <= 32)
        ++inicio;
    while (fim > inicio && s.at(fim - 1).unicode() <= 32)
        --fim;
    return s.mid(inicio, fim - inicio);
}

// The box number as part of a file name: no path separators and no "..", so that a print file
// never leaves the print folder.
QString nomeSeguro(const QString &caixa)
{
    // Separators are replaced before the dots: "a/../b" becomes "a_.._b" and then "a___b". Single
    // dots stay, and an empty number stays empty.
    QString s = caixa;
    for (QChar &c : s)
        if (c == u'/' || c == u'\\' || c.unicode() < 32)
            c = u'_';
    while (s.contains(QStringLiteral("..")))
        s.replace(QStringLiteral(".."), QStringLiteral("_"));
    return s;
}

// The record key of a result column: the part of its name before the first "_".
QString chave(const QString &nomeColuna)
{
    // "3_1" and "3_2" both give "3", so their values share a print line; a name without "_" is its
    // own key.
    const qsizetype i = nomeColuna.indexOf(u'_');
    return i < 0 ? nomeColuna : nomeColuna.left(i);
}

// Chooses the binding by the parameter's declared type, not by the type the value happens to have;
// soData makes a date and time bind as a date alone.
void ligar(db::Param &p, int tipo, const QVariant &valor, bool soData)
{
    switch (tipo) {
    case ptFloat:
        ligarNumero(p, valor);
        break;
    case ptInteger:
        // Tested first because an empty value would convert to 0 and be bound as a real number.
        if (vazio(valor))
            p.setNull(db::FieldType::Integer);
        else
            p.setInteger(valor.toLongLong());
        break;
    case ptDateTime:
        if (soData)
            ligarData(p, valor);
        else if (vazio(valor))
            p.setNull(db::FieldType::DateTime);
        else
            p.setDateTime(valor.toDateTime());
        break;
    // Any type without a case of its own is bound as text.
    default:
        ligarTexto(p, valor);
    }
}

// A print file's lines joined without their line ends, as a port gets them.
QString juntarLinhas(const QByteArray &arquivo)
{
    QString texto;
    // "A\r\nB\r\n" splits into "A\r", "B\r" and an empty piece, and comes out as "AB".
    for (QByteArray linha : arquivo.split('\n')) {
        while (linha.endsWith('\n') || linha.endsWith('\r'))
            linha.chop(1);
        // Reading as Latin-1 mirrors the toLatin1 with which the file was written, so the
        // characters come back unchanged.
        texto += QString::fromLatin1(linha);
    }
    return texto;
}

// The bytes ImprimirPorta sends for a print file's text: the spooler's ports take UTF-8, a
// device or file the printers' single-byte code page.
QByteArray bytesDaPorta(const QString &texto, const QString &porta)
{
    // The line ends removed by juntarLinhas are replaced by a single one after the whole text.
    const QString linha = texto + QStringLiteral("\r\n");
    // ImprimirPorta picks its branch with the same comparisons, so the two must change together.
    // GENERIC matches in any case, the other two names only as written.
    if (porta.toUpper() == u"GENERIC" || porta == u"TSPRN" || porta == u"PRN")
        return linha.toUtf8();
    return linha.toLatin1();
}

} // namespace

// The namespace is needed: without it the name would resolve to this method, which would call
// itself without end.
QString LabelJob::printFolder() { return labels::printFolder(); }

// ---- 1. Choosing the layout --------------------------------------------------------------------

bool LabelJob::ImprimirEtiquetaLayout(bool secundario)
{
    // A label without a secondary layout has nothing more to print, which counts as success.
    // Truncation makes an id such as 0.5 count as none.
    if (secundario && std::trunc(etiqueta.idLayoutImpressaoSecundaria) <= 0)
        return true;
    const double idLayout =
        secundario ? etiqueta.idLayoutImpressaoSecundaria : etiqueta.idLayoutImpressao;
    // Kept for guardarVisualizacao, which marks each preview text with the layout and pass it came
    // from.
    m_layoutAtual = idLayout;
    m_secundarioAtual = secundario;

    db::Query cabecalho(bd());
    cabecalho.setSql(Sql::Layout());
    cabecalho.paramByName(QStringLiteral("ID_LAYOUT")).setFloat(idLayout);
    cabecalho.open();
    if (cabecalho.isEmpty()) {
        const TextoEtiqueta mensagem =
            textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Verifique a existência do Layout Informado(%1)!"))
                .arg(FloatToStr(idLayout));
        MostrarMensagem(mensagem, 20);
        // The job ends here: the box it registered for this label goes too.
        CancelarEtiqueta(QStringLiteral("03-") + mensagem.portugues);
        // The exception skips the rest of the job, so a caller cannot take a missing layout for an
        // ordinary failed print.
        throw db::Abort();
    }
    // The header row selects the path: 1 renders a template from a parameter list, any other
    // number builds the label field by field. The open query is passed on because imprimirCampos
    // reads further columns from it.
    if (cabecalho.fieldByName(QStringLiteral("NOVO_LAYOUT")).asInteger() == 1)
        return imprimirTemplate(idLayout, cabecalho.fieldByName(QStringLiteral("SQL")).asString());
    return imprimirCampos(cabecalho, idLayout);
}

// ---- 2. Template path --------------------------------------------------------------------------

bool LabelJob::imprimirTemplate(double idLayout, const QString &sqlLayout)
{
    TParametrosEtiquetaList lista;
    // The names in the template's SQL decide which job parameters are collected below.
    const QStringList usados = db::Query::paramNamesOf(sqlLayout);
    auto usa = [&](const QString &nome) {
        return usados.contains(nome, Qt::CaseInsensitive);
    };
    for (const LabelParameter &p : parametrosEtiqueta(*this, true))
        if (p.modelo && usa(p.nome))
            lista.Add(p.nome, p.tipo, p.valor());

    if (etiqueta.Q_ParametrosAdicionais) {
        QList<QPair<QString, QString>> linhas;
        // The dataset is read inside sincronizar and copied into plain pairs; the list is filled
        // afterwards without touching it again.
        sincronizar([&] {
            const db::Dataset *adicionais = etiqueta.Q_ParametrosAdicionais.get();
            // A missing or closed dataset leaves linhas empty, and the template then gets the
            // job's own parameters alone.
            if (!adicionais || !adicionais->isActive())
                return;
            for (int i = 0; i < adicionais->recordCount(); ++i)
                linhas.append({adicionais->valueAt(i, QStringLiteral("parametro")).toString(),
                               adicionais->valueAt(i, QStringLiteral("valor")).toString()});
        });
        // Added as text and, unlike the job's parameters, without checking that the template uses
        // the name.
        for (const auto &[nome, valor] : linhas)
            lista.Add(nome, ptString, valor);
    }

    bool resultado = false;
    try {
        if (m_visualizando) {
            // A preview renders the same template with the same parameters but hands the text to
            // the callback instead of a printer; blank texts are not stored.
            lista.RenderizarZPL(bd(), etiqueta.sqlFixaImpressao, idLayout, m_codigoResolucao,
                                [this](const QString &texto) {
                                    if (!texto.trimmed().isEmpty())
                                        guardarVisualizacao(true, texto.toUtf8() + "\r\n");
                                });
            resultado = true;
        } else {
            resultado = lista.ImprimirZPL(bd(), etiqueta.portaImpressora,
                                          etiqueta.sqlFixaImpressao, idLayout, QString());
        }
    } catch (const db::Abort &) {
        // An abort goes to the caller unchanged; this handler comes before the general one so that
        // no print error is shown and no box cancelled for it.
        throw;
    } catch (const std::exception &e) {
        // Any other error is shown, cancels the box and turns into false, so the caller gets a
        // result rather than an exception.
        const TextoEtiqueta mensagem = textoDoErro(e);
        MostrarMensagem(mensagem, 20);
        CancelarEtiqueta(QStringLiteral("03-") + mensagem.portugues);
        resultado = false;
    }
    etiquetaImpressa = resultado;
    return resultado;
}

// ---- 3 to 8. Field path ------------------------------------------------------------------------

void LabelJob::ligarParametrosCampos(db::Query &dados)
{
    const QStringList usados = dados.paramNames();
    // Walks the job's parameters rather than the query's, so a name the job does not know stays
    // unbound here.
    for (const LabelParameter &p : parametrosEtiqueta(*this, false)) {
        if (!p.campos)
            continue;
        db::Param *par = dados.findParam(p.nome);
        // Skipping bound parameters lets the first entry win when a name occurs twice in the list.
        if (!par || par->isBound())
            continue;
        // The expiry date is the one parameter bound without its time of day.
        ligar(*par, p.tipo, p.valor(), p.nome == u"DATA_VALIDADE");
    }
}

// Turns one layout field into an SQL expression and appends it to the select list. When there is
// nothing to add, it returns the list unchanged. It can set unicode but never clears it, so the
// caller must start it at false.
QString LabelJob::MontarCampoLayout(const CampoLayout &campo, const ColunaLayout &coluna,
                                   const QString &selecao, bool &unicode)
{
    // A missing length goes into the statement as the SQL word NULL, which keeps it distinct from
    // a length of 0.
    const QString n = campo.tamanho ? QString::number(*campo.tamanho) : QStringLiteral("NULL");
    QString sufixo;
    // The suffix is how the mark travels: imprimirCampos looks for UNICODE in the result's column
    // names and decodes those values from hexadecimal.
    if (campo.tipo == u"U") {
        sufixo = QStringLiteral("UNICODE");
        unicode = true;
    }

    QString expressao;
    // Types other than V and U are constants: their content is the text to print, not the name of
    // a column.
    if (campo.tipo != u"V" && campo.tipo != u"U") {
        sufixo.clear(); // a constant never carries the suffix
        expressao = Sql::Constante(campo.conteudo, campo.fixo, campo.elimina, n);
    } else {
        // The column is named by its position, so the layout's text never becomes part of the
        // statement as an identifier.
        const QString col = Sql::ColunaDados(coluna.indice);
        // The data type of the result column, not the layout, decides how the value is formatted.
        switch (coluna.tipo) {
        case db::FieldType::Integer:
        case db::FieldType::Float:
            expressao = Sql::Numero(col, campo.formato, campo.fixo, campo.elimina, n);
            break;
        case db::FieldType::Date:
        case db::FieldType::DateTime:
            expressao = Sql::Data(col, campo.formato, campo.fixo, campo.elimina, n);
            break;
        case db::FieldType::String:
        case db::FieldType::Memo:
            expressao = Sql::Texto(col, campo.fixo, campo.elimina, n);
            break;
        default:
            return selecao; // no expression for any other column type
        }
    }
    // The record order goes along with the expression because imprimirCampos reads the line
    // grouping back from the column names.
    expressao = Sql::Campo(expressao, QString::number(campo.ordemRegistro), sufixo);
    if (expressao.trimmed().isEmpty())
        return selecao;
    return Sql::AcrescentaCampo(selecao, expressao);
}

// Reads the current row of the field list into plain values for the overload above; dados must
// already be open, since its columns supply position and type.
void LabelJob::MontarCampoLayout(db::Query &campo, db::Query &dados, QString &selecao)
{
    // Keeps NULL apart from 0: an empty TAMANHO ends up as NULL in the statement, a stored 0 as 0.
    auto inteiro = [&](const QString &nome) -> std::optional<int> {
        const db::Field &f = campo.fieldByName(nome);
        if (f.isNull())
            return std::nullopt;
        return int(f.asInteger());
    };
    CampoLayout c;
    c.tipo = campo.fieldByName(QStringLiteral("TIPO")).asString();
    c.conteudo = campo.fieldByName(QStringLiteral("CONTEUDO")).asString();
    c.formato = campo.fieldByName(QStringLiteral("FORMATO")).asString();
    c.tamanho = inteiro(QStringLiteral("TAMANHO"));
    c.fixo = campo.fieldByName(QStringLiteral("FIXO")).asInteger() == 1;
    c.elimina = campo.fieldByName(QStringLiteral("ELIMINA_ESPACO_VAZIO")).asInteger() == 1;
    c.ordemRegistro = int(campo.fieldByName(QStringLiteral("ORDEM_REGISTRO")).asInteger());
    ColunaLayout coluna;
    // Constants skip the lookup, because their content need not match any column.
    if (c.tipo == u"V" || c.tipo == u"U") {
        // Found without regard to case; a missing column is the layout's error.
        const db::Field &f = dados.fieldByName(c.conteudo);
        coluna = {f.index(), f.dataType()};
    }
    bool unicode = false;
    selecao = MontarCampoLayout(c, coluna, selecao, unicode);
    // One Unicode field switches the whole label to direct sending, and later fields cannot switch
    // it back.
    Impressaodll = Impressaodll || unicode;
}

// Runs the data query once to learn its columns, builds a select list from the layout's fields,
// and runs the query again wrapped in that list. The rows become lines of a print file or, with a
// Unicode field, one text sent directly. Usage marking, file printing and cancelling follow. A
// preview takes the same path up to the finished bytes, but creates no file and skips those
// closing steps.
bool LabelJob::imprimirCampos(db::Query &cabecalho, double idLayout)
{
    const QString idCabecalho = cabecalho.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).asString();
    const QString descricao = cabecalho.fieldByName(QStringLiteral("DESCRICAO")).asString();
    const QString sqlLayout = cabecalho.fieldByName(QStringLiteral("SQL")).asString();

    // completo means the print data was written and sent without error; resultado means the label
    // counts as printed. A label printed from its file has the first before the second.
    bool completo = false;
    bool resultado = false;
    // The general error of the field path: shown, the box cancelled, the label not printed.
    auto falhar = [&](const std::exception &e) {
        const TextoEtiqueta mensagem = erroImpressao(idCabecalho, descricao) + textoDoErro(e);
        MostrarMensagem(mensagem, 9);
        CancelarEtiqueta(QStringLiteral("03-") + mensagem.portugues);
        completo = false;
        resultado = false;
    };
    QString arquivo;
    QFile saida;
    try {
        // In a preview arquivo stays empty, so there is nothing to write or remove.
        if (!m_visualizando) {
            const int fd = createPrintFile(
                preparePrintFolder(), QStringLiteral("etiqueta_") + nomeSeguro(etiqueta.numeroCaixa),
                arquivo);
            // Once open succeeds, the QFile owns the descriptor and closes it; after a failure it
            // is still ours and must be closed by hand.
            if (!saida.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
                ::close(fd);
                throw std::runtime_error(saida.errorString().toStdString());
            }
        }

        if (cabecalho.fieldByName(QStringLiteral("ATIVO")).asInteger() == 0) {
            MostrarMensagem(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "O Layout Informado(%1) encontra-se "
                                                                    "inativo! Por favor, verifique!"))
                                .arg(FloatToStr(idLayout)),
                            20);
            throw db::Abort();
        }

        // A fixed statement replaces the layout's own. The same choice is made again for the final
        // statement, since both must describe the same columns.
        const bool fixa = !etiqueta.sqlFixaImpressao.trimmed().isEmpty();
        db::Query dados(bd());
        dados.setSql(fixa ? etiqueta.sqlFixaImpressao : sqlLayout);
        // Binding must come before the open, which already runs the statement.
        ligarParametrosCampos(dados);
        // The layout's statements read, and only read, before anything of the job is written.
        LayoutSandbox sandbox(bd());
        sandbox.open(dados);

        QString selecao;
        {
            db::Query campos(bd());
            campos.setSql(Sql::CamposLayout());
            campos.paramByName(QStringLiteral("id_layout_exp"))
                .setFloat(cabecalho.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).asFloat());
            campos.open();
            // The order of these rows sets the order of the printed columns, and so which values
            // end up next to each other on a line.
            for (campos.first(); !campos.eof(); campos.next())
                MontarCampoLayout(campos, dados, selecao);
        }

        const QString textoDados = fixa ? etiqueta.sqlFixaImpressao.trimmed() : sqlLayout;
        db::Query final(bd());
        // The column count is passed because the field expressions refer to the data columns by
        // position, not by name.
        final.setSql(Sql::Final(selecao, textoDados, dados.fieldCount()));
        // Copies the bound values rather than working them out again, so both runs see the same
        // data.
        final.assignParamValues(dados);
        sandbox.open(final);
        sandbox.end();

        // Without data there is nothing to print, so the message lists what was searched for: two
        // parameters give two "name = value" lines and a total of 2. Both result flags stay false.
        if (final.isEmpty()) {
            QString linhas;
            const QStringList parametros = dados.paramNames();
            for (const QString &nome : parametros)
                linhas += nome + QStringLiteral(" = ") + dados.paramByName(nome).asString() + kCr;
            //: %2 is one "name = value" line per parameter
            const TextoEtiqueta mensagem =
                textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Etiqueta não impressa, faça a pesagem novamente.Layout "
                                                       "(%1) ! Parametros: %2Total parametros: %3"))
                    .arg(FloatToStr(idLayout), linhas, QString::number(parametros.size()));
            // These fields are filled directly and must be complete before ExibirMensagem is
            // called.
            mensagemSincronizada = mensagem.exibido;
            mensagemPortugues = mensagem.portugues;
            tamanhoFonteMsg = 20;
            disparaSomErro = true;
            CancelarEtiqueta(QStringLiteral("02-") + mensagem.portugues);
            ExibirMensagem();
        } else {
            // Collects the same bytes as the file, because a preview has no file to take them
            // from.
            QByteArray conteudo; // what the print file gets
            bool escrito = true;
            // A failure while building the lines is held here so that the file can still be
            // closed; it is thrown again after that.
            std::exception_ptr falhaEscrita;
            QString buffer; // direct mode: every value of every row
            try {
                for (final.first(); !final.eof(); final.next()) {
                    // Direct mode strings the values together without separators or line ends, and
                    // the print file stays empty.
                    if (Impressaodll) {
                        for (int i = 0; i < final.fieldCount(); ++i) {
                            const db::Field &c = final.field(i);
                            buffer += c.fieldName().contains(QStringLiteral("UNICODE"))
                                          ? HexParaTexto(c.asString().toLatin1())
                                          : c.asString();
                        }
                        continue;
                    }
                    QString linha;
                    QString atual = chave(final.field(0).fieldName());
                    auto grava = [&] {
                        // The print file is in the printers' single-byte code page.
                        const QByteArray bytes = aparar(linha).toLatin1() + "\r\n";
                        conteudo += bytes;
                        // A partial write counts as a failure, as an incomplete label must not be
                        // printed.
                        if (!m_visualizando && saida.write(bytes) != bytes.size())
                            throw std::runtime_error(saida.errorString().toStdString());
                    };
                    // Neighbouring columns with the same key share a line. With keys 1, 1, 2 and
                    // values "AB", "C", "D", the change to 2 writes "ABC" and starts a line with
                    // "D". A key that returns later starts a new line.
                    for (int i = 0; i < final.fieldCount(); ++i) {
                        const db::Field &c = final.field(i);
                        const QString k = chave(c.fieldName());
                        if (k == atual) {
                            linha += c.asString();
                        } else {
                            grava();
                            linha = c.asString();
                        }
                        atual = k;
                    }
                    // The row's last line has no key change after it, so it is written here.
                    grava();
                }
            } catch (...) {
                escrito = false;
                falhaEscrita = std::current_exception();
            }
            if (m_visualizando) {
                if (falhaEscrita)
                    std::rethrow_exception(falhaEscrita);
                // Keeps the bytes the matching print path would send: the direct text, the file as
                // it is, or the joined lines for the port. Empty text stores nothing, just as
                // ImprimirPorta sends nothing for it.
                if (Impressaodll)
                    guardarVisualizacao(false, buffer.trimmed().isEmpty()
                                                   ? QByteArray()
                                                   : buffer.toUtf8() + "\r\n");
                else if (etiqueta.usaSpoolImpressora)
                    guardarVisualizacao(false, conteudo); // the spooler gets the file as it is
                else if (const QString texto = juntarLinhas(conteudo); !texto.isEmpty())
                    guardarVisualizacao(false, bytesDaPorta(texto, etiqueta.portaImpressora));
                // This is a member, so it must be cleared here or the secondary layout would start
                // in direct mode.
                Impressaodll = false;
                return true;
            }
            // Sent and closed also when writing failed; the failure is handled afterwards.
            bool enviado = true;
            if (Impressaodll) {
                try {
                    EnviarImpressora(buffer, etiqueta.portaImpressora);
                } catch (const std::exception &) {
                    // No message here: the false flag leads to the cancelling at the end of the
                    // method.
                    enviado = false;
                }
            }
            // Buffered bytes may fail only now, and the file would then be incomplete.
            if (!saida.flush())
                enviado = false;
            saida.close();
            if (falhaEscrita)
                std::rethrow_exception(falhaEscrita);
            completo = escrito && enviado;
            // A direct label is finished at this point; one printed from its file gets its result
            // further down.
            resultado = completo && Impressaodll;
        }
    } catch (const std::exception &e) {
        falhar(e);
    }

    // Closing steps, whatever happened above; a preview leaves the database as it was.
    if (m_visualizando) {
        // A preview comes here only after an error or when no row was found; a successful one has
        // already returned.
        Impressaodll = false;
        return false;
    }
    // The print file goes whatever happens from here on.
    struct Remocao {
        // Holds a reference, which is valid because arquivo is declared earlier and so outlives
        // this object. The destructor covers both the normal return and an exception.
        const QString &arquivo;
        ~Remocao()
        {
            if (!arquivo.isEmpty())
                QFile::remove(arquivo);
        }
    } remocao{arquivo};
    try {
        // Use is recorded even if the label failed. An error in these steps clears completo, so a
        // print file that is ready is then not printed.
        if (idLayout != 0)
            MarcaUsoLayout(bd(), idLayout);
        // Marking needs both the request flag and a badge text that is not blank.
        if (etiqueta.setaImpressaoClassificacaoFinalRastreabilidade &&
            !etiqueta.cracha.trimmed().isEmpty())
            MarcarImpressaoRegistroAbate(etiqueta);
    } catch (const std::exception &e) {
        falhar(e);
    }
    // Skipped after direct sending, where the printer already has the data, and for a file that is
    // incomplete.
    if (completo && !Impressaodll) {
        const int r = etiqueta.usaSpoolImpressora ? ImprimirSpool(arquivo, QString())
                                                  : ImprimirPorta(arquivo, etiqueta.portaImpressora);
        // Both print routines return 0 for success, whatever code they use for failure.
        resultado = r == 0;
    }
    // Every label that did not print has its box cancelled, once (a failed direct send or
    // print file included).
    if (!resultado)
        CancelarEtiqueta(QStringLiteral("04-Falha na impressão"));
    Impressaodll = false;
    etiquetaImpressa = resultado;
    return resultado;
}

// ---- Preview ------------------------------------------------------------------------------------

void LabelJob::guardarVisualizacao(bool modelo, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // Beyond the limit texts are counted but not kept, so the number left out is still known.
    if (int(m_visualizacao.size()) >= limiteTextosVisualizacao) {
        ++m_textosNaoVisualizados;
        return;
    }
    TextoImpressao texto;
    texto.idLayout = m_layoutAtual;
    texto.secundario = m_secundarioAtual;
    texto.modelo = modelo;
    texto.bytes = bytes;
    texto.codigoResolucao = m_codigoResolucao;
    m_visualizacao.push_back(std::move(texto));
}

// Runs the normal printing routines with m_visualizando set, which makes them store their bytes
// instead of sending them. The job's label data is put back afterwards.
std::vector<LabelJob::TextoImpressao> LabelJob::VisualizarEtiqueta()
{
    db::Connection &conexao = bd();
    m_visualizacao.clear();
    m_textosNaoVisualizados = 0;
    m_visualizando = true;
    // Printing may change the label, and the box number may be filled in below, so a full copy is
    // kept.
    const TEtiqueta original = etiqueta;
    // Read-only and never committed: whatever a layout's query or a lookup might try to write
    // fails instead, and leaving the scope rolls it all back.
    db::Transaction somenteLeitura(conexao);
    // Declared after the transaction and the copy, so it runs before the rollback and while the
    // copy still exists.
    const auto restaura = qScopeGuard([&] {
        m_visualizando = false;
        etiqueta = original;
    });
    // Has to run before the first query of the preview to cover all that follows.
    conexao.execute(Sql::SomenteLeitura());
    // Read once for the whole preview: the template rendering uses it and each stored text carries
    // it.
    m_codigoResolucao = TParametrosEtiquetaList::CodigoResolucao(conexao);
    // A box without a number gets the expected one for the preview alone; the guard takes it away
    // again.
    if (etiqueta.numeroCaixa.isEmpty())
        etiqueta.numeroCaixa = NumeroCaixaPrevisto();
    // The secondary layout is rendered only when the main one succeeded.
    if (ImprimirEtiquetaLayout(false))
        ImprimirEtiquetaLayout(true);
    return std::move(m_visualizacao);
}

// ---- 9. Printing through a port ----------------------------------------------------------------

int LabelJob::ImprimirPorta(const QString &arquivo, const QString &porta)
{
    // The returns below report this flag, so an error left over from an earlier label would make
    // this one look failed.
    disparaSomErro = false;
    if (!QFile::exists(arquivo)) {
        disparaSomErro = true;
        return 1;
    }
    const TextoEtiqueta leitura =
        textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Problemas ao ler o arquivo de impressão \"%1\"!")).arg(arquivo);
    QString texto;
    {
        QFile entrada(arquivo);
        if (!entrada.open(QIODevice::ReadOnly)) {
            MostrarMensagem(leitura, 20);
        } else {
            // Joined here because a port gets one continuous text, whereas the spooler path sends
            // the file's bytes untouched.
            texto = juntarLinhas(entrada.readAll());
            if (entrada.error() != QFileDevice::NoError)
                MostrarMensagem(leitura, 20);
        }
    }
    // Nothing to send, so the port is not opened at all.
    if (texto.isEmpty())
        return disparaSomErro ? 1 : 0;

    const TextoEtiqueta geral =
        textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Problemas ao abrir conexão com a porta %1 da impressora !"))
            .arg(porta);
    if (porta.toUpper() == u"GENERIC") {
        // The line end is added by hand here, since this branch does not go through bytesDaPorta,
        // which adds it for the others.
        if (!ImprimirSpoolRaw(porta, texto + QStringLiteral("\r\n")))
            MostrarMensagem(geral, 20);
    } else if (porta == u"TSPRN" || porta == u"PRN") {
        if (!Spooler::imprimir({}, bytesDaPorta(texto, porta), Spooler::formatoTexto,
                               QStringLiteral("Etiqueta"))
                 .ok())
            MostrarMensagem(geral, 20);
    } else {
        PrinterPort saida;
        try {
            // When opening fails there is nothing to write or close, so the method leaves at once
            // with 1.
            saida.abrir(porta);
        } catch (const std::exception &) {
            MostrarMensagem(
                textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Problemas ao abrir a porta %1 da impressora !")).arg(porta),
                20);
            return 1;
        }
        try {
            // A failed send is reported but does not return, so that the port is still closed
            // below.
            saida.escrever(bytesDaPorta(texto, porta));
        } catch (const std::exception &) {
            MostrarMensagem(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Problemas ao enviar dados para a impressora !")), 20);
        }
        try {
            saida.fechar();
        } catch (const std::exception &) {
            MostrarMensagem(
                textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Problemas ao fechar a conexão com a impressora !")), 20);
        }
    }
    return disparaSomErro ? 1 : 0;
}

// ---- 10. Printing through the spooler ----------------------------------------------------------

int LabelJob::ImprimirSpool(const QString &arquivo, const QString &impressora)
{
    QByteArray dados;
    bool lido = false;
    {
        // The inner block closes the file before the job goes to the spooler.
        QFile entrada(arquivo);
        if (entrada.open(QIODevice::ReadOnly)) {
            dados = entrada.readAll();
            lido = entrada.error() == QFileDevice::NoError;
        }
    }
    Spooler::Resultado r;
    if (!lido) {
        // A print file that cannot be read cannot be handed to the job: a failed transfer.
        r.falhou = Spooler::Etapa::Transferir;
        r.codigo = 1;
    } else {
        // The raw format passes the printer commands through unprocessed; the job is named after
        // the file, without its folder.
        r = Spooler::imprimir(impressora, dados, Spooler::formatoRaw, QFileInfo(arquivo).fileName());
    }
    // Built once for the three queue errors below; the message for a printer not found leaves the
    // code out.
    const TextoEtiqueta tecnico =
        TextoEtiqueta::igual(kCr + kCr) +
        textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Código Técnico do Erro => %1")).arg(QString::number(r.codigo));
    switch (r.falhou) {
    case Spooler::Etapa::Nenhuma:
        return 0;
    case Spooler::Etapa::Abrir:
        MostrarMensagem(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Impressora Padrão não localizada !")) +
                            TextoEtiqueta::igual(kCr) +
                            textoProprio(QT_TRANSLATE_NOOP("LabelJob",
                                                       "Caso não exista impressora Padrão Instale uma ou "
                                                       "use impressão diretamente para porta da Impressora "
                                                       "selecionando por exemplo a porta \"LPT1\"!")),
                        9);
        break;
    case Spooler::Etapa::AdicionarTrabalho:
        MostrarMensagem(
            textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Problemas ao adicionar a impressão na fila de Impressão!")) +
                tecnico,
            9);
        break;
    case Spooler::Etapa::Transferir:
        MostrarMensagem(textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Problemas ao transferir dados da impressão "
                                                               "para fila de Impressão!")) +
                            tecnico,
                        9);
        break;
    case Spooler::Etapa::Escalonar:
        MostrarMensagem(
            textoProprio(QT_TRANSLATE_NOOP("LabelJob", "Problemas ao escalonar impressão na fila de Impressão!")) +
                tecnico,
            9);
        break;
    }
    // 0 means printed to the caller, so a failure that carries the code 0 is returned as 1; a code
    // of 5 stays 5.
    return r.codigo != 0 ? r.codigo : 1;
}
