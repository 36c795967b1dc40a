// FormatFloat on any picture and any double (NaN and infinities included) gives a text. Through a
// plain picture ("#,##0.00" and its kin) the text is a number in the module's format that reads
// back as the value rounded to the picture's decimals: no more and no fewer decimals than the
// picture asks, at least its integer zeros, thousands points where it asks for them, a sign
// only for a negative value that does not round to zero.
#include "Fuzz.h"

#include "data/Formatos.h"

#include <cmath>

namespace
{

using fuzz::exige;

struct Figura {
    QString texto;
    int zerosInteiros = 0, minDecimais = 0, maxDecimais = 0;
    bool milhar = false;
};

Figura figuraSimples(fuzz::Entrada &e)
{
    const uint8_t a = e.byte(), b = e.byte();
    Figura f;
    const int cerquilhas = a % 5;
    f.zerosInteiros = (a / 5) % 7;
    f.milhar = (a / 35) & 1;
    QString inteira = QString(cerquilhas, u'#') + QString(f.zerosInteiros, u'0');
    if (f.milhar && inteira.size() >= 2) // among the placeholders, as pictures write it
        inteira.insert(1 + (a / 70) % (inteira.size() - 1), u',');
    else
        f.milhar = false;
    f.minDecimais = b % 7;
    f.maxDecimais = f.minDecimais + (b / 7) % 5;
    const bool ponto = f.maxDecimais > 0 || (b / 35) & 1;
    if (inteira.isEmpty() && f.maxDecimais == 0)
        inteira = QStringLiteral("0"), f.zerosInteiros = 1; // a picture has a placeholder
    f.texto = inteira;
    if (ponto)
        f.texto +=
            u'.' + QString(f.minDecimais, u'0') + QString(f.maxDecimais - f.minDecimais, u'#');
    return f;
}

void confere(const Figura &f, double valor, const QString &r)
{
    const auto caso = [&] {
        return QStringLiteral("figura «%1» valor %2 → «%3»")
            .arg(f.texto, QString::number(valor, 'g', 17), r);
    };
    const bool negativo = r.startsWith(u'-');
    const QString corpo = negativo ? r.mid(1) : r;
    const qsizetype virgula = corpo.indexOf(u',');
    const QString inteira = virgula < 0 ? corpo : corpo.left(virgula);
    const QString decimais = virgula < 0 ? QString() : corpo.mid(virgula + 1);
    for (QChar c : decimais)
        exige(c.isDigit() && c.unicode() < 128, "decimais são dígitos", caso);
    exige(decimais.size() >= f.minDecimais && decimais.size() <= f.maxDecimais,
          "tantas decimais quanto a figura pede", caso);
    exige(decimais.size() == f.minDecimais || !decimais.endsWith(u'0'),
          "decimais opcionais sem zeros à direita", caso);
    exige(virgula < 0 || !decimais.isEmpty(), "sem vírgula solta", caso);
    // integer part: digits, in groups of three after the first when thousands are asked for
    const QStringList grupos = inteira.split(u'.');
    QString digitos;
    for (qsizetype g = 0; g < grupos.size(); ++g) {
        for (QChar c : grupos[g])
            exige(c.isDigit() && c.unicode() < 128, "a parte inteira é de dígitos", caso);
        if (g > 0)
            exige(grupos[g].size() == 3, "grupos de milhar de três dígitos", caso);
        else if (grupos.size() > 1)
            exige(grupos[g].size() >= 1 && grupos[g].size() <= 3, "primeiro grupo de 1 a 3 dígitos",
                  caso);
        digitos += grupos[g];
    }
    if (f.milhar)
        exige(digitos.size() <= 3 || grupos.size() == (digitos.size() + 2) / 3, "pontos de milhar",
              caso);
    else
        exige(grupos.size() == 1, "sem pontos sem a vírgula na figura", caso);
    exige(digitos.size() >= f.zerosInteiros, "ao menos os zeros inteiros da figura", caso);
    exige(digitos.size() <= f.zerosInteiros || !digitos.startsWith(u'0'),
          "sem zeros à esquerda além dos da figura", caso);

    if (!(std::fabs(valor) < 1e15))
        return; // beyond this a double has no decimals to round
    bool ok = true;
    const double lido = r.isEmpty() || corpo.isEmpty() ? 0.0 : TextoParaNumero(r, &ok);
    exige(ok, "o texto lê de volta como número", caso);
    // Rounded half away from zero from the value written with six more decimals.
    const double meiaUnidade = 0.5 * std::pow(10.0, -f.maxDecimais);
    const double folga =
        std::pow(10.0, -f.maxDecimais - 6) + 4e-16 * std::max(1.0, std::fabs(valor));
    exige(std::fabs(lido - valor) <= meiaUnidade + folga, "lê de volta o valor arredondado", caso);
    exige(negativo == (valor < 0 && lido != 0), "sinal só para o negativo que não arredonda a zero",
          caso);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    const uint8_t modo = e.byte();
    double valor = e.real();
    if (modo & 2 && std::isfinite(valor))
        valor = double(int64_t(std::fmod(valor, 1e9) * 1000)) / 1000; // values as typed
    if (modo & 1) {
        const Figura f = figuraSimples(e);
        const QString r = FormatFloat(f.texto, valor);
        if (std::isfinite(valor))
            confere(f, valor, r);
        return 0;
    }
    // Any picture: a text, and the sections chosen by the sign (pieces without quotes or ';',
    // so that the split is known).
    const QString figura = e.texto();
    const QString r = FormatFloat(figura, valor);
    if (!std::isfinite(valor)) {
        exige(r == (std::isnan(valor) ? u"NAN"
                    : valor > 0       ? u"INF"
                                      : u"-INF"),
              "INF, -INF e NAN como o FormatFloat", r);
        return 0;
    }
    auto peca = [&e] {
        QString p = e.texto();
        p.remove(u';').remove(u'"').remove(u'\'');
        return p;
    };
    const QString positivo = peca(), negativo = peca(), zero = peca();
    const QString tres = positivo + u';' + negativo + u';' + zero;
    const double v = std::fabs(valor);
    exige(FormatFloat(tres, v) == FormatFloat(positivo, v) || (v == 0 && !zero.isEmpty()),
          "a primeira seção para o positivo", tres);
    if (v > 0 && !negativo.isEmpty())
        exige(FormatFloat(tres, -v) == FormatFloat(negativo, v),
              "a segunda seção para o negativo, sem sinal", tres);
    if (!zero.isEmpty())
        exige(FormatFloat(tres, 0) == FormatFloat(zero, 0), "a terceira seção para o zero", tres);
    return 0;
}
