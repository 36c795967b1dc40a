// The ZPL renderer: its entry points and the commands it reads. Fonts and text fields are drawn in
// ZplRendererText.cpp; graphics, bar codes and the label image in ZplRendererGraphics.cpp.
#include "labels/ZplRenderer.h"
#include "labels/ZplRendererInternal.h"

#include <QGuiApplication>
#include <QStringDecoder>

#include <climits>
#include <cmath>

namespace labels::zpl {

// Turns ZPL text into label images in one pass: executar cuts the bytes into commands, comando
// handles those valid outside a label, and comandoFormato records the rest as state. Nothing is
// drawn as commands arrive. ^FS hands the collected field to fecharCampo, and ^XZ hands the label
// to fecharEtiqueta. State has three lifetimes: m_imp lasts for the whole text, m_fmt for one
// label and m_campo for one field. Bad input becomes a warning and a fallback value, so reading
// goes on to the end of the text.
std::optional<Orientacao> orientacaoDe(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'N': return Orientacao::N;
    case 'R': return Orientacao::R;
    case 'I': return Orientacao::I;
    case 'B': return Orientacao::B;
    default: return std::nullopt;
    }
}

// Quarter turns for an image whose y axis grows downward. R sends (10, 0) to (0, 10), which is
// clockwise, and B sends it to (0, -10). The turn is about the origin, so the result may have
// negative coordinates until posicionar shifts it.
QTransform rotacao(Orientacao o)
{
    switch (o) {
    case Orientacao::N: return {};
    case Orientacao::R: return QTransform(0, 1, -1, 0, 0, 0);
    case Orientacao::I: return QTransform(-1, 0, 0, -1, 0, 0);
    case Orientacao::B: return QTransform(0, -1, 1, 0, 0, 0);
    }
    return {};
}

int graus(Orientacao o)
{
    switch (o) {
    case Orientacao::N: return 0;
    case Orientacao::R: return 90;
    case Orientacao::I: return 180;
    case Orientacao::B: return 270;
    }
    return 0;
}

// Empty parameters give an empty list, where split alone would give one empty item. Empty places
// between delimiters are kept, so "30,,5" still has its third value at index 2.
Parametros separar(const QByteArray &s, char delimitador)
{
    Parametros p;
    if (!s.isEmpty())
        p.itens = s.split(delimitador);
    return p;
}

// Accepts an optional sign followed by digits only, so "12.5", "-" and "10a" give nothing.
// Surrounding white space is dropped, which lets a line break after the last parameter of a
// command pass.
std::optional<qint64> inteiro(const QByteArray &bruto)
{
    const QByteArray s = bruto.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negativo = false;
    if (s[0] == '-' || s[0] == '+') {
        negativo = s[0] == '-';
        i = 1;
    }
    if (i >= s.size())
        return std::nullopt;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        // Capping at each digit keeps the next multiplication by ten far from overflow, however
        // long the number is. The capped value is still large enough for numero to report it as
        // out of range.
        v = std::min<qint64>(v * 10 + (s[i] - '0'), 1'000'000'000'000LL);
    }
    return negativo ? -v : v;
}

