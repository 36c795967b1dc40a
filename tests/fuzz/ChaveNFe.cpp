// The NF-e access key check, Modulo11 and FormataCNPJ, on any text: they answer or throw
// std::invalid_argument as documented, and a key built from the input passes exactly when its
// check digit is the one the NF-e layout defines and its fields are the note's.
#include "Fuzz.h"

#include "data/ChaveNFe.h"

#include <QDateTime>

#include <stdexcept>

namespace
{

using fuzz::exige;

const QString kDigitos = QStringLiteral("0123456789");
const QString kAlfanumericos = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The layout's check digit: weights 2 to 9 from the right, each character worth its code
// minus 48; a remainder of 0 or 1 gives 0, any other r gives 11 - r.
QChar digitoVerificador(const QString &chave43)
{
    int soma = 0, peso = 2;
    for (qsizetype i = chave43.size() - 1; i >= 0; --i) {
        soma += peso * (chave43.at(i).unicode() - '0');
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return QChar(u'0' + (r < 2 ? 0 : 11 - r));
}

void modulo11(fuzz::Entrada &e)
{
    const int peso = int(int8_t(e.byte()));
    const bool resto = e.byte() & 1;
    const QString texto = e.texto();
    bool valido = true;
    for (QChar c : texto)
        valido = valido && kAlfanumericos.contains(c);
    try {
        const QString r = Modulo11(texto, peso, resto);
        exige(valido, "Modulo11 recusa o que não é dígito nem letra maiúscula", texto);
        bool ok = false;
        const int v = r.toInt(&ok);
        exige(ok && v >= 0 && v <= (resto ? 10 : 9), "Modulo11 dá um dígito (ou o resto)", r);
    } catch (const std::invalid_argument &) {
        exige(!valido, "Modulo11 aceita dígitos e letras maiúsculas", texto);
    }
}

void formataCnpj(fuzz::Entrada &e)
{
    QString texto = e.texto();
    const QString original = texto;
    QString formatado;
    try {
        FormataCNPJ(texto, formatado);
    } catch (const std::invalid_argument &) {
        exige(texto == original, "FormataCNPJ que recusa não muda o texto", original);
        return;
    }
    exige(texto == formatado, "FormataCNPJ devolve o mesmo nos dois", original);
    exige(formatado.size() >= 18 && formatado.at(2) == u'.' && formatado.at(6) == u'.' &&
              formatado.at(10) == u'/' && formatado.at(15) == u'-',
          "99.999.999/9999-99", [&] { return original + QStringLiteral(" → ") + formatado; });
    QString de = texto, de2;
    FormataCNPJ(de, de2);
    exige(de2 == formatado, "formatar de novo não muda nada",
          [&] { return original + QStringLiteral(" → ") + formatado; });
}

void valida(fuzz::Entrada &e)
{
    // A key from the input: its first 43 characters are digits, and letters where an
    // alphanumeric CNPJ may have them (positions 7 to 18), unless the input asks for any
    // character.
    const uint8_t modo = e.byte();
    QString chave;
    if (modo & 1) {
        chave = e.texto();
    } else {
        for (int i = 0; i < 43; ++i) {
            const uint8_t b = e.byte();
            chave +=
                i >= 6 && i <= 17 && (modo & 2) ? kAlfanumericos.at(b % 36) : kDigitos.at(b % 10);
        }
        const QChar dv = digitoVerificador(chave);
        const uint8_t erro = e.byte();
        chave += (modo & 4) ? QChar(u'0' + erro % 10) : dv;
        if (modo & 8)
            chave = chave.toLower();
    }
    const int uf = int(e.byte() % 100);
    const QDate data(2000 + e.byte() % 100, 1 + e.byte() % 12, 1);
    const QString cnpj = (modo & 16) ? QString() : e.texto();
    const int modelo = int(e.byte() % 100);
    const int serie = int(e.byte()) * 4;
    const int numero = int(e.byte()) * 100003;
    const QString cpf = e.texto();

    QString r;
    try {
        r = ValidaChaveNFe(chave, uf, cnpj, QDateTime(data, QTime(10, 0)), modelo, serie, numero,
                           cpf);
    } catch (const std::exception &x) {
        fuzz::falha("ValidaChaveNFe responde com as suas mensagens, sem exceção",
                    chave + QStringLiteral(" ") + QString::fromUtf8(x.what()));
    }
    exige(r.isEmpty() || r.endsWith(QStringLiteral("\r\n")) ||
              r.endsWith(QStringLiteral("Novamente!")),
          "as mensagens terminam como as da rotina", r);

    const QString k = chave.toUpper();
    bool caracteres = k.size() == 44;
    for (qsizetype i = 0; caracteres && i < 44; ++i)
        caracteres =
            kDigitos.contains(k.at(i)) || (i >= 6 && i <= 17 && kAlfanumericos.contains(k.at(i)));
    const bool digitoCerto = caracteres && digitoVerificador(k.left(43)) == k.at(43);
    if (!digitoCerto) {
        exige(!r.isEmpty(), "uma chave de tamanho, caractere ou dígito errado é recusada", chave);
        return;
    }
    if (cnpj.isEmpty()) {
        exige(r.isEmpty(), "sem CNPJ, uma chave de dígito certo passa",
              [&] { return chave + QStringLiteral("\n") + r; });
        return;
    }
    // The same key against the note it describes passes.
    const QDate dataChave(2000 + k.mid(2, 2).toInt(), k.mid(4, 2).toInt(), 1);
    if (dataChave.isValid()) {
        const QString mesma = ValidaChaveNFe(
            chave, k.left(2).toInt(), k.mid(6, 14), QDateTime(dataChave, QTime(10, 0)),
            k.mid(20, 2).toInt(), k.mid(22, 3).toInt(), k.mid(25, 9).toInt(), QString());
        exige(mesma.isEmpty(), "a chave confere com a nota que ela descreve",
              [&] { return chave + QStringLiteral("\n") + mesma; });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    switch (e.byte() % 3) {
    case 0:
        modulo11(e);
        break;
    case 1:
        formataCnpj(e);
        break;
    default:
        valida(e);
        break;
    }
    return 0;
}
