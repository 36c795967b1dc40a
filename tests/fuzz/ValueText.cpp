// The database layer's readers of the server's text (db::valuetext), on any bytes: they answer
// without reading past the length they are given and without undefined arithmetic, and what the
// server would write comes back as it was: integers, doubles (floatText and back, bit for bit),
// dates (BC included), timestamps with and without a zone, bytea in hex and escape form, and the
// exact digits of a numeric in its display text.
#include "Fuzz.h"

#include "db/ValueText.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

using fuzz::exige;
namespace vt = db::valuetext;

// The text in a buffer of exactly its size, as the server's cells are not always ended by a zero.
struct Celula {
    explicit Celula(const QByteArray &t) : bytes(t.begin(), t.end()) {}
    const char *s() const { return bytes.empty() ? "" : bytes.data(); }
    int len() const { return int(bytes.size()); }
    std::vector<char> bytes;
};

QString mostra(const QByteArray &t) { return QString::fromLatin1(t.toPercentEncoding()); }

bool mesmoDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Any text as a cell of every type.
void qualquer(fuzz::Entrada &e)
{
    const QByteArray t = e.resto();
    const Celula c(t);
    bool ok = false;
    const double d = vt::toFloat(c.s(), c.len(), &ok);
    if (ok) {
        const QByteArray volta = vt::floatText(d);
        bool ok2 = false;
        exige(mesmoDouble(vt::toFloat(volta.constData(), int(volta.size()), &ok2), d) && ok2,
              "o double lido volta pelo seu texto", mostra(t));
    } else {
        exige(d == 0, "um texto que não é número dá 0", mostra(t));
    }
    const qint64 i = vt::toInteger(c.s(), c.len(), &ok);
    exige(ok || i == 0, "um texto que não é inteiro dá 0", mostra(t));
    // A date's year is the number its leading digits write, never a value wrapped around.
    qsizetype digitos = 0;
    while (digitos < t.size() && t.at(digitos) >= '0' && t.at(digitos) <= '9')
        ++digitos;
    for (const QDate data : {vt::toDate(c.s(), c.len()), vt::toDateTime(c.s(), c.len()).date()})
        if (data.isValid())
            exige(digitos <= 9 && t.left(digitos).toInt() == std::abs(data.year()),
                  "o ano da data é o do texto", mostra(t));
    vt::toBytes(c.s(), c.len());
    for (auto tipo : {db::FieldType::Float, db::FieldType::Date, db::FieldType::DateTime,
                      db::FieldType::Boolean, db::FieldType::Bytes, db::FieldType::Integer}) {
        const QString r = vt::displayText(tipo, c.s(), c.len());
        exige(r.size() <= c.len() + 32, "o texto exibido não cresce sem limite", mostra(t));
    }
}

void inteiro(fuzz::Entrada &e)
{
    qint64 v = 0;
    for (int k = 0; k < 8; ++k)
        v = qint64(quint64(v) << 8 | e.byte());
    const QByteArray t = QByteArray::number(v);
    bool ok = false;
    exige(vt::toInteger(t.constData(), int(t.size()), &ok) == v && ok, "o inteiro volta", mostra(t));
    // A numeric with a fraction rounds half away from zero where a double tells its tenths
    // apart; up to 2^53 it still holds a whole number exactly.
    const qint64 pequeno = v % (qint64(1) << 53);
    const uint8_t fracao = std::abs(pequeno) >= (qint64(1) << 40) ? 0 : e.byte() % 10;
    const QByteArray f = QByteArray::number(pequeno) + '.' + QByteArray::number(fracao);
    const qint64 esperado = pequeno + (fracao >= 5 ? (pequeno < 0 ? -1 : 1) : 0);
    exige(vt::toInteger(f.constData(), int(f.size()), &ok) == esperado && ok,
          "o numérico arredonda", mostra(f));
}

void real(fuzz::Entrada &e)
{
    const double d = e.real();
    const QByteArray t = vt::floatText(d);
    exige(t.size() <= 32, "o texto do double é curto", mostra(t));
    const Celula c(t);
    bool ok = false;
    exige(mesmoDouble(vt::toFloat(c.s(), c.len(), &ok), d) && ok, "o double volta bit a bit",
          mostra(t));
    // Its integer value, when a qint64 holds it.
    const qint64 i = vt::toInteger(c.s(), c.len(), &ok);
    if (std::isfinite(d) && std::fabs(d) < 0x1p63)
        exige(ok && i == std::llround(d), "o inteiro é o double arredondado", mostra(t));
    else
        exige(!ok && i == 0, "um número fora dos inteiros não é um inteiro", mostra(t));
}

