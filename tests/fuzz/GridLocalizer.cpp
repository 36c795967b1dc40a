// The grid-caption file ("traducaodevexpress.ini") read by GridLocalizer, from any bytes: it
// loads, its languages are at most its lines, and any language index and ID give a text. A file
// written from sections and "ID=text" lines, with LF or CR LF endings, comments, blank lines and
// a UTF-8 byte-order mark or not, gives back its languages in order and each language's texts
// (the last of a repeated ID).
#include "Fuzz.h"

#include "data/GridLocalizer.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <vector>

namespace
{

using fuzz::exige;

QString arquivo()
{
    static QTemporaryDir pasta;
    return pasta.filePath(QStringLiteral("traducaodevexpress.ini"));
}

void grava(const QByteArray &bytes)
{
    QFile f(arquivo());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fuzz::falha("o arquivo de teste é gravado", arquivo());
}

// A name or text from the input without what the file's syntax gives a meaning to.
QString limpo(fuzz::Entrada &e, bool id)
{
    QString t;
    for (QChar c : e.texto()) {
        if (c == u'\n' || c == u'\r' || c == QChar(0xFEFF) || (id && (c == u'=' || c == u']')))
            continue;
        t += c;
    }
    t = t.trimmed();
    while (!t.isEmpty() && (t.front() == u';' || t.front() == u'#' || t.front() == u'['))
        t.remove(0, 1);
    return t.trimmed();
}

void qualquer(fuzz::Entrada &e)
{
    const uint8_t indice = e.byte();
    const QByteArray bytes = e.resto();
    grava(bytes);
    GridLocalizer l;
    exige(l.loadFromFile(arquivo()), "um arquivo legível é lido");
    exige(l.languages().size() <= bytes.count('\n') + 1, "no máximo um idioma por linha");
    l.setActive(true);
    l.setLanguageIndex(int(int8_t(indice)));
    exige(l.languages().isEmpty() ? l.languageIndex() == -1
                                  : l.languageIndex() >= 0 && l.languageIndex() < l.languages().size(),
          "o índice fica entre os idiomas");
    l.text(QStringLiteral("NoDataToDisplay"), QStringLiteral("?"));
}

void escrito(fuzz::Entrada &e)
{
    const uint8_t modo = e.byte();
    const QByteArray fim = (modo & 1) ? "\r\n" : "\n";
    QByteArray bytes = (modo & 2) ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    QStringList nomes;
    std::vector<QHash<QString, QString>> textos;
    const int idiomas = 1 + e.byte() % 4;
    for (int i = 0; i < idiomas; ++i) {
        const QString nome = limpo(e, true);
        nomes << nome;
        textos.emplace_back();
        if (e.byte() & 1)
            bytes += "; " + e.texto().toUtf8().replace('\n', ' ').replace('\r', ' ') + fim;
        bytes += '[' + nome.toUtf8() + ']' + fim;
        const int linhas = e.byte() % 5;
        for (int k = 0; k < linhas; ++k) {
            const QString id = limpo(e, true);
            const QString texto = limpo(e, false);
            if (id.isEmpty())
                continue;
            textos.back().insert(id, texto);
            bytes += id.toUtf8() + '=' + texto.toUtf8() + fim;
            if (e.byte() & 1)
                bytes += fim;
        }
    }
    grava(bytes);
    GridLocalizer l;
    exige(l.loadFromFile(arquivo()), "o arquivo é lido");
    exige(l.languages() == nomes, "os idiomas, em ordem",
          [&] { return l.languages().join(u'|') + QStringLiteral(" ≠ ") + nomes.join(u'|'); });
    l.setActive(true);
    for (int i = 0; i < idiomas; ++i) {
        l.setLanguageIndex(i);
        for (auto it = textos[size_t(i)].cbegin(); it != textos[size_t(i)].cend(); ++it)
            exige(l.text(it.key(), QStringLiteral("\x01")) == it.value(), "o texto de cada ID",
                  [&] { return nomes.at(i) + QStringLiteral(": ") + it.key(); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    if (e.byte() & 1)
        qualquer(e);
    else
        escrito(e);
    return 0;
}
