#pragma once

#include <QString>

// The conference's shared vocabulary: the codes of the derived purchase situation (the screens
// filter, colour and compare on them) and the captions they and the other situation codes show,
// the order's text form, the NF-e key's display mask and the IN-clause keys of the conference.
namespace SituacaoConferencia {

// Derived purchase situation (SITUACAO_COMPRA of the main list), one letter:
//   A  Aguardando Chegada   not released yet (and any case the others leave)
//   L  Liberado             released, no conference of its own yet
//   E  Em Conferência       released, its conference being counted
//   F  Conferido            conference 'F' (or 'C' while its entry invoice is not closed)
//   C  Concluído            conference 'C' with its entry invoice 'F'
// A, E, F and C read as the conference's own situation codes. A screen shows LegendaCompra(code).
namespace Compra {
inline const QString AguardandoChegada = QStringLiteral("A");
inline const QString Liberado = QStringLiteral("L");
inline const QString EmConferencia = QStringLiteral("E");
inline const QString Conferido = QStringLiteral("F");
inline const QString Concluido = QStringLiteral("C");
} // namespace Compra

// IN-clause keys of the conference: the ids an order had before a conference was generated
// (numbers), and the year/number text of the orders selected for release.
constexpr int ChaveConferenciasAnteriores = 1;
constexpr int ChaveOrdensLiberacao = 2;

// Edit mask of a 44-character NF-e access key (only its characters are stored).
inline const QString MascaraChaveNFe =
    QStringLiteral("99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_");

// The key laid out as the mask shows it; a text that is not a key's 44 characters (digits, and
// upper-case letters in the CNPJ group of an alphanumeric CNPJ) comes back as it is.
QString FormataChaveNFe(const QString &chave);

// The characters a key edit stores: digits and letters (in upper case), without the mask's
// separators and blanks.
QString CaracteresChaveNFe(const QString &texto);

// Qt input mask of the key edits: the grouping of MascaraChaveNFe, digits everywhere but the
// first twelve characters of the issuer's CNPJ (key positions 7 to 18), which since July 2026 may
// be letters; letters typed in lower case are taken in upper case.
QString MascaraEdicaoChaveNFe();

// Year "/" number, the order's text form (DOCUMENTO_OC, IN-clause key 2, release messages).
QString DocumentoOC(double ano, double numero);

// What the user is told when another user's save holds the order `documento` (year/number)
// past the lock limit: nothing of the action was written. Portuguese when not `traduzida`.
QString OrdemEmGravacao(const QString &documento, bool traduzida = true);
// Caption of a purchase situation code in the current language; an unknown code shows nothing.
QString LegendaCompra(const QString &codigo);

// Purchase situation code of a conference as the detail screens derive it: 'C' is Concluído only
// once its entry invoice is 'F' (Conferido before); a null or blank code counts as 'A'.
QString CodigoConferencia(const QString &situacao, const QString &situacaoNota);

// Caption of a conference situation code as the detail screens show it (the caption of
// CodigoConferencia), in the current language.
QString LegendaConferencia(const QString &situacao, const QString &situacaoNota);

// Caption of a redispatch situation code (null and unknown codes are "Aguardando"), in the
// current language.
QString LegendaRedespacho(const QString &situacao);

// Caption of an entry invoice's situation in the current language; unknown codes show nothing.
QString LegendaNotaEntrada(const QString &situacao);

// SQL expressions for the statements. `cfoc`, `lcf`, `ne`, `oc` are the aliases of the conference,
// release, entry invoice and order tables in the statement. SqlSituacaoCompra yields the purchase
// code; the redispatch and invoice expressions yield the Portuguese captions (the statements'
// own text, never shown translated: the screens show Legenda*() of the codes).
QString SqlSituacaoCompra(const QString &oc, const QString &cfoc, const QString &lcf,
                          const QString &ne);
QString SqlSituacaoRedespacho(const QString &coluna);
QString SqlSituacaoNotaEntrada(const QString &coluna);
// Company caption: "(" + code formatted '09' + ") " + name.
QString SqlLegendaEmpresa(const QString &codigo, const QString &razaoSocial);

} // namespace SituacaoConferencia