// A numeric as the server writes it: its display keeps every digit, with a decimal comma.
void numerico(fuzz::Entrada &e)
{
    const QByteArray inteira = QByteArray::number(e.byte() * 65536 + e.byte() * 256 + e.byte());
    QByteArray decimais;
    const int n = e.byte() % 12;
    for (int k = 0; k < n; ++k)
        decimais += char('0' + e.byte() % 10);
    const bool negativo = e.byte() & 1;
    const QByteArray t = (negativo ? "-" : "") + inteira + (n ? "." + decimais : QByteArray());
    const Celula c(t);
    const QString r = vt::displayText(db::FieldType::Float, c.s(), c.len());
    QString esperado = QString::fromLatin1(inteira);
    QByteArray semZeros = decimais;
    while (semZeros.endsWith('0'))
        semZeros.chop(1);
    if (!semZeros.isEmpty())
        esperado += u',' + QString::fromLatin1(semZeros);
    if (negativo && esperado != QLatin1String("0"))
        esperado.prepend(u'-');
    exige(r == esperado, "o numérico mostra os seus dígitos",
          [&] { return mostra(t) + QStringLiteral(" → ") + r; });
}

void datas(fuzz::Entrada &e)
{
    const int ano = 1 + (e.byte() * 256 + e.byte()) % 9999;
    const int mes = 1 + e.byte() % 12;
    const int dia = 1 + e.byte() % 28;
    const bool ac = e.byte() & 1;
    QByteArray t = QByteArray::number(ano).rightJustified(4, '0') + '-' +
                   QByteArray::number(mes).rightJustified(2, '0') + '-' +
                   QByteArray::number(dia).rightJustified(2, '0');
    const QDate data(ac ? -ano : ano, mes, dia);
    {
        const Celula c(ac ? t + " BC" : t);
        exige(vt::toDate(c.s(), c.len()) == data, "a data volta", mostra(ac ? t + " BC" : t));
    }
    if (ac)
        return;
    const int h = e.byte() % 24, mi = e.byte() % 60, s = e.byte() % 60;
    const int us = (e.byte() * 65536 + e.byte() * 256 + e.byte()) % 1000000;
    t += ' ' + QByteArray::number(h).rightJustified(2, '0') + ':' +
         QByteArray::number(mi).rightJustified(2, '0') + ':' +
         QByteArray::number(s).rightJustified(2, '0');
    if (us)
        t += '.' + QByteArray::number(us).rightJustified(6, '0');
    const QTime hora(h, mi, s, us / 1000);
    const uint8_t zona = e.byte();
    QDateTime esperado(data, hora);
    if (zona & 1) {
        const int oh = (zona >> 1) % 15;
        const int om = (zona & 64) ? 30 : 0;
        const int sinal = (zona & 128) ? -1 : 1;
        t += (sinal < 0 ? '-' : '+') + QByteArray::number(oh).rightJustified(2, '0');
        if (om)
            t += ':' + QByteArray::number(om);
        esperado = QDateTime(data, hora, Qt::OffsetFromUTC, sinal * (oh * 3600 + om * 60));
    }
    const Celula c(t);
    const QDateTime lido = vt::toDateTime(c.s(), c.len());
    exige(lido == esperado, "o instante volta",
          [&] { return mostra(t) + QStringLiteral(" → ") + lido.toString(Qt::ISODateWithMs); });
}

void bytea(fuzz::Entrada &e)
{
    const bool hex = e.byte() & 1;
    const QByteArray bytes = e.resto();
    QByteArray t;
    if (hex) {
        t = "\\x" + bytes.toHex();
    } else {
        for (char ch : bytes) {
            const auto u = uint8_t(ch);
            if (u == '\\')
                t += "\\\\";
            else if (u < 32 || u > 126)
                t += '\\' + QByteArray::number(u, 8).rightJustified(3, '0');
            else
                t += ch;
        }
    }
    const Celula c(t);
    exige(vt::toBytes(c.s(), c.len()) == bytes, "os bytes voltam", mostra(t));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    switch (e.byte() % 6) {
    case 0:
        qualquer(e);
        break;
    case 1:
        inteiro(e);
        break;
    case 2:
        real(e);
        break;
    case 3:
        numerico(e);
        break;
    case 4:
        datas(e);
        break;
    default:
        bytea(e);
        break;
    }
    return 0;
}
