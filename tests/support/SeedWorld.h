#pragma once

// The seed world: the rows the conference tests start from, described here once.
//
//   units       UN Unidade, KG Quilograma, PR Par
//   company 1   "EMPRESA UM"                                          (seedCompanyOne)
//     suppliers 1 FORNECEDOR UM (legal entity, CNPJ 11222333000181), 2 JOSE DA SILVA (person)
//     materials 10 CAIXA PAPELAO (UN), 20 SAL GROSSO (KG), 30 BARBANTE (UN)
//     orders    2026/1..3 of supplier 1, approved, due 2026-12-15 (seedAwaitingOrders)
//   company 7   "Frigorífico Sete"                                    (seedCompanySeven)
//     suppliers 501 Embalagens Sul (head office, CNPJ 11222333000181), 502 its branch,
//               503 an unrelated company, 504 a branch with an alphanumeric CNPJ
//     materials 9001 CAIXA DE PAPELAO, 9002 FILME STRETCH (UN, type M), 9003 a service,
//               9004 BOTA BLOQUEADA, 9005 SAL GROSSO (KG), 9006 LUVA NITRILICA (PR), all type M
//               but 9003; which of them are blocked is the fixture's own
//   fiscal models 55 NF-e (series format '990'), 01 Modelo 1 (no format)
//
// A test takes one company's part: suppliers 1 and 501 share a CNPJ, and a key of it must find
// the one supplier of the company being worked. Each seeding empties orders, counts, releases and entry invoices
// first, so a test starts from its part of the world alone and adds its own orders.
namespace testsupport {

// The units and company 1's rows (rows already there stay as they are).
void seedCompanyOne();

// The units, company 7's rows and the fiscal models.
void seedCompanySeven();

// Company 1's approved orders 2026/1..3 of supplier 1, none with a conference yet.
void seedAwaitingOrders();

} // namespace testsupport
