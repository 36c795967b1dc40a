#pragma once

// What the fuzz targets share: the reading of an input into values, and the check that stops
// the run when a property breaks.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace fuzz
{

// A broken property: says which and with what, then aborts, which libFuzzer keeps as a crash
// with its input and the corpus replay reports as a failed test.
[[noreturn]] inline void falha(const char *propriedade, const QString &detalhe)
{
    std::fprintf(stderr, "propriedade violada: %s\n%s\n", propriedade,
                 detalhe.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

// `detalhe` describes the case: a text, or a function that gives it, called only when the
// property breaks (describing every case costs more than checking it).
template <typename Detalhe = QString>
void exige(bool ok, const char *propriedade, const Detalhe &detalhe = {})
{
    if (ok)
        return;
    if constexpr (std::is_invocable_v<Detalhe>)
        falha(propriedade, detalhe());
    else
        falha(propriedade, QString(detalhe));
}

// An input read front to back; past its end every read gives zeros and empty texts, so any
// input makes some case.
class Entrada
{
public:
    Entrada(const uint8_t *dados, size_t tamanho) : m_dados(dados), m_resta(tamanho) {}

    bool vazia() const { return m_resta == 0; }

    uint8_t byte()
    {
        if (m_resta == 0)
            return 0;
        --m_resta;
        return *m_dados++;
    }

    // A double from the next eight bytes, bit for bit (NaN and infinities included).
    double real()
    {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | byte();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    // The bytes up to the next zero byte (which is skipped) or the end.
    QByteArray bytes()
    {
        const void *fim = m_resta ? std::memchr(m_dados, 0, m_resta) : nullptr;
        const size_t n = fim ? size_t(static_cast<const uint8_t *>(fim) - m_dados) : m_resta;
        QByteArray r(reinterpret_cast<const char *>(m_dados), qsizetype(n));
        m_dados += n;
        m_resta -= n;
        if (fim)
            byte();
        return r;
    }

    QString texto() { return QString::fromUtf8(bytes()); }

    // Everything left.
    QByteArray resto()
    {
        QByteArray r(reinterpret_cast<const char *>(m_dados), qsizetype(m_resta));
        m_dados += m_resta;
        m_resta = 0;
        return r;
    }

private:
    const uint8_t *m_dados;
    size_t m_resta;
};

} // namespace fuzz
