// A statement's parameter (db::Param) given any text as a value of each type, as edits and
// fields hand it over: it takes the value or refuses it with a db::Error, and what it sends is
// what the server reads back as the same value (numbers, dates, date-times, flags). Numbers
// written the Brazilian way ("1.234,5") and dates as "dd/MM/yyyy" read as what they write; a
// number beyond the integers is refused as an integer, never wrapped.
#include "Fuzz.h"

#include "db/Error.h"
#include "db/Param.h"
#include "db/ValueText.h"

#include <cmath>
#include <cstring>

namespace
{

using fuzz::exige;
using db::FieldType;
namespace vt = db::valuetext;

const FieldType kTipos[] = {FieldType::Integer, FieldType::Float,    FieldType::Date,
                            FieldType::DateTime, FieldType::Boolean, FieldType::String};

bool mesmoDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// What the server reads from the parameter's text is the parameter's value.
void confereEnvio(const db::Param &p, const QString &texto)
{
    const QByteArray envio = p.wireText();
    const auto caso = [&] {
        return QStringLiteral("«%1» como %2 → «%3»")
            .arg(texto, db::fieldTypeName(p.dataType()), QString::fromUtf8(envio));
    };
    exige(envio.size() <= texto.toUtf8().size() + 40, "o texto enviado não cresce sem limite", caso);
    const QVariant v = p.value();
    switch (p.dataType()) {
    case FieldType::Integer: {
        bool ok = false;
        exige(vt::toInteger(envio.constData(), int(envio.size()), &ok) == v.toLongLong() && ok,
              "o inteiro chega como é", caso);
        break;
    }
    case FieldType::Float: {
        bool ok = false;
        exige(mesmoDouble(vt::toFloat(envio.constData(), int(envio.size()), &ok), v.toDouble()) && ok,
              "o número chega como é", caso);
        break;
    }
    case FieldType::Date:
        if (v.toDate().year() >= 1 && v.toDate().year() <= 9999)
            exige(vt::toDate(envio.constData(), int(envio.size())) == v.toDate(),
                  "a data chega como é", caso);
        break;
    case FieldType::DateTime:
        if (v.toDateTime().date().year() >= 1 && v.toDateTime().date().year() <= 9999)
            exige(vt::toDateTime(envio.constData(), int(envio.size())) == v.toDateTime(),
                  "o instante chega como é", caso);
        break;
    case FieldType::Boolean:
        exige(envio == (v.toBool() ? "t" : "f"), "o lógico chega como é", caso);
        break;
    default:
        exige(envio == texto.toUtf8(), "o texto chega como é", caso);
        break;
    }
}

void qualquer(fuzz::Entrada &e)
{
    const FieldType tipo = kTipos[e.byte() % std::size(kTipos)];
    const QString texto = e.texto();
    db::Param p(QStringLiteral("VALOR"));
    p.setDataType(tipo);
    try {
        p.setValue(texto);
    } catch (const db::Error &) {
        exige(!p.isBound(), "um valor recusado não fica ligado", texto);
        return;
    }
    exige(p.dataType() == tipo, "o tipo pedido fica", texto);
    if (p.isNull())
        return;
    confereEnvio(p, texto);
    p.asString();
    // As a number, read the way the parameter reads its own text: any answer or a db::Error.
    try {
        const qint64 i = p.asInteger();
        const double d = p.asFloat();
        exige(tipo != FieldType::Integer || double(i) == d, "o inteiro e o número concordam", texto);
    } catch (const db::Error &) {
    }
}

// "1.234.567,89": thousands points and a decimal comma.
void numeroBrasileiro(fuzz::Entrada &e)
{
    QByteArray inteira = QByteArray::number(quint64(e.byte()) << 24 | e.byte() << 16 | e.byte() << 8 | e.byte());
    QByteArray decimais;
    for (int k = e.byte() % 8; k > 0; --k)
        decimais += char('0' + e.byte() % 10);
    const bool negativo = e.byte() & 1;
    QByteArray escrito = inteira;
    for (qsizetype k = escrito.size() - 3; k > 0; k -= 3)
        escrito.insert(k, '.');
    // Without a decimal comma "1.234" is the C reading, one point two three four.
    if (escrito.contains('.') && decimais.isEmpty())
        decimais = "0";
    const QString texto = QString::fromLatin1((negativo ? "-" : "") + escrito +
                                              (decimais.isEmpty() ? QByteArray() : "," + decimais));
    const QByteArray c = (negativo ? "-" : "") + inteira + (decimais.isEmpty() ? QByteArray() : "." + decimais);
    bool ok = false;
    const double esperado = vt::toFloat(c.constData(), int(c.size()), &ok);
    db::Param p(QStringLiteral("VALOR"));
    p.setDataType(FieldType::Float);
    p.setValue(texto);
    exige(mesmoDouble(p.asFloat(), esperado), "o número brasileiro lê o que escreve",
          [&] { return texto + QStringLiteral(" → ") + QString::number(p.asFloat(), 'g', 17); });
    confereEnvio(p, texto);
}

void numeroGrande(fuzz::Entrada &e)
{
    const double d = std::ldexp(1.0 + e.byte() / 256.0, 63 + e.byte() % 900) * ((e.byte() & 1) ? -1 : 1);
    const QString texto = QString::number(d, 'g', 17);
    db::Param p(QStringLiteral("VALOR"));
    p.setDataType(FieldType::Integer);
    try {
        p.setValue(texto);
    } catch (const db::Error &) {
        return;
    }
    fuzz::falha("um número fora dos inteiros é recusado como inteiro",
                texto + QStringLiteral(" → ") + p.value().toString());
}

void dataDigitada(fuzz::Entrada &e)
{
    const QDate data(1 + (e.byte() * 256 + e.byte()) % 9999, 1 + e.byte() % 12, 1 + e.byte() % 28);
    const QTime hora(e.byte() % 24, e.byte() % 60, e.byte() % 60);
    const bool comHora = e.byte() & 1;
    const QString texto = data.toString(QStringLiteral("dd/MM/yyyy")) +
                          (comHora ? hora.toString(QStringLiteral(" hh:mm:ss")) : QString());
    for (FieldType tipo : {FieldType::Date, FieldType::DateTime}) {
        db::Param p(QStringLiteral("VALOR"));
        p.setDataType(tipo);
        p.setValue(texto);
        const QDateTime esperado(data, comHora ? hora : QTime(0, 0));
        exige(tipo == FieldType::Date ? p.value().toDate() == data : p.value().toDateTime() == esperado,
              "a data digitada lê o que escreve", texto);
        confereEnvio(p, texto);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    switch (e.byte() % 4) {
    case 0:
        qualquer(e);
        break;
    case 1:
        numeroBrasileiro(e);
        break;
    case 2:
        numeroGrande(e);
        break;
    default:
        dataDigitada(e);
        break;
    }
    return 0;
}
