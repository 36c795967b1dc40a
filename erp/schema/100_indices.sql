-- Lookups by digits only: the invoice supplier found from the CNPJ of an NF-e key compares
-- NORAX.SO_NUMERO(F.CGC) with the key's digits.
CREATE INDEX IF NOT EXISTS fornecedor_cgc_numero ON norax_mat.fornecedor (norax.so_numero(cgc));
