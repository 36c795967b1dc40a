/*
 * Connects callers' plain values to the statements of RotinasBancoSql. A database routine builds a
 * local db::Query, loads its statement, binds parameters by name and either executes it or reads
 * the first row by the alias the statement gives. InsereClausulaIn and BuscaValor share
 * colunaDoValor, which sorts a QVariant by type, and textoDoBanco, which writes it as text for
 * binding. NomeEstacao and HexParaTexto use no database. Errors reach the caller, except where a
 * sequence failure is reworded or a logo failure gives an empty image.
 */
#include "data/RotinasBanco.h"

#include "data/RotinasBancoSql.h"

#include "data/ErroTraduzido.h"

#include "db/Error.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QSysInfo>

namespace Sql = RotinasBancoSql;

QDateTime DataServidor(db::Connection &db)
{
    db::Query q(db);
    q.setSql(Sql::DataServidor());
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString UsuarioAtual(db::Connection &db)
{
    db::Query q(db);
    q.setSql(Sql::UsuarioAtual());
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

QVariant EmpresaAtual(db::Connection &db)
{
    db::Query q(db);
    q.setSql(Sql::EmpresaAtual());
    q.open();
    const db::Field &f = q.fieldByName(QStringLiteral("EMPRESA"));
    // The null test keeps "no company" apart from company 0: DBSync stores this result and
    // Database1AfterConnect checks it with isValid().
    return f.isNull() ? QVariant() : QVariant(static_cast<int>(f.asInteger()));
}

// The number comes back as a double, which holds whole numbers exactly up to 2^53. A value once
// drawn is not given back when the transaction rolls back, so gaps are normal.
double ProximoValorSequencia(const QString &sequencia, db::Connection &db)
{
    const QString nome = sequencia.trimmed();
    try {
        db::Query q(db);
        q.setSql(Sql::ProximoValorSequencia());
        q.paramByName(QStringLiteral("NOME")).setString(nome);
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception &e) {
        // A lost connection or a conflict is no missing sequence: the user is told what happened.
        if (db::isRetryable(e))
            throw;
        // The Portuguese source text is kept beside its translation because ErroTraduzido takes
        // both; the name goes into each of them.
        const char *fonte = QT_TRANSLATE_NOOP("RotinasBanco", "Sequence %1 não existe!");
        throw ErroTraduzido(QString::fromUtf8(fonte).arg(nome),
                            QCoreApplication::translate("RotinasBanco", fonte).arg(nome));
    }
}

// InsereClausulaIn only adds rows, so a list that is to be reused is cleared here first. A DELETE
// that matches no row succeeds, so an unused key is fine.
void LimpaClausulaIn(int chave, db::Connection &db)
{
    db::Query q(db);
    q.setSql(Sql::LimpaClausulaIn());
    q.paramByName(QStringLiteral("Chave")).setInteger(chave);
    q.execSql();
}

namespace {

enum class Coluna { Numero, Data, Caracter, Nenhuma };

// Decides by the variant's stored type, not by its content: the text "12" is Caracter, the int 12
// is Numero.
Coluna colunaDoValor(const QVariant &valor)
{
    // A null variant can still carry a type, so the switch alone would take a null int for the
    // number 0.
    if (!valor.isValid() || valor.isNull())
        return Coluna::Nenhuma;
    switch (valor.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return Coluna::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Coluna::Data;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Coluna::Caracter;
    default:
        // The callers treat this result differently: InsereClausulaIn refuses the value,
        // BuscaValor sends it as plain text.
        return Coluna::Nenhuma; // 64-bit integers among them
    }
}

// The value as text in the session's own format, which the server reads back exactly.
QString textoDoBanco(const QVariant &valor, Coluna coluna)
{
    switch (coluna) {
    case Coluna::Numero:
        // Seventeen significant digits identify every double: 12 gives "12" and 0.1 gives
        // "0.10000000000000001", which reads back as the same number.
        return QString::number(valor.toDouble(), 'g', 17);
    case Coluna::Data:
        return valor.metaType().id() == QMetaType::QDate
                   ? valor.toDate().toString(Qt::ISODate)
                   : valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case Coluna::Caracter:
        // Latin-1 turns each byte into one character, so byte E9 becomes é; UTF-8 bytes would come
        // out as several characters.
        return valor.metaType().id() == QMetaType::QByteArray
                   ? QString::fromLatin1(valor.toByteArray())
                   : valor.toString();
    case Coluna::Nenhuma:
        break;
    }
    // Both callers deal with Nenhuma before they get here.
    return {};
}

} // namespace

void InsereClausulaIn(int chave, const QVariant &valor, db::Connection &db)
{
    const Coluna coluna = colunaDoValor(valor);
    if (coluna == Coluna::Nenhuma) {
        const char *fonte = QT_TRANSLATE_NOOP("RotinasBanco", "Tipo de dado inválido!");
        throw ErroTraduzido(QString::fromUtf8(fonte), QCoreApplication::translate("RotinasBanco", fonte));
    }
    db::Query q(db);
    // The last branch can only mean Caracter, since Nenhuma has already thrown.
    q.sql().setLines(Sql::InsereClausulaIn(coluna == Coluna::Numero ? Sql::ColunaClausulaIn::Numero
                                           : coluna == Coluna::Data ? Sql::ColunaClausulaIn::Data
                                                                    : Sql::ColunaClausulaIn::Caracter));
    q.paramByName(QStringLiteral("CHAVE")).setInteger(chave);
    q.paramByName(QStringLiteral("DADOS")).setString(textoDoBanco(valor, coluna));
    q.execSql();
}

QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                    const QVariant &valorChave, const QString &condicao, db::Connection &db)
{
    db::Query q(db);
    q.sql().setLines(Sql::BuscaValor(tabela, coluna, colunaChave, condicao));
    db::Param &p = q.paramByName(QStringLiteral("1"));
    // A null key is bound as NULL, and since "column = NULL" is never true in SQL, it finds no
    // row. A 64-bit key is classed Nenhuma and goes through toString(): 9007199254740993 keeps
    // every digit, where the Numero path through a double would end in 2.
    const Coluna tipo = colunaDoValor(valorChave);
    if (!valorChave.isValid() || valorChave.isNull())
        p.setNull(db::FieldType::String);
    else
        p.setString(textoDoBanco(valorChave, tipo == Coluna::Nenhuma ? Coluna::Caracter : tipo));
    q.open();
    if (q.isEmpty())
        return {};
    // Read by position, because the selected column is named by the caller.
    return q.field(0).asVariant();
}

QImage LogotipoEmpresa(db::Connection &db)
{
    try {
        db::Query q(db);
        q.setSql(Sql::LogotipoEmpresa());
        q.open();
        if (q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return {};
        QImage logo;
        // Bytes that are no readable image leave the QImage null, the same answer as for a missing
        // logo.
        logo.loadFromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes());
        return logo;
    } catch (const std::exception &) {
        return {}; // the caller shows no logo
    }
}

QString NomeEstacao()
{
    const QString cliente = qEnvironmentVariable("ClientName");
    const QString nome = cliente.trimmed();
    // The two names are compared case-sensitively, before the result is upper-cased. The length
    // counts the trimmed name, so " ab " has 2 characters and gives way to the computer's name,
    // while "Caixa01" is kept and returned as "CAIXA01".
    const bool usarComputador = nome.isEmpty() || nome == QStringLiteral("Console") ||
                                nome == QStringLiteral("MS Sans Serif") || nome.size() < 4 ||
                                cliente.contains(u'?') || cliente.contains(u'ÿ');
    return (usarComputador ? QSysInfo::machineHostName() : nome).toUpper();
}

void MarcaUsoLayout(db::Connection &db, double idLayout)
{
    db::Query q(db);
    // The statement is a SELECT run for what its function does, so execSql is used and its row is
    // not read.
    q.sql().setLines(Sql::MarcaUsoLayout());
    q.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setFloat(idLayout);
    q.execSql();
}

// Example: "41 00 42 00" loses its blanks, becomes the bytes 41 00 42 00 and gives "AB".
QString HexParaTexto(const QByteArray &hex)
{
    // fromHex pairs digits from the end: with an odd count it would shift every pair.
    QByteArray digitos;
    digitos.reserve(hex.size());
    for (char c : hex)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            digitos += c;
    // Must follow the filtering, so that skipped characters do not count towards the parity:
    // "41-0" leaves "410", cut to "41".
    digitos.chop(digitos.size() % 2);
    const QByteArray bytes = QByteArray::fromHex(digitos);
    QString texto;
    // Two bytes make one character; a single byte left at the end is dropped, so "410042" gives
    // only "A".
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        texto += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
    return texto;
}

QString NomeEmpresa(double codigoEmpresa, db::Connection &db)
{
    // Answers without a query. The default argument Data_Base() is still evaluated before this
    // test, so a call that leaves it out needs the data module even for code 0.
    if (codigoEmpresa <= 0)
        return QCoreApplication::translate("RotinasBanco", "<Todas>");
    db::Query q(db);
    q.setSql(Sql::NomeEmpresa());
    q.paramByName(QStringLiteral("empresa")).setFloat(codigoEmpresa);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}
