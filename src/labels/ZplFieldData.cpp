#include "labels/ZplFieldData.h"

#include <optional>

namespace labels {
namespace {

// A position in the template's text: a piece and a character in it.
struct Posicao {
    size_t peca = 0;
    qsizetype i = 0;
};

struct Campo {
    std::optional<Posicao> inicioDados; // the prefix of its ^FD / ^FV
    std::optional<QChar> indicador;     // of its own ^FH, before the data
    bool precisaIndicador = false;      // a value holds a character that must be escaped
    QChar indicadorPosto;               // the indicator of the ^FH put before its data
    std::vector<std::pair<Posicao, qsizetype>> dadosProprios; // template data: start, length
};

// Where a value stands: in the data of a field, or elsewhere, with the prefixes in force.
struct Lugar {
    int campo = -1;
    QChar prefixo, controle;
};

QString escape(QChar indicador, QChar c)
{
    QString r;
    for (const char byte : QString(c).toUtf8())
        r += indicador + QStringLiteral("%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper();
    return r;
}

} // namespace

QString joinZplData(const std::vector<ZplPiece> &pieces)
{
    // 1. Read the template's text as a printer does, to learn where each value stands.
    std::vector<Campo> campos(1);
    std::vector<Lugar> lugares(pieces.size());
    QChar prefixo(u'^'), controle(u'~');
    bool emDados = false;
    auto novoCampo = [&] {
        if (campos.back().inicioDados || campos.back().indicador)
            campos.emplace_back();
        emDados = false;
    };
    for (size_t p = 0; p < pieces.size(); ++p) {
        const QString &t = pieces[p].text;
        if (pieces[p].data) {
            lugares[p] = {emDados ? int(campos.size()) - 1 : -1, prefixo, controle};
            continue;
        }
        qsizetype inicioDados = emDados ? 0 : -1;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (emDados && c != prefixo)
                continue;
            if (emDados) {
                campos.back().dadosProprios.push_back({{p, inicioDados}, i - inicioDados});
                emDados = false;
                inicioDados = -1;
            }
            if (c != prefixo && c != controle)
                continue;
            const QString nome = t.mid(i + 1, 2).toUpper();
            if (nome == u"CC" || nome == u"CT") {
                if (i + 3 < t.size()) {
                    (nome == u"CC" ? prefixo : controle) = t.at(i + 3);
                    i += 3;
                }
                continue;
            }
            if (c != prefixo)
                continue;
            if (nome == u"FH") {
                const QChar ind = i + 3 < t.size() ? t.at(i + 3) : QChar(u'_');
                campos.back().indicador = ind == prefixo || ind == controle ? QChar(u'_') : ind;
            } else if (nome == u"FD" || nome == u"FV") {
                if (!campos.back().inicioDados) // a ^FH before the first data covers them all
                    campos.back().inicioDados = Posicao{p, i};
                emDados = true;
                inicioDados = i + 3;
                i += 2;
            } else if (nome == u"FS" || nome == u"XA" || nome == u"XZ") {
                novoCampo();
            }
        }
        if (emDados)
            campos.back().dadosProprios.push_back({{p, inicioDados}, t.size() - inicioDados});
    }

    // 2. The fields whose values need escapes, and the indicator each gets.
    auto especial = [](const Lugar &l, const Campo &c, QChar x) {
        return x == l.prefixo || x == l.controle || (c.indicador && x == *c.indicador);
    };
    for (size_t p = 0; p < pieces.size(); ++p) {
        const Lugar &l = lugares[p];
        if (!pieces[p].data || l.campo < 0)
            continue;
        Campo &c = campos[size_t(l.campo)];
        for (const QChar x : pieces[p].text)
            if (especial(l, c, x))
                c.precisaIndicador = true;
        if (c.precisaIndicador && !c.indicador) {
            for (const QChar candidato : QStringLiteral("_\\#|!"))
                if (candidato != l.prefixo && candidato != l.controle) {
                    c.indicadorPosto = candidato;
                    break;
                }
        }
    }

    // 3. The text: the template as it is, a ^FH where a field needs one, values escaped.
    QString r;
    for (size_t p = 0; p < pieces.size(); ++p) {
        const QString &t = pieces[p].text;
        if (pieces[p].data) {
            const Lugar &l = lugares[p];
            if (l.campo < 0) {
                for (const QChar x : t)
                    if (x != l.prefixo && x != l.controle)
                        r += x;
                continue;
            }
            const Campo &c = campos[size_t(l.campo)];
            const QChar ind = c.indicador ? *c.indicador : c.indicadorPosto;
            for (const QChar x : t)
                r += especial(l, c, x) || (!ind.isNull() && x == ind) ? escape(ind, x) : QString(x);
            continue;
        }
        // Where this piece needs a ^FH, or escapes of its own data for one put in.
        std::vector<std::pair<qsizetype, QString>> insercoes;
        std::vector<std::pair<std::pair<qsizetype, qsizetype>, QChar>> trechos;
        for (const Campo &c : campos) {
            if (c.indicadorPosto.isNull() || !c.inicioDados)
                continue;
            if (c.inicioDados->peca == p)
                insercoes.push_back({c.inicioDados->i, t.at(c.inicioDados->i) + QStringLiteral("FH") +
                                                           c.indicadorPosto});
            for (const auto &[inicio, tamanho] : c.dadosProprios)
                if (inicio.peca == p)
                    trechos.push_back({{inicio.i, inicio.i + tamanho}, c.indicadorPosto});
        }
        if (insercoes.empty() && trechos.empty()) {
            r += t;
            continue;
        }
        for (qsizetype i = 0; i < t.size(); ++i) {
            for (const auto &[onde, texto] : insercoes)
                if (onde == i)
                    r += texto;
            QString x(t.at(i));
            for (const auto &[trecho, ind] : trechos)
                if (i >= trecho.first && i < trecho.second && t.at(i) == ind)
                    x = escape(ind, t.at(i));
            r += x;
        }
    }
    return r;
}

} // namespace labels
