-- Alphanumeric CNPJs (in production since July 2026): the first twelve characters of a CNPJ may
-- be upper-case letters, the two check digits stay digits. The text helpers keep the letters so
-- that a supplier is found by the CNPJ in an NF-e key whatever its punctuation.

-- SO_NUMERO: the digits and letters of a text (letters in upper case), without punctuation; null
-- when there are none. A text of digits gives what it always gave.
CREATE OR REPLACE FUNCTION norax.so_numero(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(regexp_replace(upper(coalesce(p_texto, '')), '[^0-9A-Z]', '', 'g'), '')
$$;

-- FORMATA_CNPJ: the characters of SO_NUMERO padded with zeros on the left to 14 and written
-- 99.999.999/9999-99 (letters kept where they stand); null when there are none; more than 14
-- characters are returned unformatted.
CREATE OR REPLACE FUNCTION norax.formata_cnpj(p_cnpj text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d text := norax.so_numero(p_cnpj);
BEGIN
  IF d IS NULL THEN
    RETURN NULL;
  END IF;
  IF length(d) > 14 THEN
    RETURN d;
  END IF;
  d := lpad(d, 14, '0');
  RETURN substr(d, 1, 2) || '.' || substr(d, 3, 3) || '.' || substr(d, 6, 3) || '/' ||
         substr(d, 9, 4) || '-' || substr(d, 13, 2);
END $$;

-- FORMATA_CPF keeps digits only: a CPF has no letters.
CREATE OR REPLACE FUNCTION norax.formata_cpf(p_cpf text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d text := nullif(regexp_replace(coalesce(p_cpf, ''), '[^0-9]', '', 'g'), '');
BEGIN
  IF d IS NULL THEN
    RETURN NULL;
  END IF;
  IF length(d) > 11 THEN
    RETURN d;
  END IF;
  d := lpad(d, 11, '0');
  RETURN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-' ||
         substr(d, 10, 2);
END $$;

-- The supplier index is built on SO_NUMERO, whose results changed for texts with letters.
REINDEX INDEX norax_mat.fornecedor_cgc_numero;
