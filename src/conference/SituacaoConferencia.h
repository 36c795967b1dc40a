#pragma once

#include <QString>

// The conference's shared vocabulary: the five purchase captions that the screens filter, colour
// and compare on (as exact strings), the captions of the situation codes, the order's text form,
// the NF-e key's display mask and the IN-clause keys that belong to the conference.
namespace SituacaoConferencia {

// Derived purchase situation (SITUACAO_COMPRA of the main list).
inline const QString AguardandoChegada = QStringLiteral("Aguardando Chegada");
inline const QString Liberado = QStringLiteral("Liberado");
inline const QString EmConferencia = QStringLiteral("Em Conferência");
inline const QString Conferido = QStringLiteral("Conferido");
inline const QString Concluido = QStringLiteral("Concluído");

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

// Caption of a conference situation code as the detail screens show it ('C' is "Concluído" only
// once its entry invoice is 'F'; a null or blank code counts as 'A').
QString LegendaConferencia(const QString &situacao, const QString &situacaoNota);

// Caption of a redispatch situation code (null and unknown codes are "Aguardando").
QString LegendaRedespacho(const QString &situacao);

// Caption of an entry invoice's situation; unknown codes show nothing.
QString LegendaNotaEntrada(const QString &situacao);

// SQL expressions for the statements, built from the same captions. `cfoc`, `lcf`, `ne`, `oc` are
// the aliases of the conference, release, entry invoice and order tables in the statement.
QString SqlSituacaoCompra(const QString &oc, const QString &cfoc, const QString &lcf,
                          const QString &ne);
QString SqlSituacaoRedespacho(const QString &coluna);
QString SqlSituacaoNotaEntrada(const QString &coluna);
// Company caption: "(" + code formatted '09' + ") " + name.
QString SqlLegendaEmpresa(const QString &codigo, const QString &razaoSocial);

} // namespace SituacaoConferencia