std::optional<double> decimal(const QByteArray &bruto)
{
    bool ok = false;
    const double v = bruto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void Interpretador::aviso(const QString &texto)
{
    if (m_res.avisos.contains(texto))
        return;
    // The closing notice makes the list one longer than the maximum, and that extra length is what
    // makes the next test reject later warnings. Swapping the two tests would lose the notice.
    if (m_res.avisos.size() == kAvisosMaximos)
        m_res.avisos.append(tr("outros avisos omitidos"));
    if (m_res.avisos.size() > kAvisosMaximos)
        return;
    m_res.avisos.append(texto);
}

// The set answers whether a command was already seen, while the list keeps the order of first
// appearance. Names are written with ^ or ~ even when the text has changed its prefixes.
void Interpretador::naoSuportado(const QByteArray &nome, bool til)
{
    const QString s = QLatin1Char(til ? '~' : '^') + QString::fromLatin1(nome);
    if (!m_naoSuportados.contains(s)) {
        m_naoSuportados.insert(s);
        m_res.naoSuportados.append(s);
    }
}

// The parameter index counts from 0, but warnings show it from 1. An absent or unreadable value
// gives the default, which is not checked against the range, so callers can pass 0 with a minimum
// of 1 to mean "not given". A value outside the range is clamped: ^BY12 yields 10.
int Interpretador::numero(const QByteArray &cmd, const Parametros &p, int i, int padrao, int minimo,
                          int maximo)
{
    if (!p.tem(i))
        return padrao;
    const auto v = inteiro(p.texto(i));
    if (!v) {
        aviso(tr("^%1: parâmetro %2 \"%3\" não é um número; usado %4")
                  .arg(QString::fromLatin1(cmd)).arg(i + 1)
                  .arg(QString::fromLatin1(p.texto(i).left(20))).arg(padrao));
        return padrao;
    }
    if (*v < minimo || *v > maximo) {
        const int c = int(std::clamp<qint64>(*v, minimo, maximo));
        aviso(tr("^%1: parâmetro %2 = %3 fora de %4..%5; usado %6")
                  .arg(QString::fromLatin1(cmd)).arg(i + 1).arg(*v).arg(minimo).arg(maximo).arg(c));
        return c;
    }
    return int(*v);
}

ZplResult Interpretador::executar()
{
    const QByteArray &t = m_texto;
    const qsizetype n = t.size();
    qsizetype pos = 0;
    // The prefixes are read from m_imp on every turn because comando may change them between one
    // command and the next. Each path through the loop advances pos, which is what guarantees that
    // it ends.
    while (pos < n) {
        const char c = t[pos];
        if (c != m_imp.prefixo && c != m_imp.til) {
            ++pos; // text between commands is not printed
            continue;
        }
        const bool til = c == m_imp.til;
        const char prefixo = c;
        ++pos;
        auto ehPrefixo = [&](char x) { return x == m_imp.prefixo || x == m_imp.til; };
        // The second prefix is not consumed, so "^^XA" gives a warning and then a normal ^XA.
        if (pos >= n || ehPrefixo(t[pos])) {
            aviso(tr("\"%1\" sem comando").arg(QLatin1Char(prefixo)));
            continue;
        }
        QByteArray nome;
        const char c1 = char(QChar::fromLatin1(t[pos]).toUpper().toLatin1());
        if (!til && c1 == 'A') {
            nome = "A"; // ^A takes the font name right after it: ^A0N,30,30
            ++pos;
        } else {
            // Only the lone letter is skipped. In "^F^XZ" the second caret then starts its own
            // command, and the label still closes.
            if (pos + 1 >= n || ehPrefixo(t[pos + 1])) {
                aviso(tr("comando incompleto \"%1%2\"")
                          .arg(QString(QLatin1Char(prefixo)), QString::fromLatin1(QByteArray(1, t[pos]))));
                ++pos;
                continue;
            }
            nome = QByteArray(1, c1) + char(QChar::fromLatin1(t[pos + 1]).toUpper().toLatin1());
            pos += 2;
        }
        QByteArray params;
        // These take exactly one character, whatever it is, even a current prefix. The general
        // scan below would stop at such a character and leave the parameter empty.
        if (nome == "CC" || nome == "CT" || nome == "CD") {
            if (pos < n)
                params = t.mid(pos, 1);
            pos += params.size();
        } else if (!til && (nome == "FD" || nome == "FX")) {
            // field data and comments run to the next caret: commas and tildes are text
            qsizetype fim = t.indexOf(m_imp.prefixo, pos);
            if (fim < 0)
                fim = n;
            params = t.mid(pos, fim - pos);
            pos = fim;
        } else {
            // Other commands end at either prefix, so their parameters can include the line break
            // that precedes the next command.
            qsizetype fim = pos;
            while (fim < n && !ehPrefixo(t[fim]))
                ++fim;
            params = t.mid(pos, fim - pos);
            pos = fim;
        }
        comando(nome, til, params);
    }
    // Without this, a label cut off before its ^XZ would never be drawn.
    if (m_dentro) {
        aviso(tr("etiqueta sem ^XZ no fim do texto"));
        fecharEtiqueta();
    }
    // The result is moved out, so an interpreter serves for a single run.
    return std::move(m_res);
}

// The order of the tests sets where a command is valid. Syntax changes, ^XA, ^XZ and ^CI work
// anywhere, and unknown names are recorded even outside a label. Known format commands need an
// open label.
void Interpretador::comando(const QByteArray &nome, bool til, const QByteArray &params)
{
    if (nome == "CC" || nome == "CT" || nome == "CD") {
        if (params.isEmpty()) {
            aviso(tr("%1%2 sem caractere").arg(QLatin1Char(til ? '~' : '^'))
                      .arg(QString::fromLatin1(nome)));
            return;
        }
        const char novo = params[0];
        if (nome == "CC")
            m_imp.prefixo = novo;
        else if (nome == "CT")
            m_imp.til = novo;
        else
            m_imp.delimitador = novo;
        return;
    }
    if (til) {
        naoSuportado(nome, true);
        return;
    }
    if (nome == "XA") {
        // The unfinished label is drawn before the new one starts, because abrirEtiqueta would
        // wipe its format and its pending field.
        if (m_dentro) {
            aviso(tr("^XA antes do ^XZ da etiqueta anterior"));
            fecharEtiqueta();
        }
        abrirEtiqueta();
        return;
    }
    if (nome == "XZ") {
        if (!m_dentro) {
            aviso(tr("^XZ sem ^XA"));
            return;
        }
        fecharEtiqueta();
        return;
    }
    if (nome == "CI") {
        const Parametros p = separar(params, m_imp.delimitador);
        const int ci = numero(nome, p, 0, 0, 0, 36);
        // Codes 14 to 26 and 29 to 36 warn. Codes 0 to 13 go through silently, and decodificar
        // reads them with table 850 too.
        if (ci == 29 || ci == 30 || (ci > 13 && ci < 27) || ci > 28)
            aviso(tr("^CI%1: tabela de caracteres não suportada; usada a 850").arg(ci));
        m_imp.codigo = ci;
        return;
    }
    static const QList<QByteArray> formato = {
        "FO", "FT", "LH", "LS", "PW", "LL", "FW", "A", "CF", "FD", "FS", "FH", "FB", "FR",
        "FX", "GB", "GC", "GD", "BY", "BC", "BE", "B2", "B3", "BQ", "BX", "B7", "PQ"};
    if (!formato.contains(nome)) {
        naoSuportado(nome, false);
        return;
    }
    if (!m_dentro) {
        if (nome != "FX")
            aviso(tr("^%1 fora de ^XA..^XZ: ignorado").arg(QString::fromLatin1(nome)));
        return;
    }
    comandoFormato(nome, params);
}

// m_imp is left alone, so the label home, shift, width, length, character set and prefixes carry
// over from one label to the next. Defaults set by ^FW, ^CF, ^BY and ^PQ start afresh.
void Interpretador::abrirEtiqueta()
{
    m_dentro = true;
    m_fmt = Formato{};
    m_campo = Campo{};
}

void Interpretador::comandoFormato(const QByteArray &nome, const QByteArray &params)
{
    const char d = m_imp.delimitador;
    if (nome == "FX")
        return;
    if (nome == "FD") {
        QByteArray dados = params;
        if (dados.size() > kDadosMaximos) {
            aviso(tr("^FD com mais de %1 bytes: cortado").arg(kDadosMaximos));
            dados.truncate(kDadosMaximos);
        }
        // The bytes are stored undecoded and a later ^FD in the same field replaces them. Decoding
        // waits for fecharCampo, so an ^FH takes effect whether it comes before or after the data.
        m_campo.dados = dados;
        return;
    }
    if (nome == "FS") {
        fecharCampo();
        return;
    }
    const Parametros p = separar(params, d);
    if (nome == "FO" || nome == "FT") {
        const bool ft = nome == "FT";
        QPointF o;
        // The origin is fixed here, so a later ^LH or ^LS does not move this field. With ^LH20,10
        // and ^LS5, ^FO100,50 gives (20 - 5 + 100, 10 + 50) = (115, 60).
        o.setX(m_imp.home.x() - m_imp.deslocamento);
        o.setY(m_imp.home.y());
        // An ^FT axis left out continues from m_fmt.proxima, which replaces the home and shift
        // instead of adding to them. The two axes are decided separately. For ^FO a missing axis
        // counts as 0.
        if (ft && !p.tem(0))
            o.setX(m_fmt.proxima.x());
        else
            o.rx() += numero(nome, p, 0, 0, 0, kCoordenadaMaxima);
        if (ft && !p.tem(1))
            o.setY(m_fmt.proxima.y());
        else
            o.ry() += numero(nome, p, 1, 0, 0, kCoordenadaMaxima);
        if (p.texto(2) == "1")
            aviso(tr("^%1: justificação à direita não suportada; campo à esquerda")
                      .arg(QString::fromLatin1(nome)));
        m_campo.origemDada = true;
        m_campo.tipografica = ft;
        m_campo.origem = o;
        return;
    }
    if (nome == "LH") {
        m_imp.home = QPointF(numero(nome, p, 0, 0, 0, kCoordenadaMaxima),
                             numero(nome, p, 1, 0, 0, kCoordenadaMaxima));
        return;
    }
    if (nome == "LS") {
        m_imp.deslocamento = numero(nome, p, 0, 0, -9999, 9999);
        return;
    }
    if (nome == "PW") {
        // A bare ^PW keeps the width already in force, and a value that is not a number falls back
        // to the maximum. ^LL works the same way.
        if (p.tem(0))
            m_imp.largura = numero(nome, p, 0, kLarguraMaxima, 2, kLarguraMaxima);
        return;
    }
    if (nome == "LL") {
        if (p.tem(0))
            m_imp.comprimento = numero(nome, p, 0, kAlturaMaxima, 1, kAlturaMaxima);
        return;
    }
    if (nome == "FW") {
        if (p.tem(0)) {
            const auto o = orientacaoDe(QChar::fromLatin1(p.texto(0)[0]));
            if (o)
                m_fmt.orientacao = *o;
            else
                aviso(tr("^FW: orientação \"%1\" inválida")
                          .arg(QString::fromLatin1(p.texto(0))));
        }
        return;
    }
    if (nome == "A") {
        // ^Afo,h,w / ^A@o,h,w,d:name.ext
        if (params.isEmpty()) {
            aviso(tr("^A sem fonte"));
            return;
        }
        Fonte f;
        // The font name and the orientation share the first parameter, so they are taken by
        // position before splitting. "0N,30,20" gives font 0, orientation N and the rest ",30,20";
        // "0,30,20" has no orientation and leaves the same rest. Dropping one leading delimiter
        // puts the height at index 0 in both cases.
        f.nome = QChar::fromLatin1(params[0]).toUpper();
        qsizetype i = 1;
        if (i < params.size() && params[i] != d) {
            const auto o = orientacaoDe(QChar::fromLatin1(params[i]));
            if (o)
                m_campo.orientacao = *o;
            else
                aviso(tr("^A: orientação \"%1\" inválida")
                          .arg(QString::fromLatin1(params.mid(i, 1))));
            ++i;
        }
        QByteArray resto = params.mid(i);
        if (resto.startsWith(d))
            resto.remove(0, 1);
        const Parametros q = separar(resto, d);
        // Zero marks a size that was not given, since a written 0 is clamped to 1. Only when both
        // are missing does the ^CF size apply; a single missing one stays 0.
        f.altura = q.tem(0) ? numero("A", q, 0, 0, 1, kCoordenadaMaxima) : 0;
        f.largura = q.tem(1) ? numero("A", q, 1, 0, 1, kCoordenadaMaxima) : 0;
        if (f.altura == 0 && f.largura == 0) {
            f.altura = m_fmt.fonte.altura;
            f.largura = m_fmt.fonte.largura;
        }
        m_campo.fonte = f;
        return;
    }
    if (nome == "CF") {
        if (p.tem(0))
            m_fmt.fonte.nome = QChar::fromLatin1(p.texto(0)[0]).toUpper();
        // Giving either size replaces both: ^CF0,40 sets the height to 40 and clears an earlier
        // width. Giving only a font name keeps both.
        if (p.tem(1) || p.tem(2)) {
            m_fmt.fonte.altura = p.tem(1) ? numero(nome, p, 1, 0, 1, kCoordenadaMaxima) : 0;
            m_fmt.fonte.largura = p.tem(2) ? numero(nome, p, 2, 0, 1, kCoordenadaMaxima) : 0;
        }
        return;
    }
    if (nome == "FH") {
        m_campo.hexa = params.isEmpty() ? '_' : params[0];
        return;
    }
    if (nome == "FB") {
        BlocoTexto b;
        b.largura = numero(nome, p, 0, 0, 0, kCoordenadaMaxima);
        b.linhas = numero(nome, p, 1, 1, 1, 9999);
        b.espacamento = numero(nome, p, 2, 0, -9999, 9999);
        if (p.tem(3)) {
            const char j = char(QChar::fromLatin1(p.texto(3)[0]).toUpper().toLatin1());
            if (j == 'L' || j == 'C' || j == 'R' || j == 'J')
                b.justificacao = j;
            else
                aviso(tr("^FB: justificação \"%1\" inválida")
                          .arg(QString::fromLatin1(p.texto(3))));
        }
        b.recuo = numero(nome, p, 4, 0, 0, 9999);
        m_campo.bloco = b;
        return;
    }
    if (nome == "FR") {
        m_campo.reverso = true;
        return;
    }
    if (nome == "GB" || nome == "GC" || nome == "GD") {
        m_campo.graficoComando = QLatin1Char('^') + QString::fromLatin1(nome);
        m_campo.graficoParametros = p;
        // A field is either a graphic or a bar code. Each clears the other's mark, so the last
        // command before ^FS wins.
        m_campo.barrasTipo = QChar();
        return;
    }
    if (nome == "BY") {
        // The current values serve as defaults, so "^BY3" changes the module and leaves the ratio
        // and the height as they were. A ratio that is unreadable or outside 2.0 to 3.0 also
        // leaves the old one.
        m_fmt.modulo = numero(nome, p, 0, m_fmt.modulo, 1, 10);
        if (p.tem(1)) {
            const auto r = decimal(p.texto(1));
            if (r && *r >= 2.0 && *r <= 3.0)
                m_fmt.razao = *r;
            else
                aviso(tr("^BY: razão \"%1\" fora de 2.0..3.0")
                          .arg(QString::fromLatin1(p.texto(1))));
        }
        m_fmt.alturaBarras = numero(nome, p, 2, m_fmt.alturaBarras, 1, kCoordenadaMaxima);
        return;
    }
    // Must stay after the ^BY test, which starts with the same letter. The list in comando has
    // already limited which names get here, and the second letter is the bar-code type.
    if (nome.startsWith('B')) {
        m_campo.barrasTipo = QChar::fromLatin1(nome[1]);
        m_campo.barrasParametros = p;
        m_campo.graficoComando.clear();
        return;
    }
    if (nome == "PQ") {
        m_fmt.copias = numero(nome, p, 0, 1, 1, 99'999'999);
        return;
    }
}

// Escapes are resolved to bytes first and the character set is applied afterwards, so a character
// of several bytes can be written as several escapes: under ^CI28, "_C3_A9" becomes the two UTF-8
// bytes of "é". It reads m_campo and must run before fecharCampo resets it.
QString Interpretador::decodificar(QByteArray bytes)
{
    if (m_campo.hexa) {
        const char ind = *m_campo.hexa;
        QByteArray saida;
        saida.reserve(bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == ind) {
                auto hex = [](char c) {
                    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                };
                // Both digits are checked first because fromHex skips invalid characters and could
                // return an empty array, where at(0) is out of bounds. An indicator without two
                // digits after it is kept as an ordinary character.
                if (i + 2 < bytes.size() && hex(bytes[i + 1]) && hex(bytes[i + 2])) {
                    saida.append(char(QByteArray::fromHex(bytes.mid(i + 1, 2)).at(0)));
                    i += 2;
                    continue;
                }
                aviso(tr("^FH: \"%1\" sem dois dígitos hexadecimais").arg(QLatin1Char(ind)));
            }
            saida.append(bytes[i]);
        }
        bytes = saida;
    }
    const char *tabela = m_imp.codigo == 28 ? "UTF-8" : m_imp.codigo == 27 ? "windows-1252" : "IBM850";
    QStringDecoder decodificador(tabela);
    // Which tables QStringDecoder knows can depend on how Qt was built. Latin-1 then keeps ASCII
    // text right, but bytes from 0x80 up may show as other characters.
    if (!decodificador.isValid())
        return QString::fromLatin1(bytes);
    return decodificador.decode(bytes);
}

// The turn is applied first and the shift second. An ^FT field puts its turned anchor on the
// origin; others put the top-left corner of the turned box there. With R, a 100 by 20 box at (0,
// 0) turns to x -20..0 and y 0..100, so origin (50, 60) needs a shift of (70, 60) and the box
// covers x 50..70 and y 60..160.
QTransform Interpretador::posicionar(Orientacao o, const QRectF &caixa, const QPointF &ancora) const
{
    const QTransform r = rotacao(o);
    QPointF desloc;
    if (m_campo.tipografica)
        desloc = m_campo.origem - r.map(ancora);
    else
        desloc = m_campo.origem - r.mapRect(caixa).topLeft();
    return r * QTransform::fromTranslate(desloc.x(), desloc.y());
}

// A graphic takes precedence and ignores any ^FD data. A field with neither data, graphic nor bar
// code draws nothing. The reset at the end keeps the origin, font, ^FH, ^FB and ^FR from leaking
// into the next field.
void Interpretador::fecharCampo()
{
    if (!m_campo.graficoComando.isEmpty()) {
        desenharGrafico();
    } else if (!m_campo.barrasTipo.isNull()) {
        if (!m_campo.dados)
            aviso(tr("^B%1 sem ^FD").arg(m_campo.barrasTipo));
        else
            desenharBarras(decodificar(*m_campo.dados));
    } else if (m_campo.dados) {
        desenharTexto(decodificar(*m_campo.dados));
    }
    m_campo = Campo{};
}

void Interpretador::fecharEtiqueta()
{
    // Only a field with something to draw counts as pending, so a stray ^FO before ^XZ gives no
    // warning. It has to be drawn before desenharEtiqueta runs.
    if (m_campo.dados || !m_campo.graficoComando.isEmpty() || !m_campo.barrasTipo.isNull()) {
        aviso(tr("campo sem ^FS no fim da etiqueta"));
        fecharCampo();
    }
    m_dentro = false;
    desenharEtiqueta();
}

} // namespace labels::zpl

namespace labels {

using zpl::Interpretador;

// Qt needs a QGuiApplication for its fonts, so without one the call returns just a warning. Each
// call builds its own interpreter, so prefixes and label settings do not pass from one text to
// another.
ZplResult renderZpl(const QByteArray &texto, const ZplOptions &opcoes)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        ZplResult r;
        r.avisos.append(QCoreApplication::translate("ZplRenderer",
                                                    "desenho de ZPL requer uma QGuiApplication"));
        return r;
    }
    return Interpretador(texto, opcoes).executar();
}

// Any code other than "2" or "3", the empty one included, means 203 dpi. Spaces around the code
// are ignored.
int dpiFromResolution(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c == QLatin1String("2"))
        return 300;
    if (c == QLatin1String("3"))
        return 600;
    return 203;
}

// A plain search anywhere in the text, with the caret as prefix and both letters in the same case.
// It does not parse the commands or look for a matching ^XZ.
bool isZpl(const QByteArray &texto)
{
    return texto.contains("^XA") || texto.contains("^xa");
}

} // namespace labels
